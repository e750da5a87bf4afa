#pragma once

#include <optional>

#include "display/SessionState.h"
#include "model/KivroSettings.h"
#include "model/RunMode.h"

// What the screen-saver window asks of the part of the program that owns the engine (the hidden
// configuration window in a screen-saver run). The window only lays out, watches input and
// forwards commands; everything it shows is put there by the engine.
class ScreenSaverSession
{
public:
    virtual ~ScreenSaverSession() = default;

    virtual KivroSettings& settings() = 0;
    // What the window itself changes; the rest of the slideshow's state it only reads.
    virtual SessionState& state() = 0;
    virtual bool loading() = 0;
    virtual bool transitionRunning() = 0;
    virtual RunMode runMode() const = 0;

    virtual void ensureSetup() = 0;                              // reads the settings once per run
    virtual std::optional<DisplayMode> currentDisplayMode() = 0; // none when no mode is enabled
    virtual bool hasFiles() = 0;
    virtual void activateSlideshow(bool active) = 0;
    virtual void userStep(bool previous) = 0;
    virtual bool stepTimerArmed() = 0;
    virtual void setStepTimerEnabled(bool on) = 0;
    virtual void onSlideshowTimer() = 0;
    virtual void unloadDisplayedImage() = 0;
    virtual void requestAbortLoad() = 0;
    // The current file's place in the list, for the next run to resume after it.
    virtual void savePlayPosition() = 0;

    // The screen saver runs: tell the desktop (and stop telling it).
    virtual void setScreenSaverRunning(bool running) = 0;
    // True when the session may end (the password check where the store asks for it).
    virtual bool getPassword() = 0;

    // Features of later display modes and services; they do nothing until those exist.
    virtual void deletePopFile() {}
    virtual void setCurrentWallpaper() {}
    virtual void playBgMusic() {}
    virtual void muteSound(bool /*mute*/) {}
    virtual bool bgMusicOn() { return false; }
    virtual bool pauseMedia() { return false; }  // true when a playing video or sound was paused
    virtual bool resumeMedia() { return false; } // true when a paused one was resumed
    virtual void openConfiguration() {}
};
