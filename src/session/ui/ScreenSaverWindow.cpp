/*
 * A frameless, always-on-top dialog that plays the slideshow for a screen-saver session: a hidden
 * toolbar strip, the picture view inside a holder, a warning label and a right-click menu. While a
 * session runs, it installs itself as an application-wide event filter and feeds what it sees to
 * SessionInputRules. It runs command keys, and for ending input it asks the session for the
 * password before closing. Each show starts a session from the current settings and arms a
 * single-shot timer that activates the slideshow. Closing or endSession tears the session down
 * through setRunning(false).
 */
#include "ScreenSaverWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "display/ui/PictureView.h"
#include "session/ScreenSaverSession.h"
#include "session/ui/ToolbarIcons.h"

namespace {
constexpr int kToolbarHeight = SessionInputRules::kToolbarHeight;
const char* const kNoFilesWarning =
    "No Files Available!\r\n\r\nPlease configure your screen saver by selecting "
    "the 'Kivro' icon under Start Menu, Programs, Kivro.";
const char* const kMakerSite = "https://kivro.example.org/";
} // namespace

ScreenSaverWindow::ScreenSaverWindow(ScreenSaverSession& session, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), session_(session)
{
    setWindowTitle("Frmscreensaver");
    setObjectName("ScreenSaverWindow");
    setAutoFillBackground(true);
    setPalette(QPalette(Qt::black));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    pnlToolbar_ = new QWidget(this);
    pnlToolbar_->setFixedHeight(kToolbarHeight);
    pnlToolbar_->setAutoFillBackground(true);
    pnlToolbar_->hide();
    column->addWidget(pnlToolbar_);
    pictureViewHolder_ = new QWidget(this);
    column->addWidget(pictureViewHolder_, 1);
    pictureView_ = new PictureView(pictureViewHolder_);
    pictureView_->setObjectName("ieSS");
    // The holder's resizes are watched so the view can be placed again. This filter stays
    // installed for the window's whole life, unlike the application-wide one.
    pictureViewHolder_->installEventFilter(this);

    lblSSWarning_ = new QLabel(pictureView_);
    lblSSWarning_->setAlignment(Qt::AlignCenter);
    lblSSWarning_->setWordWrap(true);
    QFont warn("Tahoma");
    warn.setPixelSize(15);
    warn.setBold(true);
    lblSSWarning_->setFont(warn);
    lblSSWarning_->setStyleSheet("color: red; background: transparent;");
    lblSSWarning_->hide();

    buildToolbar();
    buildMenu();

    // Fires once, 70 ms after each show. If the session has ended by then, nothing is activated.
    commenceTimer.setSingleShot(true);
    commenceTimer.setInterval(70);
    connect(&commenceTimer, &QTimer::timeout, this, [this] {
        if (session_.state().sessionRunning()) session_.activateSlideshow(true);
    });
    connect(pictureView_, &PictureView::mousePressed, this, &ScreenSaverWindow::onViewMouseDown);
    connect(pictureView_, &PictureView::mouseMoved, this, &ScreenSaverWindow::onViewMouseMove);

    // Placed once here with no session. Each show lays the window out again using the session's
    // display mode.
    layoutScreenSaver(false);
    muted = false;
}

ScreenSaverWindow::~ScreenSaverWindow()
{
    // Leaves no application-wide filter or override cursor behind. setRunning(false) removes the
    // filter and reports that the screen saver stopped, and setCursorHidden(false) gives the
    // pointer back.
    setRunning(false);
    setCursorHidden(false);
}

void ScreenSaverWindow::buildToolbar()
{
    auto* row = new QHBoxLayout(pnlToolbar_);
    row->setContentsMargins(6, 0, 0, 0);
    auto* imgAbout = new QLabel(pnlToolbar_);
    imgAbout->setPixmap(ToolbarIcons::logo(kToolbarHeight - 6));
    row->addWidget(imgAbout);
    row->addStretch(1);
    auto* Panel1 = new QWidget(pnlToolbar_);
    Panel1->setFixedWidth(272);
    auto* buttons = new QHBoxLayout(Panel1);
    buttons->setContentsMargins(0, 0, 8, 0);
    // Buttons take no keyboard focus. Play starts hidden, and Pause and Play swap visibility as
    // they are clicked.
    auto make = [&](ToolbarIcons::Kind kind, const char* name, const char* hint) {
        auto* b = new QToolButton(Panel1);
        b->setObjectName(name);
        b->setIcon(ToolbarIcons::icon(kind));
        b->setIconSize(QSize(24, 24));
        b->setAutoRaise(true);
        b->setToolTip(hint);
        b->setFocusPolicy(Qt::NoFocus);
        buttons->addWidget(b);
        return b;
    };
    imgPrevious_ = make(ToolbarIcons::Previous, "imgPrevious", "Return to the previous file");
    imgNext_ = make(ToolbarIcons::Next, "imgNext", "Skip to the next file");
    imgPause_ = make(ToolbarIcons::Pause, "imgPause", "Pause the Screen Saver");
    imgPlay_ = make(ToolbarIcons::Play, "imgPlay", "Continue playing the Screen Saver");
    imgPlay_->hide();
    imgConfig_ = make(ToolbarIcons::Config, "imgConfig", "Configure Screen");
    imgExit_ = make(ToolbarIcons::Exit, "imgExit", "Close Screen Saver");
    row->addWidget(Panel1);

    // Toolbar buttons pass fromButton as true, so during a transition their step is queued. The
    // menu items below pass false, and their step is dropped then.
    connect(imgPrevious_, &QToolButton::clicked, this, [this] { imgPreviousClick(true, true); });
    connect(imgNext_, &QToolButton::clicked, this, [this] { imgPreviousClick(false, true); });
    connect(imgPause_, &QToolButton::clicked, this, &ScreenSaverWindow::imgPauseClick);
    connect(imgPlay_, &QToolButton::clicked, this, &ScreenSaverWindow::imgPlayClick);
    connect(imgConfig_, &QToolButton::clicked, this, &ScreenSaverWindow::imgConfigClick);
    connect(imgExit_, &QToolButton::clicked, this, &ScreenSaverWindow::imgExitClick);
}

void ScreenSaverWindow::buildMenu()
{
    popSS_ = new QMenu(this);
    popSS_->setObjectName("popSS");
    popSS_->addAction("Previous File", this, [this] { imgPreviousClick(true, false); })
        ->setObjectName("pukPrevious");
    popSS_->addAction("Next File", this, [this] { imgPreviousClick(false, false); })
        ->setObjectName("NextFile1");
    pauseAction_ = popSS_->addAction("Pause Playback", this, &ScreenSaverWindow::imgPauseClick);
    pauseAction_->setObjectName("pukPause");
    playAction_ = popSS_->addAction("Continue Playing", this, &ScreenSaverWindow::imgPlayClick);
    playAction_->setObjectName("pukPlay");
    popSS_->addSeparator();
    popSS_->addAction("Set as Wallpaper", this, &ScreenSaverWindow::pkSetasWallpaperClick)
        ->setObjectName("pkSetasWallpaper");
    popSS_->addSeparator();
    popSS_->addAction("Configure Kivro", this, &ScreenSaverWindow::imgConfigClick)
        ->setObjectName("pukConfig");
    popSS_->addSeparator();
    popSS_->addAction("Exit Screen Saver", this, &ScreenSaverWindow::imgExitClick)->setObjectName("pukExit");
    // Opening the menu marks it open in the state, which keeps mouse moves from ending the
    // session. The menu then shows only whichever of Pause or Play the toolbar currently shows.
    connect(popSS_, &QMenu::aboutToShow, this, [this] {
        session_.state().setMenuOpen(true);
        updateRules();
        playAction_->setVisible(imgPlay_->isVisibleTo(pnlToolbar_));
        pauseAction_->setVisible(imgPause_->isVisibleTo(pnlToolbar_));
    });
}

void ScreenSaverWindow::setHosted(QSize size)
{
    // A hosted window ignores input. The flag is set on the first call only; later calls just
    // store the new size and lay out again.
    if (!hosted_) setWindowFlag(Qt::WindowTransparentForInput);
    hosted_ = true;
    hostSize_ = size;
    layoutScreenSaver(session_.state().sessionRunning());
}

void ScreenSaverWindow::layoutScreenSaver(bool forSession)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) return;
    // Without a window manager a maximise request does nothing: the geometry is set outright.
    const QRect area = hosted_               ? QRect(QPoint(), hostSize_)
                       : screens.size() <= 1 ? primary->geometry()
                                             : primary->virtualGeometry();
    setGeometry(area);
    bool fillHolder = true;
    // Only a real multi-screen session in FullScreen mode confines the view to the primary
    // screen's part of the spanning window. Every other case fills the holder.
    if (forSession && !hosted_ && screens.size() > 1 &&
        session_.currentDisplayMode() == DisplayMode::FullScreen)
        fillHolder = false;
    // Example: screens spanning from x -1920 to 1920, with the primary at (0, 0) and 1920 wide,
    // give an area left of -1920 and a primaryRect left of 1920, width 1920.
    const QRect primaryRect = primary->geometry().translated(-area.topLeft());
    // The placement is kept as properties on the view, so the holder's resize handling below can
    // apply it again.
    pictureView_->setProperty("fillHolder", fillHolder);
    pictureView_->setProperty("primaryLeft", primaryRect.left());
    pictureView_->setProperty("primaryWidth", primaryRect.width());
    if (fillHolder)
        pictureView_->setGeometry(pictureViewHolder_->rect());
    else
        pictureView_->setGeometry(primaryRect.left(), 0, primaryRect.width(), pictureViewHolder_->height());
}

bool ScreenSaverWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The holder's own events only keep the view placed. They never feed the session rules.
    if (watched == pictureViewHolder_) {
        if (event->type() == QEvent::Resize) {
            if (pictureView_->property("fillHolder").toBool())
                pictureView_->setGeometry(pictureViewHolder_->rect());
            else
                pictureView_->setGeometry(pictureView_->property("primaryLeft").toInt(), 0,
                                          pictureView_->property("primaryWidth").toInt(),
                                          pictureViewHolder_->height());
        }
        return false;
    }
    const SessionState& state = session_.state();
    // Input is ignored between sessions, while the configuration window is open, during a password
    // prompt, and once closing has begun. This keeps the prompt's own keys from reaching
    // handleEndingInput again.
    if (!state.sessionRunning() || state.configWindowOpen() || checkingPassword_ || closing_) return false;
    // An open menu owns the keys and clicks: its arrows, its Esc.
    if (popupMenuOpen()) return false;
    // Settings and menu state are read again for each event, so changes take effect at once.
    updateRules();
    switch (event->type()) {
    case QEvent::MouseMove: {
        // Only the pointer itself counts: Qt also makes up moves when widgets under a resting
        // pointer change, some with no real position behind them.
        auto* me = static_cast<QMouseEvent*>(event);
        if (event->spontaneous() &&
            rules_.endsSession(SessionInputRules::Input::MouseMove, me->globalPosition().toPoint()))
            handleEndingInput();
        return false;
    }
    case QEvent::KeyPress: {
        auto* ke = static_cast<QKeyEvent*>(event);
        const auto command = SessionInputRules::commandForKey(ke->key());
        // Example: with only Esc cancelling, Right steps forward and keeps playing, and X opens
        // the site and still ends the session. Any other non-command key is swallowed with no
        // effect.
        const bool ends = rules_.keyEndsSession(ke->key());
        if (command != SessionInputRules::Command::None) runCommand(command);
        if (ends) handleEndingInput();
        return true; // one key press, one decision, however far the event would propagate
    }
    case QEvent::MouseButtonDblClick: {
        auto* me = static_cast<QMouseEvent*>(event);
        // Only left or right double clicks count; a middle-button double click is ignored.
        if ((me->button() == Qt::LeftButton || me->button() == Qt::RightButton) &&
            rules_.endsSession(SessionInputRules::Input::DoubleClick))
            handleEndingInput();
        return false;
    }
    // Losing activation to another application ends the session, unless only Esc may cancel.
    case QEvent::ApplicationDeactivate:
        if (rules_.endsSession(SessionInputRules::Input::Activation)) handleEndingInput();
        return false;
    default:
        return false;
    }
}

// Copies the settings and session state the rules read. Every decision in this window runs this
// first.
void ScreenSaverWindow::updateRules()
{
    const KivroSettings& s = session_.settings();
    rules_.sensitivity = s.Sensitivity;
    rules_.onlyEscCancels = s.OnlyEscCanCancelSS;
    rules_.toolbarShown = s.SSToolButton;
    rules_.popupOpen = session_.state().menuOpen();
    rules_.configWindowOpen = session_.state().configWindowOpen();
}

void ScreenSaverWindow::runCommand(SessionInputRules::Command command)
{
    using C = SessionInputRules::Command;
    switch (command) {
    case C::Previous:
        imgPreviousClick(true, true);
        break;
    case C::Next:
        imgPreviousClick(false, true);
        break;
    case C::ClearPile:
        session_.deletePopFile();
        break;
    case C::Configure:
        imgConfigClick();
        break;
    case C::ToggleMute:
        // The mute state is toggled here, and closeEvent unmutes if it is still set.
        muted = !muted;
        session_.muteSound(muted);
        break;
    case C::NextMusic:
        session_.playBgMusic();
        break;
    case C::PauseOrPlay:
        // Play is visible only while paused, so P resumes a paused session and pauses a playing
        // one.
        isPlayVisible() ? imgPlayClick() : imgPauseClick();
        break;
    case C::SetWallpaper:
        pkSetasWallpaperClick();
        break;
    case C::OpenWebSite:
        QDesktopServices::openUrl(QUrl(kMakerSite));
        break;
    case C::None:
        break;
    }
}

void ScreenSaverWindow::handleEndingInput()
{
    if (closing_) return;
    // checkingPassword_ keeps the filter from reacting to input during the prompt, and the pointer
    // hold keeps the cursor visible over it. Both are undone before the result is acted on.
    checkingPassword_ = true;
    holdPointer(true);
    const bool ok = session_.getPassword();
    if (!ok)
        QMessageBox::information(this, QApplication::applicationName(),
                                 "The supplied password was incorrect!");
    holdPointer(false);
    checkingPassword_ = false;
    // After a refused password and its message, the session simply keeps playing.
    if (ok) endSession();
}

void ScreenSaverWindow::endSession()
{
    // closing_ is set first, so input that arrives during teardown is ignored by the filter and by
    // handleEndingInput.
    closing_ = true;
    session_.requestAbortLoad();
    session_.activateSlideshow(false);
    setRunning(false);
    if (session_.transitionRunning())
        session_.state().requestClose(); // the transition's end closes the window
    else
        close();
}

void ScreenSaverWindow::afterDisplay(bool shownNormally)
{
    // Resetting the reference makes the next pointer move only record a position. After a normal
    // display with no toolbar, the pointer is hidden again.
    mouseMoveRef_ = QPoint(-1, -1);
    if (shownNormally && !session_.settings().SSToolButton && session_.state().sessionRunning())
        setCursorHidden(true);
}

void ScreenSaverWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The configuration window's preview shows the window again and again: each show starts playing.
    closing_ = false;
    // Each show restarts in the playing state: Pause shown, Play hidden, and no pending pause,
    // menu or close request.
    imgPause_->show();
    imgPlay_->hide();
    mouseMoveRef_ = QPoint(-1, -1);
    layoutScreenSaver(true);
    // This must come before the settings are read below.
    session_.ensureSetup();
    const KivroSettings& s = session_.settings();
    // The system is muted only when no background music plays. The muted flag lets closeEvent undo
    // it.
    if (s.MuteSystemDuringSS && !session_.bgMusicOn()) {
        muted = true;
        session_.muteSound(true);
    }
    setPalette(QPalette(s.BackgroundColour));
    session_.state().setMenuOpen(false);
    session_.state().clearCloseRequest();
    const std::optional<DisplayMode> mode = session_.currentDisplayMode();
    // PhotoPile and MemoryWall always stretch and shrink pictures, whatever the settings say.
    const bool forced = mode == DisplayMode::PhotoPile || mode == DisplayMode::MemoryWall;
    pictureView_->setFit(PictureFit{s.ImageStretch || forced, s.ImageShrink || forced, 100});
    // A black second colour is replaced by the first, so the background is then a single colour.
    pictureView_->setBackground(s.BackgroundColour, s.BackgroundColour2 != QColor(Qt::black)
                                                        ? s.BackgroundColour2
                                                        : s.BackgroundColour);
    pictureView_->setZoomQuality(s.ImageZoomQuality);
    QPalette bar(s.BackgroundColour);
    pnlToolbar_->setPalette(bar);
    // The toolbar never appears in a hosted window, which takes no input.
    pnlToolbar_->setVisible(s.SSToolButton && !hosted_);
    setRunning(true);
    // cursorStart is taken again here because setRunning does nothing when the session already
    // runs, as on a repeated preview show.
    rules_.cursorStart = QCursor::pos();
    pictureView_->clear();
    setCursorHidden(true);
    session_.state().cancelPause();
    // A hosted window leaves activation and focus to the window it sits in.
    if (!hosted_) {
        activateWindow();
        setFocus();
    }
    // With no files, the warning is shown instead and the slideshow is never activated.
    if (session_.hasFiles())
        commenceTimer.start();
    else
        showWarning(kNoFilesWarning);
}

void ScreenSaverWindow::setRunning(bool running)
{
    SessionState& state = session_.state();
    // Repeated calls with the same value do nothing, so the application filter is installed at
    // most once per run.
    if (running == state.sessionRunning()) return;
    session_.unloadDisplayedImage();
    state.setSessionRunning(running);
    if (running) {
        rules_.cursorStart = QCursor::pos();
        // Hosted runs install no application filter, so no input the window sees can end them.
        if (!hosted_) qApp->installEventFilter(this);
        session_.setScreenSaverRunning(true);
    } else {
        if (session_.loading()) session_.requestAbortLoad();
        qApp->removeEventFilter(this);
        session_.setScreenSaverRunning(false);
    }
}

void ScreenSaverWindow::showWarning(const QString& text)
{
    lblSSWarning_->setText(text);
    lblSSWarning_->adjustSize();
    const int w = width(), h = height();
    // Example: on 1920x1080 the label sits at (249, 432), 1459 wide and three times its preferred
    // height.
    lblSSWarning_->setGeometry(int(0.13 * w), int(0.4 * h), int(0.76 * w),
                               lblSSWarning_->sizeHint().height() * 3);
    lblSSWarning_->setWordWrap(true);
    // A warning set while the window is not visible stays hidden.
    lblSSWarning_->setVisible(isVisible());
}

void ScreenSaverWindow::hideWarning()
{
    lblSSWarning_->hide();
}

void ScreenSaverWindow::showFileName(const QString& top, const QString& bottom)
{
    topText_ = top;
    bottomText_ = bottom;
    pictureView_->update();
}

bool ScreenSaverWindow::isPlayVisible() const
{
    return imgPlay_->isVisibleTo(pnlToolbar_);
}

void ScreenSaverWindow::imgPreviousClick(bool previous, bool fromButton)
{
    SessionState& state = session_.state();
    // During a transition, a step from a button or key is queued in the state and a step from the
    // menu is dropped. Otherwise any queued step is cleared and the step runs now.
    if (session_.transitionRunning()) {
        if (fromButton) state.requestStep(previous);
    } else {
        state.clearStepRequest();
        session_.userStep(previous);
    }
    state.setMenuOpen(false);
}

void ScreenSaverWindow::imgPauseClick()
{
    SessionState& state = session_.state();
    // Pausing tries the media first, then disarms an armed step timer. Otherwise it asks the state
    // for a pause that takes effect later.
    if (!session_.pauseMedia()) {
        if (session_.stepTimerArmed())
            session_.setStepTimerEnabled(false);
        else
            state.requestPause();
    }
    imgPause_->hide();
    imgPlay_->show();
    pnlToolbar_->update();
    state.setMenuOpen(false);
}

void ScreenSaverWindow::imgPlayClick()
{
    SessionState& state = session_.state();
    // A pause that had not begun yet is simply called off.
    if (!state.takePause() && !session_.resumeMedia()) {
        // With nothing to resume and the step timer still armed, there is nothing to restart: a
        // beep sounds and the buttons stay as they are.
        if (session_.stepTimerArmed()) {
            QApplication::beep();
            return;
        }
        // Otherwise the slideshow timer's step runs at once to start playing again.
        session_.onSlideshowTimer();
    }
    imgPause_->show();
    imgPlay_->hide();
    pnlToolbar_->update();
    state.setMenuOpen(false);
}

void ScreenSaverWindow::imgConfigClick()
{
    // In the configuration window's preview, the configure command just ends the session as Exit
    // does.
    if (session_.runMode() == RunMode::Configure) {
        imgExitClick();
        return;
    }
    SessionState& state = session_.state();
    // While the configuration window is open, no input ends the session, and the hold keeps the
    // pointer visible. Once it closes, the session ends through the Esc rules.
    state.setConfigWindowOpen(true);
    holdPointer(true);
    session_.openConfiguration();
    holdPointer(false);
    state.setConfigWindowOpen(false);
    imgExitClick();
}

void ScreenSaverWindow::imgExitClick()
{
    if (!session_.state().sessionRunning()) return;
    // Ending through the toolbar or the menu follows the same rules as an Esc key press.
    updateRules();
    // So even with only Esc cancelling, the Exit button and menu item still end the session, since
    // they act as Esc.
    if (rules_.keyEndsSession(Qt::Key_Escape)) handleEndingInput();
}

void ScreenSaverWindow::pkSetasWallpaperClick()
{
    session_.setCurrentWallpaper();
    QApplication::beep();
}

void ScreenSaverWindow::onViewMouseDown(QMouseEvent* event)
{
    // A hosted window ignores clicks. A right click opens the menu, and any other click exits
    // unless only Esc may cancel.
    if (hosted_) return;
    if (event->button() == Qt::RightButton) {
        popSS_->popup(event->globalPosition().toPoint());
        return;
    }
    if (!session_.settings().OnlyEscCanCancelSS) imgExitClick();
}

void ScreenSaverWindow::onViewMouseMove(QMouseEvent* event)
{
    if (!cursorHidden_) return;
    const QPoint p = event->globalPosition().toPoint();
    // The first move after a display only records the reference. The pointer shows again once it
    // travels more than 20 pixels on either axis, for example from (500, 500) to (521, 500).
    if (mouseMoveRef_ == QPoint(-1, -1)) {
        mouseMoveRef_ = p;
        return;
    }
    if (std::abs(p.x() - mouseMoveRef_.x()) > 20 || std::abs(p.y() - mouseMoveRef_.y()) > 20)
        setCursorHidden(false);
}

void ScreenSaverWindow::setCursorHidden(bool hidden)
{
    cursorWanted_ = hidden;
    applyCursor();
}

void ScreenSaverWindow::holdPointer(bool hold)
{
    // Holds nest: the pointer stays visible until every hold is released.
    pointerHolds_ += hold ? 1 : -1;
    applyCursor();
}

void ScreenSaverWindow::applyCursor()
{
    // The override reaches every window of the application, prompts included.
    const bool hidden = cursorWanted_ && pointerHolds_ == 0 && !hosted_;
    // The override is pushed once when hiding and popped once when showing, so the application's
    // override stack stays balanced however often this is called.
    if (hidden == cursorHidden_) return;
    cursorHidden_ = hidden;
    if (hidden)
        QApplication::setOverrideCursor(Qt::BlankCursor);
    else
        QApplication::restoreOverrideCursor();
}

bool ScreenSaverWindow::popupMenuOpen() const
{
    return QApplication::activePopupWidget() != nullptr;
}

void ScreenSaverWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc would reject the dialog outright; the session's rules decide instead.
    event->accept();
}

void ScreenSaverWindow::closeEvent(QCloseEvent* event)
{
    closing_ = true;
    // Undoes the mute that this window applied.
    if (muted) {
        muted = false;
        session_.muteSound(false);
    }
    // The preview run does not save its place, so only a real run resumes after the current file.
    if (session_.runMode() != RunMode::Configure) session_.savePlayPosition();
    setRunning(false);
    setCursorHidden(false);
    commenceTimer.stop();
    event->accept();
    // closedSession is emitted after all teardown, when the filter and the override cursor are
    // already gone.
    Q_EMIT closedSession();
}
