/*
 * The configuration window: an icon list on the left switches a stack of scrolling pages (Display,
 * Files, Music, Other), with Preview, OK, Cancel and Help buttons below. The first show runs
 * ensureSetup, which sets up the DisplayEngine once with screen and window facts, then loads the
 * engine's settings into the pages. applyControlsToSettings reads the pages back into the engine,
 * and store.writeReg persists them. The window also runs the mode and advanced dialogs, wires the
 * Files page's media controls to the engine's MediaPanel, and on close saves Favorites List
 * changes and, unless OK or Cancel closed it, applies and writes the settings.
 */
#include "ConfigurationWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "display/DisplayEngine.h"
#include "display/ui/MemoryWallSettingsDialog.h"
#include "display/ui/MultiShowSettingsDialog.h"
#include "display/ui/PhotoPileSettingsDialog.h"
#include "display/ui/PictureView.h"
#include "display/ui/ViewerWindows.h"
#include "display/MediaPanel.h"
#include "platform/HelpFiles.h"
#include "settings/ui/DisplayPage.h"
#include "settings/ui/FilesPage.h"
#include "settings/ui/MusicPage.h"
#include "settings/ui/OtherPage.h"
#include "settings/ui/AdvancedOptionsDialog.h"
#include "session/TrayAutostart.h"
#include "transitions/ui/SlideshowOptionsDialog.h"

ConfigurationWindow::ConfigurationWindow(DisplayEngine& engine, QWidget* parent)
    : QWidget(parent), engine_(engine)
{
    setWindowTitle("Kivro Multimedia Screen Saver");
    buildWindow();
    // The engine asks this callback whether to show the preview; the destructor clears it, so that
    // the engine cannot call into a destroyed window.
    engine_.display.showPreview = [this] { return filesPage_->chkshowpreview->isChecked(); };
}

ConfigurationWindow::~ConfigurationWindow()
{
    viewers_.reset();
    engine_.display.showPreview = nullptr;
}

PictureView* ConfigurationWindow::previewView() const
{
    return filesPage_->previewView();
}

bool ConfigurationWindow::overSession() const
{
    return engine_.state.configWindowOpen();
}

void ConfigurationWindow::buildWindow()
{
    pageList_ = new QListWidget;
    pageList_->setObjectName("pageList");
    pageList_->setAccessibleName("Pages");
    pageList_->setViewMode(QListView::IconMode);
    pageList_->setFlow(QListView::TopToBottom);
    pageList_->setMovement(QListView::Static);
    pageList_->setWrapping(false);
    pageList_->setIconSize(QSize(40, 40));
    // The 80×64 cells fit the fixed 86-pixel width, and with wrapping off the icons form one
    // column; the pages take all extra width through the stretch in body.
    pageList_->setGridSize(QSize(80, 64));
    pageList_->setSpacing(0);
    pageList_->setFixedWidth(86);
    pages_ = new QStackedWidget;

    displayPage_ = new DisplayPage;
    filesPage_ = new FilesPage(engine_);
    musicPage_ = new MusicPage(engine_.music);
    // The Music page reports through the engine's message service.
    musicPage_->messages = &engine_.messages;
    addPage(":/configuration/icons/display.svg", "Display", displayPage_);
    addPage(":/configuration/icons/files.svg", "Files", filesPage_);
    addPage(":/configuration/icons/music.svg", "Music", musicPage_);
    otherPage_ = new OtherPage;
    addPage(":/configuration/icons/other.svg", "Other", otherPage_);
    otherPage_->onAdvanced = [this] { openAdvancedOptions(); };
    otherPage_->onChangeWallpaperNow = [this](int style) {
        if (onChangeWallpaperNow) onChangeWallpaperNow(style);
    };
    // Row and stack index match because addPage appends one item and one page together; the Page
    // values are these shared indices.
    connect(pageList_, &QListWidget::currentRowChanged, pages_, &QStackedWidget::setCurrentIndex);
    // A screen reader selects a page's item without making it current.
    connect(pageList_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = pageList_->selectedItems();
        if (!selected.isEmpty()) pageList_->setCurrentItem(selected.first());
    });
    pageList_->setCurrentRow(DisplayTab);

    displayPage_->onSettings = [this](int mode) { openModeSettings(mode); };
    // Any change in the chosen display modes makes the scheduler reset its display mode.
    displayPage_->onModesChanged = [this] { engine_.scheduler.resetDisplayMode(); };
    filesPage_->onSourceChanged = [this] { setModeCaption(); };
    wireMediaControls();
    // The Files page's description box shows while a caption shows descriptions.
    otherPage_->onCaptionsChanged = [this] {
        filesPage_->setDescriptionShown(otherPage_->captionShowsDescription());
    };

    auto* body = new QHBoxLayout;
    body->addWidget(pageList_);
    body->addWidget(pages_, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addLayout(body, 1);
    column->addWidget(makeButtonBar());

    // Ctrl+Tab and Ctrl+Shift+Tab cycle through the pages, wrapping at both ends. Shift+Tab
    // arrives as Key_Backtab, so the backward shortcut names Backtab.
    auto* next = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    connect(next, &QShortcut::activated, this, [this] { stepPage(+1); });
    auto* previous = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(previous, &QShortcut::activated, this, [this] { stepPage(-1); });
    auto* help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { showHelp(); });
    resize(795, 572);
}

void ConfigurationWindow::addPage(const QString& icon, const QString& caption, QWidget* page)
{
    // Constructing the item with pageList_ as parent appends it, keeping its row equal to the
    // index the page gets in pages_.
    auto* item = new QListWidgetItem(QIcon(icon), caption, pageList_);
    item->setTextAlignment(Qt::AlignHCenter);
    page->setAccessibleName(caption);
    // Large fonts or a small screen scroll the page instead of growing the window past the screen.
    auto* scroller = new QScrollArea;
    scroller->setWidgetResizable(true);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidget(page);
    pages_->addWidget(scroller);
}

QWidget* ConfigurationWindow::makeButtonBar()
{
    auto* bar = new QWidget;
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    btnTest_ = new QPushButton("&Preview Screen Saver");
    btnTest_->setObjectName("btnTest");
    auto* ok = new QPushButton("OK");
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel");
    cancel->setObjectName("btnCancel");
    auto* help = new QPushButton("&Help");
    help->setObjectName("btnHelp");
    buttons->addWidget(btnTest_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    connect(btnTest_, &QPushButton::clicked, this, &ConfigurationWindow::btnTestClick);
    connect(ok, &QPushButton::clicked, this, &ConfigurationWindow::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &ConfigurationWindow::btnCancelClick);
    connect(help, &QPushButton::clicked, this, [this] { showHelp(); });
    return bar;
}

void ConfigurationWindow::wireMediaControls()
{
    QToolButton* play = filesPage_->btnPlay;
    QToolButton* stop = filesPage_->btnStop;
    QSlider* bar = filesPage_->trkmm;
    // Play and Stop act as status lamps. Play is checked only while playing, and Stop while
    // stopped or closed. All three controls are disabled when the panel is Closed.
    play->setCheckable(true);
    stop->setCheckable(true);
    connect(play, &QToolButton::clicked, this, [this] { engine_.mmPlay(); });
    connect(stop, &QToolButton::clicked, this, [this] { engine_.mmStop(); });
    MediaPanel& panel = engine_.mediaPanel;
    connect(&panel, &MediaPanel::statusChanged, this, [play, stop, bar](MediaPanel::Status status) {
        const bool open = status != MediaPanel::Status::Closed;
        for (QWidget* w :
             {static_cast<QWidget*>(play), static_cast<QWidget*>(stop), static_cast<QWidget*>(bar)})
            w->setEnabled(open);
        play->setChecked(status == MediaPanel::Status::Playing);
        stop->setChecked(status == MediaPanel::Status::Stopped || !open);
        if (status == MediaPanel::Status::Stopped) {
            // Blocked so that resetting the bar to 0 does not reach valueChanged and seek the
            // panel.
            const QSignalBlocker quiet(bar);
            bar->setValue(0);
        }
    });
    connect(&panel, &MediaPanel::positionChanged, this, [&panel, bar] {
        if (bar->isSliderDown()) return; // the user is moving it
        // The panel's qint64 length and position are clamped to INT_MAX for the int slider. For
        // example, a length of 60000 gives ticks every 3000 and page steps of 5000; the max with 1
        // keeps both steps non-zero for lengths under 20.
        const int length = int(std::min<qint64>(panel.length(), INT_MAX));
        // Without the blocker, each position update would come back through valueChanged as a seek
        // to the position just reported.
        const QSignalBlocker quiet(bar);
        bar->setMaximum(length);
        bar->setTickInterval(std::max(1, length / 20));
        bar->setPageStep(std::max(1, length / 12));
        bar->setValue(int(std::min<qint64>(panel.position(), INT_MAX)));
    });
    // Any unblocked change, whether a drag, a click on the track or a key, seeks the panel to the
    // slider's value.
    connect(bar, &QSlider::valueChanged, this, [&panel](int value) { panel.seek(value); });

    viewers_ = std::make_unique<ViewerWindows>(engine_);
    filesPage_->btnNewWindow->setEnabled(true);
    connect(filesPage_->btnNewWindow, &QPushButton::clicked, this,
            [this] { viewers_->open(engine_.display.CurrentFile()); });
}

ConfigurationWindow::Page ConfigurationWindow::currentPage() const
{
    return Page(pages_->currentIndex());
}

void ConfigurationWindow::showPage(Page page)
{
    pageList_->setCurrentRow(page);
}

void ConfigurationWindow::stepPage(int delta)
{
    const int n = pages_->count();
    // Adding n keeps the value non-negative before the modulo; for example, with 4 pages, going
    // back from page 0 gives (0 - 1 + 4) % 4 = 3, the last page.
    pageList_->setCurrentRow((pages_->currentIndex() + delta + n) % n);
}

void ConfigurationWindow::ensureSetup()
{
    // Later shows return here, so settings are loaded into the pages only on the first show after
    // the engine's setup.
    if (engine_.isSetUp()) return;
    SettingsEnvironment env;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        env.screenSize = screen->size();
        env.screenDepth = screen->depth();
    }
    env.monitorCount = int(QGuiApplication::screens().size());
    // The window's size and font are its current ones at first show, before any stored bounds are
    // applied.
    env.windowSize = size();
    env.windowFontName = font().family();
    env.configureMode = engine_.runMode() == RunMode::Configure;
    // The engine calls these to place the window from stored bounds and to record the window's
    // bounds into the settings.
    engine_.onApplyWindowBounds = [this](const QRect& bounds, bool maximised) {
        if (bounds.isValid()) {
            move(bounds.topLeft());
            resize(bounds.size());
        }
        if (maximised) setWindowState(windowState() | Qt::WindowMaximized); // shows nothing while hidden
    };
    engine_.onCaptureWindowBounds = [this](KivroSettings& s) {
        s.KivroMax = isMaximized();
        if (s.KivroMax) return; // the last normal bounds are written again
        s.KivroLeft = x();
        s.KivroTop = y();
        s.KivroWidth = width();
        s.KivroHeight = height();
    };
    engine_.setup(env);
    displayPage_->setProgramFolder(engine_.folders.folder(DataFolders::ProgramFolder));
    loadSettingsToControls();
    setModeCaption();
    if (engine_.runMode() == RunMode::Configure)
        engine_.display.loadFile(QString(), LoadMode::Show); // the focused file in the preview
}

void ConfigurationWindow::loadSettingsToControls()
{
    const KivroSettings& s = engine_.settings;
    // The music list is edited here as the current Favorites List: that version counts.
    if (std::optional<QStringList> lines = engine_.favorites.checkBookmarksModeForBgMusicFile())
        engine_.music.entries = *lines;
    displayPage_->loadSettings(s);
    filesPage_->loadSettings();
    musicPage_->setSoundExtensions(s.formats.SoundFormat);
    musicPage_->loadSettings(s);
    otherPage_->loadSettings(s);
    filesPage_->setDescriptionShown(otherPage_->captionShowsDescription());
    otherPage_->setTrayChecked(TrayAutostart::isSetToAutoRun());
    previewView()->setBackground(s.BackgroundColour, s.BackgroundColour2);
    previewView()->setZoomQuality(s.ImageZoomQuality);
    // Until this flag is set, applyControlsToSettings does nothing, so closing before the first
    // show cannot overwrite the settings with unloaded controls.
    controlsLoaded_ = true;
}

bool ConfigurationWindow::applyControlsToSettings()
{
    // Returns true without touching the settings when the pages were never loaded.
    if (!controlsLoaded_) return true;
    KivroSettings& s = engine_.settings;
    // The Music page is asked first. If it refuses its values, no other page is applied, false is
    // returned and the Music page is brought forward for the user.
    if (!musicPage_->applySettings(s)) {
        showPage(MusicTab);
        return false;
    }
    displayPage_->applySettings(s);
    filesPage_->applySettings();
    otherPage_->applySettings(s);
    // The controller takes the play order at once, from the stored direction just applied by the
    // pages.
    engine_.controller.setSlideshowMethod(PlayOrder::methodFromStored(s.SlideshowDirection));
    applyTrayChoice();
    // The music list is saved before reloadBgMusicList, so that the reload reads what was just
    // saved; the frames in use go to the data folder in between.
    engine_.favorites.saveBgMusicFile(engine_.music.entries);
    engine_.frames.writeFramesInUse(engine_.folders.folder(DataFolders::DataFolder));
    engine_.favorites.reloadBgMusicList();
    // The preview follows the new background colours and zoom quality without waiting for a
    // restart.
    previewView()->setBackground(s.BackgroundColour, s.BackgroundColour2);
    previewView()->setZoomQuality(s.ImageZoomQuality);
    setModeCaption();
    return true;
}

void ConfigurationWindow::setModeCaption()
{
    const KivroSettings& s = engine_.settings;
    // For example, in Folder mode with LastDir "/photos" the title reads "Kivro - Folder:
    // /photos"; otherwise only the file name of the current Favorites List is shown, without its
    // folder.
    QString caption = s.Mode == SourceMode::Folder
                          ? "Kivro - Folder: " + s.LastDir
                          : "Kivro - Favorites List: " +
                                QFileInfo(engine_.favorites.getCurrentBookmarkListFilename()).fileName();
    setWindowTitle(caption);
}

void ConfigurationWindow::applyTrayChoice()
{
    const bool wanted = otherPage_->trayChecked();
    // Nothing changes when the checkbox already matches the autostart state.
    if (wanted == TrayAutostart::isSetToAutoRun()) return;
    TrayAutostart tray(TrayAutostart::defaultLauncherPath());
    // Without the launcher the box cannot stay checked.
    if (!tray.setTrayToolIcon(wanted)) otherPage_->setTrayChecked(false);
}

void ConfigurationWindow::openAdvancedOptions()
{
    // The dialog holds the engine's settings, folders and image dimensions cache by reference, so
    // its OK changes them in place.
    AdvancedOptionsDialog dialog(engine_.settings, engine_.folders, engine_.ImageDimensionsCache, this);
    dialog.messages = &engine_.messages;
    // The pages' current values are applied before writing, so a save from the dialog also keeps
    // unsaved edits from this window. The result of applying is not checked; only writeReg's
    // result is returned.
    dialog.saveSettings = [this] {
        applyControlsToSettings();
        return engine_.store.writeReg();
    };
    dialog.expandFormatSupport = [this] { engine_.formats.setDefaultFormats(true); };
    // Reads the live checkbox, which may differ from the stored setting until the pages are
    // applied.
    dialog.toolbarShown = [this] { return otherPage_->chkToolbar->isChecked(); };
    dialog.showHelp = [this](const QString& topic) { showHelp(topic); };
    runDialog(dialog);
}

int ConfigurationWindow::runDialog(QDialog& dialog)
{
    // A shown video or a running preview would fight the dialog for the user's attention.
    engine_.display.unloadDisplayedImage();
    // Blocks until the dialog closes; then, in Configure mode, the preview loads the focused file
    // again.
    const int result = dialog.exec();
    if (engine_.runMode() == RunMode::Configure) engine_.display.loadFile(QString(), LoadMode::Show);
    return result;
}

void ConfigurationWindow::openModeSettings(int mode)
{
    const QString program = engine_.folders.folder(DataFolders::ProgramFolder);
    const QString wallpapers = engine_.folders.folder(DataFolders::WallpaperFolder);
    // Mode 0 opens the slideshow options; 1 opens MultiShow, 2 opens PhotoPile, and any other
    // value opens MemoryWall.
    switch (mode) {
    case 0: {
        SlideshowOptionsDialog dialog(engine_.settings, this);
        dialog.messages = &engine_.messages;
        dialog.setRandom(engine_.randomSource().function());
        dialog.setProgramFolder(program);
        connect(&dialog, &SlideshowOptionsDialog::helpRequested, this,
                [this](const QString& t) { showHelp(t); });
        runDialog(dialog);
        break;
    }
    case 1: {
        MultiShowSettingsDialog dialog(engine_.settings, program, this);
        runDialog(dialog);
        break;
    }
    case 2: {
        PhotoPileSettingsDialog dialog(engine_.settings, wallpapers, {}, this);
        runDialog(dialog);
        break;
    }
    default: {
        MemoryWallSettingsDialog dialog(engine_.settings, engine_.frames, wallpapers, {}, this);
        dialog.messages = &engine_.messages;
        runDialog(dialog);
        break;
    }
    }
}

void ConfigurationWindow::showHelp(const QString& topic)
{
    // An empty topic opens the help index.
    HelpFiles(engine_.folders.folder(DataFolders::ProgramFolder), engine_.messages)
        .show(topic.isEmpty() ? HelpFiles::IndexTopic : topic);
}

void ConfigurationWindow::btnTestClick()
{
    // Edits are applied to the engine's settings, not written, so the preview uses them; a refusal
    // by the Music page stops the preview here.
    if (!applyControlsToSettings()) return;
    if (!engine_.hasFiles()) {
        engine_.messages.inform(
            "There are no files to display.  Please select a folder or favorites list which contains some "
            "multimedia files.");
        return;
    }
    if (onPreviewScreenSaver) onPreviewScreenSaver();
}

void ConfigurationWindow::btnOKClick()
{
    filesPage_->refillWhenPending();
    if (!engine_.hasFiles()) {
        engine_.messages.inform(
            engine_.settings.Mode == SourceMode::Folder
                ? "There are no files in the selected folder, so your screen saver will have nothing to "
                  "display.  "
                  "Click 'Browse' and select a folder which contains image or multimedia files."
                : "You do not have any favorites, so your screen saver will have nothing to display.  Click "
                  "'Add "
                  "Files' and select a folder which contains image or multimedia files.");
        showPage(FilesTab);
        return;
    }
    // The mode string "0000" is treated as no display mode selected.
    if (displayPage_->modeString() == "0000") {
        engine_.messages.inform("You have not selected any display modes for your slideshow.");
        showPage(DisplayTab);
        return;
    }
    if (!applyControlsToSettings()) return;
    // Everything is written here, and confirmed_ is set before close, so closeEvent does not apply
    // and write a second time.
    engine_.store.writeReg();
    engine_.saveGridLayout();
    confirmed_ = true;
    close();
}

void ConfigurationWindow::btnCancelClick()
{
    confirmed_ = true; // closing by Cancel writes nothing
    close();
}

void ConfigurationWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    ensureSetup();
}

void ConfigurationWindow::closeEvent(QCloseEvent* event)
{
    // The Favorites List prompt and the fallback save run only in Configure mode after setup; in
    // other cases the window closes after the steps below.
    const bool configuring = engine_.runMode() == RunMode::Configure && engine_.isSetUp();
    // Pending changes to the Favorites List are saved first; a failed save keeps the window open.
    if (configuring && !engine_.favorites.promptToSaveBookmarkFileChanges()) {
        // Reset so that a later close by the title bar applies and writes again rather than
        // counting as Cancel.
        confirmed_ = false;
        event->ignore();
        return;
    }
    // Closed neither by OK nor by Cancel: the settings are applied and written all the same.
    if (!confirmed_ && configuring) {
        if (applyControlsToSettings()) engine_.store.writeReg();
    }
    // Known lists are written whenever the engine was set up, in any run mode; the pop file is
    // deleted on every accepted close.
    if (engine_.isSetUp()) engine_.favorites.writeKnownLists();
    engine_.deletePopFile();
    if (configuring) engine_.display.clearCurrentFile();
    event->accept();
}

void ConfigurationWindow::keyPressEvent(QKeyEvent* event)
{
    // Only keys that the focused control ignored reach this window, and only when unmodified or
    // from the keypad.
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        // Esc stops a slideshow running in the preview first; the next one cancels.
        if (event->key() == Qt::Key_Escape && (overSession() || !engine_.state.playing())) {
            btnCancelClick();
            return;
        }
        // Enter that no control took is the default button's.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            btnOKClick();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

void ConfigurationWindow::keyReleaseEvent(QKeyEvent* event)
{
    // Key releases go to the engine first; only the keys it does not handle reach QWidget.
    if (engine_.handleKey(event->key(), event->modifiers()))
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

void ConfigurationWindow::setOverSession(bool over)
{
    // The session's window stays above all others; this one must stay above it while open.
    setWindowFlag(Qt::WindowStaysOnTopHint, over);
    // Application-modal while over the session, so the program's other windows take no input until
    // this one closes. The Preview button is hidden meanwhile.
    setWindowModality(over ? Qt::ApplicationModal : Qt::NonModal);
    btnTest_->setVisible(!over);
}
