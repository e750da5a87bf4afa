#pragma once

#include <QString>

#include "model/RunMode.h"
#include "display/LoadMode.h"
#include "model/ViewKind.h"

// What the slideshow scheduler asks of the rest of the program: the controller's play order, the
// file display, and the display modes' and screen-saver window's side effects. The owner of the
// engine implements it; features that have not been built leave their hooks empty.
class SchedulerHost
{
public:
    virtual ~SchedulerHost() = default;

    // The file display controller.
    virtual bool hasFiles() = 0;
    virtual void startPlayOrder() = 0;
    virtual void clearGrouping() = 0;
    virtual bool playNext() = 0;     // true when the end of the play order was reached
    virtual bool playPrevious() = 0; // true when its start was reached

    // The file display.
    virtual bool loadFile(const QString& fileName, LoadMode mode) = 0;
    virtual bool isBusy() = 0;
    virtual ViewKind viewKind() = 0; // the view showing the current file
    virtual void requestAbortLoad() = 0;

    // Message 2044: take a step as soon as the event loop is back.
    virtual void postStepMessage() = 0;
    virtual RunMode runMode() const = 0;
    virtual void beep() {}

    // Side effects of starting and stopping.
    virtual void layoutForSession() {}
    virtual void hideMultiShow() {}
    virtual void deletePopFile() {}
    virtual void setMultiShowRelayoutNeeded() {}
    virtual void resetWallTileState() {}
    virtual void checkBookmarksModeForBgMusicFile() {}
    virtual void playBgMusic() {}
    virtual void stopBgMusic() {}
    virtual void showCursor(bool /*visible*/) {}
    virtual void clearWarningAndCaptions() {}
    virtual void changeWallpaper() {}
    virtual void updateStatus() {}

    // Animated GIF frames of the picture on screen.
    virtual int gifFrameDelay(int /*frameIndex*/) { return -1; } // hundredths of a second, -1 unknown
    virtual bool showGifFrame(int /*frameIndex*/) { return false; }
};
