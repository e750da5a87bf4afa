#include "FilesPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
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
#include <QTreeView>
#include <QVBoxLayout>

#include "display/DisplayEngine.h"
#include "display/ui/PictureView.h"
#include "settings/ui/ThumbnailGridSetup.h"

namespace {
struct KindItem
{
    const char* text;
    bool FormatSettings::*on;
};
const KindItem kKinds[5] = {{"Image Files", &FormatSettings::ImageOn},
                            {"Video Files", &FormatSettings::VideoOn},
                            {"Sound Files", &FormatSettings::SoundOn},
                            {"Text Files", &FormatSettings::TextOn},
                            {"Other Files", &FormatSettings::OfficeOn}};
} // namespace

FilesPage::FilesPage(DisplayEngine& engine, QWidget* parent) : QWidget(parent), engine_(engine)
{
    chooseDirectory = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, "Choose a folder containing multimedia files:", start);
    };
    auto* splitter = new QSplitter(Qt::Horizontal);
    auto* left = new QWidget;
    auto* leftColumn = new QVBoxLayout(left);
    leftColumn->setContentsMargins(0, 0, 0, 0);
    leftColumn->addWidget(makeSourcePanel());
    leftColumn->addWidget(makePreviewPanel(), 1);
    splitter->addWidget(left);
    splitter->addWidget(makeViewsPanel());
    splitter->setStretchFactor(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    updateSourceControls();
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
    btnDirBrowse = new QPushButton("&Browse...");
    chkSubfolders = new QCheckBox("&Include sub-folders");
    chkSubfolders->setObjectName("chkSubfolders");
    rdbBookmarks = new QRadioButton("Play files in a Favorites &list:");
    rdbBookmarks->setObjectName("rdbBookmarks");
    cmbBookmarkFile = new QComboBox;
    cmbBookmarkFile->setObjectName("cmbBookmarkFile");
    cmbBookmarkFile->setAccessibleName("Favorites List");
    btnBookmarkfile = new QPushButton("File..");
    btnBookmarkfile->setObjectName("btnBookmarkfile");
    fileMenu = new QMenu(btnBookmarkfile);
    for (const char* text :
         {"Save Favorites List", "Save Favorites List as...", "New Favorites List", "Open Favorites List...",
          "Merge Favorites List with...", "Delete Current Favorites List"})
        fileMenu->addAction(text)->setEnabled(false); // the list commands come with the file views
    btnBookmarkfile->setMenu(fileMenu);

    grid->addWidget(rdbFolder, 0, 0, 1, 2);
    grid->addWidget(edtDirectory, 1, 0);
    grid->addWidget(btnDirBrowse, 1, 1);
    grid->addWidget(chkSubfolders, 2, 0, 1, 2);
    grid->addWidget(rdbBookmarks, 3, 0, 1, 2);
    grid->addWidget(cmbBookmarkFile, 4, 0);
    grid->addWidget(btnBookmarkfile, 4, 1);
    grid->setColumnStretch(0, 1);

    connect(rdbFolder, &QRadioButton::clicked, this, &FilesPage::rdbModeClick);
    connect(rdbBookmarks, &QRadioButton::clicked, this, &FilesPage::rdbModeClick);
    connect(btnDirBrowse, &QPushButton::clicked, this, [this] {
        const QString folder = chooseDirectory ? chooseDirectory(edtDirectory->text()) : QString();
        if (!folder.isEmpty()) chooseFolder(folder);
    });
    connect(chkSubfolders, &QCheckBox::clicked, this, &FilesPage::chkSubfoldersClick);
    connect(edtDirectory, &QLineEdit::editingFinished, this, [this] { refillWhenPending(); });
    connect(cmbBookmarkFile, &QComboBox::activated, this, [this](int index) {
        if (engine_.favorites.chooseItem(index) && onSourceChanged) onSourceChanged();
        fillFavoritesBox();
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

    auto* descriptionRow = new QHBoxLayout;
    edtDescription = new QLineEdit;
    edtDescription->setObjectName("edtDescription");
    auto* label = new QLabel("&Description:");
    label->setBuddy(edtDescription);
    descriptionRow->addWidget(label);
    descriptionRow->addWidget(edtDescription, 1);
    column->addLayout(descriptionRow);

    connect(chkshowpreview, &QCheckBox::toggled, this, &FilesPage::showPreviewChanged);
    connect(btnShowSelected, &QPushButton::clicked, this,
            [this] { engine_.display.loadFile(QString(), LoadMode::Show); });
    return panel;
}

QWidget* FilesPage::makeViewsPanel()
{
    auto* panel = new QWidget;
    auto* column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    fileViews = new QTreeView;
    fileViews->setObjectName("DBGrid");
    fileViews->setAccessibleName("Files");
    fileViews->setModel(engine_.controller.model());
    fileViews->setSelectionModel(engine_.controller.selectionModel());
    fileViews->setSelectionMode(QAbstractItemView::ExtendedSelection);
    fileViews->setRootIsDecorated(false);
    fileViews->setUniformRowHeights(true);
    // The table's bookkeeping columns mean nothing to a person.
    for (int column : {FileTableModel::KeyIDColumn, FileTableModel::FileIDColumn,
                       FileTableModel::PathIDColumn, FileTableModel::OriginalExtensionColumn,
                       FileTableModel::FRNFileTypeColumn, FileTableModel::StorageMethodColumn})
        fileViews->setColumnHidden(column, true);
    // The thumbnail grid lies over the data grid; the controller's file display mode picks one.
    auto* views = new QStackedWidget;
    views->addWidget(fileViews);
    thumbnailGrid = createThumbnailGrid(engine_, views);
    column->addWidget(views, 1);
    folderRow = makeFolderRow();
    favoritesRow = makeFavoritesRow();
    column->addWidget(folderRow);
    column->addWidget(favoritesRow);
    return panel;
}

QWidget* FilesPage::makeFolderRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    btnFormats = new QPushButton("File &Types");
    btnFormats->setObjectName("btnFormats");
    fileTypesMenu = new QMenu(btnFormats);
    btnFormats->setMenu(fileTypesMenu);
    connect(fileTypesMenu, &QMenu::aboutToShow, this, &FilesPage::generateFileTypeMenuItems);
    layout->addWidget(btnFormats);
    layout->addStretch(1);
    return row;
}

QWidget* FilesPage::makeFavoritesRow()
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    return row;
}

void FilesPage::generateFileTypeMenuItems()
{
    fileTypesMenu->clear();
    for (int kind = 0; kind < 5; ++kind) {
        QAction* action = fileTypesMenu->addAction(kKinds[kind].text);
        action->setCheckable(true);
        action->setChecked(engine_.settings.formats.*kKinds[kind].on);
        connect(action, &QAction::triggered, this, [this, kind] { toggleFileKind(kind); });
    }
}

void FilesPage::toggleFileKind(int kind)
{
    bool& on = engine_.settings.formats.*kKinds[kind].on;
    on = !on;
    if (engine_.settings.Mode == SourceMode::Folder) engine_.setDirectory(edtDirectory->text());
}

void FilesPage::updateSourceControls()
{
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
    btnShowSelected->setVisible(!chkshowpreview->isChecked());
}

void FilesPage::fillFavoritesBox()
{
    const FavoritesLists& lists = engine_.favorites;
    cmbBookmarkFile->clear();
    for (int i = 0; i < int(lists.items().size()); ++i)
        cmbBookmarkFile->addItem(lists.itemText(i));
    cmbBookmarkFile->setCurrentIndex(lists.selectedIndex());
}

void FilesPage::loadSettings()
{
    const KivroSettings& s = engine_.settings;
    edtDirectory->setText(s.LastDir);
    lastScanned_ = s.LastDir;
    chkSubfolders->setChecked(s.SubFolders);
    chkshowpreview->setChecked(s.ShowPreview);
    showPreviewChanged();
    fillFavoritesBox();
    (s.Mode == SourceMode::Folder ? rdbFolder : rdbBookmarks)->setChecked(true);
    updateSourceControls();
}

void FilesPage::applySettings()
{
    KivroSettings& s = engine_.settings;
    s.ShowPreview = chkshowpreview->isChecked();
    s.SubFolders = chkSubfolders->isChecked();
    refillWhenPending();
}

void FilesPage::setTabToMode(bool folder)
{
    (folder ? rdbFolder : rdbBookmarks)->setChecked(true);
    rdbModeClick();
}

void FilesPage::rdbModeClick()
{
    engine_.display.clearCurrentFile();
    const SourceMode mode = rdbFolder->isChecked() ? SourceMode::Folder : SourceMode::Favorites;
    engine_.settings.Mode = mode;
    engine_.setMode(mode);
    // A folder table of fewer than two rows may be stale: scan it again.
    if (mode == SourceMode::Folder && (rescanPending() || engine_.tables.folderTable.count() < 2)) {
        lastScanned_ = edtDirectory->text();
        engine_.settings.LastDir = lastScanned_;
        engine_.setDirectory(lastScanned_);
    }
    if (mode == SourceMode::Favorites) fillFavoritesBox();
    updateSourceControls();
    if (onSourceChanged) onSourceChanged();
    engine_.display.loadFile(QString(), LoadMode::Show);
}

bool FilesPage::rescanPending() const
{
    return edtDirectory->text() != lastScanned_;
}

void FilesPage::chooseFolder(const QString& folder)
{
    edtDirectory->setText(folder);
    refillWhenPending();
}

void FilesPage::refillWhenPending()
{
    if (!rescanPending()) return;
    lastScanned_ = edtDirectory->text();
    engine_.settings.LastDir = lastScanned_;
    if (engine_.settings.Mode == SourceMode::Folder) engine_.setDirectory(lastScanned_);
    if (onSourceChanged) onSourceChanged();
}

void FilesPage::chkSubfoldersClick()
{
    engine_.settings.SubFolders = chkSubfolders->isChecked();
    if (engine_.settings.Mode == SourceMode::Folder) engine_.setDirectory(edtDirectory->text());
}
