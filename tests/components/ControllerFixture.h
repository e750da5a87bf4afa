/*
 * Shared test scaffolding for the file-list controller. Two recording fakes take the place of the
 * thumbnail grid and the data grid, and a gtest fixture binds a controller to an in-memory file
 * table. RecordingThumbnails logs each view call as a short word in `calls` and keeps the layout
 * values and the number of open update brackets, so tests can compare exact call sequences.
 * RecordingGrid counts row reveals and holds the auto-width flag. SetUp binds the table to the
 * controller's model and picks Details mode, and tests then call fill to add rows to the already
 * bound table.
 */
#pragma once

#include <ostream>

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "model/FileTable.h"
#include "components/DataGridView.h"
#include "components/FileListController.h"
#include "components/ThumbnailView.h"

// Records what the controller asks of the thumbnail grid, in order, so a test can check the
// layout of a mode and that cell notifications reach the grid.
class RecordingThumbnails : public ThumbnailView
{
public:
    QStringList calls;
    bool shown = false;
    // -1 means the controller never set that layout value; tests compare each one to the int of
    // the enum value they expect.
    int display = -1, position = -1, text = -1;
    // beginUpdate adds one and endUpdate takes one away, so 0 after a mode change shows that every
    // bracket opened was also closed.
    int openBrackets = 0;

    void setThumbnailDisplay(ThumbnailSize d) override { display = int(d); }
    void setThumbnailPosition(TextPlacement p) override { position = int(p); }
    void setTextDisplay(CellText t) override { text = int(t); }
    bool isShown() const override { return shown; }
    void setShown(bool s) override
    {
        shown = s;
        calls << (s ? "show" : "hide");
    }
    void beginUpdate() override
    {
        ++openBrackets;
        calls << "begin";
    }
    void endUpdate(bool redraw) override
    {
        --openBrackets;
        calls << (redraw ? "end+redraw" : "end");
    }
    bool isBusy() const override { return false; }
    void redrawCurrentCell() override { calls << "redrawCurrent"; }
    void updateScrollBars() override { calls << "scrollBars"; }
    void Repaint() override { calls << "repaint"; }
    void refreshThumbnails() override { calls << "refresh"; }
    void makeCurrentVisible() override { calls << "makeVisible"; }
    void rememberCurrentCell() override { calls << "remember"; }
    void currentCellChanged(bool) override { calls << "cellChanged"; }
    // The fixed answer 77 lets a test tell that keyIdAt was sent to the thumbnail grid and not to
    // the data grid, which answers 55.
    int keyIdAt(int, int) const override { return 77; }
    // Focus follows visibility: the grid can take focus only while it is shown.
    bool canFocus() const override { return shown; }
    void SetFocus() override { calls << "focus"; }
};

// Data-grid fake: counts makeRowVisible calls, keeps the auto-width flag so setGridAutoWidth can
// be checked, and answers keyIdAt with 55.
class RecordingGrid : public DataGridView
{
public:
    int madeVisible = 0;
    bool autoWidthOn = true;
    void makeRowVisible(const QModelIndex&) override { ++madeVisible; }
    void Repaint() override {}
    int keyIdAt(int, int) const override { return 55; }
    bool autoWidth() const override { return autoWidthOn; }
    void setAutoWidth(bool on) override { autoWidthOn = on; }
    bool canFocus() const override { return true; }
    void SetFocus() override {}
};

// A controller in "Full Details" over a folder table of `count` files named f0.jpg, f1.jpg, ...
class ControllerFixture : public ::testing::Test
{
protected:
    // With the table empty beforehand, the rows get keys 1..count in display order, which the
    // tests rely on (after fill(3), key 3 is the last file).
    void fill(int count, const QString& path = "/pics")
    {
        for (int i = 0; i < count; ++i) {
            FileRow r;
            r.filename = QString("f%1.jpg").arg(i);
            r.path = path;
            r.originalExtension = ".JPG";
            r.FRNFileType = 1;
            table.append(r);
        }
    }
    // The table is bound before the mode is chosen, so the model already has its table when
    // Details is laid out.
    void SetUp() override
    {
        controller.model()->setTable(&table);
        controller.setFileDisplayMode(ThumbnailPreset::Details);
    }
    int focusedKey() const { return controller.focusedKeyId(); }
    // Key of the row at a display position.
    int keyAt(int position) const { return controller.model()->keyOf(controller.model()->rowAt(position)); }
    // Absolute display position of the focused node, with group rows counted too; used to check
    // moves row by row.
    int focusedPosition() const { return controller.model()->absoluteIndex(controller.focusedNode()); }

    FileTable table{"folderTable"};
    FileListController controller;
};
