#pragma once

// Requests that arrive while a transition runs, kept by the session until the transition is
// over (the screen-saver window sets them, the scheduler clears them).
struct TransitionRequests
{
    bool CloseRequested = false;
    bool PreviousRequested = false;
    bool NextRequested = false;
    bool SkipTransition = false; // show the next picture without a transition
};
