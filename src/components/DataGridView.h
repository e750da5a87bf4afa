#pragma once

#include <QModelIndex>

// What the file display controller asks of the list view of the files ("Full Details"); the view
// shows the controller's model and selection model.
class DataGridView
{
public:
    virtual ~DataGridView() = default;

    virtual void MakeRowVisible(const QModelIndex& row) = 0;
    virtual void Repaint() = 0;
    // The KeyID of the row under a point; -1 when none.
    virtual int KeyIDAt(int x, int y) const = 0;
    virtual bool AutoWidth() const = 0;
    virtual void SetAutoWidth(bool on) = 0;
    virtual bool CanFocus() const = 0; // enabled and showing
    virtual void SetFocus() = 0;
};
