/*
 * Creates the thumbnail grid, adds it to the stack of views and wires its callbacks to the display
 * engine. Showing the grid switches the stack, dimensions and icons come from the engine, and each
 * layout first re-reads the settings. The grid is registered with the controller before its first
 * endUpdate.
 */
#include "ThumbnailGridSetup.h"

#include <QStackedWidget>

#include "components/ui/ThumbnailGrid.h"
#include "display/DisplayEngine.h"

namespace {

// Copies the current settings onto the grid, its picture loader and its disk cache. It runs before
// every layout, so changed settings take effect at the next layout without rebuilding the grid.
void applySettings(ThumbnailGrid& grid, DisplayEngine& engine)
{
    const KivroSettings& s = engine.settings;
    grid.setThumbnailSize(s.ThumbnailWidth, s.ThumbnailHeight);
    grid.setThumbnailStyle(s.ThumbnailButtons ? CellFrame::Buttons : CellFrame::Flat);
    grid.setTextWidths(0, s.ThumbnailTextWidth);
    grid.hideFileExtensions = s.HideFileExt;
    grid.rightClickSelects = !s.RightClickDebug;

    ThumbnailPictures& pictures = grid.pictures();
    ThumbnailDiskCache& disk = pictures.disk();
    disk.setDirectory(engine.ImageDimensionsCache.cacheDirectory());
    disk.setMaxCount(s.DiskCacheMaxCount);
    disk.setJpeg(s.JPEGThumbnails, 90);
    pictures.threaded = s.ThreadedThumbnailing;
    pictures.supportedFormats = s.formats.VideoFormat + s.formats.ImageFormat;

    // The options are read, changed and written back whole, so any field not set here keeps its
    // current value.
    ThumbnailOptions options = pictures.options();
    static const ThumbnailOptions defaults;
    // Every video kind of the lists gets a still, not only those a shell would make one of.
    options.frameGrabExtensions = defaults.frameGrabExtensions + s.formats.VideoFormat;
    options.filmStripExtensions = defaults.filmStripExtensions + s.formats.VideoFormat;
    options.highQuality = s.ThumbQualityHigh;
    pictures.setOptions(options);
}

} // namespace

ThumbnailGrid* createThumbnailGrid(DisplayEngine& engine, QStackedWidget* views)
{
    auto* grid = new ThumbnailGrid(engine.controller, views);
    views->addWidget(grid);
    // The window's own sizes, before the settings are read.
    grid->setThumbnailSize(100, 90);
    grid->setSpacing(3, 4, 3);
    grid->setTextWidths(0, 0);
    // Hiding the grid shows the stack's first page, not whichever page was shown before.
    grid->onShownChanged = [views, grid](bool shown) {
        views->setCurrentIndex(shown ? views->indexOf(grid) : 0);
    };
    grid->onGetDimensions = [&engine](const QString& fullName, const QDateTime& date) {
        return engine.getImageDimensions(fullName, true, date);
    };
    grid->beforeLayout = [&engine](ThumbnailGrid& g) { applySettings(g, engine); };
    grid->iconFor = [&engine](const QString& fullName) {
        return engine.fileIcons.iconFor(engine.fileIcons.lookup(fullName));
    };
    QObject::connect(grid, &ThumbnailGrid::focusMovedByUser, grid, [&engine] {
        engine.controller.syncPlayPosition();
        if (engine.runMode() == RunMode::Configure) engine.display.loadFile(QString(), LoadMode::Show);
    });
    engine.controller.setAttachedThumbnailGrid(grid);
    grid->endUpdate(false); // the bracket every grid starts in
    return grid;
}
