#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "components/PlayOrder.h"
#include "display/SchedulerHost.h"
#include "display/SchedulerTimer.h"
#include "display/SlideshowState.h"
#include "model/KivroSettings.h"

// Decides when the next file is shown and which display mode a session uses. Never loads a file
// itself: each step moves the controller's play order and asks the file display to show the
// current file. The step timer is armed only from the idle handler, after a display has finished,
// so a delay always counts from the end of a display (and its transition).
class SlideshowScheduler
{
public:
    using Random = std::function<int(int n)>; // 0 .. n-1

    SlideshowScheduler(KivroSettings& settings, SlideshowState& state, SchedulerHost& host,
                       SchedulerTimer& stepTimer, SchedulerTimer& gifTimer, Random random);

    void activateSlideshow(bool active);
    void actSlideshowExecute() { activateSlideshow(!state_.playing()); }
    void onSlideshowTimer();
    void triggerStepMessage() { onSlideshowTimer(); }
    void setSlideshowDelay();
    void onIdle();

    // None when the settings enable no display mode.
    std::optional<DisplayMode> currentDisplayMode();
    void resetDisplayMode() { chosenDisplayMode.reset(); }

    // A previous or next step asked for by the user in the screen-saver window.
    void userStep(bool previous);

    // Animated GIFs: called by the picture display once the frame count is known.
    void startGifAnimation(int frameCount);
    void setNextGifDelay();
    void onGifTimer();
    void stopGifAnimation();

    // The delay track's position (0..20) and what it means.
    int delayTrack() const { return settings_.SlideshowDelay; }
    void setDelayTrack(int position);
    static int delaySeconds(int position);
    // What the text beside the delay track shows for a position.
    static QString delayText(int position);
    QString lblDelay() const { return delayText(settings_.SlideshowDelay); }

    // What the configuration window's two slideshow actions show as checked.
    bool slideshowActionChecked() const { return actSlideshowChecked_; }
    bool multishowActionChecked() const { return actMultishowChecked_; }

    // Resuming: the index to pass to the controller's gotoIndex, or -1 to start at the first file.
    static int resumeIndex(int filePosition, RunMode runMode, PlayOrder::Method slideshowMethod);

    std::optional<DisplayMode> chosenDisplayMode;
    int shownCount = 0;
    int gifFrameCount = 0;
    int gifFrameIndex = 0;
    int gifFramesShown = 0;

private:
    KivroSettings& settings_;
    SlideshowState& state_;
    SchedulerHost& host_;
    SchedulerTimer& step_;
    SchedulerTimer& gif_;
    Random random_;
    bool actSlideshowChecked_ = false;
    bool actMultishowChecked_ = false;
};
