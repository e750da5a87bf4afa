#include "FileListController.h"

#include <algorithm>

#include "components/DataGridView.h"
#include "components/ThumbnailView.h"
#include "platform/MessageService.h"

namespace {

enum Keys
{
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40
};

bool endsWithSeparator(const QString& s)
{
    return s.endsWith('/') || s.endsWith('\\');
}

// A folder written the Windows way keeps its backslashes; anything else gets "/".
QChar separatorFor(const QString& s)
{
    const qsizetype slash = s.lastIndexOf('/');
    const qsizetype backslash = s.lastIndexOf('\\');
    return backslash > slash ? QChar('\\') : QChar('/');
}

} // namespace

FileListController::FileListController(QObject* parent)
    : QObject(parent), model_(new FileTableModel(this)), selection_(new QItemSelectionModel(model_, this))
{
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, &FileListController::rememberSelection);
    // Connected after the selection model's own handler, which empties the selection first.
    connect(model_, &QAbstractItemModel::modelReset, this, &FileListController::restoreSelection);
    connect(selection_, &QItemSelectionModel::selectionChanged, this, [this] { selectedIDsStale_ = true; });
}

FileListController::~FileListController() = default;

// ---- View and mode -------------------------------------------------------------------------

void FileListController::setFileDisplayMode(int mode)
{
    if (mode == fileDisplayMode_ || mode < -1 || mode > 5) return;
    Q_EMIT beforeFileDisplayModeChange(mode);
    applyFileDisplayMode(mode);
    Q_EMIT afterDisplayModeChange(mode);
}

void FileListController::cycleFileDisplayMode()
{
    const int m = fileDisplayMode_;
    // Mode 5 is reached only by choosing it; the cycle goes back to the list from there too.
    setFileDisplayMode(m == 2 || m == 4 || m >= 5 ? 0 : m + 1);
}

void FileListController::applyFileDisplayMode(int mode)
{
    const bool bracket = thumbs_ && fileDisplayMode_ > 0 && mode > 0;
    if (bracket) thumbs_->beginUpdate();
    clearGrouping(); // grouping never reaches the thumbnail view
    fileDisplayMode_ = mode;
    if (grid_ && thumbs_) {
        if (mode == 0) {
            thumbs_->setShown(false);
        } else if (mode > 0) {
            setThumbnailLayout();
            if (thumbs_->isShown()) {
                thumbs_->redrawCurrentCell();
            } else {
                thumbs_->redrawCurrentCell();
                thumbs_->updateScrollBars();
                thumbs_->Repaint();
                thumbs_->setShown(true);
            }
        }
        makeCurrentVisible();
    }
    if (bracket) thumbs_->endUpdate(true);
}

void FileListController::setThumbnailLayout()
{
    switch (fileDisplayMode_) {
    case 1:
        thumbs_->setThumbnailDisplay(_tdIcon);
        break;
    case 2:
        thumbs_->setThumbnailDisplay(_tdHalfSize);
        thumbs_->setThumbnailPosition(_tpThumbLeft);
        thumbs_->setTextDisplay(showFilenameWithSmallThumbs_ ? _txMultilineDetails : _txNone);
        break;
    case 3:
    case 4:
        thumbs_->setThumbnailDisplay(fileDisplayMode_ == 3 ? _tdFullSize : _tdDoubleSize);
        thumbs_->setThumbnailPosition(_tpThumbTop);
        thumbs_->setTextDisplay(showDetailsWithThumbnails_ ? _txMultilineDetails : _txFilename);
        break;
    case 5:
        thumbs_->setThumbnailDisplay(_tdImage);
        thumbs_->setThumbnailPosition(_tpThumbTop);
        thumbs_->setTextDisplay(_txMultilineDetails);
        break;
    default:
        break;
    }
}

void FileListController::setShowFilenameWithSmallThumbs(bool on)
{
    if (on == showFilenameWithSmallThumbs_) return;
    showFilenameWithSmallThumbs_ = on;
    applyFileDisplayMode(fileDisplayMode_);
}

void FileListController::setShowDetailsWithThumbnails(bool on)
{
    if (on == showDetailsWithThumbnails_) return;
    showDetailsWithThumbnails_ = on;
    applyFileDisplayMode(fileDisplayMode_);
}

FileListController::View FileListController::activeView() const
{
    return fileDisplayMode_ != 0 ? View::ThumbnailGrid : View::DataGrid;
}

void FileListController::focusActiveView()
{
    if (activeView() == View::ThumbnailGrid) {
        if (thumbs_ && thumbs_->canFocus()) thumbs_->SetFocus();
    } else if (grid_ && grid_->canFocus()) {
        grid_->SetFocus();
    }
}

void FileListController::clearGrouping()
{
    if (fileDisplayMode_ == 0) model_->clearGrouping();
}

void FileListController::Repaint()
{
    if (inThumbnailMode())
        thumbs_->Repaint();
    else if (grid_)
        grid_->Repaint();
}

void FileListController::makeCurrentVisible()
{
    if (inThumbnailMode())
        thumbs_->makeCurrentVisible();
    else if (fileDisplayMode_ == 0 && grid_)
        grid_->makeRowVisible(focusedNode());
}

bool FileListController::gridAutoWidth() const
{
    return grid_ && grid_->autoWidth();
}

void FileListController::setGridAutoWidth(bool on)
{
    if (grid_) grid_->setAutoWidth(on);
}

// ---- Current file and rows -------------------------------------------------------------------

QModelIndex FileListController::focusedNode() const
{
    const QModelIndex current = selection_->currentIndex();
    return current.isValid() ? current.siblingAtColumn(0) : QModelIndex();
}

QModelIndex FileListController::focusedFileNode() const
{
    const QModelIndex f = focusedNode();
    return model_->isGroupRow(f) ? QModelIndex() : f;
}

int FileListController::nodeKeyId(const QModelIndex& row) const
{
    return model_->keyOf(row);
}

QString FileListController::rowFolder(const FileRow& row) const
{
    QString folder = row.path;
    if (folder.startsWith('%') && wildcardValue_.isEmpty() && GetWildcardValue) {
        const QString withSeparator = endsWithSeparator(folder) ? folder : folder + separatorFor(folder);
        GetWildcardValue(wildcardValue_, withSeparator + row.filename);
    }
    return fixPath(folder, true);
}

QString FileListController::nodeFilename(const QModelIndex& row) const
{
    const FileRow* r = model_->fileRow(row);
    return r ? r->filename : QString();
}

QString FileListController::nodePath(const QModelIndex& row) const
{
    const FileRow* r = model_->fileRow(row);
    return r ? rowFolder(*r) : QString();
}

QString FileListController::nodeFullFilename(const QModelIndex& row) const
{
    const FileRow* r = model_->fileRow(row);
    return r ? rowFolder(*r) + r->filename : QString();
}

QDateTime FileListController::nodeFileDate(const QModelIndex& row) const
{
    const FileRow* r = model_->fileRow(row);
    return r ? r->FileDate : QDateTime();
}

QModelIndex FileListController::findNodeByKeyId(int id) const
{
    return model_->findKey(id);
}

QString FileListController::keyIdToFilename(int id) const
{
    return nodeFullFilename(findNodeByKeyId(id));
}

bool FileListController::gotoKeyId(int id)
{
    const QModelIndex row = findNodeByKeyId(id);
    if (!row.isValid()) return false;
    const bool thumbs = inThumbnailMode();
    if (thumbs) thumbs_->rememberCurrentCell();
    focusRow(row);
    if (thumbs) thumbs_->currentCellChanged(true);
    return true;
}

Fallible<bool> FileListController::gotoKeyIdOrFail(int id)
{
    if (!gotoKeyId(id)) return Fallible<bool>::failure(QStringLiteral("Er"));
    return {true, {}};
}

void FileListController::fillFileRecord(const QModelIndex& row, FileRecord& record) const
{
    const FileRow* r = model_->fileRow(row);
    if (!r) {
        clearFileRecord(record);
        return;
    }
    record.keyId = r->keyId;
    record.fileId = r->fileId;
    record.pathId = r->pathId;
    record.filename = r->filename;
    record.path = rowFolder(*r);
    record.fullFilename = record.path + record.filename;
    record.originalExtension = r->originalExtension;
    record.fileKind = frnTypeToFileKind(r->FRNFileType);
    record.storageMethod = qint16(r->storageMethod);
    record.isStored = record.storageMethod > -1;
    record.isFalseExtension = false;
    record.loadScale = 1;
    record.zoom = -1;
}

int FileListController::keyIdAt(int x, int y) const
{
    if (inThumbnailMode()) return thumbs_->keyIdAt(x, y);
    if (fileDisplayMode_ == 0 && grid_) return grid_->keyIdAt(x, y);
    return -1;
}

// ---- Counts and selection --------------------------------------------------------------------

int FileListController::recordCount() const
{
    return model_->table() ? model_->fileRowCount() : 0;
}

bool FileListController::hasFiles() const
{
    return model_->topLevelCount() > 0;
}

bool FileListController::isSelected(const QModelIndex& row) const
{
    return selection_->isRowSelected(row.row(), row.parent());
}

void FileListController::rebuildSelectedIDs()
{
    QModelIndexList rows = selection_->selectedRows();
    std::vector<std::pair<int, int>> ordered; // display position, key
    ordered.reserve(size_t(rows.size()));
    for (const QModelIndex& r : rows)
        if (const int key = model_->keyOf(r); key >= 0) ordered.emplace_back(model_->absoluteIndex(r), key);
    std::sort(ordered.begin(), ordered.end());
    selectedIDs_.clear();
    selectedIDs_.reserve(qsizetype(ordered.size()));
    for (const auto& [position, key] : ordered)
        selectedIDs_.append(key);
    selectedIDsStale_ = false;
}

int FileListController::selectedCount()
{
    if (model_->groupColumnCount() == 0) return int(selection_->selectedRows().size());
    rebuildSelectedIDs();
    return int(selectedIDs_.size());
}

int FileListController::selectedFileCount()
{
    rebuildSelectedIDs();
    return int(selectedIDs_.size());
}

QModelIndex FileListController::selectedNode(int i)
{
    if (selectedIDsStale_) rebuildSelectedIDs();
    if (i < 0 || i >= selectedIDs_.size()) return {};
    return findNodeByKeyId(selectedIDs_.at(i));
}

Fallible<int> FileListController::selectedFileKey(int i)
{
    const QModelIndex row = selectedNode(i);
    if (!row.isValid()) return Fallible<int>::failure(QStringLiteral("Node not found!"));
    return {nodeKeyId(row), {}};
}

bool FileListController::hasSelection()
{
    const QModelIndexList rows = selection_->selectedRows();
    if (rows.size() == 1) return !model_->isGroupRow(focusedNode());
    if (model_->groupColumnCount() == 0) return !rows.isEmpty();
    rebuildSelectedIDs();
    return !selectedIDs_.isEmpty();
}

bool FileListController::hasMultipleSelection()
{
    const QModelIndexList rows = selection_->selectedRows();
    if (model_->groupColumnCount() == 0) return rows.size() > 1;
    int files = 0;
    for (const QModelIndex& r : rows)
        if (!model_->isGroupRow(r) && ++files > 1) return true;
    return false;
}

void FileListController::clearSelection()
{
    selection_->clearSelection();
}

void FileListController::selectAll()
{
    const int lastColumn = model_->columnCount() - 1;
    QItemSelection all;
    auto addChildren = [&](const QModelIndex& parent) {
        const int n = model_->rowCount(parent);
        if (n > 0)
            all.append(
                QItemSelectionRange(model_->index(0, 0, parent), model_->index(n - 1, lastColumn, parent)));
    };
    addChildren({});
    for (QModelIndex r = model_->firstRow(); r.isValid(); r = model_->nextRow(r))
        if (model_->isGroupRow(r)) addChildren(r);
    selection_->select(all, QItemSelectionModel::ClearAndSelect);
}

void FileListController::select(const QModelIndexList& rows)
{
    std::vector<int> positions;
    positions.reserve(size_t(rows.size()));
    for (const QModelIndex& r : rows)
        if (const int p = model_->absoluteIndex(r); p >= 0) positions.push_back(p);
    std::sort(positions.begin(), positions.end());
    // Neighbouring rows of one parent become one range, so a large selection stays a few ranges.
    const int lastColumn = model_->columnCount() - 1;
    QItemSelection selection;
    QModelIndex top, bottom;
    auto flush = [&] {
        if (top.isValid()) selection.append(QItemSelectionRange(top, bottom.siblingAtColumn(lastColumn)));
    };
    for (int p : positions) {
        const QModelIndex r = model_->rowAt(p);
        if (bottom.isValid() && r.row() == bottom.row() + 1 && r.parent() == bottom.parent()) {
            bottom = r;
            continue;
        }
        flush();
        top = bottom = r;
    }
    flush();
    selection_->select(selection, QItemSelectionModel::Select);
}

void FileListController::rememberSelection()
{
    // The model still holds the old rows here; read them without asking for a rebuild.
    savedTable_ = model_->table();
    const QModelIndex focused = focusedNode();
    savedFocusKey_ = focused.isValid() ? focused.data(FileTableModel::KeyRole).toInt() : -1;
    savedSelection_.clear();
    for (const QModelIndex& r : selection_->selectedRows())
        if (const int key = r.data(FileTableModel::KeyRole).toInt(); key >= 0) savedSelection_.append(key);
}

void FileListController::restoreSelection()
{
    selectedIDsStale_ = true;
    if (savedTable_ != model_->table()) {
        savedSelection_.clear();
        savedFocusKey_ = -1;
    }
    QModelIndexList rows;
    rows.reserve(savedSelection_.size());
    for (int key : std::as_const(savedSelection_))
        if (const QModelIndex r = model_->findKey(key); r.isValid()) rows.append(r);
    select(rows);
    if (const QModelIndex f = model_->findKey(savedFocusKey_); f.isValid())
        selection_->setCurrentIndex(f, QItemSelectionModel::NoUpdate);
    savedSelection_.clear();
    savedFocusKey_ = -1;
}

int FileListController::currentIndex() const
{
    if (fileDisplayMode_ < 0 || model_->rowsCount() == 0) return -1;
    const QModelIndex f = focusedNode();
    if (model_->groupColumnCount() > 0) return model_->fileRowsBefore(f);
    return model_->absoluteIndex(f);
}

void FileListController::gotoIndex(int i)
{
    if (fileDisplayMode_ < 0 || model_->rowsCount() == 0 || i < 0) return;
    const QModelIndex first = model_->firstRow();
    if (i == 0 && model_->absoluteIndex(focusedFileNode()) == 0) return;
    const QModelIndex row = stepRows(first, i - 1);
    focusRow(row);
    if (i > 0 && model_->absoluteIndex(row) != model_->rowsCount() - 1) nextFile();
    if (thumbs_) thumbs_->redrawCurrentCell();
}

// ---- Navigation ------------------------------------------------------------------------------

void FileListController::focusRow(const QModelIndex& row)
{
    if (!row.isValid()) return;
    selection_->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (grid_) grid_->makeRowVisible(row);
}

QModelIndex FileListController::nextFileRow(const QModelIndex& row) const
{
    QModelIndex r = model_->nextRow(row);
    while (r.isValid() && model_->isGroupRow(r))
        r = model_->nextRow(r);
    return r;
}

QModelIndex FileListController::previousFileRow(const QModelIndex& row) const
{
    QModelIndex r = model_->previousRow(row);
    while (r.isValid() && model_->isGroupRow(r))
        r = model_->previousRow(r);
    return r;
}

QModelIndex FileListController::stepRows(QModelIndex row, int steps) const
{
    const int last = model_->rowsCount() - 1;
    const int from = model_->absoluteIndex(row);
    if (from < 0 || last < 0) return {};
    return model_->rowAt(std::clamp(from + steps, 0, last));
}

// One row forward (direction 1) or back (-1) in display order, skipping group rows; with no
// focused row the first file is focused. True when no move was possible.
bool FileListController::stepFocus(int direction)
{
    browseDirection_ = direction;
    const bool thumbs = inThumbnailMode();
    if (thumbs) thumbs_->rememberCurrentCell();
    bool noMove = false;
    const QModelIndex f = focusedNode();
    const int end = direction > 0 ? model_->rowsCount() - 1 : 0;
    if (!f.isValid()) {
        QModelIndex first = model_->firstRow();
        if (model_->isGroupRow(first)) first = nextFileRow(first);
        noMove = !first.isValid();
        focusRow(first);
    } else if (model_->absoluteIndex(f) == end) {
        noMove = true;
    } else {
        const QModelIndex to = direction > 0 ? nextFileRow(f) : previousFileRow(f);
        noMove = !to.isValid();
        focusRow(to);
    }
    if (thumbs) thumbs_->currentCellChanged(true);
    return noMove;
}

bool FileListController::nextFile()
{
    return stepFocus(1);
}

bool FileListController::previousFile()
{
    return stepFocus(-1);
}

bool FileListController::pageForward()
{
    const bool thumbs = inThumbnailMode();
    if (thumbs) thumbs_->rememberCurrentCell();
    bool noMove = false;
    const QModelIndex f = focusedNode();
    const int last = model_->rowsCount() - 1;
    if (!f.isValid()) {
        noMove = last < 0;
        focusRow(model_->firstRow());
    } else if (model_->absoluteIndex(f) == last) {
        noMove = true;
    } else {
        const QModelIndex target = stepRows(f, 19);
        focusRow(target);
        if (model_->absoluteIndex(target) != last) nextFile();
    }
    if (thumbs) thumbs_->currentCellChanged(true);
    return noMove;
}

bool FileListController::pageBackward()
{
    const bool thumbs = inThumbnailMode();
    if (thumbs) thumbs_->rememberCurrentCell();
    bool noMove = false;
    const QModelIndex f = focusedNode();
    if (!f.isValid()) {
        noMove = model_->rowsCount() == 0;
        focusRow(model_->firstRow());
    } else if (model_->absoluteIndex(f) == 0) {
        noMove = true;
    } else {
        const QModelIndex target = stepRows(f, -19);
        focusRow(target);
        if (model_->absoluteIndex(target) != 0) previousFile();
    }
    if (thumbs) thumbs_->currentCellChanged(true);
    return noMove;
}

bool FileListController::lastFile()
{
    const QModelIndex last = model_->lastRow();
    if (!last.isValid() || model_->absoluteIndex(focusedNode()) == model_->absoluteIndex(last)) return true;
    const bool thumbs = inThumbnailMode();
    if (thumbs) thumbs_->rememberCurrentCell();
    focusRow(last);
    if (thumbs) thumbs_->currentCellChanged(true);
    return false;
}

bool FileListController::firstFile(bool force)
{
    const QModelIndex first = model_->firstRow();
    if (!first.isValid()) return false;
    if (!force) {
        const QModelIndex f = focusedNode();
        if (model_->absoluteIndex(f) == 0 || (f.isValid() && model_->absoluteIndex(f.parent()) == 0))
            return true;
    }
    const bool thumbs = inThumbnailMode();
    if (thumbs) thumbs_->rememberCurrentCell();
    focusRow(first);
    if (model_->isGroupRow(first)) nextFile();
    if (thumbs) thumbs_->currentCellChanged(true);
    return false;
}

bool FileListController::KeyDown(int key, Qt::KeyboardModifiers shift, bool toThumbnails)
{
    if (key == VK_LEFT || key == VK_UP)
        browseDirection_ = -1;
    else if (key == VK_RIGHT || key == VK_DOWN)
        browseDirection_ = 1;
    if (fileDisplayMode_ > 0 && toThumbnails && thumbs_) thumbs_->KeyDown(key, shift);
    return false;
}

bool FileListController::KeyUp(int key, Qt::KeyboardModifiers shift, bool toThumbnails)
{
    if (key == VK_LEFT || key == VK_UP)
        browseDirection_ = -1;
    else if (key == VK_RIGHT || key == VK_DOWN)
        browseDirection_ = 1;
    if (fileDisplayMode_ > 0 && toThumbnails && thumbs_) {
        thumbs_->KeyUp(key, shift);
        return false;
    }
    switch (key) {
    case VK_PRIOR:
        return pageBackward();
    case VK_NEXT:
        return pageForward();
    case VK_END:
        return lastFile();
    case VK_HOME:
        return firstFile(false);
    case VK_RIGHT:
    case VK_DOWN:
        return nextFile();
    case VK_LEFT:
    case VK_UP:
        return previousFile();
    default:
        return false;
    }
}

// ---- Play order ------------------------------------------------------------------------------

void FileListController::setSlideshowMethod(int method)
{
    if (method == slideshowMethod_) return;
    slideshowMethod_ = method;
    methodChanged_ = true;
}

void FileListController::setRandomGenerator(RandomGenerator generator, std::function<void()> reseed)
{
    random_ = std::move(generator);
    reseed_ = std::move(reseed);
}

int FileListController::draw(int n)
{
    const int r = random_ ? random_(n) : std::uniform_int_distribution<int>(0, n - 1)(engine_);
    return std::clamp(r, 0, n - 1);
}

void FileListController::startPlayOrder()
{
    playOrderRebuildable_ = true;
    buildPlayOrder(true, slideshowMethod_);
}

void FileListController::buildPlayOrder(bool fromCurrent, int method)
{
    int count = 0;
    if (playOrderRebuildable_) {
        QList<int> keys = model_->fileKeys();
        count = int(keys.size());
        playOrder_.clear();
        playOrder_.reserve(count);
        const int current = fromCurrent ? currentIndex() : -1;
        if (method == 1) {
            const int start = current >= 0 && current < count ? current : count - 1;
            for (int i = start; i >= 0; --i)
                playOrder_.append(keys.at(i));
        } else if (method == 2) {
            if (reseed_)
                reseed_();
            else if (!random_)
                engine_.seed(std::random_device{}());
            // Each draw takes one of the remaining keys uniformly; the last key fills the hole, so a
            // shuffle of any length stays linear.
            while (!keys.isEmpty()) {
                const int j = draw(int(keys.size()));
                playOrder_.append(keys.at(j));
                keys[j] = keys.last();
                keys.removeLast();
            }
        } else {
            const int start = current >= 0 && current < count ? current : 0;
            for (int i = start; i < count; ++i)
                playOrder_.append(keys.at(i));
        }
    }
    playPosition_ = -1;
    playOrderCount_ = count;
    playOrderStale_ = false;
    methodChanged_ = false;
}

bool FileListController::playNext(bool* isLast)
{
    const int i = playPosition_ + 1;
    const int lastIndex = int(playOrder_.size()) - 1;
    bool endReached = false;
    if (i > lastIndex) {
        endReached = !loopSlideshow_;
        playOrderStale_ = true;
    }
    if (isLast) *isLast = i >= lastIndex && !loopSlideshow_;
    if (playOrderStale_) buildPlayOrder(false, slideshowMethod_);
    if (methodChanged_) buildPlayOrder(true, slideshowMethod_);
    ++playPosition_;
    if (playPosition_ >= playOrder_.size()) {
        playPosition_ = -1; // nothing to play: stop rather than loop over an empty order
        return true;
    }
    gotoKeyId(playOrder_.at(playPosition_));
    return endReached;
}

bool FileListController::playPrevious()
{
    if (playPosition_ - 1 < 0) return !loopSlideshow_;
    if (playOrderStale_) {
        buildPlayOrder(false, slideshowMethod_);
        playPosition_ = 0; // the rebuilt order starts over at its first entry
    } else {
        --playPosition_;
    }
    if (playPosition_ < playOrder_.size()) gotoKeyId(playOrder_.at(playPosition_));
    return false;
}

void FileListController::syncPlayPosition()
{
    const QModelIndex f = focusedFileNode();
    if (!f.isValid() || slideshowMethod_ == 2) return;
    if (playOrderStale_) buildPlayOrder(false, slideshowMethod_);
    if (const qsizetype at = playOrder_.indexOf(nodeKeyId(f)); at >= 0) playPosition_ = int(at);
}

QString FileListController::nextPlayFilename() const
{
    const int next = playPosition_ + 1;
    if (next < 0 || next >= playOrder_.size() || playOrderStale_ || methodChanged_) return {};
    return keyIdToFilename(playOrder_.at(next));
}

QString FileListController::nextBrowseFilename() const
{
    if (model_->rowsCount() == 0 || browseDirection_ == 0) return {};
    const QModelIndex f = focusedNode();
    if (!f.isValid()) return {};
    return nodeFullFilename(browseDirection_ == -1 ? previousFileRow(f) : nextFileRow(f));
}

// ---- Other -----------------------------------------------------------------------------------

void FileListController::Refresh(bool full)
{
    playOrderStale_ = true;
    selectedIDsStale_ = true;
    if (full) {
        model_->ensureBuilt();
        if (grid_) grid_->Repaint();
        if (const QModelIndex f = focusedNode(); f.isValid())
            focusRow(f);
        else
            firstFile(true);
    }
    if (inThumbnailMode()) thumbs_->refreshThumbnails();
}

void FileListController::beginUpdate()
{
    busy_ = true;
    model_->freeze();
    if (thumbs_) thumbs_->beginUpdate();
}

void FileListController::endUpdate(bool redraw)
{
    model_->unfreeze();
    Refresh(true);
    if (thumbs_) thumbs_->endUpdate(redraw);
    busy_ = false;
}

bool FileListController::isBusy() const
{
    return busy_ || (thumbs_ && thumbs_->isBusy());
}

void FileListController::setWildcardValue(const QString& value)
{
    if (value == wildcardValue_) return;
    QString v = value.trimmed();
    if (endsWithSeparator(v)) v.chop(1);
    if (v.size() == 2 && v.at(1) == ':') v.truncate(1);
    wildcardValue_ = v;
}

// A leading "%" stands for the removable drive of the setting "CDRomDrive". Lists made on Windows
// name it by drive letter ("E" and "%\a\" give "E:\a\"), and those rules stay so such lists still
// resolve; on Linux the value is the drive's mount point ("/media/kim/DISC1"), which is longer
// than one character and so is simply put in front of the rest of the folder.
QString FileListController::resolveWildcard(const QString& folder) const
{
    if (!folder.startsWith('%')) return folder;
    if (wildcardValue_.isEmpty() && GetWildcardValue) GetWildcardValue(wildcardValue_, QString());
    const QString w = wildcardValue_;
    if (w.isEmpty()) return folder;
    QString rest = folder.mid(1);
    const bool driveLetter = w.size() == 1 && w != "." && w != "/" && w != "\\";
    if (!rest.isEmpty()) {
        if (w.size() > 1 && rest.startsWith(':')) rest.remove(0, 1);
        if (endsWithSeparator(w) && (rest.startsWith('\\') || rest.startsWith('/'))) rest.remove(0, 1);
    }
    if (!rest.isEmpty() && !rest.startsWith(':') && driveLetter) rest.prepend(':');
    if (rest.isEmpty() && driveLetter) return w + ':';
    return w + rest;
}

QString FileListController::fixPath(const QString& folder, bool withTrailingBackslash) const
{
    QString s = folder.trimmed();
    if (s.isEmpty()) return s;
    if (s.startsWith('!')) {
        // A volume label between two "!" (!DISC1!) names the disc the folder was on.
        s.remove(0, 1);
        const qsizetype close = s.indexOf('!');
        if (close < 0)
            MessageService::instance().warn(QStringLiteral("Dir Error"));
        else
            s.remove(0, close + 1);
    }
    if (s.startsWith('%')) s = resolveWildcard(s);
    s = s.trimmed();
    if (withTrailingBackslash) {
        if (!endsWithSeparator(s)) s += separatorFor(s);
    } else if (endsWithSeparator(s)) {
        s.chop(1);
    }
    return s;
}

QModelIndex FileListController::nearestUnselectedNode(const QModelIndex& row) const
{
    const int from = model_->absoluteIndex(row);
    if (from < 0) return {};
    const int count = model_->rowsCount();
    // Group rows are passed over: the caller goes to a file afterwards.
    for (int p = from; p < count && p <= from + 500; ++p)
        if (const QModelIndex r = model_->rowAt(p); !model_->isGroupRow(r) && !isSelected(r)) return r;
    for (int p = from - 1; p >= 0 && p >= from - 500; --p)
        if (const QModelIndex r = model_->rowAt(p); !model_->isGroupRow(r) && !isSelected(r)) return r;
    return {};
}
