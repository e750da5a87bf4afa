#pragma once

#include <ostream>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/FileTable.h"
#include "components/DataGridView.h"
#include "components/FileListController.h"
#include "components/ThumbnailView.h"

// Records what the controller asks of the thumbnail grid, in order, so a test can check the
// layout of a mode and that key and cell notifications reach the grid.
class RecordingThumbnails : public ThumbnailView
{
public:
    QStringList calls;
    bool shown = false;
    int display = -1, position = -1, text = -1;
    int openBrackets = 0;

    void SetThumbnailDisplay(TThumbnailDisplayType d) override { display = d; }
    void SetThumbnailPosition(TThumbnailPositionType p) override { position = p; }
    void SetTextDisplay(TTextDisplayType t) override { text = t; }
    bool IsShown() const override { return shown; }
    void SetShown(bool s) override { shown = s; calls << (s ? "show" : "hide"); }
    void BeginUpdate() override { ++openBrackets; calls << "begin"; }
    void EndUpdate(bool redraw) override { --openBrackets; calls << (redraw ? "end+redraw" : "end"); }
    bool IsBusy() const override { return false; }
    void RedrawCurrentCell() override { calls << "redrawCurrent"; }
    void UpdateScrollBars() override { calls << "scrollBars"; }
    void Repaint() override { calls << "repaint"; }
    void RefreshThumbnails() override { calls << "refresh"; }
    void MakeCurrentVisible() override { calls << "makeVisible"; }
    void RememberCurrentCell() override { calls << "remember"; }
    void CurrentCellChanged(bool) override { calls << "cellChanged"; }
    void KeyDown(int key, Qt::KeyboardModifiers) override { calls << QString("keyDown %1").arg(key); }
    void KeyUp(int key, Qt::KeyboardModifiers) override { calls << QString("keyUp %1").arg(key); }
    int KeyIDAt(int, int) const override { return 77; }
    bool CanFocus() const override { return shown; }
    void SetFocus() override { calls << "focus"; }
};

class RecordingGrid : public DataGridView
{
public:
    int madeVisible = 0;
    bool autoWidth = true;
    void MakeRowVisible(const QModelIndex&) override { ++madeVisible; }
    void Repaint() override {}
    int KeyIDAt(int, int) const override { return 55; }
    bool AutoWidth() const override { return autoWidth; }
    void SetAutoWidth(bool on) override { autoWidth = on; }
    bool CanFocus() const override { return true; }
    void SetFocus() override {}
};

// A controller in "Full Details" over a folder table of `count` files named f0.jpg, f1.jpg, ...
class ControllerFixture : public ::testing::Test
{
protected:
    void fill(int count, const QString& path = "/pics")
    {
        for (int i = 0; i < count; ++i) {
            FileRow r;
            r.Filename = QString("f%1.jpg").arg(i);
            r.Path = path;
            r.OriginalExtension = ".JPG";
            r.FRNFileType = 1;
            table.append(r);
        }
    }
    void SetUp() override
    {
        controller.model()->setTable(&table);
        controller.SetFileDisplayMode(0);
    }
    int focusedKey() const { return controller.FocusedKeyID(); }
    // Key of the row at a display position.
    int keyAt(int position) const { return controller.model()->keyOf(controller.model()->rowAt(position)); }
    int focusedPosition() const { return controller.model()->absoluteIndex(controller.FocusedNode()); }

    FileTable table{"memMode3"};
    FileListController controller;
};
