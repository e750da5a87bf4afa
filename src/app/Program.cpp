/*
 * Builds the display engine, the screen-saver window, the configuration window and two drawing
 * targets, then joins them with callbacks, so the engine reaches the windows without knowing their
 * types. The constructor's order matters: each wiring step uses windows made before it, and
 * wireMultiShow copies a callback that wireScreenSaver sets. The engine draws into the preview
 * target until setScreenSaverRunning swaps in the session target, and back again when the session
 * ends. Most session methods pass straight through to the engine or one of its members.
 */
#include "Program.h"

#include <QEventLoop>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMouseEvent>

#include "display/CaptionPainter.h"
#include "display/DisplayEngine.h"
#include "display/ui/MultiImageView.h"
#include "display/ui/PictureView.h"
#include "display/ui/PictureViewTarget.h"
#include "display/ui/WebPanel.h"
#include "platform/PasswordCheck.h"
#include "session/SessionPassword.h"
#include "session/ui/ScreenSaverTarget.h"
#include "session/ui/ScreenSaverWindow.h"
#include "settings/ui/ConfigurationWindow.h"
#include "settings/ui/DataFolderDialog.h"
#include "settings/ui/FilesPage.h"

namespace {
// Called on every draw rather than once, so changed caption settings take effect without wiring
// anything again.
std::pair<CaptionPainter::Style, CaptionPainter::Style> captionStyles(const KivroSettings& s)
{
    return {
        {s.SSTopTextFontName, s.SSTopTextFontSize, s.SSTopTextFontColor, s.SSTopTextFontBold},
        {s.SSBottomTextFontName, s.SSBottomTextFontSize, s.SSBottomTextFontColor, s.SSBottomTextFontBold}};
}
} // namespace

// random_ is declared before engine_ in the class, so it is constructed before the engine takes a
// reference to it.
Program::Program(RunMode runMode, MessageService& messages)
    : engine_(std::make_unique<DisplayEngine>(runMode, random_, messages))
{
    // The formats marked for the web page display are supported when a browser can be made.
    engine_->formats.canCreateWebDisplay = &WebPanel::canCreate;
    screenSaver_ = std::make_unique<ScreenSaverWindow>(*this);
    configuration_ = std::make_unique<ConfigurationWindow>(*engine_);
    sessionTarget_ = std::make_unique<ScreenSaverTarget>(*screenSaver_, engine_->transitions);
    wireScreenSaver();
    wireMultiShow();
    wireDataFolderDialog();
    // main ends the program with code 1 when this is false.
    created_ = engine_->startFolders();
    if (!created_) engine_->messages.warn("Form creation error!: the data folder cannot be created.");
    // Made from the configuration window's preview view, so it must follow the creation of
    // configuration_.
    previewTarget_ =
        std::make_unique<PictureViewTarget>(*configuration_->previewView(), engine_->transitions);
    engine_->setTarget(previewTarget_.get());
    configuration_->onPreviewScreenSaver = [this] { previewScreenSaver(); };
    configuration_->onChangeWallpaperNow = [this](int style) {
        engine_->wallpaper.changeWallpaper(QString(), true, style);
    };
}

Program::~Program()
{
    // The screen-saver window ends its session first, while everything it reaches still exists.
    screenSaver_.reset();
    // The targets are destroyed before engine_ (members go in reverse order), so the engine is
    // left holding no pointer to them.
    engine_->setTarget(nullptr);
}

void Program::wireScreenSaver()
{
    ScreenSaverWindow* ss = screenSaver_.get();
    // The lambdas hold the raw window pointer; they reach the window only while screenSaver_ still
    // owns it.
    engine_->transitions.setScreenSaverWindow([ss] { return ss->isVisible(); }, [ss] { ss->close(); });
    engine_->onLayoutForSession = [ss] { ss->layoutScreenSaver(true); };
    engine_->onShowCursor = [ss](bool visible) { ss->showCursor(visible); };
    ss->pictureView()->onDrawCanvas = [this, ss](QPainter& painter, const QRect& rect) {
        const auto [top, bottom] = captionStyles(engine_->settings);
        CaptionPainter::draw(painter, rect, ss->topCaption(), top, ss->bottomCaption(), bottom);
    };
}

void Program::wireMultiShow()
{
    PictureView* pictureView = screenSaver_->pictureView();
    auto* grid = new MultiImageView(engine_->multishow.grid());
    grid->coverView(pictureView);
    // Clicks and moves on the grid count as they would on the view it covers.
    connect(grid, &MultiImageView::mousePressed, pictureView, &PictureView::mousePressed);
    connect(grid, &MultiImageView::mouseMoved, pictureView, &PictureView::mouseMoved);
    // Copies the draw callback set in wireScreenSaver, so that method must run first or the grid
    // would get an empty function.
    grid->onDrawCanvas = pictureView->onDrawCanvas;
    // The area the captions take, computed from the same settings as the draw, so the grid's
    // reserved region matches what is painted.
    grid->canvasRegion = [this](const QRect& area) {
        const auto [top, bottom] = captionStyles(engine_->settings);
        return CaptionPainter::region(area, screenSaver_->topCaption(), top, screenSaver_->bottomCaption(),
                                      bottom);
    };
    grid->onResized = [this] { engine_->multishow.viewResized(); };
    MultiShow& multishow = engine_->multishow;
    multishow.viewSize = [grid] { return grid->size(); };
    multishow.mainBackground = [pictureView] {
        return std::pair{pictureView->backgroundTop(), pictureView->backgroundBottom()};
    };
    // The engine's existing callback is copied first, since the assignment below replaces it; the
    // new one calls it and then has the grid repaint its captions.
    auto captions = multishow.setCaptions;
    multishow.setCaptions = [captions, grid](const FileRecord& r) {
        captions(r);
        grid->captionsChanged();
    };
}

void Program::wireDataFolderDialog()
{
    engine_->folders.showDataFolderDialog = [this](const QString& selected) -> std::optional<QString> {
        // Asked only while the configuration window is in use, never over a running screen saver.
        if (runMode() != RunMode::Configure && !configuration_->isVisible()) return std::nullopt;
        DataFolderDialog dialog(engine_->folders, configuration_.get());
        dialog.messages = &engine_->messages;
        dialog.setDirectory(selected);
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.getDirectory();
    };
}

void Program::openFavoritesList(const QString& file)
{
    ConfigurationWindow& window = *configuration_;
    window.showPage(ConfigurationWindow::FilesTab);
    window.filesPage()->setTabToMode(false);
    // The path is made absolute against the current folder, and the list is opened before the box
    // is filled so the box shows the new list.
    engine_->favorites.openList(QFileInfo(file).absoluteFilePath());
    window.filesPage()->fillFavoritesBox();
    window.setModeCaption();
}

void Program::previewScreenSaver()
{
    // Over a running session a second one could not be ended by any input.
    if (screenSaver_->isVisible()) return;
    screenSaver_->exec();
    // Once exec returns, the picture the session showed is unloaded.
    engine_->display.unloadDisplayedImage();
}

KivroSettings& Program::settings()
{
    return engine_->settings;
}

SessionState& Program::state()
{
    return engine_->state;
}

bool Program::loading()
{
    return engine_->state.loading();
}

bool Program::transitionRunning()
{
    return engine_->state.transitionRunning();
}

RunMode Program::runMode() const
{
    return engine_->runMode();
}

void Program::ensureSetup()
{
    configuration_->ensureSetup();
}

std::optional<DisplayMode> Program::currentDisplayMode()
{
    return engine_->scheduler.currentDisplayMode();
}

bool Program::hasFiles()
{
    return engine_->hasFiles();
}

void Program::activateSlideshow(bool active)
{
    engine_->scheduler.activateSlideshow(active);
}

void Program::userStep(bool previous)
{
    engine_->scheduler.userStep(previous);
}

bool Program::stepTimerArmed()
{
    return engine_->stepTimer.isEnabled();
}

void Program::setStepTimerEnabled(bool on)
{
    engine_->stepTimer.setEnabled(on);
}

void Program::onSlideshowTimer()
{
    engine_->scheduler.onSlideshowTimer();
}

void Program::unloadDisplayedImage()
{
    engine_->display.unloadDisplayedImage();
}

void Program::requestAbortLoad()
{
    engine_->display.requestAbortLoad();
}

void Program::savePlayPosition()
{
    // Stored one above the controller's current index: index 4 is written as 5.
    engine_->store.writeFilePosition(engine_->controller.currentIndex() + 1);
}

bool Program::pauseMedia()
{
    return engine_->pauseMedia();
}

void Program::muteSound(bool mute)
{
    engine_->muteSound(mute);
}

void Program::playBgMusic()
{
    engine_->backgroundMusic.playBgMusic();
}

bool Program::bgMusicOn()
{
    return engine_->settings.BGMusicEnabled;
}

bool Program::resumeMedia()
{
    return engine_->resumeMedia();
}

void Program::deletePopFile()
{
    engine_->deletePopFile();
}

void Program::setCurrentWallpaper()
{
    // The session's "Set as Wallpaper" and its W key: the picture on screen, centred.
    engine_->wallpaper.setCurrentWallpaper(int(WallpaperStyle::Center));
}

void Program::setScreenSaverRunning(bool running)
{
    // The file display draws into the screen-saver window while a session runs, else into the
    // preview.
    if (running) {
        engine_->setTarget(sessionTarget_.get());
        // In a daemon's window the daemon is the screen saver; it is not to be held off.
        if (!screenSaver_->isHosted()) inhibitor_.inhibit();
    } else {
        engine_->setTarget(previewTarget_.get());
        inhibitor_.release();
    }
}

bool Program::getPassword()
{
    // SessionPassword decides by run mode whether to ask; when it does, PasswordCheck's prompts
    // appear as input dialogs over the screen-saver window.
    return SessionPassword::getPassword(runMode(), [this] {
        PasswordCheck check;
        return check.verify([this](const QString& prompt, bool echo) -> std::optional<QByteArray> {
            QInputDialog dialog(screenSaver_.get());
            dialog.setWindowTitle("Kivro");
            // An empty prompt falls back to a generic label; echo shows the text plainly,
            // otherwise it is masked.
            dialog.setLabelText(prompt.isEmpty() ? "Password:" : prompt);
            dialog.setTextEchoMode(echo ? QLineEdit::Normal : QLineEdit::Password);
            // A cancelled dialog gives verify no answer.
            if (dialog.exec() != QDialog::Accepted) return std::nullopt;
            QString typed = dialog.textValue();
            QByteArray bytes = typed.toUtf8();
            // Once the UTF-8 bytes are taken, the typed text is overwritten and the dialog's field
            // emptied, so the plain text is not left in either.
            typed.fill(QChar(0));
            dialog.setTextValue(QString());
            return bytes;
        });
    });
}

void Program::openConfiguration()
{
    ConfigurationWindow& window = *configuration_;
    window.loadSettingsToControls();
    // Marks the window as opened over the session for as long as the wait below lasts, and the
    // mark is cleared after it.
    window.setOverSession(true);
    window.show();
    window.raise();
    window.activateWindow();
    QEventLoop loop;
    QObject::connect(&window, &QObject::destroyed, &loop, &QEventLoop::quit);
    // Blocks until events arrive rather than polling, and checks visibility after each batch, so
    // closing the window ends the wait and the call.
    while (window.isVisible())
        loop.processEvents(QEventLoop::WaitForMoreEvents);
    window.setOverSession(false);
}
