#pragma once

#include <memory>

#include <QWidget>

#include "display/DisplayEngine.h"
#include "platform/ScreenSaverInhibitor.h"
#include "session/ScreenSaverSession.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PictureView;
class PictureViewTarget;
class ScreenSaverTarget;
class ScreenSaverWindow;

// The configuration window. It owns the engine in every run mode (hidden while the screen saver
// plays) and the screen-saver window, and answers that window's requests.
class ConfigurationWindow : public QWidget, public ScreenSaverSession
{
    Q_OBJECT
public:
    explicit ConfigurationWindow(RunMode runMode, QWidget* parent = nullptr);
    ~ConfigurationWindow() override;

    bool created() const { return created_; }
    DisplayEngine& engine() { return *engine_; }
    ScreenSaverWindow& screenSaver() { return *ss_; }
    void setModeCaption();

    // ScreenSaverSession
    KivroSettings& settings() override { return engine_->settings; }
    SlideshowFlags& flags() override { return engine_->flags; }
    RunMode runMode() const override { return engine_->runMode(); }
    void ensureSetup() override;
    std::optional<DisplayMode> currentDisplayMode() override
    {
        return engine_->scheduler.currentDisplayMode();
    }
    bool hasFiles() override { return engine_->hasFiles(); }
    void activateSlideshow(bool active) override { engine_->scheduler.activateSlideshow(active); }
    void userStep(bool previous) override { engine_->scheduler.userStep(previous); }
    bool stepTimerArmed() override { return engine_->stepTimer.isEnabled(); }
    void setStepTimerEnabled(bool on) override { engine_->stepTimer.setEnabled(on); }
    void onSlideshowTimer() override { engine_->scheduler.onSlideshowTimer(); }
    void unloadDisplayedImage() override { engine_->display.unloadDisplayedImage(); }
    void requestAbortLoad() override { engine_->display.requestAbortLoad(); }
    int currentIndex() override { return engine_->controller.currentIndex(); }
    void setScreenSaverRunning(bool running) override;
    bool getPassword() override;
    void openConfiguration() override;
    void deletePopFile() override { engine_->deletePopFile(); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildPages();
    void loadSettingsToControls();
    void applyControlsToSettings();
    void btnTestClick();
    void btnOKClick();
    void btnCancelClick();
    void setOverSession(bool over);
    void btnDirBrowseClick();
    void btnSSOptionsClick();
    // The photo grid over the screen-saver view, its settings dialog.
    void wireMultiShow();
    void btnMSSettingsClick();
    void btnPileOfPixClick();
    void btnMemoryWallClick();

    std::unique_ptr<DisplayEngine> engine_;
    std::unique_ptr<ScreenSaverWindow> ss_;
    std::unique_ptr<ScreenSaverTarget> target_;
    std::unique_ptr<PictureViewTarget> previewTarget_;
    PictureView* previewView_ = nullptr;
    QCheckBox* chkshowpreview_ = nullptr;
    ScreenSaverInhibitor inhibitor_;
    bool created_ = false;
    bool confirmed_ = false;
    QCheckBox* modeBoxes_[4] = {};
    QPushButton* modeSettings_[4] = {};
    QLineEdit* edtFolder_ = nullptr;
    QCheckBox* chkSubfolders_ = nullptr;
    QCheckBox* chkRandom_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QPushButton* btnTest_ = nullptr;
};
