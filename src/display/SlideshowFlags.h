#pragma once

#include "transitions/TransitionRequests.h"

// The Boolean flags through which the step timer, the idle handler, the file display and the
// screen-saver window coordinate a slideshow. All live on the user-interface thread; the requests
// that a running transition honours come from TransitionRequests.
struct SlideshowFlags : TransitionRequests
{
    bool SlideshowActive = false;
    bool FileLoading = false;
    bool DisplayDone = false;
    bool LoadPending = false;
    bool DisplayIncomplete = false;
    bool AlternativeSSLoad = true;
    bool PausePending = false;
    bool ConfigWindowOpen = false;
    bool FileShownOnce = false;
    bool WallpaperChanged = false;
    bool SSRunning = false;
    bool FastStep = false;
    bool AbortLoad = false;
    bool PopupOpen = false;
    bool TransitionRunning = false;
};
