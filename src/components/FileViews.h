#pragma once

#include <QModelIndex>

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

    // -1 not chosen, 0 "Full Details", 1 "Filenames", 2 "Small Thumbs", 3 "Thumbnails",
    // 4 "Large Thumbnails", 5 "Huge Thumbnails".
    int mode() const { return mode_; }
    static bool isMode(int mode) { return mode >= -1 && mode <= 5; }
    static int nextInCycle(int mode);
    // Lays out and shows the view of the mode.
    void apply(int mode);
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
    int mode_ = -1;
    bool showFilenameWithSmallThumbs_ = true;
    bool showDetailsWithThumbnails_ = false;
};
