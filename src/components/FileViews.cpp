/*
 * Keeps the chosen list mode and routes view operations to whichever of the data grid or the
 * thumbnail grid shows it. apply() records the mode and lays out, shows or hides the thumbnail
 * grid that sits over the data grid. The other methods pick their target through
 * activeThumbnails() or the mode, and do nothing when that view was never set. The two text
 * options feed setThumbnailLayout() and re-apply the current mode when changed. The model is
 * touched only to drop its grouping, and the selection only to find the focused row for the data
 * grid.
 */
#include "FileViews.h"

#include "components/DataGridView.h"
#include "components/FileSelection.h"
#include "components/FileTableModel.h"
#include "components/ThumbnailView.h"

FileViews::FileViews(FileTableModel& model, const FileSelection& selection)
    : model_(model), selection_(selection)
{
}

ThumbnailPreset FileViews::nextInCycle(std::optional<ThumbnailPreset> mode)
{
    using enum ThumbnailPreset;
    // Starting with no mode: Details, FileNames, SmallThumbs, then back to Details. Thumbnails
    // goes on to BigThumbs and then to Details.
    if (!mode) return Details;
    switch (*mode) {
    case Details:
        return FileNames;
    case FileNames:
        return SmallThumbs;
    case Thumbnails:
        return BigThumbs;
    // The film strip is reached only by choosing it; the cycle goes back to the list from there too.
    case SmallThumbs:
    case BigThumbs:
    case FilmStrip:
        break;
    }
    return Details;
}

void FileViews::apply(std::optional<ThumbnailPreset> mode)
{
    // Only a switch between two thumbnail modes is batched in beginUpdate/endUpdate; showing or
    // hiding the grid is not.
    const bool bracket = thumbs_ && isThumbnailMode(mode_) && isThumbnailMode(mode);
    if (bracket) thumbs_->beginUpdate();
    // Runs before mode_ changes, so it tests the mode being left: leaving or re-applying Details
    // drops the model's grouping.
    clearGrouping(); // grouping never reaches the thumbnail view
    mode_ = mode;
    // The thumbnail grid works without a data grid beneath it (a window may offer only thumbnails).
    if (thumbs_) {
        // An empty mode matches neither branch, so the thumbnail grid keeps its visibility.
        if (mode == ThumbnailPreset::Details) {
            thumbs_->setShown(false);
        } else if (isThumbnailMode(mode)) {
            setThumbnailLayout();
            thumbs_->redrawCurrentCell();
            // Scroll bars and a repaint happen only when the grid was hidden. An already shown
            // grid gets just the new layout and its current cell redrawn.
            if (!thumbs_->isShown()) {
                thumbs_->updateScrollBars();
                thumbs_->Repaint();
                thumbs_->setShown(true);
            }
        }
        makeCurrentVisible();
    }
    if (bracket) thumbs_->endUpdate(true);
}

void FileViews::setThumbnailLayout()
{
    if (!mode_) return;
    switch (*mode_) {
    case ThumbnailPreset::FileNames:
        // Only the size changes here; text placement and cell text stay as the previous mode left
        // them.
        thumbs_->setThumbnailDisplay(ThumbnailSize::IconOnly);
        break;
    case ThumbnailPreset::SmallThumbs:
        thumbs_->setThumbnailDisplay(ThumbnailSize::Half);
        thumbs_->setThumbnailPosition(TextPlacement::Beside);
        thumbs_->setTextDisplay(showFilenameWithSmallThumbs_ ? CellText::Details : CellText::None);
        break;
    case ThumbnailPreset::Thumbnails:
    case ThumbnailPreset::BigThumbs:
        thumbs_->setThumbnailDisplay(mode_ == ThumbnailPreset::Thumbnails ? ThumbnailSize::Full
                                                                          : ThumbnailSize::Double);
        thumbs_->setThumbnailPosition(TextPlacement::Below);
        thumbs_->setTextDisplay(showDetailsWithThumbnails_ ? CellText::Details : CellText::FileName);
        break;
    case ThumbnailPreset::FilmStrip:
        thumbs_->setThumbnailDisplay(ThumbnailSize::Image);
        thumbs_->setThumbnailPosition(TextPlacement::Below);
        thumbs_->setTextDisplay(CellText::Details);
        break;
    case ThumbnailPreset::Details:
        break;
    }
}

ThumbnailView* FileViews::activeThumbnails() const
{
    return isThumbnailMode(mode_) ? thumbs_ : nullptr;
}

void FileViews::setShowFilenameWithSmallThumbs(bool on)
{
    // A change re-applies the current mode through the whole of apply(), grouping reset included.
    if (on == showFilenameWithSmallThumbs_) return;
    showFilenameWithSmallThumbs_ = on;
    apply(mode_);
}

void FileViews::setShowDetailsWithThumbnails(bool on)
{
    if (on == showDetailsWithThumbnails_) return;
    showDetailsWithThumbnails_ = on;
    apply(mode_);
}

FileViews::View FileViews::activeView() const
{
    // An empty mode compares unequal to Details, so with no mode chosen this reports the thumbnail
    // grid.
    return mode_ != ThumbnailPreset::Details ? View::ThumbnailGrid : View::DataGrid;
}

void FileViews::focusActiveView()
{
    if (activeView() == View::ThumbnailGrid) {
        if (thumbs_ && thumbs_->canFocus()) thumbs_->SetFocus();
    } else if (grid_ && grid_->canFocus()) {
        grid_->SetFocus();
    }
}

void FileViews::clearGrouping()
{
    if (mode_ == ThumbnailPreset::Details) model_.clearGrouping();
}

void FileViews::repaint()
{
    if (ThumbnailView* thumbs = activeThumbnails())
        thumbs->Repaint();
    else if (grid_)
        grid_->Repaint();
}

void FileViews::makeCurrentVisible()
{
    // With no mode chosen, neither view is asked.
    if (ThumbnailView* thumbs = activeThumbnails())
        thumbs->makeCurrentVisible();
    else if (mode_ == ThumbnailPreset::Details && grid_)
        grid_->makeRowVisible(selection_.focusedNode());
}

void FileViews::makeRowVisible(const QModelIndex& row)
{
    if (grid_) grid_->makeRowVisible(row);
}

int FileViews::keyIdAt(int x, int y) const
{
    if (ThumbnailView* thumbs = activeThumbnails()) return thumbs->keyIdAt(x, y);
    // With no mode chosen, or with the view not set, this gives -1.
    if (mode_ == ThumbnailPreset::Details && grid_) return grid_->keyIdAt(x, y);
    return -1;
}

bool FileViews::gridAutoWidth() const
{
    return grid_ && grid_->autoWidth();
}

void FileViews::setGridAutoWidth(bool on)
{
    if (grid_) grid_->setAutoWidth(on);
}
