#include "ConfigurationWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "display/DisplayEngine.h"
#include "display/ui/PictureView.h"
#include "display/ui/MemoryWallSettingsDialog.h"
#include "display/ui/MultiShowSettingsDialog.h"
#include "display/ui/PhotoPileSettingsDialog.h"
#include "transitions/ui/SlideshowOptionsDialog.h"

namespace {
const char* const kModeCaptions[4] = {"Full Screen Display", "Multiple Photo Display", "Photo Pile Effect",
                                      "Memory Wall Effect"};
} // namespace

ConfigurationWindow::ConfigurationWindow(DisplayEngine& engine, QWidget* parent)
    : QWidget(parent), engine_(engine)
{
    setWindowTitle("Kivro Multimedia Screen Saver");
    buildPages();
    engine_.display.showPreview = [this] { return chkShowPreview_ && chkShowPreview_->isChecked(); };
}

ConfigurationWindow::~ConfigurationWindow()
{
    engine_.display.showPreview = nullptr;
}

bool ConfigurationWindow::overSession() const
{
    return engine_.state.configWindowOpen();
}

void ConfigurationWindow::ensureSetup()
{
    if (engine_.isSetUp()) return;
    SettingsEnvironment env;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        env.screenSize = screen->size();
        env.screenDepth = screen->depth();
    }
    env.monitorCount = int(QGuiApplication::screens().size());
    env.windowSize = size();
    env.windowFontName = font().family();
    env.configureMode = engine_.runMode() == RunMode::Configure;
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
    loadSettingsToControls();
    setModeCaption();
    if (engine_.runMode() == RunMode::Configure)
        engine_.display.loadFile(QString(), LoadMode::Show); // the focused file in the preview
}

void ConfigurationWindow::buildPages()
{
    auto* column = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    tabs->setTabPosition(QTabWidget::West);
    column->addWidget(tabs, 1);

    auto* display = new QWidget;
    auto* dl = new QVBoxLayout(display);
    dl->addWidget(new QLabel("Display one of the following modes (at random):"));
    for (int i = 0; i < 4; ++i) {
        auto* modeRow = new QHBoxLayout;
        modeBoxes_[i] = new QCheckBox(kModeCaptions[i]);
        modeBoxes_[i]->setObjectName(
            QStringList{"rdbslideshow", "rdbmultishow", "rdbPileOfPix", "rdbMemoryWall"}[i]);
        modeRow->addWidget(modeBoxes_[i], 1);
        auto* settingsButton = new QPushButton("Settings...");
        settingsButton->setObjectName(
            QStringList{"btnSSOptions", "btnMSSettings", "btnPileOfPix", "btnMemoryWall"}[i]);
        modeRow->addWidget(settingsButton);
        modeSettings_[i] = settingsButton;
        connect(modeBoxes_[i], &QCheckBox::toggled, settingsButton, &QWidget::setEnabled);
        dl->addLayout(modeRow);
    }
    connect(modeSettings_[0], &QPushButton::clicked, this, &ConfigurationWindow::btnSSOptionsClick);
    connect(modeSettings_[1], &QPushButton::clicked, this, &ConfigurationWindow::btnMSSettingsClick);
    connect(modeSettings_[2], &QPushButton::clicked, this, &ConfigurationWindow::btnPileOfPixClick);
    connect(modeSettings_[3], &QPushButton::clicked, this, &ConfigurationWindow::btnMemoryWallClick);
    chkRandom_ = new QCheckBox("Display photos in random order");
    dl->addWidget(chkRandom_);
    dl->addStretch(1);
    tabs->addTab(display, "Display");

    auto* files = new QWidget;
    auto* fl = new QVBoxLayout(files);
    fl->addWidget(new QLabel("Specify the location of your photos and multimedia:"));
    auto* row = new QHBoxLayout;
    edtFolder_ = new QLineEdit;
    edtFolder_->setObjectName("DirTree");
    auto* browse = new QPushButton("Browse...");
    row->addWidget(edtFolder_, 1);
    row->addWidget(browse);
    fl->addLayout(row);
    chkSubfolders_ = new QCheckBox("Include sub-folders");
    fl->addWidget(chkSubfolders_);
    lblStatus_ = new QLabel;
    fl->addWidget(lblStatus_);
    chkShowPreview_ = new QCheckBox("Preview");
    chkShowPreview_->setObjectName("chkshowpreview");
    fl->addWidget(chkShowPreview_);
    previewView_ = new PictureView;
    previewView_->setObjectName("iePreview");
    previewView_->setMinimumSize(320, 240);
    previewView_->setFocusPolicy(Qt::StrongFocus);
    fl->addWidget(previewView_, 1);
    tabs->addTab(files, "Files");

    auto* buttons = new QHBoxLayout;
    btnTest_ = new QPushButton("Preview Screen Saver");
    btnTest_->setObjectName("btnTest");
    auto* ok = new QPushButton("OK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel");
    buttons->addWidget(btnTest_);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    connect(btnTest_, &QPushButton::clicked, this, &ConfigurationWindow::btnTestClick);
    connect(ok, &QPushButton::clicked, this, &ConfigurationWindow::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &ConfigurationWindow::btnCancelClick);
    connect(browse, &QPushButton::clicked, this, &ConfigurationWindow::btnDirBrowseClick);
    resize(795, 572);
}

void ConfigurationWindow::btnMSSettingsClick()
{
    MultiShowSettingsDialog dialog(engine_.settings, engine_.folders.folder(DataFolders::ProgramFolder),
                                   this);
    dialog.exec();
}

void ConfigurationWindow::btnPileOfPixClick()
{
    PhotoPileSettingsDialog dialog(engine_.settings, engine_.folders.folder(DataFolders::WallpaperFolder), {},
                                   this);
    dialog.exec();
}

void ConfigurationWindow::btnMemoryWallClick()
{
    MemoryWallSettingsDialog dialog(engine_.settings, engine_.frames,
                                    engine_.folders.folder(DataFolders::WallpaperFolder), {}, this);
    dialog.messages = &engine_.messages;
    dialog.exec();
}

void ConfigurationWindow::loadSettingsToControls()
{
    const KivroSettings& s = engine_.settings;
    for (int i = 0; i < 4; ++i) {
        modeBoxes_[i]->setChecked(s.modeEnabled(allDisplayModes[i]));
        modeSettings_[i]->setEnabled(modeBoxes_[i]->isChecked());
    }
    chkRandom_->setChecked(PlayOrder::methodFromStored(s.SlideshowDirection) == PlayOrder::Method::Random);
    edtFolder_->setText(s.LastDir);
    chkSubfolders_->setChecked(s.SubFolders);
    chkShowPreview_->setChecked(s.ShowPreview);
    previewView_->setBackground(s.BackgroundColour, s.BackgroundColour2 != QColor(Qt::black)
                                                        ? s.BackgroundColour2
                                                        : s.BackgroundColour);
    previewView_->setZoomQuality(s.ImageZoomQuality);
    lblStatus_->setText(QString("%1 files").arg(engine_.controller.recordCount()));
}

void ConfigurationWindow::applyControlsToSettings()
{
    KivroSettings& s = engine_.settings;
    QString modes;
    for (QCheckBox* box : modeBoxes_)
        modes += box->isChecked() ? '1' : '0';
    s.SlideshowMode = modes;
    const PlayOrder::Method order =
        chkRandom_->isChecked() ? PlayOrder::Method::Random : PlayOrder::Method::DisplayOrder;
    s.SlideshowDirection = PlayOrder::storedValue(order);
    engine_.controller.setSlideshowMethod(order);
    const bool folderChanged = s.LastDir != edtFolder_->text() || s.SubFolders != chkSubfolders_->isChecked();
    s.LastDir = edtFolder_->text();
    s.SubFolders = chkSubfolders_->isChecked();
    s.ShowPreview = chkShowPreview_->isChecked();
    if (folderChanged && s.Mode == SourceMode::Folder) engine_.setDirectory(s.LastDir);
    lblStatus_->setText(QString("%1 files").arg(engine_.controller.recordCount()));
    setModeCaption();
}

void ConfigurationWindow::setModeCaption()
{
    const KivroSettings& s = engine_.settings;
    QString caption = s.Mode == SourceMode::Folder
                          ? "Kivro - Folder: " + s.LastDir
                          : "Kivro - Favorites List: " +
                                QFileInfo(engine_.favorites.getCurrentBookmarkListFilename()).fileName();
    setWindowTitle(caption);
}

void ConfigurationWindow::btnDirBrowseClick()
{
    const QString dir = QFileDialog::getExistingDirectory(this, QString(), edtFolder_->text());
    if (!dir.isEmpty()) {
        edtFolder_->setText(dir);
        applyControlsToSettings();
    }
}

void ConfigurationWindow::btnSSOptionsClick()
{
    SlideshowOptionsDialog dialog(engine_.settings, this);
    dialog.messages = &engine_.messages;
    dialog.setRandom(engine_.randomSource().function());
    dialog.setProgramFolder(engine_.folders.folder(DataFolders::ProgramFolder));
    dialog.exec();
}

void ConfigurationWindow::btnTestClick()
{
    applyControlsToSettings();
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
    applyControlsToSettings();
    engine_.store.writeReg();
    engine_.saveGridLayout();
    engine_.favorites.writeKnownLists();
    engine_.frames.writeFramesInUse(engine_.folders.folder(DataFolders::DataFolder));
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
    // Closed neither by OK nor by Cancel: the settings are applied and written all the same.
    if (!confirmed_ && engine_.runMode() == RunMode::Configure && engine_.isSetUp()) {
        applyControlsToSettings();
        engine_.store.writeReg();
        engine_.favorites.writeKnownLists();
        engine_.frames.writeFramesInUse(engine_.folders.folder(DataFolders::DataFolder));
    }
    event->accept();
}

void ConfigurationWindow::keyPressEvent(QKeyEvent* event)
{
    // Opened over a session the window is a dialog: Esc cancels it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && overSession()) {
        btnCancelClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ConfigurationWindow::keyReleaseEvent(QKeyEvent* event)
{
    if (engine_.handleKey(event->key(), event->modifiers()))
        event->accept();
    else
        QWidget::keyReleaseEvent(event);
}

void ConfigurationWindow::setOverSession(bool over)
{
    // The session's window stays above all others; this one must stay above it while open.
    setWindowFlag(Qt::WindowStaysOnTopHint, over);
    setWindowModality(over ? Qt::ApplicationModal : Qt::NonModal);
    btnTest_->setVisible(!over);
}
