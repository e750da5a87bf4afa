#pragma once

#include <functional>
#include <utility>

#include <QColor>
#include <QObject>
#include <QSize>
#include <QString>

#include "model/FileRecord.h"
#include "display/FileDisplay.h"
#include "display/MultiImageGrid.h"
#include "model/KivroSettings.h"

// DisplayMode::PhotoGrid, "Multiple Photo Display": a grid of photos filling the display area, one cell
// receiving each new photo, first filling the grid and then replacing the oldest. Lays the grid
// out, picks the cell, loads each photo at the cell's size off the user-interface thread and
// applies the grid's look from the settings.
class MultiShow : public QObject
{
    Q_OBJECT
public:
    struct Layout
    {
        int cellWidth = 0;
        int cellHeight = 0;
        int gridWidth = 1;
        static Layout of(const QSize& view, int columns, int rows);
    };
    using Done = std::function<void(bool ok)>;

    MultiShow(KivroSettings& settings, FileDisplay::Loader loader, QObject* parent = nullptr);

    MultiImageGrid& grid() { return grid_; }
    const MultiImageGrid& grid() const { return grid_; }

    void updateMultiShow();
    // The cell update for one file of a slideshow in the photo grid; done comes on this thread, false when
    // the photo could not be shown.
    void cellUpdate(const FileRecord& record, Done done);
    void hideMultiShow();
    void setRelayoutNeeded() { relayoutNeeded_ = true; }
    bool relayoutNeeded() const { return relayoutNeeded_; }
    // The display area changed size: a grid in use is laid out afresh with the next photo.
    void viewResized();
    int nextCell() const { return nextCell_; }
    int columns() const { return columns_; }
    int rows() const { return rows_; }

    // Filled in by the owner.
    std::function<QSize()> viewSize;
    std::function<std::pair<QColor, QColor>()> mainBackground; // the main view's colours
    std::function<void(const FileRecord&)> setCaptions;        // build and hand on the caption texts

private:
    void applyLook();
    void photoLoaded(quint64 epoch, int cell, bool loaded, const QImage& picture, const Done& done);

    KivroSettings& settings_;
    FileDisplay::Loader loader_;
    MultiImageGrid grid_;
    int nextCell_ = 0;
    int columns_ = 1;
    int rows_ = 1;
    bool relayoutNeeded_ = true;
    quint64 epoch_ = 0; // a load that returns into another layout has nowhere to go
};
