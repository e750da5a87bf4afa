#pragma once

#include <functional>

#include <QWidget>

class DisplayEngine;
class PictureView;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QSlider;
class QToolButton;
class QTreeView;
class ThumbnailGrid;

// The "Files" page: where the files come from (a folder or a Favorites List), the preview of the
// focused file and the file views with the button row of the current source.
class FilesPage : public QWidget
{
    Q_OBJECT
public:
    explicit FilesPage(DisplayEngine& engine, QWidget* parent = nullptr);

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
    // The idle work's refill when the folder box names another folder than the last scan.
    void refillWhenPending();

    PictureView* previewView() const { return previewView_; }

    // Asks for a folder; the default is the desktop's folder dialog.
    std::function<QString(const QString& start)> chooseDirectory;
    // The source, folder or list changed: the window updates its caption.
    std::function<void()> onSourceChanged;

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
    QLineEdit* edtDescription = nullptr;
    QTreeView* fileViews = nullptr;
    ThumbnailGrid* thumbnailGrid = nullptr;
    QWidget* folderRow = nullptr;
    QWidget* favoritesRow = nullptr;
    QPushButton* btnFormats = nullptr;
    QMenu* fileTypesMenu = nullptr;

private:
    QWidget* makeSourcePanel();
    QWidget* makePreviewPanel();
    QWidget* makeViewsPanel();
    QWidget* makeFolderRow();
    QWidget* makeFavoritesRow();
    void generateFileTypeMenuItems();
    void updateSourceControls();
    void showPreviewChanged();

    DisplayEngine& engine_;
    PictureView* previewView_ = nullptr;
    QString lastScanned_;
};
