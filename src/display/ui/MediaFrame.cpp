#include "MediaFrame.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStackedLayout>

#include "display/ui/MediaPanelView.h"
#include "display/ui/PictureView.h"

MediaFrame::MediaFrame(PictureView& view) : QWidget(&view), view_(view)
{
    setObjectName("frmExFormats");
    pages_ = new QStackedLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);
    mediaView_ = new MediaPanelView(this);
    pages_->addWidget(mediaView_);
    connect(mediaView_, &MediaPanelView::mousePressed, &view_, &PictureView::mousePressed);
    connect(mediaView_, &MediaPanelView::mouseMoved, &view_, &PictureView::mouseMoved);
    // The session's captions are painted over the media as over a picture.
    mediaView_->onDrawCanvas = [this](QPainter& painter, const QRect& rect) {
        if (view_.onDrawCanvas) view_.onDrawCanvas(painter, rect);
    };
    setGeometry(view_.rect());
    view_.installEventFilter(this);
    hide();
}

bool MediaFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &view_ && event->type() == QEvent::Resize) setGeometry(view_.rect());
    return false;
}

void MediaFrame::showPage(QWidget* page)
{
    pages_->setCurrentWidget(page);
    setGeometry(view_.rect());
    show();
    raise();
}

void MediaFrame::showMediaPanel(MediaPanel& panel)
{
    mediaView_->setPanel(&panel);
    showPage(mediaView_);
}
