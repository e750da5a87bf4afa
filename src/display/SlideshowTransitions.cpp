/*
 * Connects the slideshow to a view's transition engine. useTransition decides from the settings
 * and a pending skip request whether a picture gets a transition. prepareTransition suspends the
 * view's repaint and hands the engine the image on screen, and runTransition resumes repaint and
 * starts the effect with the settings' word, a random seed and the duration for the current
 * display mode. Once attach has connected a view, the engine's progress signal aborts the
 * transition when the requests ask for it, and its finished signal closes a visible screen-saver
 * window after a close request.
 */
#include "SlideshowTransitions.h"

#include "transitions/TransitionEngine.h"
#include "transitions/TransitionRequests.h"
#include "transitions/TransitionView.h"
#include "model/KivroSettings.h"

SlideshowTransitions::SlideshowTransitions(const KivroSettings& settings, TransitionRequests& requests,
                                           TransitionChoice::Random random,
                                           std::function<std::optional<DisplayMode>()> currentDisplayMode,
                                           QObject* parent)
    : QObject(parent), settings_(settings), requests_(requests), random_(std::move(random)),
      currentDisplayMode_(std::move(currentDisplayMode))
{
}

void SlideshowTransitions::setScreenSaverWindow(std::function<bool()> isVisible, std::function<void()> close)
{
    screenSaverVisible_ = std::move(isVisible);
    closeScreenSaver_ = std::move(close);
}

bool SlideshowTransitions::useTransition(bool slideshowActive, bool intoMainView)
{
    // The skip request is taken before the other checks, so it is consumed even when no transition
    // would run anyway.
    const bool skip = requests_.takeSkipTransition();
    return slideshowActive && intoMainView && settings_.TransEnabled && !skip;
}

bool SlideshowTransitions::chooseAlternative() const
{
    return TransitionChoice::chooseAlternative(settings_.AllowAlternativeTransitions, random_);
}

void SlideshowTransitions::prepareTransition(TransitionView& view)
{
    view.setRepaintSuspended(true);
    view.transitionEngine().prepare(view.shownImage());
}

void SlideshowTransitions::runTransition(TransitionView& view, qint16 effect, bool alternative)
{
    view.setRepaintSuspended(false);
    TransitionEngine& engine = view.transitionEngine();
    int chosen = effect;
    // Effect 0 means a draw from the settings' selection.
    if (chosen == 0) chosen = TransitionChoice::chooseEffect(settings_.TransSelection, random_);
    engine.setAlternative(alternative);
    engine.setWord(TransitionWord{settings_.WordTransitionText, settings_.WordTransitionFont,
                                  settings_.WordTransitionBold, settings_.WordTransitionItalic,
                                  settings_.WordTransitionUnderline});
    // The seed lies in 0 .. 2^30 - 1.
    engine.setSeed(quint32(random_(1 << 30)));
    // Without a display-mode callback, the ordinary duration is used.
    const bool wall = currentDisplayMode_ && currentDisplayMode_() == DisplayMode::MemoryWall;
    const int duration = wall ? settings_.MemoryWallTransDuration : settings_.TransDuration;
    // A transition that cannot start leaves the new picture shown without animation.
    engine.run(chosen, duration, view.shownImage());
}

void SlideshowTransitions::onTransitionProgress(QObject*, double, bool& abort)
{
    if (requests_.endsTransition()) abort = true;
}

void SlideshowTransitions::onTransitionEnd(QObject*)
{
    // The window is closed only when both callbacks are set and it is visible.
    if (requests_.closeRequested() && screenSaverVisible_ && screenSaverVisible_() && closeScreenSaver_)
        closeScreenSaver_();
}

void SlideshowTransitions::attach(TransitionView& view)
{
    TransitionEngine* engine = &view.transitionEngine();
    connect(engine, &TransitionEngine::progressed, this, [this, engine](double progress, bool* abort) {
        // The handler takes a reference, so the flag is copied in and the result written back
        // through the signal's pointer.
        bool a = *abort;
        onTransitionProgress(engine, progress, a);
        *abort = a;
    });
    connect(engine, &TransitionEngine::finished, this, [this, engine] { onTransitionEnd(engine); });
}
