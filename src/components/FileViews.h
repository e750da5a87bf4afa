#pragma once

#include <optional>

#include <QModelIndex>

#include "model/ThumbnailPreset.h"

class DataGridView;
class FileSelection;
class FileTableModel;
class ThumbnailView;

// The two views of the file list and the mode that decides which one shows: "Full Details" in the
// data grid, or a thumbnail mode in the thumbnail grid laid over it. Either view may be absent.
class FileViews
{
public:
    enum class View
    {
        DataGrid,
        ThumbnailGrid
    };

    FileViews(FileTableModel& model, const FileSelection& selection);

    void setDataGrid(DataGridView* grid) { grid_ = grid; }
    DataGridView* dataGrid() const { return grid_; }
    void setThumbnailGrid(ThumbnailView* thumbs) { thumbs_ = thumbs; }
    ThumbnailView* thumbnailGrid() const { return thumbs_; }

    // None until one is chosen.
    std::optional<ThumbnailPreset> mode() const { return mode_; }
    static ThumbnailPreset nextInCycle(std::optional<ThumbnailPreset> mode);
    // Lays out and shows the view of the mode.
    void apply(std::optional<ThumbnailPreset> mode);
    // The thumbnail grid while it shows the list; null otherwise.
    ThumbnailView* activeThumbnails() const;

    View activeView() const;
    void focusActiveView();
    void clearGrouping();
    void repaint();
    void makeCurrentVisible();
    void makeRowVisible(const QModelIndex& row);
    int keyIdAt(int x, int y) const;
    bool showFilenameWithSmallThumbs() const { return showFilenameWithSmallThumbs_; }
    void setShowFilenameWithSmallThumbs(bool on);
    bool showDetailsWithThumbnails() const { return showDetailsWithThumbnails_; }
    void setShowDetailsWithThumbnails(bool on);
    bool gridAutoWidth() const;
    void setGridAutoWidth(bool on);

private:
    void setThumbnailLayout();

    FileTableModel& model_;
    const FileSelection& selection_;
    DataGridView* grid_ = nullptr;
    ThumbnailView* thumbs_ = nullptr;
    static bool isThumbnailMode(std::optional<ThumbnailPreset> mode)
    {
        return mode && *mode != ThumbnailPreset::Details;
    }

    std::optional<ThumbnailPreset> mode_;
    bool showFilenameWithSmallThumbs_ = true;
    bool showDetailsWithThumbnails_ = false;
};
