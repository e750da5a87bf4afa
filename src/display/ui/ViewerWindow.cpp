/*
 * Opens one file in a window of its own and picks one page of a stacked layout by the file's kind:
 * a picture view, a media panel view, a read-only text page, or a web panel made only when first
 * needed. open() applies the settings and the remembered size, then load() enables the toolbar
 * actions that fit the kind and starts the load for that kind. Pictures decode on the global
 * thread pool and come back through a queued call guarded by a QPointer. The media panel's status
 * and position signals drive the Play, Pause and Stop check marks and the position slider, while
 * updatingBar_ keeps slider moves made in code from seeking.
 */
#include "ViewerWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QPointer>
#include <QSlider>
#include <QStackedLayout>
#include <QStyle>
#include <QTextEdit>
#include <QThreadPool>
#include <QToolBar>
#include <QVBoxLayout>

#include "display/DisplayEngine.h"
#include "display/DocumentReader.h"
#include "display/ui/MediaPanelView.h"
#include "display/ui/PictureView.h"
#include "display/ui/WebPanel.h"

// Shared by all viewers, so each one opens at the size the last one closed with; 600x520 applies
// until a viewer has closed.
QSize ViewerWindow::rememberedSize(600, 520);

namespace {
bool isMedia(const FileRecord& r)
{
    return r.fileKind == FileKind::Sound || r.fileKind == FileKind::Video;
}
} // namespace

// media_ is built on mediaTimer_, which the class declares before it, so the timer exists first;
// the column stacks toolbar, position bar and pages, and only the pages take spare height (stretch
// 1).
ViewerWindow::ViewerWindow(DisplayEngine& engine, const FileRecord& record, MediaPlayer::Options media)
    : QWidget(nullptr, Qt::Window), engine_(engine), record_(record), media_(mediaTimer_, std::move(media))
{
    setObjectName("frmNewWindow");
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Kivro - " + record_.filename);
    documents_ = new DocumentReader(this);
    documents_->sampleFile = engine_.nonImage.documents().sampleFile;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    buildToolbar();
    column->addWidget(toolbar_);
    trkmm = new QSlider(Qt::Horizontal, this);
    trkmm->setObjectName("trkmm");
    trkmm->setAccessibleName("Position");
    trkmm->setTickPosition(QSlider::TicksBelow);
    column->addWidget(trkmm);
    buildDisplay();
    column->addLayout(pages_, 1);
    connect(&media_, &MediaPanel::statusChanged, this, &ViewerWindow::followStatus);
    connect(&media_, &MediaPanel::positionChanged, this, &ViewerWindow::followPosition);
    // The view is repainted when a track ends, so it does not keep showing the last frame drawn.
    connect(&media_, &MediaPanel::trackEnded, mediaView_, qOverload<>(&QWidget::update));
    connect(trkmm, &QSlider::valueChanged, this, [this](int value) {
        // Only a move made by the user seeks; followStatus and followPosition raise updatingBar_
        // while they set the value themselves.
        if (!updatingBar_) media_.seek(value);
    });
    connect(&media_, &MediaPanel::loadError, this, [this] {
        // The warning is given only for a play the user asked for that has not yet reached
        // Playing, and clearing the flag first gives at most one warning per request.
        if (!playRequested_) return;
        playRequested_ = false;
        engine_.messages.warn("An error was encountered while attempting to play this file.");
    });
}

ViewerWindow::~ViewerWindow()
{
    // The media panel is also closed when the window is destroyed without a close event.
    media_.close();
}

void ViewerWindow::buildToolbar()
{
    toolbar_ = new QToolBar(this);
    // Leaving out the icon (SP_CustomBase) gives a text-only button; each action is also added to
    // the window itself, not only to the toolbar.
    auto make = [this](const QString& text, const QString& hint,
                       QStyle::StandardPixmap icon = QStyle::SP_CustomBase) {
        QAction* a = toolbar_->addAction(text);
        a->setToolTip(hint);
        a->setStatusTip(hint);
        if (icon != QStyle::SP_CustomBase) a->setIcon(style()->standardIcon(icon));
        addAction(a);
        return a;
    };
    actZoomIn = make("Zoom In", "Zoom In [+]");
    actZoomOut = make("Zoom Out", "Zoom Out [-]");
    toolbar_->addSeparator();
    actRewind = make("Rewind", "Rewinds the multimedia file", QStyle::SP_MediaSeekBackward);
    actPlay = make("Play", "Play the multimedia file", QStyle::SP_MediaPlay);
    actPause = make("Pause", "Pause the multimedia file", QStyle::SP_MediaPause);
    actStop = make("Stop", "Stop playback of the multimedia file", QStyle::SP_MediaStop);
    actFF = make("Fast Forward", "Advances the multimedia file", QStyle::SP_MediaSeekForward);
    actLoop =
        make("Loop", "Recommence playback of the multimedia file when it ends", QStyle::SP_BrowserReload);
    toolbar_->addSeparator();
    actWrapText = make("Wrap", "Wraps long lines to the display width");
    actBookmark = make("Add to Favorites", "Add this file to your current Favorites List");
    actBookmark->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    actClose = make("Close", "Closes this Window [F4]");
    actClose->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
    // Wrap starts checked, matching QTextEdit's default of wrapping at the widget width.
    for (QAction* a : {actPlay, actPause, actStop, actLoop, actWrapText})
        a->setCheckable(true);
    actWrapText->setChecked(true);
    connect(actZoomIn, &QAction::triggered, this, [this] { zoomBy(true); });
    connect(actZoomOut, &QAction::triggered, this, [this] { zoomBy(false); });
    connect(actPlay, &QAction::triggered, this, &ViewerWindow::play);
    connect(actPause, &QAction::triggered, this, [this] {
        // Triggering a checkable action flips its own check; followStatus then sets all three
        // marks back to match the panel's real status.
        media_.pause();
        followStatus(media_.status());
    });
    connect(actStop, &QAction::triggered, this, [this] {
        media_.stop();
        followStatus(media_.status());
    });
    connect(actRewind, &QAction::triggered, &media_, &MediaPanel::rewind);
    connect(actFF, &QAction::triggered, &media_, &MediaPanel::fastForward);
    connect(actLoop, &QAction::toggled, &media_, &MediaPanel::setLoop);
    connect(actWrapText, &QAction::toggled, this,
            [this](bool wrap) { text_->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap); });
    connect(actBookmark, &QAction::triggered, this,
            [this] { engine_.favorites.addFiles({record_.fullFilename}); });
    connect(actClose, &QAction::triggered, this, &QWidget::close);
}

void ViewerWindow::buildDisplay()
{
    // Pages are added as picture, media, text; the web panel is added later by load() only for the
    // files that need it. The navy background holds until open() applies the settings.
    pages_ = new QStackedLayout;
    picture_ = new PictureView(this);
    picture_->setBackground(QColor(0, 0, 128), QColor(0, 0, 128));
    pages_->addWidget(picture_);
    mediaView_ = new MediaPanelView(this);
    mediaView_->setPanel(&media_);
    pages_->addWidget(mediaView_);
    textPage_ = new QWidget(this);
    textPage_->setAutoFillBackground(true);
    textPage_->setPalette(QPalette(Qt::white));
    auto* margins = new QVBoxLayout(textPage_);
    margins->setContentsMargins(4, 4, 4, 4);
    text_ = new QTextEdit(textPage_);
    text_->setReadOnly(true);
    text_->setFrameShape(QFrame::NoFrame);
    margins->addWidget(text_);
    pages_->addWidget(textPage_);
}

bool ViewerWindow::open()
{
    const KivroSettings& s = engine_.settings;
    // Looping follows the Loop action's check, which is off when the window is new.
    media_.setLoop(actLoop->isChecked());
    picture_->setFit(PictureFit{s.ImageStretch, s.ImageShrink, 100});
    // A black second colour counts as unset, and the first colour is used for both.
    picture_->setBackground(s.BackgroundColour, s.BackgroundColour2 != QColor(Qt::black)
                                                    ? s.BackgroundColour2
                                                    : s.BackgroundColour);
    if (rememberedSize.height() == -999) {
        showMaximized();
    } else {
        // A remembered size is used only when both sides exceed 100; for example 80x600 is ignored
        // and the window keeps its default size.
        if (rememberedSize.width() > 100 && rememberedSize.height() > 100) resize(rememberedSize);
        show();
    }
    return load();
}

bool ViewerWindow::load()
{
    const FileKind kind = record_.fileKind;
    const bool picture = kind == FileKind::Image, media = isMedia(record_), text = kind == FileKind::Text;
    // Zooming works only on pictures and video; sound has nothing to zoom.
    actZoomIn->setEnabled(picture || kind == FileKind::Video);
    actZoomOut->setEnabled(picture || kind == FileKind::Video);
    actWrapText->setEnabled(text);
    for (QAction* a : {actRewind, actFF, actPlay, actPause, actStop, actLoop})
        a->setEnabled(media);
    trkmm->setVisible(media);
    // Bookmarking is hidden when the files already come from the Favorites list.
    actBookmark->setVisible(engine_.settings.Mode != SourceMode::Favorites);
    if (picture) {
        loadPicture();
        // True here only means the load started: a picture that fails later reaches loadFailed
        // from the worker's reply.
        return true;
    }
    if (media) {
        const KivroSettings& s = engine_.settings;
        media_.showCaption = true;
        media_.setCenter(true);
        media_.backgroundColor = s.BackgroundColour;
        // A default zoom of 0 or less falls back to 100.
        media_.setDefaultZoom(s.DefaultVideoZoom > 0 ? s.DefaultVideoZoom : 100);
        media_.setStretchToFit(s.VideoStretch);
        media_.setShrinkToFit(s.VideoShrink);
        pages_->setCurrentWidget(mediaView_);
        // Single shot: only the first open decides whether the window is closed as failed.
        connect(
            &media_, &MediaPanel::opened, this,
            [this](bool ok) {
                if (!ok) loadFailed();
            },
            Qt::SingleShotConnection);
        media_.play(record_.fullFilename);
        return true;
    }
    // The callbacks below may run after the window has deleted itself on close, so each checks the
    // guard before touching it.
    QPointer<ViewerWindow> self(this);
    auto failed = [self] {
        if (self) self->loadFailed();
    };
    // Windows document types go to the web panel, except font files and .doc files, which are read
    // as text below.
    if (kind == FileKind::CommonWindows && !DocumentReader::isFontFile(record_.fullFilename) &&
        QFileInfo(record_.fullFilename).suffix().compare("doc", Qt::CaseInsensitive) != 0) {
        if (!web_) {
            web_ = new WebPanel(this);
            pages_->addWidget(web_);
        }
        pages_->setCurrentWidget(web_);
        connect(web_, &WebPanel::documentComplete, this, [failed](bool ok) {
            if (!ok) failed();
        });
        web_->navigate(record_.fullFilename);
        // False when no browser could be made, and open() passes this to its caller.
        return web_->browserAvailable();
    }
    auto show = [self, failed](const Fallible<TextPage>& page) {
        if (!self) return;
        if (!page) {
            failed();
            return;
        }
        const bool sample = page.value.kind == TextPage::Kind::FontSample;
        // A font sample is shown at 24 points in the sampled family; any other text uses Tahoma at
        // 8 points.
        QFont font(sample ? page.value.fontFamily : QStringLiteral("Tahoma"));
        font.setPointSize(sample ? 24 : 8);
        self->text_->document()->setDefaultFont(font);
        // Plain pages are set as plain text, and every other kind as HTML.
        if (page.value.kind == TextPage::Kind::Plain)
            self->text_->setPlainText(page.value.text);
        else
            self->text_->setHtml(page.value.text);
        self->pages_->setCurrentWidget(self->textPage_);
    };
    // Font samples are made at once; other documents are read with the callback.
    if (DocumentReader::isFontFile(record_.fullFilename))
        show(documents_->fontSample(record_.fullFilename));
    else
        documents_->read(record_.fullFilename, show);
    return true;
}

void ViewerWindow::loadFailed()
{
    engine_.messages.warn("Error loading file into new window.");
    // For a picture the worker's reply clears loading_ before calling here, since closeEvent
    // refuses to close while it is set.
    close();
}

void ViewerWindow::setLoadingCaption(int percent)
{
    setWindowTitle("Loading: " + QString::number(percent) + "%");
}

void ViewerWindow::loadPicture()
{
    // While loading_ is set, closing the window only beeps, so the reply always finds the window
    // it was posted for.
    loading_ = true;
    setLoadingCaption(0);
    setCursor(Qt::WaitCursor);
    pages_->setCurrentWidget(picture_);
    FileDisplay::LoadRequest request;
    request.file = record_.fullFilename;
    // A file whose extension does not match its content is loaded by content.
    request.byContent = record_.isFalseExtension;
    request.autoOrient = engine_.settings.AutoAdjustOrientation;
    QPointer<ViewerWindow> self(this);
    // The decode runs off the window's thread; its result is posted to the application object,
    // whose thread runs the reply.
    QThreadPool::globalInstance()->start([self, request] {
        const FileDisplay::Loaded loaded = DisplayEngine::loadPicture(request);
        // The guard is read only on the window's thread: reading it here would race with the
        // window's destruction.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, loaded] {
                if (!self) return;
                self->loading_ = false;
                self->unsetCursor();
                self->setWindowTitle("Kivro - " + self->record_.filename);
                // Either a reported failure or a decoded but empty image counts as failed.
                if (!loaded.ok || loaded.image.isNull()) {
                    self->loadFailed();
                    return;
                }
                self->picture_->setPicture(loaded.image);
            },
            Qt::QueuedConnection);
    });
}

void ViewerWindow::play()
{
    // The main window's playback of this very file makes way.
    MediaPanel& main = engine_.mediaPanel;
    // Both paths are made absolute and compared case-insensitively, so the same file reached
    // through another spelling is still found.
    if (main.status() != MediaPanel::Status::Closed &&
        QFileInfo(main.fileName())
                .absoluteFilePath()
                .compare(QFileInfo(record_.fullFilename).absoluteFilePath(), Qt::CaseInsensitive) == 0)
        main.close();
    // Marks the request so that a load error before playback begins gives a warning.
    playRequested_ = true;
    // A new load happens only when the panel is closed and has never held a file; otherwise
    // playback resumes where it stopped.
    if (media_.status() == MediaPanel::Status::Closed && media_.fileName().isEmpty())
        media_.play(record_.fullFilename);
    else
        media_.resume();
    followStatus(media_.status());
}

void ViewerWindow::followStatus(MediaPanel::Status status)
{
    // Once playback begins, later load errors no longer warn.
    if (status == MediaPanel::Status::Playing) playRequested_ = false;
    actPlay->setChecked(status == MediaPanel::Status::Playing);
    actPause->setChecked(status == MediaPanel::Status::Paused);
    actStop->setChecked(status == MediaPanel::Status::Stopped || status == MediaPanel::Status::Closed);
    if (status == MediaPanel::Status::Stopped || status == MediaPanel::Status::Closed) {
        // Stopped or closed resets the bar to 0 without sending a seek back to the panel.
        updatingBar_ = true;
        trkmm->setValue(0);
        updatingBar_ = false;
    }
}

void ViewerWindow::followPosition()
{
    const qint64 length = media_.length();
    updatingBar_ = true;
    trkmm->setRange(0, int(length));
    // For example a length of 60000 gives ticks every 3000 and a page step of 5000; a length of 5
    // gives a page step of 1, the lowest allowed.
    trkmm->setTickInterval(int(length / 20));
    trkmm->setPageStep(int(qMax<qint64>(1, length / 12)));
    trkmm->setValue(int(media_.position()));
    updatingBar_ = false;
}

void ViewerWindow::zoomBy(bool in)
{
    // The factors are inverses (1.25 x 0.8 = 1), so zooming in then out comes back to the start,
    // apart from rounding.
    const double factor = in ? 1.25 : 0.8;
    if (record_.fileKind == FileKind::Video) {
        // For example 100 becomes 125, then 156 (125 x 1.25 = 156.25, rounded); the result is held
        // between 5 and 1600.
        const int zoom = qBound(5, int(media_.zoom() * factor + 0.5), 1600);
        // Stretch and shrink are turned off so the chosen zoom is used as given.
        media_.setStretchToFit(false);
        media_.setShrinkToFit(false);
        media_.setZoom(zoom);
        return;
    }
    if (record_.fileKind != FileKind::Image || picture_->picture().isNull()) return;
    const QSize size = picture_->picture().size();
    // The zoom in effect is read from the width the fit draws the picture at: a 2000-pixel picture
    // drawn 800 wide is 40, so zooming in gives 50. qMax avoids dividing by zero.
    const int now = picture_->fit().placement(size, picture_->size()).width() * 100 / qMax(1, size.width());
    picture_->setFit(PictureFit{false, false, qBound(5, int(now * factor + 0.5), 1600)});
}

void ViewerWindow::keyPressEvent(QKeyEvent* event)
{
    // Only the keypad's plus and minus zoom; every other key goes to QWidget.
    if (event->modifiers() & Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Plus) {
            zoomBy(true);
            return;
        }
        if (event->key() == Qt::Key_Minus) {
            zoomBy(false);
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ViewerWindow::closeEvent(QCloseEvent* event)
{
    if (loading_) {
        QApplication::beep();
        event->ignore();
        return;
    }
    // A maximized window is stored with a height of -999 so the next viewer opens maximized.
    rememberedSize = isMaximized() ? QSize(width(), -999) : size();
    media_.close();
    documents_->removeFont();
    event->accept();
}
