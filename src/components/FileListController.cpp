/*
 * Builds the file-list parts around one shared FileTableModel and passes most calls straight to
 * them. The members are built in declaration order, so each part gets references to parts already
 * built. Changing the display mode is bracketed by before and after signals. Play steps ask
 * PlayOrder for a key and move the navigation to it. beginUpdate and endUpdate wrap batch changes:
 * the model stays frozen until endUpdate, which rebuilds everything.
 */
#include "FileListController.h"

#include "components/DataGridView.h"
#include "components/ThumbnailView.h"

// PlayOrder gets two callbacks, for the model's file keys and the current index, which are
// evaluated when it asks.
FileListController::FileListController(QObject* parent)
    : QObject(parent), model_(new FileTableModel(this)), selection_(*model_), views_(*model_, selection_),
      rows_(*model_, folders_), navigation_(*model_, selection_, views_),
      order_({[this] { return model_->fileKeys(); }, [this] { return navigation_.currentIndex(); }}, {})
{
    // Installs the default generator: the member engine, reseeded before each shuffle.
    setRandomGenerator({});
}

FileListController::~FileListController() = default;

void FileListController::setFileDisplayMode(std::optional<ThumbnailPreset> mode)
{
    // Choosing the same mode again emits no signals.
    if (mode == views_.mode()) return;
    Q_EMIT beforeFileDisplayModeChange(mode);
    views_.apply(mode);
    Q_EMIT afterDisplayModeChange(mode);
}

bool FileListController::playNext(bool* isLast)
{
    // key stays -1 when the order gives no key, and the navigation is then left where it is.
    int key = -1;
    const bool endReached = order_.next(key, isLast);
    if (key >= 0) navigation_.gotoKeyId(key);
    return endReached;
}

bool FileListController::playPrevious()
{
    int key = -1;
    const bool noStep = order_.previous(key);
    if (key >= 0) navigation_.gotoKeyId(key);
    return noStep;
}

QString FileListController::nextPlayFilename() const
{
    const int key = order_.nextKey();
    return key < 0 ? QString() : keyIdToFilename(key);
}

void FileListController::setRandomGenerator(RandomGenerator generator, std::function<void()> reseed)
{
    if (generator) {
        order_.setRandomGenerator(std::move(generator), std::move(reseed));
        return;
    }
    if (!reseed) reseed = [this] { engine_.seed(std::random_device{}()); };
    // Draws uniformly from 0 to n - 1, e.g. 0..4 for n = 5.
    order_.setRandomGenerator([this](int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); },
                              std::move(reseed));
}

void FileListController::Refresh(bool full)
{
    // Marks the play order and selection stale.
    order_.markStale();
    selection_.markStale();
    if (full) {
        model_->ensureBuilt();
        if (DataGridView* grid = views_.dataGrid()) grid->Repaint();
        // Keeps the focused row focused after the rebuild, or moves to the first file when there
        // is none.
        if (const QModelIndex f = focusedNode(); f.isValid())
            navigation_.focusRow(f);
        else
            navigation_.firstFile(true);
    }
    // Thumbnails are refreshed even when full is false.
    if (ThumbnailView* thumbs = views_.activeThumbnails()) thumbs->refreshThumbnails();
}

void FileListController::beginUpdate()
{
    busy_ = true;
    model_->freeze();
    if (ThumbnailView* thumbs = views_.thumbnailGrid()) thumbs->beginUpdate();
}

void FileListController::endUpdate(bool redraw)
{
    // Unfreezes before Refresh so the rebuild sees every change; busy_ is cleared last, so isBusy
    // stays true until the redraw is done.
    model_->unfreeze();
    Refresh(true);
    if (ThumbnailView* thumbs = views_.thumbnailGrid()) thumbs->endUpdate(redraw);
    busy_ = false;
}

bool FileListController::isBusy() const
{
    const ThumbnailView* thumbs = views_.thumbnailGrid();
    return busy_ || (thumbs && thumbs->isBusy());
}
