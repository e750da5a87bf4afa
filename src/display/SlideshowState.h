#pragma once

#include "display/SessionState.h"

// The state through which the step timer, the idle handler, the file display and the transitions
// coordinate a slideshow, changed only through named steps; the part the screen-saver window may
// change is its SessionState. All of it lives on the user-interface thread.
class SlideshowState : public SessionState
{
public:
    // ---- Playing.
    bool playing() const { return playing_; }
    void setPlaying(bool playing) { playing_ = playing; }
    // How the step timer is armed: after each display has ended (true), or whenever the
    // program is idle and nothing loads (false, the older pacing).
    bool stepsAfterDisplay() const { return stepsAfterDisplay_; }
    void setStepsAfterDisplay(bool afterDisplay) { stepsAfterDisplay_ = afterDisplay; }

    // ---- One display at a time.
    // A display (or an animation frame) is under way.
    bool loading() const { return loading_; }
    void beginDisplay()
    {
        requestPending_ = false;
        loading_ = true;
    }
    void beginFrame() { loading_ = true; }
    void endFrame() { loading_ = false; }
    // The loading ended; during a slideshow the idle handler may now arm the step timer.
    void loadingEnded()
    {
        loading_ = false;
        if (playing_) displayDone_ = true;
    }
    void displayEnded()
    {
        fileShownOnce_ = true;
        loadingEnded();
    }
    // A newer request waits until the display under way has ended.
    bool requestPending() const { return requestPending_; }
    void deferRequest() { requestPending_ = true; }
    bool takePendingRequest()
    {
        const bool pending = requestPending_;
        requestPending_ = false;
        return pending;
    }
    // Outside a slideshow a newer request drops the display under way and waits its turn.
    void loadAborted()
    {
        loading_ = false;
        transitionRunning_ = false;
        displayIncomplete_ = true;
        if (!playing_) requestPending_ = true;
    }

    // Whether the file on screen was shown as it should be; one that was not moves on quickly.
    bool displayIncomplete() const { return displayIncomplete_; }
    bool fastStep() const { return fastStep_; }
    void clearFastStep() { fastStep_ = false; }
    void displayGoesAhead() { displayIncomplete_ = false; }
    void displayFailed()
    {
        displayIncomplete_ = true;
        fastStep_ = true;
    }
    bool fileShownOnce() const { return fileShownOnce_; }

    bool transitionRunning() const { return transitionRunning_; }
    void transitionStarted() { transitionRunning_ = true; }
    void transitionEnded() { transitionRunning_ = false; }

    // ---- The step timer: a display (or an animation's time) has ended and the idle handler
    // has not yet armed the timer for the next step.
    bool displayDone() const { return displayDone_; }
    void animationTimeUp() { displayDone_ = true; }
    bool takeDisplayDone()
    {
        const bool done = displayDone_;
        displayDone_ = false;
        return done;
    }

private:
    bool playing_ = false;
    bool stepsAfterDisplay_ = true;
    bool loading_ = false;
    bool requestPending_ = false;
    bool displayIncomplete_ = false;
    bool fastStep_ = false;
    bool fileShownOnce_ = false;
    bool transitionRunning_ = false;
    bool displayDone_ = false;
};
