/*
 * Builds the settings page where the user picks the source of files, a folder or a Favorites List,
 * and browses, previews and describes them, all wired to a shared DisplayEngine. The constructor
 * builds the source, preview and views panels, then connects the grids and the engine's callbacks;
 * the destructor detaches those callbacks again. A typed folder is scanned only when its text
 * differs from lastScanned_, and rdbModeClick switches the engine's mode whenever a source radio
 * button turns on outside loadSettings. Favorites commands are delegated to FavoritesCommands,
 * whose actions drive this page's buttons and menus, and listChanged refreshes the box, the
 * command states and the onSourceChanged listener.
 */
#include "FilesPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/ui/AddFilesWizard.h"
#include "components/ui/FileGridView.h"
#include "components/ui/ThumbnailGrid.h"
#include "display/DisplayEngine.h"
#include "display/ui/PictureView.h"
#include "settings/ui/DescriptionBox.h"
#include "settings/ui/FavoritesCommands.h"
#include "settings/ui/FileViewMenus.h"
#include "settings/ui/FlowLayout.h"
#include "settings/ui/ThumbnailGridSetup.h"

namespace {
// Pairs a File Types menu caption with the FormatSettings flag it toggles, through a pointer to
// member.
struct KindItem
{
    const char* text;
    bool FormatSettings::*on;
};
// Indexed 0 to 4 by generateFileTypeMenuItems and toggleFileKind; the "Other Files" caption maps
// to OfficeOn.
const KindItem kKinds[5] = {{"Image Files", &FormatSettings::ImageOn},
                            {"Video Files", &FormatSettings::VideoOn},
                            {"Sound Files", &FormatSettings::SoundOn},
                            {"Text Files", &FormatSettings::TextOn},
                            {"Other Files", &FormatSettings::OfficeOn}};

// The icon of each Favorites List entry: the theme's list icon when the theme has one, else the
// style's detailed-view icon.
QIcon listGlyph(const QWidget* w)
{
    const QIcon themed = QIcon::fromTheme(QStringLiteral("view-list-symbolic"));
    return themed.isNull() ? w->style()->standardIcon(QStyle::SP_FileDialogDetailedView) : themed;
}
} // namespace

FilesPage::FilesPage(DisplayEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    // A replaceable folder picker; an empty result leaves the folder unchanged.
    chooseDirectory = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, "Choose a folder containing multimedia files:", start);
    };
    // Made before the panels, because makeSourcePanel and both button rows read its actions.
    commands_ = new FavoritesCommands(engine, this);
    commands_->onListChanged = [this] { listChanged(); };
    splitter_ = new QSplitter(Qt::Horizontal);
    splitter_->setChildrenCollapsible(false);
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(makeSourcePanel());
    leftColumn->addWidget(makePreviewPanel(), 1);
    splitter_->addWidget(left);
    splitter_->addWidget(makeViewsPanel());
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({300, 460}); // until the stored width of the source panel is applied
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter_);
    // Wiring comes after the panels because it connects to fileViews, thumbnailGrid and
    // memDescription, which they create.
    wireGrid();
    wireEngine();
    updateSourceControls();
    setDescriptionShown(false);
}

FilesPage::~FilesPage()
{
    // The engine outlives the window: nothing of it may call back into the page.
    if (engine_.controller.attachedDataGrid() == fileViews) engine_.controller.setAttachedDataGrid(nullptr);
    engine_.display.onCurrentFile = nullptr;
    engine_.display.onCurrentFileCleared = nullptr;
    engine_.favorites.listLoaded = nullptr;
    engine_.favorites.refreshController = nullptr;
    engine_.favorites.chooseSaveFileName = nullptr;
}

QWidget* FilesPage::makeSourcePanel()
{
    auto* group = new QGroupBox("Specify the location of your photos and multimedia:");
    auto* grid = new QGridLayout(group);
    rdbFolder = new QRadioButton("Play files from a &folder:");
    rdbFolder->setObjectName("rdbFolder");
    edtDirectory = new QLineEdit;
    edtDirectory->setObjectName("edtDirectory");
    edtDirectory->setToolTip("A folder containing multimedia files");
    edtDirectory->setAccessibleName("Folder");
    edtDirectory->installEventFilter(this);
    btnDirBrowse = new QPushButton("&Browse...");
    chkSubfolders = new QCheckBox("&Include sub-folders");
    chkSubfolders->setObjectName("chkSubfolders");
    rdbBookmarks = new QRadioButton("Play files in a Favorites &list:");
    rdbBookmarks->setObjectName("rdbBookmarks");
    cmbBookmarkFile = new QComboBox;
    cmbBookmarkFile->setObjectName("cmbBookmarkFile");
    cmbBookmarkFile->setAccessibleName("Favorites List");
    cmbBookmarkFile->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbBookmarkFile->setMinimumContentsLength(12);
    btnBookmarkfile = new QPushButton("File..");
    btnBookmarkfile->setObjectName("btnBookmarkfile");
    // The File.. menu holds FavoritesCommands' own actions, so their enabled states show there
    // directly.
    fileMenu = new QMenu(btnBookmarkfile);
    for (QAction* a :
         {commands_->actSaveBookmarkFile, commands_->actSaveBookmarkFileAs, commands_->actNewBookmarkFile,
          commands_->actOpenBookmarkFile, commands_->actMergeBookmarkFile})
        fileMenu->addAction(a);
    fileMenu->addSeparator();
    fileMenu->addAction(commands_->actDeleteBookmarkFile);
    // Each opening lets the commands update the Delete item for the current list.
    connect(fileMenu, &QMenu::aboutToShow, commands_, &FavoritesCommands::popBookmarkFilePopup);
    btnBookmarkfile->setMenu(fileMenu);

    grid->addWidget(rdbFolder, 0, 0, 1, 2);
    grid->addWidget(edtDirectory, 1, 0);
    grid->addWidget(btnDirBrowse, 1, 1);
    grid->addWidget(chkSubfolders, 2, 0, 1, 2);
    grid->addWidget(rdbBookmarks, 3, 0, 1, 2);
    grid->addWidget(cmbBookmarkFile, 4, 0);
    grid->addWidget(btnBookmarkfile, 4, 1);
    grid->setColumnStretch(0, 1);

    // Toggled, not clicked: a screen reader checks a radio button without clicking it.
    for (QRadioButton* source : {rdbFolder, rdbBookmarks})
        connect(source, &QRadioButton::toggled, this, [this](bool on) {
            // toggled also fires for the button being unchecked, so on keeps only the newly
            // checked one; filling_ hides the check made by loadSettings.
            if (on && !filling_) rdbModeClick();
        });
    connect(btnDirBrowse, &QPushButton::clicked, this, [this] {
        const QString folder = chooseDirectory ? chooseDirectory(edtDirectory->text()) : QString();
        if (!folder.isEmpty()) chooseFolder(folder);
    });
    connect(chkSubfolders, &QCheckBox::clicked, this, &FilesPage::chkSubfoldersClick);
    // A typed folder is scanned when editing finishes, and only if it differs from the last
    // scanned text.
    connect(edtDirectory, &QLineEdit::editingFinished, this, [this] { refillWhenPending(); });
    connect(cmbBookmarkFile, &QComboBox::activated, this, [this](int index) {
        // The combo index goes straight to the favorites lists, since fillFavoritesBox adds the
        // entries in the order of items().
        engine_.favorites.chooseItem(index);
        listChanged();
    });
    return group;
}

QWidget* FilesPage::makePreviewPanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    auto* top = new QHBoxLayout;
    chkshowpreview = new QCheckBox("Pre&view");
    chkshowpreview->setObjectName("chkshowpreview");
    btnShowSelected = new QPushButton("Show the selected file");
    btnPlay = new QToolButton;
    btnPlay->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    btnPlay->setAccessibleName("Play");
    btnStop = new QToolButton;
    btnStop->setIcon(style()->standardIcon(QStyle::SP_MediaStop));
    btnStop->setAccessibleName("Stop");
    trkmm = new QSlider(Qt::Horizontal);
    trkmm->setObjectName("trkmm");
    trkmm->setAccessibleName("Position");
    // The media controls wake up with the media panel; a picture has nothing to play.
    for (QWidget* w :
         {static_cast<QWidget*>(btnPlay), static_cast<QWidget*>(btnStop), static_cast<QWidget*>(trkmm)})
        w->setEnabled(false);
    top->addWidget(chkshowpreview);
    top->addWidget(btnShowSelected);
    top->addStretch(1);
    top->addWidget(btnPlay);
    top->addWidget(btnStop);
    top->addWidget(trkmm, 2);
    column->addLayout(top);
    btnNewWindow = new QPushButton("Display the selected file in a new window");
    btnNewWindow->setEnabled(false);
    column->addWidget(btnNewWindow);

    previewView_ = new PictureView;
    previewView_->setObjectName("iePreview");
    previewView_->setAccessibleName("Preview");
    previewView_->setMinimumSize(240, 180);
    previewView_->setFocusPolicy(Qt::StrongFocus);
    column->addWidget(previewView_, 1);
    column->addWidget(makeDescriptionPanel());

    connect(chkshowpreview, &QCheckBox::toggled, this, &FilesPage::showPreviewChanged);
    // Makes the same call as showFocusedFile, but without its Configure run-mode check.
    connect(btnShowSelected, &QPushButton::clicked, this,
            [this] { engine_.display.loadFile(QString(), LoadMode::Show); });
    return panel;
}

QWidget* FilesPage::makeDescriptionPanel()
{
    descriptionPanel = new QWidget;
    auto* column = new QVBoxLayout(descriptionPanel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    memDescription = new DescriptionBox;
    memDescription->setAccessibleName("Description:");
    // Three text lines plus 12 pixels; at a line spacing of 16 that is 16 * 3 + 12 = 60 pixels.
    memDescription->setFixedHeight(memDescription->fontMetrics().lineSpacing() * 3 + 12);
    auto* label = new QLabel("&Description:");
    label->setBuddy(memDescription);
    column->addWidget(label);
    column->addWidget(memDescription);
    // The description is saved on leaving the box, and only when it was edited.
    connect(memDescription, &DescriptionBox::left, this, [this] {
        if (memDescription->isChanged()) storeDescription();
    });
    return descriptionPanel;
}

QWidget* FilesPage::makeViewsPanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    fileViews = new FileGridView(engine_.controller);
    fileViews->setIconProvider([this](const FileRow& row) { return engine_.gridColumns.icon(row); });
    // The controller drives this grid from now on; the destructor detaches it again.
    engine_.controller.setAttachedDataGrid(fileViews);
    // The thumbnail grid lies over the data grid; the controller's file display mode picks one.
    auto* views = new QStackedWidget;
    views->addWidget(fileViews);
    thumbnailGrid = createThumbnailGrid(engine_, views);
    column->addWidget(views, 1);
    folderRow = makeFolderRow();
    favoritesRow = makeFavoritesRow();
    column->addWidget(folderRow);
    // Only one of these rows is visible at a time; updateSourceControls chooses it from the folder
    // radio button.
    column->addWidget(favoritesRow);
    return panel;
}

QPushButton* FilesPage::displayButton()
{
    auto* button = new QPushButton("Displa&y");
    auto* menu = new QMenu(button);
    // Each row gets its own Display button; the menu is rebuilt on every opening so its check
    // follows the controller's current mode.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        FileViewMenus::fillDisplayMenu(*menu, engine_.controller,
                                       [this](ThumbnailPreset p) { chooseDisplayMode(int(p)); });
    });
    button->setMenu(menu);
    return button;
}

QPushButton* FilesPage::commandButton(const QString& text, QAction* action)
{
    auto* button = new QPushButton(text);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    // The button mirrors the action's enabled state from now on, so
    // FavoritesCommands::updateStatus enables both at once.
    connect(action, &QAction::changed, button, [button, action] { button->setEnabled(action->isEnabled()); });
    button->setEnabled(action->isEnabled());
    return button;
}

QWidget* FilesPage::makeFolderRow()
{
    auto* row = new QWidget;
    auto* layout = new FlowLayout(row);
    btnFormats = new QPushButton("File &Types");
    btnFormats->setObjectName("btnFormats");
    fileTypesMenu = new QMenu(btnFormats);
    btnFormats->setMenu(fileTypesMenu);
    // Rebuilt on every opening so the checks match the current format settings.
    connect(fileTypesMenu, &QMenu::aboutToShow, this, [this] { generateFileTypeMenuItems(*fileTypesMenu); });
    btnSorting = new QPushButton("&Sorting");
    btnSorting->setObjectName("btnSorting");
    auto* sortMenu = new QMenu(btnSorting);
    connect(sortMenu, &QMenu::aboutToShow, this, [this, sortMenu] {
        // An empty sorted callback: nothing beyond the menu's own refresh runs after a choice.
        FileViewMenus::fillSortMenu(*sortMenu, engine_.controller, engine_.settings.Mode, {});
    });
    btnSorting->setMenu(sortMenu);
    btnFavorites = commandButton("F&avorites", commands_->actBookmark);
    btnFavorites->setObjectName("btnFavorites");
    btnFavorites->setToolTip("Add the selected files to the current Favorites List");
    layout->addWidget(btnFormats);
    layout->addWidget(btnSorting);
    layout->addWidget(btnFavorites);
    layout->addTrailing(displayButton());
    return row;
}

QWidget* FilesPage::makeFavoritesRow()
{
    auto* row = new QWidget;
    auto* layout = new FlowLayout(row);
    btnAddFiles = new QPushButton("&Add Files");
    btnAddFiles->setObjectName("btnAddFiles");
    connect(btnAddFiles, &QPushButton::clicked, this, &FilesPage::addFiles);
    btnPromote = commandButton("&Promote", commands_->actBookmarkUp);
    btnDemote = commandButton("D&emote", commands_->actBookmarkDown);
    btnRemove = commandButton("&Remove", commands_->actRemoveBookmark);
    btnUpdate = commandButton("&Update", commands_->actUpdate);
    btnClearAll = commandButton("&Clear All", commands_->actClearAll);
    layout->addWidget(btnAddFiles);
    for (QPushButton* b : {btnPromote, btnDemote, btnRemove, btnUpdate, btnClearAll})
        layout->addWidget(b);
    layout->addTrailing(displayButton());
    return row;
}

void FilesPage::wireGrid()
{
    FileGridView* grid = fileViews;
    // Drops are accepted only in favorites mode; the thumbnail grid shares the same function
    // object.
    grid->acceptsDrops = [this] { return favoritesMode(); };
    thumbnailGrid->acceptsDrops = grid->acceptsDrops;
    // Keeps the play position, the preview and the command states in step with a focus move made
    // by the user.
    connect(grid, &FileGridView::focusMovedByUser, this, [this] {
        engine_.controller.syncPlayPosition();
        showFocusedFile();
        updateStatus();
    });
    connect(grid, &FileGridView::rowPressed, this, &FilesPage::updateStatus);
    // A drop on either view adds the names to the current list along with the key value the view
    // reports, then refreshes the page.
    const auto dropped = [this](const QStringList& names, int key) {
        engine_.favorites.doBookmarksStrings(names, key);
        listChanged();
    };
    connect(grid, &FileGridView::filesDropped, this, dropped);
    connect(thumbnailGrid, &ThumbnailGrid::filesDropped, this, dropped);
    // The Delete key removes entries only in favorites mode and only while the Remove command is
    // enabled.
    const auto removeSelected = [this] {
        if (favoritesMode() && commands_->actRemoveBookmark->isEnabled()) commands_->removeSelected();
    };
    connect(grid, &FileGridView::deletePressed, this, removeSelected);
    connect(thumbnailGrid, &ThumbnailGrid::deletePressed, this, removeSelected);
    connect(grid, &FileGridView::contextMenuWanted, this, [this](const QPoint& at) {
        // A menu on the stack, shown modally by exec and destroyed when the handler returns.
        QMenu menu(this);
        fillGridMenu(menu);
        menu.exec(at);
    });
    connect(thumbnailGrid, &ThumbnailGrid::contextMenuWanted, this, [this](const QPoint& at) {
        QMenu menu(this);
        fillGridMenu(menu, true);
        menu.exec(at);
    });
    // Selection changes and model resets from any view also reach the command states.
    connect(engine_.controller.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &FilesPage::updateStatus);
    connect(engine_.controller.model(), &QAbstractItemModel::modelReset, this, &FilesPage::updateStatus);
}

void FilesPage::wireEngine()
{
    engine_.display.onCurrentFile = [this](const FileRecord& r) {
        // Loads the current file's description into the box whenever the display's current file
        // changes.
        memDescription->load(engine_.descriptions.readDescriptionLines(r.fullFilename));
    };
    engine_.display.onCurrentFileCleared = [this] { memDescription->load({}); };
    engine_.favorites.listLoaded = [this] {
        // Read while the folder shows (a favorite added there first): the folder's focus stays.
        if (favoritesMode()) {
            engine_.controller.firstFile(true);
            showFocusedFile();
        }
        updateStatus();
    };
    // Lets the favorites lists ask for a controller refresh, with the command states following it.
    engine_.favorites.refreshController = [this] {
        engine_.controller.Refresh(true);
        updateStatus();
    };
    // Keeps the combo box in step with the favorites lists' items.
    connect(&engine_.favorites, &FavoritesLists::itemsChanged, this, &FilesPage::fillFavoritesBox);
}

void FilesPage::fillGridMenu(QMenu& menu, bool fromThumbnails)
{
    // Favorites mode gets the list commands; folder mode gets the sorting and file type submenus
    // instead.
    const bool favorites = favoritesMode();
    if (fromThumbnails) {
        menu.addAction("Select All", this, [this] { thumbnailGrid->selectAll(); });
        menu.addSeparator();
    }
    if (favorites) {
        for (QAction* a : {commands_->actBookmarkUp, commands_->actBookmarkDown})
            menu.addAction(a);
        menu.addSeparator();
        for (QAction* a : {commands_->actBookmark, commands_->actRemoveBookmark, commands_->actUpdate,
                           commands_->actClearAll})
            menu.addAction(a);
        menu.addSeparator();
    }
    const QString focused = engine_.controller.focusedFullFilename();
    // Captions are indexed by style value; iterating 1, 0, 2 lists Centered, Tiled, Stretched, and
    // the index itself is passed to setWallpaper.
    static const char* const styles[] = {"Set as Wallpaper (Tiled)", "Set as Wallpaper (Centered)",
                                         "Set as Wallpaper (Stretched)"};
    for (int style : {1, 0, 2}) {
        QAction* a = menu.addAction(styles[style]);
        // Enabled only with a setWallpaper handler and a focused file; the file name is captured
        // when the menu is built.
        a->setEnabled(bool(setWallpaper) && !focused.isEmpty());
        connect(a, &QAction::triggered, this, [this, focused, style] {
            if (setWallpaper) setWallpaper(focused, style);
        });
    }
    menu.addSeparator();
    QMenu* display = menu.addMenu("File Display");
    // Filled once here, since this context menu is rebuilt on every request anyway.
    FileViewMenus::fillDisplayMenu(*display, engine_.controller,
                                   [this](ThumbnailPreset p) { chooseDisplayMode(int(p)); });
    if (!favorites) {
        QMenu* sorting = menu.addMenu("File Sorting");
        FileViewMenus::fillSortMenu(*sorting, engine_.controller, engine_.settings.Mode, {});
        QMenu* types = menu.addMenu("File Types");
        generateFileTypeMenuItems(*types);
    }
}

void FilesPage::chooseDisplayMode(int preset)
{
    engine_.controller.setFileDisplayMode(ThumbnailPreset(preset));
    engine_.controller.focusActiveView();
}

void FilesPage::generateFileTypeMenuItems(QMenu& menu)
{
    menu.clear();
    for (int kind = 0; kind < 5; ++kind) {
        QAction* action = menu.addAction(kKinds[kind].text);
        action->setCheckable(true);
        // The checks are read from the settings through the member pointer on each rebuild.
        action->setChecked(engine_.settings.formats.*kKinds[kind].on);
        connect(action, &QAction::triggered, this, [this, kind] { toggleFileKind(kind); });
    }
}

void FilesPage::toggleFileKind(int kind)
{
    bool& on = engine_.settings.formats.*kKinds[kind].on;
    on = !on;
    // A folder is rescanned so the changed type filter takes effect; in favorites mode only the
    // flag changes.
    if (engine_.settings.Mode == SourceMode::Folder) engine_.setDirectory(edtDirectory->text());
}

bool FilesPage::eventFilter(QObject* watched, QEvent* event)
{
    // Letters typed into the folder box are text, not the window's commands.
    if (watched == edtDirectory && event->type() == QEvent::KeyRelease) return true;
    return QWidget::eventFilter(watched, event);
}

bool FilesPage::favoritesMode() const
{
    // Any mode other than Folder counts as favorites.
    return engine_.settings.Mode != SourceMode::Folder;
}

void FilesPage::updateSourceControls()
{
    // Follows the radio button rather than settings.Mode, so it reflects the buttons as
    // loadSettings sets them.
    const bool folder = rdbFolder->isChecked();
    folderRow->setVisible(folder);
    favoritesRow->setVisible(!folder);
    edtDirectory->setEnabled(folder);
    btnDirBrowse->setEnabled(folder);
    chkSubfolders->setEnabled(folder);
    cmbBookmarkFile->setEnabled(!folder);
    btnBookmarkfile->setEnabled(!folder);
}

void FilesPage::showPreviewChanged()
{
    // The Show button appears only while the automatic preview is off.
    btnShowSelected->setVisible(!chkshowpreview->isChecked());
}

void FilesPage::showFocusedFile()
{
    // A focus change loads the file into the display only in Configure run mode.
    if (engine_.runMode() == RunMode::Configure) engine_.display.loadFile(QString(), LoadMode::Show);
}

void FilesPage::updateStatus()
{
    commands_->updateStatus();
}

void FilesPage::listChanged()
{
    fillFavoritesBox();
    updateStatus();
    if (onSourceChanged) onSourceChanged();
}

void FilesPage::fillFavoritesBox()
{
    const FavoritesLists& lists = engine_.favorites;
    const QIcon glyph = listGlyph(this);
    cmbBookmarkFile->clear();
    for (int i = 0; i < int(lists.items().size()); ++i) {
        cmbBookmarkFile->addItem(glyph, lists.itemText(i));
        // The entry's full item goes in the tooltip, and itemText gives the caption.
        cmbBookmarkFile->setItemData(i, lists.items().at(i), Qt::ToolTipRole);
    }
    // The current entry comes from selectedIndex; clearing first drops the old entries.
    cmbBookmarkFile->setCurrentIndex(lists.selectedIndex());
}

void FilesPage::setDescriptionShown(bool shown)
{
    descriptionPanel->setVisible(shown);
}

void FilesPage::storeDescription()
{
    // The target is the display's current file, not the grid selection.
    const QString file = engine_.display.CurrentFile().fullFilename;
    // An empty current file counts as no selection: beep and message, and nothing is written.
    if (!commands_->checkHasSelection(!file.isEmpty())) return;
    // The changed flag is cleared before writing, so a later leave does not store the text again,
    // even when the write fails.
    memDescription->clearChanged();
    // The description goes to the current file only, also when several files are selected.
    if (!engine_.descriptions.writeDescriptionFromBox(file, memDescription->lines()))
        engine_.messages.warn("An error was encountered assigning your description!");
    // Reloaded from storage, so the box shows what was actually stored.
    memDescription->load(engine_.descriptions.readDescriptionLines(file));
    // The grid's column data is dropped and the grid repainted so the change shows there.
    engine_.gridColumns.forget();
    fileViews->Repaint();
}

void FilesPage::addFiles()
{
    // The displayed image is unloaded before the modal wizard opens.
    engine_.display.unloadDisplayedImage();
    AddFilesWizard wizard(engine_.settings, engine_.messages, window());
    wizard.addFiles = [this](const QStringList& files) {
        // Files are added between beginUpdate and endUpdate(true), so the controller updates once
        // for the whole batch.
        engine_.controller.beginUpdate();
        engine_.favorites.addFiles(files);
        engine_.controller.endUpdate(true);
    };
    wizard.exec();
    // After the wizard closes, the preview and the favorites box follow the new list.
    showFocusedFile();
    listChanged();
}

void FilesPage::loadSettings()
{
    const KivroSettings& s = engine_.settings;
    edtDirectory->setText(s.LastDir);
    // Marking the loaded folder as scanned keeps refillWhenPending from scanning it again.
    lastScanned_ = s.LastDir;
    chkSubfolders->setChecked(s.SubFolders);
    chkshowpreview->setChecked(s.ShowPreview);
    showPreviewChanged();
    fillFavoritesBox();
    // filling_ keeps the toggled handler from calling rdbModeClick while the stored mode is
    // restored.
    filling_ = true;
    (s.Mode == SourceMode::Folder ? rdbFolder : rdbBookmarks)->setChecked(true);
    filling_ = false;
    updateSourceControls();
    if (s.KivroSourceWidth > 0) {
        // Example: stored width 300 in a splitter 400 wide gives total = max(400, 500) = 500, so
        // the sizes become 300 and 200.
        const int total = qMax(splitter_->width(), s.KivroSourceWidth + 200);
        splitter_->setSizes({s.KivroSourceWidth, total - s.KivroSourceWidth});
    }
    // Without a thumbnail view the list is the one view there is.
    FileListController& c = engine_.controller;
    // A zero display mode also falls back to Details.
    if (!c.attachedThumbnailGrid() || !c.fileDisplayMode()) c.setFileDisplayMode(ThumbnailPreset::Details);
    updateStatus();
}

void FilesPage::applySettings()
{
    KivroSettings& s = engine_.settings;
    s.ShowPreview = chkshowpreview->isChecked();
    s.SubFolders = chkSubfolders->isChecked();
    const QList<int> sizes = splitter_->sizes();
    // A collapsed or empty splitter leaves the stored width as it was.
    if (!sizes.isEmpty() && sizes.first() > 0) s.KivroSourceWidth = sizes.first();
    // Applying also scans a folder that was typed but not yet scanned.
    refillWhenPending();
}

void FilesPage::setTabToMode(bool folder)
{
    QRadioButton* source = folder ? rdbFolder : rdbBookmarks;
    // An already checked button will not emit toggled, so the switch is made directly.
    if (source->isChecked())
        rdbModeClick();
    else
        source->setChecked(true); // switches through its toggled signal
}

void FilesPage::rdbModeClick()
{
    // The current file is cleared before the mode changes, and the last step shows the current
    // file of the new source.
    engine_.display.clearCurrentFile();
    const SourceMode mode = rdbFolder->isChecked() ? SourceMode::Folder : SourceMode::Favorites;
    engine_.settings.Mode = mode;
    engine_.setMode(mode);
    // A folder table of fewer than two rows may be stale: scan it again.
    if (mode == SourceMode::Folder && (rescanPending() || engine_.tables.folderTable.count() < 2)) {
        // Example: the folder table holds one row after another session, so switching to Folder
        // scans the typed folder again.
        lastScanned_ = edtDirectory->text();
        engine_.settings.LastDir = lastScanned_;
        engine_.setDirectory(lastScanned_);
    }
    // Favorites mode refills the box so it matches the lists the engine now uses.
    if (mode == SourceMode::Favorites) fillFavoritesBox();
    updateSourceControls();
    updateStatus();
    if (onSourceChanged) onSourceChanged();
    engine_.display.loadFile(QString(), LoadMode::Show);
}

bool FilesPage::rescanPending() const
{
    // Compared as plain text, so the same folder typed differently counts as pending.
    return edtDirectory->text() != lastScanned_;
}

void FilesPage::chooseFolder(const QString& folder)
{
    edtDirectory->setText(folder);
    refillWhenPending();
}

void FilesPage::refillWhenPending()
{
    // Returns early when the text matches the last scan, so editingFinished and applySettings can
    // both call this without scanning twice.
    if (!rescanPending()) return;
    lastScanned_ = edtDirectory->text();
    engine_.settings.LastDir = lastScanned_;
    // In favorites mode the new folder is only recorded in the settings and the listener is told.
    if (engine_.settings.Mode == SourceMode::Folder) engine_.setDirectory(lastScanned_);
    if (onSourceChanged) onSourceChanged();
}

void FilesPage::chkSubfoldersClick()
{
    engine_.settings.SubFolders = chkSubfolders->isChecked();
    // Turning sub-folders on or off rescans only in folder mode; otherwise only the setting
    // changes.
    if (engine_.settings.Mode == SourceMode::Folder) engine_.setDirectory(edtDirectory->text());
}
