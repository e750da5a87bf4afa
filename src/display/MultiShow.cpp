#include "MultiShow.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include "display/MultiShowCellPicture.h"
#include "platform/ThreadHandoff.h"

MultiShow::Layout MultiShow::Layout::of(const QSize& view, int columns, int rows)
{
    columns = qBound(1, columns, 10);
    rows = qBound(1, rows, 10);
    Layout l;
    // Integer division of a possibly negative width, as the grid was always laid out.
    l.cellWidth = (view.width() - MultiImageGrid::HorizBorder * (columns + 1)) / columns;
    l.cellHeight = (view.height() - MultiImageGrid::VertBorder * (rows + 1)) / rows;
    l.gridWidth = columns;
    return l;
}

MultiShow::MultiShow(KivroSettings& settings, FileDisplay::Loader loader, QObject* parent)
    : QObject(parent), settings_(settings), loader_(std::move(loader))
{
}

void MultiShow::applyLook()
{
    MultiImageGrid::Look look;
    const auto [top, bottom] =
        mainBackground ? mainBackground() : std::pair{settings_.BackgroundColour, settings_.BackgroundColour};
    look.background = top;
    look.background2 = bottom;
    look.cellBackground = top;
    look.selectionVisible = settings_.ShowPositionInMultiShow;
    look.shadow = settings_.MultiShowShadow;
    if (!settings_.MultiShowBGFile.isEmpty() && loader_) {
        FileDisplay::LoadRequest request;
        request.file = settings_.MultiShowBGFile;
        request.autoOrient = false;
        const FileDisplay::Loaded texture = loader_(request);
        if (texture.ok) // a texture that cannot be loaded is simply not used
            look.wallpaper = texture.image;
    }
    grid_.setLook(look);
}

void MultiShow::updateMultiShow()
{
    grid_.setVisible(false);
    applyLook();
    grid_.clear();
    ++epoch_;
    columns_ = qBound(1, settings_.SSMultiHorz, 10);
    rows_ = qBound(1, settings_.SSMultiVert, 10);
    const Layout layout = Layout::of(viewSize ? viewSize() : QSize(), columns_, rows_);
    grid_.setGridWidth(layout.gridWidth);
    grid_.setCellSize(QSize(layout.cellWidth, layout.cellHeight));
    grid_.setVisible(true);
    relayoutNeeded_ = false;
    nextCell_ = 0;
}

void MultiShow::viewResized()
{
    if (grid_.isVisible()) relayoutNeeded_ = true;
}

void MultiShow::cellUpdate(const FileRecord& record, Done done)
{
    if (relayoutNeeded_) updateMultiShow();
    if (record.fileKind != FileKind::Image) {
        done(true); // videos, sounds and documents leave the grid as it is
        return;
    }
    if (setCaptions) setCaptions(record);
    const int cells = columns_ * rows_;
    // A failing grid operation keeps the next cell where it is, so it receives the next photo.
    if (grid_.count() < cells) {
        if (!grid_.appendBlank()) {
            done(false);
            return;
        }
        nextCell_ = grid_.count() - 1;
    }
    if (nextCell_ >= cells) nextCell_ = 0;
    if (!grid_.select(nextCell_)) {
        done(false);
        return;
    }
    FileDisplay::LoadRequest request;
    request.file = record.fullFilename;
    request.byContent = record.isFalseExtension;
    request.box = grid_.cellSize() * 2;
    request.autoOrient = settings_.AutoAdjustOrientation;
    const QSize cell = grid_.cellSize();
    const bool shadow = grid_.look().shadow;
    const quint64 epoch = epoch_;
    const int target = nextCell_;
    QPointer<MultiShow> self(this);
    FileDisplay::Loader loader = loader_;
    std::function<void()> task = [self, loader, request, cell, shadow, epoch, target, done] {
        ThreadHandoff::takeOver();
        const FileDisplay::Loaded photo = loader(request);
        const QImage picture = photo.ok ? MultiShowCellPicture::make(photo.image, cell, shadow) : QImage();
        const bool loaded = !picture.isNull();
        auto deliver = [self, epoch, target, loaded, picture, done] {
            ThreadHandoff::takeOver();
            if (self) self->photoLoaded(epoch, target, loaded, picture, done);
        };
        ThreadHandoff::handOff();
        // The guard is read only on the receiver's (the main) thread: reading it here would race
        // with the receiver's destruction.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(deliver), Qt::QueuedConnection);
    };
    ThreadHandoff::handOff();
    QThreadPool::globalInstance()->start(std::move(task));
}

void MultiShow::photoLoaded(quint64 epoch, int cell, bool loaded, const QImage& picture, const Done& done)
{
    if (epoch != epoch_) {
        done(false); // laid out afresh or hidden meanwhile: the cell is gone
        return;
    }
    if (!loaded) {
        nextCell_ = cell + 1; // the cell keeps what it showed; the next photo goes on
        done(false);
        return;
    }
    if (!grid_.setPicture(cell, picture)) {
        done(false);
        return;
    }
    nextCell_ = cell + 1;
    done(true);
}

void MultiShow::hideMultiShow()
{
    ++epoch_;
    grid_.clear();
    grid_.setVisible(false);
}
