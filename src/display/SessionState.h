#pragma once

#include "transitions/TransitionRequests.h"

// The part of the slideshow's state that the screen-saver window changes: whether its session
// runs, what covers it, a pause and the requests to a running transition. The engine reads it.
class SessionState : public TransitionRequests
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

    // ---- Pausing.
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

private:
    bool sessionRunning_ = false;
    bool configWindowOpen_ = false;
    bool menuOpen_ = false;
    bool pausePending_ = false;
};
