#pragma once

#include <memory>

#include <QWidget>

#include <functional>

class DisplayEngine;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PictureView;

// The configuration window: the pages from which the settings are chosen, and the preview of the
// focused file. It works on the engine it is given; the program wires it to the screen saver.
class ConfigurationWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ConfigurationWindow(DisplayEngine& engine, QWidget* parent = nullptr);
    ~ConfigurationWindow() override;

    DisplayEngine& engine() { return engine_; }
    PictureView* previewView() const { return previewView_; }
    void setModeCaption();
    // Reads the settings once per run and fills the controls.
    void ensureSetup();
    void loadSettingsToControls();
    // Opened over a running screen saver: kept above it, "Preview Screen Saver" hidden.
    void setOverSession(bool over);

    // "Preview Screen Saver": the program shows the screen-saver window over this one.
    std::function<void()> onPreviewScreenSaver;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void applyControlsToSettings();
    void btnTestClick();
    void btnOKClick();
    void btnCancelClick();
    void btnDirBrowseClick();
    void btnSSOptionsClick();
    void btnMSSettingsClick();
    void btnPileOfPixClick();
    void btnMemoryWallClick();
    bool overSession() const;

    DisplayEngine& engine_;
    PictureView* previewView_ = nullptr;
    QCheckBox* chkShowPreview_ = nullptr;
    bool confirmed_ = false;
    QCheckBox* modeBoxes_[4] = {};
    QPushButton* modeSettings_[4] = {};
    QLineEdit* edtFolder_ = nullptr;
    QCheckBox* chkSubfolders_ = nullptr;
    QCheckBox* chkRandom_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QPushButton* btnTest_ = nullptr;
};
