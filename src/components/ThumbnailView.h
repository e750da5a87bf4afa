#pragma once

#include <Qt>

// How the thumbnail grid lays out a cell; the values keep the published order.
enum TThumbnailDisplayType { _tdFullSize, _tdHalfSize, _tdIcon, _tdImage, _tdDoubleSize };
enum TThumbnailPositionType { _tpThumbTop, _tpThumbLeft };
enum TTextDisplayType { _txNone, _txFilename, _txMultilineDetails, _txDisplayFields };

// What the file display controller asks of the thumbnail grid. The grid shows the controller's
// model in display order and reads the selection and the current row from the controller's
// selection model, so selection and focus need no forwarding here.
class ThumbnailView
{
public:
    virtual ~ThumbnailView() = default;

    virtual void SetThumbnailDisplay(TThumbnailDisplayType display) = 0;
    virtual void SetThumbnailPosition(TThumbnailPositionType position) = 0;
    virtual void SetTextDisplay(TTextDisplayType text) = 0;

    // Shown over the data grid, filling the same area, or hidden.
    virtual bool IsShown() const = 0;
    virtual void SetShown(bool shown) = 0;

    // Update bracket: nothing is drawn while one is open.
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate(bool redraw) = 0;
    // Building thumbnails or recomputing the grid.
    virtual bool IsBusy() const = 0;

    virtual void RedrawCurrentCell() = 0;
    virtual void UpdateScrollBars() = 0;
    virtual void Repaint() = 0;
    virtual void RefreshThumbnails() = 0;
    virtual void MakeCurrentVisible() = 0;
    // Before a move: note the current cell; after it: scroll to and redraw the old and new cell.
    virtual void RememberCurrentCell() = 0;
    virtual void CurrentCellChanged(bool redraw) = 0;

    // The grid's own key handling (page, home, end and arrows over cells).
    virtual void KeyDown(int key, Qt::KeyboardModifiers shift) = 0;
    virtual void KeyUp(int key, Qt::KeyboardModifiers shift) = 0;
    // The KeyID of the row under a point; -1 when none.
    virtual int KeyIDAt(int x, int y) const = 0;

    virtual bool CanFocus() const = 0; // enabled and showing
    virtual void SetFocus() = 0;
};
