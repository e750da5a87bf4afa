#include "SlideshowScheduler.h"

#include <algorithm>

SlideshowScheduler::SlideshowScheduler(KivroSettings& settings, SlideshowFlags& flags, SchedulerHost& host,
                                       SchedulerTimer& stepTimer, SchedulerTimer& gifTimer, Random random)
    : settings_(settings), flags_(flags), host_(host), step_(stepTimer), gif_(gifTimer), random_(std::move(random))
{
    step_.setEnabled(false);
    gif_.setEnabled(false);
    step_.onTimeout = [this] { slideshowtimerTimer(); };
    gif_.onTimeout = [this] { GIFTimerTimer(); };
}

int SlideshowScheduler::delaySeconds(int position)
{
    const int p = std::clamp(position, 0, 20);
    return p <= 10 ? p : 10 + 5 * (p - 10);
}

void SlideshowScheduler::setDelayTrack(int position)
{
    settings_.SlideshowDelay = std::clamp(position, 0, 20);
    SetSlideshowDelay();
}

QString SlideshowScheduler::lblDelay() const
{
    return QString::number(delaySeconds(settings_.SlideshowDelay)) + " sec";
}

void SlideshowScheduler::SetSlideshowDelay()
{
    const int seconds = delaySeconds(settings_.SlideshowDelay);
    // The timer is armed only once a display has finished, its transition or pan included, so
    // the delay alone is the time a picture stays fully visible.
    int interval;
    if (flags_.FastStep)
        interval = 100;
    else if (CurrentDisplayMode() == 4)
        interval = std::max(seconds * 1000, 1);
    else
        interval = seconds * 1000;
    if (interval < 1)
        interval = 100;
    step_.setInterval(interval);
}

int SlideshowScheduler::CurrentDisplayMode()
{
    if (ChosenDisplayMode >= 1)
        return ChosenDisplayMode;
    for (int i = 0; i < 1000; ++i) {
        const int r = random_(100) % 4 + 1;
        ChosenDisplayMode = settings_.modeEnabled(r) ? r : -1;
        if (ChosenDisplayMode >= 1)
            break;
    }
    return ChosenDisplayMode;
}

void SlideshowScheduler::ActivateSlideshow(bool active)
{
    if (active && !host_.HasFiles())
        return;
    flags_.PausePending = false;
    ShownCount = 0;
    SetSlideshowDelay();
    host_.resetWallTileState();
    if (active == flags_.SlideshowActive)
        return;
    if (active)
        host_.ClearGrouping();

    flags_.SlideshowActive = active;
    actSlideshowChecked_ = active && CurrentDisplayMode() != 2;
    actMultishowChecked_ = active && CurrentDisplayMode() == 2;

    if (active) {
        ResetDisplayMode();
        host_.layoutForSession();
        host_.DeletePOPFile();
        host_.setMultiShowRelayoutNeeded();
        host_.StartPlayOrder();
        host_.CheckBookmarksModeForBGMusicFile();
        if (!settings_.SSToolButton)
            host_.showCursor(false);
        host_.PlayBGMusic();
        if (!flags_.FileLoading)
            slideshowtimerTimer();
        return;
    }

    const bool multishow = CurrentDisplayMode() == 2;
    if (multishow)
        host_.hideMultiShow();
    if (!settings_.SSToolButton)
        host_.showCursor(true);
    host_.updateStatus();
    step_.setEnabled(false);
    stopGifAnimation();
    if (flags_.FileLoading)
        host_.requestAbortLoad();
    host_.clearWarningAndCaptions();
    host_.StopBGMusic();
    host_.DeletePOPFile();
    if (multishow)
        host_.LoadFile(QString(), 0);
}

void SlideshowScheduler::slideshowtimerTimer()
{
    if (flags_.ConfigWindowOpen)
        return;
    step_.setEnabled(false);
    if (flags_.PausePending) {
        flags_.PausePending = false;
        return;
    }
    if (!flags_.SlideshowActive)
        return;
    stopGifAnimation();
    if (flags_.PreviousRequested)
        host_.PlayPrevious();
    else
        host_.PlayNext();
    if (flags_.PreviousRequested || flags_.NextRequested)
        flags_.SkipTransition = true;
    flags_.PreviousRequested = false;
    flags_.NextRequested = false;
    if (settings_.RandomWallpaper && !flags_.WallpaperChanged && flags_.FileShownOnce && host_.runMode() == 3)
        host_.ChangeWallpaper();
    host_.LoadFile(QString(), 1);
}

void SlideshowScheduler::doidle()
{
    if (flags_.DisplayDone && flags_.AlternativeSSLoad && flags_.SlideshowActive) {
        flags_.DisplayDone = false;
        SetSlideshowDelay();
        if (flags_.PreviousRequested || flags_.NextRequested)
            host_.postStepMessage();
        else if (host_.DisplayMode() != 2 || flags_.DisplayIncomplete)
            step_.setEnabled(true);
        return;
    }
    if (!flags_.AlternativeSSLoad && !host_.IsBusy() && !flags_.LoadPending && flags_.SlideshowActive &&
        !step_.isEnabled() && (host_.DisplayMode() != 2 || flags_.DisplayIncomplete)) {
        SetSlideshowDelay();
        step_.setEnabled(true);
    }
}

void SlideshowScheduler::userStep(bool previous)
{
    if (flags_.TransitionRunning) {
        // The transition is aborted at its next progress step; the idle handler takes the step.
        (previous ? flags_.PreviousRequested : flags_.NextRequested) = true;
        return;
    }
    flags_.PreviousRequested = false;
    flags_.NextRequested = false;
    bool reachedEnd;
    if (previous) {
        reachedEnd = host_.PlayPrevious();
    } else if (step_.isEnabled()) {
        slideshowtimerTimer();
        return;
    } else {
        reachedEnd = host_.PlayNext();
    }
    if (reachedEnd)
        host_.beep();
    else
        host_.LoadFile(QString(), 1);
}

void SlideshowScheduler::startGifAnimation(int frameCount)
{
    GIFFrameCount = frameCount;
    GIFFrameIndex = 0;
    GIFFramesShown = 0;
    if (GIFFrameCount > 1)
        setnextGIFDELAY();
}

void SlideshowScheduler::stopGifAnimation()
{
    gif_.setEnabled(false);
}

void SlideshowScheduler::setnextGIFDELAY()
{
    if (GIFFrameCount >= 2 && !flags_.AbortLoad) {
        const int delay = host_.gifFrameDelay(GIFFrameIndex);
        if (delay < 0)
            GIFFrameCount = 1;
        else
            gif_.setInterval(std::max(delay * 10, 1));
    }
    if (GIFFrameCount > 1)
        gif_.setEnabled(true);
}

void SlideshowScheduler::GIFTimerTimer()
{
    gif_.setEnabled(false);
    if (flags_.SlideshowActive && qint64(GIFFramesShown) * gif_.interval() > qint64(step_.interval())) {
        flags_.DisplayDone = true;
        return;
    }
    GIFFrameIndex = GIFFrameCount > 0 ? (GIFFrameIndex + 1) % GIFFrameCount : 0;
    ++GIFFramesShown;
    flags_.FileLoading = true;
    const bool shown = host_.showGifFrame(GIFFrameIndex);
    flags_.FileLoading = false;
    if (!shown) {
        GIFFrameCount = 1;
        return;
    }
    setnextGIFDELAY();
}

int SlideshowScheduler::resumeIndex(int filePosition, int runMode, int slideshowMethod)
{
    if (filePosition > 0 && filePosition < 1000 && runMode != 2 && slideshowMethod != 2)
        return filePosition;
    return -1;
}
