#pragma once

#include "transitions/TransitionRequests.h"

// The state through which the step timer, the idle handler, the file display, the transitions
// and the screen-saver window coordinate a slideshow, changed only through named steps. All of
// it lives on the user-interface thread; the requests a running transition honours come from
// TransitionRequests.
class SlideshowState : public TransitionRequests
{
public:
    // ---- The screen-saver window's session and what covers it.
    bool sessionRunning() const { return sessionRunning_; }
    void setSessionRunning(bool running) { sessionRunning_ = running; }
    // The configuration window opened over a session: no step and no input ends the session.
    bool configWindowOpen() const { return configWindowOpen_; }
    void setConfigWindowOpen(bool open) { configWindowOpen_ = open; }
    bool menuOpen() const { return menuOpen_; }
    void setMenuOpen(bool open) { menuOpen_ = open; }

    // ---- Playing and pausing.
    bool playing() const { return playing_; }
    void setPlaying(bool playing) { playing_ = playing; }
    // A pause asked for while the step timer was not armed: the next step is swallowed.
    bool pausePending() const { return pausePending_; }
    void requestPause() { pausePending_ = true; }
    void cancelPause() { pausePending_ = false; }
    bool takePause()
    {
        const bool pending = pausePending_;
        pausePending_ = false;
        return pending;
    }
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
    bool sessionRunning_ = false;
    bool configWindowOpen_ = false;
    bool menuOpen_ = false;
    bool playing_ = false;
    bool pausePending_ = false;
    bool stepsAfterDisplay_ = true;
    bool loading_ = false;
    bool requestPending_ = false;
    bool displayIncomplete_ = false;
    bool fastStep_ = false;
    bool fileShownOnce_ = false;
    bool transitionRunning_ = false;
    bool displayDone_ = false;
};
