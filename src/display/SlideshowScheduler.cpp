/*
 * Paces a slideshow. activateSlideshow starts or stops a session and its side effects through the
 * host. onSlideshowTimer takes each step by moving the play order and asking the host to show the
 * current file, and onIdle arms the step timer again once SlideshowState reports a finished
 * display. A GIF frame timer runs beside the step timer, asks the host for each frame and its
 * delay, and ends the picture's time once the frames shown outlast the step interval. The display
 * mode is drawn once from the enabled modes and kept until resetDisplayMode.
 */
#include "SlideshowScheduler.h"

#include <algorithm>

SlideshowScheduler::SlideshowScheduler(KivroSettings& settings, SlideshowState& state, SchedulerHost& host,
                                       SchedulerTimer& stepTimer, SchedulerTimer& gifTimer, Random random)
    : settings_(settings), state_(state), host_(host), step_(stepTimer), gif_(gifTimer),
      random_(std::move(random))
{
    step_.setEnabled(false);
    gif_.setEnabled(false);
    step_.onTimeout = [this] { onSlideshowTimer(); };
    gif_.onTimeout = [this] { onGifTimer(); };
}

int SlideshowScheduler::delaySeconds(int position)
{
    // Positions above 20 or below 0 are clamped; 0..10 give that many seconds and each later
    // position adds five, so 15 gives 35 and 20 gives 60.
    const int p = std::clamp(position, 0, 20);
    return p <= 10 ? p : 10 + 5 * (p - 10);
}

void SlideshowScheduler::setDelayTrack(int position)
{
    // The stored position is clamped too, so delayTrack and lblDelay always see 0..20, and the new
    // interval applies from the next arming.
    settings_.SlideshowDelay = std::clamp(position, 0, 20);
    setSlideshowDelay();
}

QString SlideshowScheduler::delayText(int position)
{
    return QString::number(delaySeconds(position)) + " sec";
}

void SlideshowScheduler::setSlideshowDelay()
{
    const int seconds = delaySeconds(settings_.SlideshowDelay);
    // The timer is armed only once a display has finished, its transition or pan included, so
    // the delay alone is the time a picture stays fully visible.
    int interval;
    // A failed display sets fastStep, so the next file follows after 100 ms whatever the delay.
    if (state_.fastStep())
        interval = 100;
    else if (currentDisplayMode() == DisplayMode::MemoryWall)
        interval = std::max(seconds * 1000, 1);
    else
        interval = seconds * 1000;
    // At position 0 the ordinary modes compute 0 ms and get 100 ms here, while the memory wall
    // keeps its 1 ms.
    if (interval < 1) interval = 100;
    step_.setInterval(interval);
}

std::optional<DisplayMode> SlideshowScheduler::currentDisplayMode()
{
    if (chosenDisplayMode) return chosenDisplayMode;
    // random_(100) % 4 + 1 gives 1..4; up to 1000 draws keep the first enabled mode, and when none
    // is enabled the result stays empty and the next call draws again.
    for (int i = 0; i < 1000 && !chosenDisplayMode; ++i) {
        const DisplayMode drawn = *displayModeFromNumber(random_(100) % 4 + 1);
        if (settings_.modeEnabled(drawn)) chosenDisplayMode = drawn;
    }
    return chosenDisplayMode;
}

void SlideshowScheduler::activateSlideshow(bool active)
{
    // Starting without files changes nothing, not even a pending pause.
    if (active && !host_.hasFiles()) return;
    // These resets run on every call, so activating an already playing slideshow clears the pause,
    // the shown count and the wall tiles and recomputes the delay without restarting it.
    state_.cancelPause();
    shownCount = 0;
    setSlideshowDelay();
    host_.resetWallTileState();
    if (active == state_.playing()) return;
    if (active) host_.clearGrouping();

    state_.setPlaying(active);
    actSlideshowChecked_ = active && currentDisplayMode() != DisplayMode::PhotoGrid;
    actMultishowChecked_ = active && currentDisplayMode() == DisplayMode::PhotoGrid;

    if (active) {
        resetDisplayMode();
        host_.layoutForSession();
        host_.deletePopFile();
        host_.setMultiShowRelayoutNeeded();
        host_.startPlayOrder();
        host_.checkBookmarksModeForBgMusicFile();
        if (!settings_.SSToolButton) host_.showCursor(false);
        host_.playBgMusic();
        // With nothing loading, the first step is taken at once; otherwise loadingEnded marks the
        // display done and the idle handler arms the timer.
        if (!state_.loading()) onSlideshowTimer();
        return;
    }

    const bool multishow = currentDisplayMode() == DisplayMode::PhotoGrid;
    if (multishow) host_.hideMultiShow();
    if (!settings_.SSToolButton) host_.showCursor(true);
    host_.updateStatus();
    step_.setEnabled(false);
    stopGifAnimation();
    // Only a load under way is aborted.
    if (state_.loading()) host_.requestAbortLoad();
    host_.clearWarningAndCaptions();
    host_.stopBgMusic();
    host_.deletePopFile();
    if (multishow) host_.loadFile(QString(), LoadMode::MakeCurrent);
}

void SlideshowScheduler::onSlideshowTimer()
{
    // The timer is left armed, so with a repeating timer the step is retried at the next interval
    // once the window closes.
    if (state_.configWindowOpen()) return;
    // Disarmed before stepping so the delay restarts only when the idle handler re-arms it after
    // this display.
    step_.setEnabled(false);
    // A pause taken here swallows just this step and leaves the timer off.
    if (state_.takePause()) return;
    if (!state_.playing()) return;
    stopGifAnimation();
    const SlideshowState::Step request = state_.takeStepRequest();
    if (request == SlideshowState::Step::Previous)
        host_.playPrevious();
    else
        host_.playNext();
    // A step the user asked for during a transition makes the next picture appear without one;
    // useTransition consumes that request.
    if (request != SlideshowState::Step::None) state_.skipNextTransition();
    // The wallpaper changes only in screen-saver mode and only after a file has been shown once.
    if (settings_.RandomWallpaper && state_.fileShownOnce() && host_.runMode() == RunMode::ScreenSaver)
        host_.changeWallpaper();
    host_.loadFile(QString(), LoadMode::Show);
}

void SlideshowScheduler::onIdle()
{
    // After-display pacing: the finished display is taken once and the interval is recomputed,
    // since fastStep may have changed. A step the user asked for during a transition is posted for
    // the event loop to take at once; otherwise the timer is armed, except for a media view whose
    // display was complete.
    if (state_.displayDone() && state_.stepsAfterDisplay() && state_.playing()) {
        state_.takeDisplayDone();
        setSlideshowDelay();
        if (state_.stepRequested() != SlideshowState::Step::None)
            host_.postStepMessage();
        else if (host_.viewKind() != ViewKind::Media || state_.displayIncomplete())
            step_.setEnabled(true);
        return;
    }
    // Older pacing: the timer is armed whenever the host is idle, no request waits and the timer
    // is not already armed.
    if (!state_.stepsAfterDisplay() && !host_.isBusy() && !state_.requestPending() && state_.playing() &&
        !step_.isEnabled() && (host_.viewKind() != ViewKind::Media || state_.displayIncomplete())) {
        setSlideshowDelay();
        step_.setEnabled(true);
    }
}

void SlideshowScheduler::userStep(bool previous)
{
    if (state_.transitionRunning()) {
        // The transition is aborted at its next progress step; the idle handler takes the step.
        state_.requestStep(previous);
        return;
    }
    // Any step recorded during an earlier transition is dropped, since this step is taken now.
    state_.clearStepRequest();
    bool reachedEnd;
    if (previous) {
        reachedEnd = host_.playPrevious();
    } else if (step_.isEnabled()) {
        // A forward step while the timer is armed goes through onSlideshowTimer, so a pending
        // pause swallows it and the timer is disarmed until the next display ends.
        onSlideshowTimer();
        return;
    } else {
        reachedEnd = host_.playNext();
    }
    // At either end of the play order the host beeps and nothing is loaded.
    if (reachedEnd)
        host_.beep();
    else
        host_.loadFile(QString(), LoadMode::Show);
}

void SlideshowScheduler::startGifAnimation(int frameCount)
{
    gifFrameCount = frameCount;
    gifFrameIndex = 0;
    gifFramesShown = 0;
    // With zero or one frame the GIF timer is never armed.
    if (gifFrameCount > 1) setNextGifDelay();
}

void SlideshowScheduler::stopGifAnimation()
{
    gif_.setEnabled(false);
}

void SlideshowScheduler::setNextGifDelay()
{
    // Delays come in hundredths of a second: 5 gives 50 ms and 0 gives 1 ms. An unknown delay (-1)
    // sets the count to 1, which stops the animation.
    if (gifFrameCount >= 2) {
        const int delay = host_.gifFrameDelay(gifFrameIndex);
        if (delay < 0)
            gifFrameCount = 1;
        else
            gif_.setInterval(std::max(delay * 10, 1));
    }
    if (gifFrameCount > 1) gif_.setEnabled(true);
}

void SlideshowScheduler::onGifTimer()
{
    gif_.setEnabled(false);
    // Only the last frame's delay is multiplied by the frames shown. With 100 ms frames and a 5000
    // ms step, the 51st timeout (50 frames × 100 = 5000, not yet above) shows a frame, and the
    // 52nd (51 × 100 = 5100) ends the picture's time and lets the idle handler arm the step. The
    // products are taken in 64 bits.
    if (state_.playing() && qint64(gifFramesShown) * gif_.interval() > qint64(step_.interval())) {
        state_.animationTimeUp();
        return;
    }
    // The index wraps, so three frames go 0, 1, 2, 0.
    gifFrameIndex = gifFrameCount > 0 ? (gifFrameIndex + 1) % gifFrameCount : 0;
    ++gifFramesShown;
    // While the frame is being shown, loading() reports true.
    state_.beginFrame();
    const bool shown = host_.showGifFrame(gifFrameIndex);
    state_.endFrame();
    // A frame the host cannot show ends the animation on the frame now on screen.
    if (!shown) {
        gifFrameCount = 1;
        return;
    }
    setNextGifDelay();
}

int SlideshowScheduler::resumeIndex(int filePosition, RunMode runMode, PlayOrder::Method slideshowMethod)
{
    // Positions 1..999 are resumed except in configure mode or in random order; for example 5
    // gives 5, while 0 or 1000 give -1.
    if (filePosition > 0 && filePosition < 1000 && runMode != RunMode::Configure &&
        slideshowMethod != PlayOrder::Method::Random)
        return filePosition;
    return -1;
}
