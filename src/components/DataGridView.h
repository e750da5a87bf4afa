#pragma once

#include <QModelIndex>

#include "model/GridLayout.h"

// What the file display controller asks of the list view of the files ("Full Details"); the view
// shows the controller's model and selection model.
class DataGridView
{
public:
    virtual ~DataGridView() = default;

    virtual void makeRowVisible(const QModelIndex& row) = 0;
    virtual void Repaint() = 0;
    // The keyId of the row under a point; -1 when none.
    virtual int keyIdAt(int x, int y) const = 0;
    virtual bool autoWidth() const = 0;
    virtual void setAutoWidth(bool on) = 0;
    virtual bool canFocus() const = 0; // enabled and showing
    virtual void SetFocus() = 0;
    // The columns' places, widths and visibility, by the store's column names; a view that keeps
    // no layout of its own ignores both.
    virtual void applyColumnLayout(const GridLayout&) {}
    virtual void captureColumnLayout(GridLayout&) const {}
};
