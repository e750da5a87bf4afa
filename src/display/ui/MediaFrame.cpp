/*
 * Lays a stack of pages over a picture view and shows one at a time over the whole view: the media
 * panel view, a text box and, on first need, a web panel. An event filter on the view keeps the
 * frame the view's size. Mouse presses and moves reach the view's own signals in two ways: through
 * the media view's signals, or, when input goes to the view, through the frame's handlers while
 * the text and web pages let the mouse through.
 */
#include "MediaFrame.h"

#include <QEvent>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QTextEdit>
#include <QVBoxLayout>

#include "display/TextPage.h"

#include "display/ui/MediaPanelView.h"
#include "display/ui/PictureView.h"
#include "display/ui/WebPanel.h"

MediaFrame::MediaFrame(PictureView& view) : QWidget(&view), view_(view)
{
    setObjectName("frmExFormats");
    pages_ = new QStackedLayout(this);
    pages_->setContentsMargins(0, 0, 0, 0);
    mediaView_ = new MediaPanelView(this);
    pages_->addWidget(mediaView_);
    // Signal-to-signal connections: the media view's events are emitted again as the view's.
    connect(mediaView_, &MediaPanelView::mousePressed, &view_, &PictureView::mousePressed);
    connect(mediaView_, &MediaPanelView::mouseMoved, &view_, &PictureView::mouseMoved);
    // The session's captions are painted over the media as over a picture.
    mediaView_->onDrawCanvas = [this](QPainter& painter, const QRect& rect) {
        if (view_.onDrawCanvas) view_.onDrawCanvas(painter, rect);
    };
    textPage_ = new QWidget(this);
    textPage_->setObjectName("RTFShowPanel");
    textPage_->setAutoFillBackground(true);
    textPage_->setPalette(QPalette(Qt::white));
    auto* margins = new QVBoxLayout(textPage_);
    margins->setContentsMargins(4, 4, 4, 4);
    text_ = new QTextEdit(textPage_);
    text_->setObjectName("RTFPanel");
    text_->setFrameShape(QFrame::NoFrame);
    margins->addWidget(text_);
    pages_->addWidget(textPage_);
    setGeometry(view_.rect());
    view_.installEventFilter(this);
    hide();
}

bool MediaFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Returns false so the view still handles its own resize.
    if (watched == &view_ && event->type() == QEvent::Resize) setGeometry(view_.rect());
    return false;
}

void MediaFrame::showPage(QWidget* page)
{
    pages_->setCurrentWidget(page);
    setGeometry(view_.rect());
    show();
    // raise puts the frame above the view's other children.
    raise();
}

void MediaFrame::showMediaPanel(MediaPanel& panel)
{
    mediaView_->setPanel(&panel);
    showPage(mediaView_);
}

void MediaFrame::showText(const TextPage& page)
{
    // A font sample shows the page's font at 24 points, read-only and unwrapped; any other page
    // gets an editable 8-point Tahoma box that wraps to its width. Only Plain pages are taken as
    // literal text; the other kinds go in as HTML.
    const bool sample = page.kind == TextPage::Kind::FontSample;
    QFont font(sample ? page.fontFamily : QStringLiteral("Tahoma"));
    font.setPointSize(sample ? 24 : 8);
    text_->clear();
    text_->document()->setDefaultFont(font);
    text_->setReadOnly(sample);
    text_->setLineWrapMode(sample ? QTextEdit::NoWrap : QTextEdit::WidgetWidth);
    text_->setHorizontalScrollBarPolicy(sample ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    if (page.kind == TextPage::Kind::Plain)
        text_->setPlainText(page.text);
    else
        text_->setHtml(page.text);
    showPage(textPage_);
}

WebPanel& MediaFrame::webPanel()
{
    if (!web_) {
        web_ = new WebPanel(this);
        // A panel made later takes the current input setting, which the text page already has.
        web_->setAttribute(Qt::WA_TransparentForMouseEvents, inputToView_);
        pages_->addWidget(web_);
    }
    return *web_;
}

void MediaFrame::setInputToView(bool toView)
{
    inputToView_ = toView;
    // Transparent pages pass the mouse to the frame, whose handlers emit it again on the view;
    // tracking lets moves arrive with no button pressed. The media view is left alone because it
    // forwards through its own signals.
    setMouseTracking(toView);
    textPage_->setAttribute(Qt::WA_TransparentForMouseEvents, toView);
    if (web_) web_->setAttribute(Qt::WA_TransparentForMouseEvents, toView);
}

void MediaFrame::mousePressEvent(QMouseEvent* event)
{
    if (inputToView_) Q_EMIT view_.mousePressed(event);
}

void MediaFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (inputToView_) Q_EMIT view_.mouseMoved(event);
}

void MediaFrame::showWebPage(const QString& file, std::function<void(bool)> loaded)
{
    WebPanel& web = webPanel();
    // Drops a callback still waiting from an earlier page so it never hears about this one; the
    // new handler cuts its own connection after one call.
    disconnect(webLoaded_);
    webLoaded_ = connect(&web, &WebPanel::documentComplete, this, [this, loaded](bool ok) {
        disconnect(webLoaded_);
        loaded(ok);
    });
    showPage(&web);
    web.navigate(file);
    // With no browser the callback gets false at once, and no later completion reaches it.
    if (!web.browserAvailable()) {
        disconnect(webLoaded_);
        loaded(false);
    }
}

void MediaFrame::hideFrame()
{
    hide();
    text_->clear();
    // A load still pending when the frame hides reports nothing.
    disconnect(webLoaded_);
    if (web_) web_->blank();
}
