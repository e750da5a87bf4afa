#pragma once

#include <optional>

#include <Qt>

// How the thumbnail grid lays out a cell; the values keep the published order.
enum class ThumbnailSize
{
    Full,
    Half,
    IconOnly,
    Image,
    Double
};
enum class TextPlacement
{
    Below,
    Beside
};
enum class CellText
{
    None,
    FileName,
    Details,
    Columns
};
// The frame drawn around each picture.
enum class CellFrame
{
    None,
    Flat,
    Buttons,
    Modern
};

// What the file display controller asks of the thumbnail grid. The grid shows the controller's
// model in display order and reads the selection and the current row from the controller's
// selection model, so selection and focus need no forwarding here.
class ThumbnailView
{
public:
    virtual ~ThumbnailView() = default;

    virtual void setThumbnailDisplay(ThumbnailSize display) = 0;
    virtual void setThumbnailPosition(TextPlacement position) = 0;
    virtual void setTextDisplay(CellText text) = 0;

    // Shown over the data grid, filling the same area, or hidden.
    virtual bool isShown() const = 0;
    virtual void setShown(bool shown) = 0;

    // Update bracket: nothing is drawn while one is open.
    virtual void beginUpdate() = 0;
    virtual void endUpdate(bool redraw) = 0;
    // Building thumbnails or recomputing the grid.
    virtual bool isBusy() const = 0;

    virtual void redrawCurrentCell() = 0;
    virtual void updateScrollBars() = 0;
    virtual void Repaint() = 0;
    virtual void refreshThumbnails() = 0;
    virtual void makeCurrentVisible() = 0;
    // Before a move: note the current cell; after it: scroll to and redraw the old and new cell.
    virtual void rememberCurrentCell() = 0;
    virtual void currentCellChanged(bool redraw) = 0;

    // The keyId of the row under a point; -1 when none.
    virtual int keyIdAt(int x, int y) const = 0;

    // A navigation key for the grid's own handling, which knows its columns: the answer tells
    // whether no move was possible; none when the grid leaves the key to the list order.
    virtual std::optional<bool> keyDown([[maybe_unused]] Qt::Key key,
                                        [[maybe_unused]] Qt::KeyboardModifiers modifiers)
    {
        return std::nullopt;
    }

    // Idle work: whether the grid would make thumbnails of cells not yet on screen, and making
    // the next few of them.
    virtual bool wantsPreCache() const { return false; }
    virtual void preCacheNext() {}

    virtual bool canFocus() const = 0; // enabled and showing
    virtual void SetFocus() = 0;
};
