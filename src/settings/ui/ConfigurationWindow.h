#pragma once

#include <functional>
#include <memory>

#include <QWidget>

class DisplayEngine;
class DisplayPage;
class FilesPage;
class MusicPage;
class OtherPage;
class PictureView;
class QDialog;
class QListWidget;
class QPushButton;
class QStackedWidget;
class ViewerWindows;

// The configuration window: the pages from which the settings are chosen, and the preview of the
// focused file. It works on the engine it is given; the program wires it to the screen saver.
class ConfigurationWindow : public QWidget
{
    Q_OBJECT
public:
    enum Page
    {
        DisplayTab,
        FilesTab,
        MusicTab,
        OtherTab
    };

    explicit ConfigurationWindow(DisplayEngine& engine, QWidget* parent = nullptr);
    ~ConfigurationWindow() override;

    DisplayEngine& engine() { return engine_; }
    PictureView* previewView() const;
    DisplayPage* displayPage() const { return displayPage_; }
    FilesPage* filesPage() const { return filesPage_; }
    MusicPage* musicPage() const { return musicPage_; }
    OtherPage* otherPage() const { return otherPage_; }
    Page currentPage() const;
    void showPage(Page page);

    void setModeCaption();
    // Reads the settings once per run and fills the controls.
    void ensureSetup();
    void loadSettingsToControls();
    // False when applying stopped to let the user act first (the music question).
    bool applyControlsToSettings();
    // Opened over a running screen saver: kept above it, "Preview Screen Saver" hidden.
    void setOverSession(bool over);
    // Runs a modal dialog inside the dialog bracket: the shown file is unloaded meanwhile.
    int runDialog(QDialog& dialog);
    void showHelp(const QString& topic = QString());

    void openAdvancedOptions();
    void btnOKClick();
    void btnCancelClick();

    // "Preview Screen Saver": the program shows the screen-saver window over this one.
    std::function<void()> onPreviewScreenSaver;
    // "Change Wallpaper Now" with the style chosen on the "Other" page.
    std::function<void(int style)> onChangeWallpaperNow;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildWindow();
    QWidget* makeButtonBar();
    void addPage(const QString& icon, const QString& caption, QWidget* page);
    void stepPage(int delta);
    void btnTestClick();
    void openModeSettings(int mode);
    void applyTrayChoice();
    void wireMediaControls();
    bool overSession() const;

    DisplayEngine& engine_;
    QListWidget* pageList_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    DisplayPage* displayPage_ = nullptr;
    FilesPage* filesPage_ = nullptr;
    MusicPage* musicPage_ = nullptr;
    OtherPage* otherPage_ = nullptr;
    QPushButton* btnTest_ = nullptr;
    bool confirmed_ = false;
    bool controlsLoaded_ = false;
    std::unique_ptr<ViewerWindows> viewers_; // "Display the selected file in a new window"
};
