#pragma once

#include <functional>
#include <optional>

#include <QObject>

#include "model/DisplayMode.h"
#include "transitions/TransitionChoice.h"

struct KivroSettings;
class TransitionRequests;
class TransitionView;

// The slideshow's side of the transitions: whether a picture gets one, preparing and starting
// it on a view with the chosen effect and the settings' duration and word, and the progress and
// end handlers that honour close, previous and next requests.
class SlideshowTransitions : public QObject
{
    Q_OBJECT

public:
    SlideshowTransitions(const KivroSettings& settings, TransitionRequests& requests,
                         TransitionChoice::Random random,
                         std::function<std::optional<DisplayMode>()> currentDisplayMode,
                         QObject* parent = nullptr);

    // The screen-saver window, closed by the end handler after a close request.
    void setScreenSaverWindow(std::function<bool()> isVisible, std::function<void()> close);

    // Whether the picture now being shown gets a transition; consumes a request to skip it.
    bool useTransition(bool slideshowActive, bool intoMainView);
    // A fair draw when alternatives are allowed.
    bool chooseAlternative() const;

    void prepareTransition(TransitionView& view);
    void runTransition(TransitionView& view, qint16 effect, bool alternative);
    void onTransitionProgress(QObject* sender, double progress, bool& abort);
    void onTransitionEnd(QObject* sender);

    // Sends a view's progress and end notifications to the two handlers above.
    void attach(TransitionView& view);

private:
    const KivroSettings& settings_;
    TransitionRequests& requests_;
    TransitionChoice::Random random_;
    std::function<std::optional<DisplayMode>()> currentDisplayMode_;
    std::function<bool()> screenSaverVisible_;
    std::function<void()> closeScreenSaver_;
};
