#pragma once

#include <memory>

#include <QObject>

#include "platform/RandomSource.h"
#include "platform/MessageService.h"
#include "platform/ScreenSaverInhibitor.h"
#include "session/ScreenSaverSession.h"

class ConfigurationWindow;
class DisplayEngine;
class PictureViewTarget;
class ScreenSaverTarget;
class ScreenSaverWindow;

// The composition root: creates the engine and the two windows and wires them together. It
// answers the screen-saver window's requests, so neither window knows the other.
class Program : public QObject, public ScreenSaverSession
{
    Q_OBJECT
public:
    explicit Program(RunMode runMode, MessageService& messages = MessageService::instance());
    ~Program() override;

    // False when no data folder could be had.
    bool created() const { return created_; }
    DisplayEngine& engine() { return *engine_; }
    ConfigurationWindow& configurationWindow() { return *configuration_; }
    // A Favorites List opened from the file manager: the current list of the shown window.
    void openFavoritesList(const QString& file);
    ScreenSaverWindow& screenSaver() { return *screenSaver_; }

    // ScreenSaverSession
    KivroSettings& settings() override;
    SessionState& state() override;
    bool loading() override;
    bool transitionRunning() override;
    RunMode runMode() const override;
    void ensureSetup() override;
    std::optional<DisplayMode> currentDisplayMode() override;
    bool hasFiles() override;
    void activateSlideshow(bool active) override;
    void userStep(bool previous) override;
    bool stepTimerArmed() override;
    void setStepTimerEnabled(bool on) override;
    void onSlideshowTimer() override;
    void unloadDisplayedImage() override;
    void requestAbortLoad() override;
    void savePlayPosition() override;
    void setScreenSaverRunning(bool running) override;
    bool getPassword() override;
    void openConfiguration() override;
    void deletePopFile() override;
    void setCurrentWallpaper() override;
    bool pauseMedia() override;
    void muteSound(bool mute) override;
    void playBgMusic() override;
    bool bgMusicOn() override;
    bool resumeMedia() override;

private:
    void wireScreenSaver();
    void wireMultiShow();
    void wireDataFolderDialog();
    void previewScreenSaver();

    RandomSource random_{RandomSource::seedFromEnvironment()};
    std::unique_ptr<DisplayEngine> engine_;
    std::unique_ptr<ScreenSaverWindow> screenSaver_;
    std::unique_ptr<ConfigurationWindow> configuration_;
    std::unique_ptr<ScreenSaverTarget> sessionTarget_;
    std::unique_ptr<PictureViewTarget> previewTarget_;
    ScreenSaverInhibitor inhibitor_;
    bool created_ = false;
};
