#pragma once

#include <functional>

#include <QWidget>

class DescriptionBox;
class DisplayEngine;
class FavoritesCommands;
class FileGridView;
class PictureView;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QSplitter;
class QToolButton;
class ThumbnailGrid;

// The "Files" page: where the files come from (a folder or a Favorites List), the preview of the
// focused file with its description, the file list and the button row of the current source.
class FilesPage : public QWidget
{
    Q_OBJECT
public:
    explicit FilesPage(DisplayEngine& engine, QWidget* parent = nullptr);
    ~FilesPage() override;

    void loadSettings();
    void applySettings();
    // Checks the source button of a mode (folder for SourceMode::Folder) and switches to it.
    void setTabToMode(bool folder);
    void rdbModeClick();
    // Puts the folder of the Browse dialog into the box; the idle work rescans it.
    void chooseFolder(const QString& folder);
    void chkSubfoldersClick();
    void toggleFileKind(int kind);
    void fillFavoritesBox();
    bool rescanPending() const;
    // The idle work's refill when the folder box names another folder than the last scanned.
    void refillWhenPending();
    // The description box shows while a caption shows descriptions.
    void setDescriptionShown(bool shown);
    // Stores the description box's text for the current file.
    void storeDescription();
    // The commands' states after a change of the selection or the list.
    void updateStatus();
    // Opens "Add Files" and adds what it finds to the current list.
    void addFiles();
    // The grid's pop-up menu, filled for the current mode and the view it opens from.
    void fillGridMenu(QMenu& menu, bool fromThumbnails = false);

    PictureView* previewView() const { return previewView_; }
    FavoritesCommands* commands() const { return commands_; }

    // Asks for a folder; the default is the desktop's folder dialog.
    std::function<QString(const QString& start)> chooseDirectory;
    // The source, folder or list changed: the window updates its caption.
    std::function<void()> onSourceChanged;
    // Sets a file as the desktop's wallpaper with a style (0 tile, 1 centre, 2 stretch); the
    // wallpaper items of the grid's menu are disabled while it is unset.
    std::function<void(const QString& file, int style)> setWallpaper;

    QRadioButton* rdbFolder = nullptr;
    QRadioButton* rdbBookmarks = nullptr;
    QLineEdit* edtDirectory = nullptr;
    QPushButton* btnDirBrowse = nullptr;
    QCheckBox* chkSubfolders = nullptr;
    QComboBox* cmbBookmarkFile = nullptr;
    QPushButton* btnBookmarkfile = nullptr;
    QMenu* fileMenu = nullptr;
    QCheckBox* chkshowpreview = nullptr;
    QPushButton* btnShowSelected = nullptr;
    QToolButton* btnPlay = nullptr;
    QToolButton* btnStop = nullptr;
    QSlider* trkmm = nullptr;
    QPushButton* btnNewWindow = nullptr;
    QWidget* descriptionPanel = nullptr;
    DescriptionBox* memDescription = nullptr;
    FileGridView* fileViews = nullptr;
    ThumbnailGrid* thumbnailGrid = nullptr;
    QWidget* folderRow = nullptr;
    QWidget* favoritesRow = nullptr;
    QPushButton* btnFormats = nullptr;
    QMenu* fileTypesMenu = nullptr;
    QPushButton* btnSorting = nullptr;
    QPushButton* btnFavorites = nullptr;
    QPushButton* btnAddFiles = nullptr;
    QPushButton* btnPromote = nullptr;
    QPushButton* btnDemote = nullptr;
    QPushButton* btnRemove = nullptr;
    QPushButton* btnUpdate = nullptr;
    QPushButton* btnClearAll = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* makeSourcePanel();
    QWidget* makePreviewPanel();
    QWidget* makeDescriptionPanel();
    QWidget* makeViewsPanel();
    QWidget* makeFolderRow();
    QWidget* makeFavoritesRow();
    QPushButton* displayButton();
    QPushButton* commandButton(const QString& text, QAction* action);
    void wireGrid();
    void wireEngine();
    void generateFileTypeMenuItems(QMenu& menu);
    void updateSourceControls();
    void showPreviewChanged();
    void showFocusedFile();
    void listChanged();
    void chooseDisplayMode(int preset);
    bool favoritesMode() const;

    DisplayEngine& engine_;
    FavoritesCommands* commands_ = nullptr;
    QSplitter* splitter_ = nullptr;
    PictureView* previewView_ = nullptr;
    QString lastScanned_;
    bool filling_ = false; // the controls are being filled from the settings
};
