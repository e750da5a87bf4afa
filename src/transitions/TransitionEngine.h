#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>

#include "TransitionRenderer.h"
#include "TransitionWord.h"
#include "platform/RandomSource.h"

// Runs one transition at a time from the event loop: captures the starting frame, then on every
// tick of the display's frame timer reports the progress (the handler may abort), draws the
// frame and, at the end, reports that the transition is over. A view paints frame() while
// isRunning().
class TransitionEngine : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<qint64()>; // monotonic milliseconds

    explicit TransitionEngine(QObject* parent = nullptr);

    // Time source and frame interval; tests inject a clock and call step() themselves.
    void setClock(Clock clock);
    void setFrameInterval(int milliseconds);
    int frameInterval() const { return timer_.interval(); }

    // Engine-wide settings read by the next run.
    void setWord(const TransitionWord& word) { word_ = word; }
    const TransitionWord& word() const { return word_; }
    void setAlternative(bool alternative) { alternative_ = alternative; }
    bool alternative() const { return alternative_; }
    // The seed of the next run's random patterns; without one, a fresh random seed.
    void setSeed(quint32 seed)
    {
        seed_ = seed;
        hasSeed_ = true;
    }

    // Captures what the view shows now as the starting frame of the next transition.
    void prepare(const QImage& shownNow);
    // Animates from the captured frame to `target` over `durationMs`; returns at once. False
    // when the transition cannot start (the target is then simply shown).
    bool run(int effect, int durationMs, const QImage& target);
    bool isRunning() const { return running_; }
    // Ends a running transition at once, on the target.
    void stop();

    const QImage& frame() const { return frame_; }
    double progress() const { return progress_; }
    int effect() const { return setup_.effect; }
    const TransitionSetup& setup() const { return setup_; }

    // One frame step; the frame timer calls it.
    void step();

Q_SIGNALS:
    // Before each frame; set *abort to end the transition on the target.
    void progressed(double progress, bool* abort);
    void frameChanged();
    void finished();

private:
    void finish();

    QTimer timer_;
    QElapsedTimer elapsed_;
    Clock clock_;
    TransitionRenderer renderer_;
    TransitionSetup setup_;
    TransitionWord word_;
    QImage start_;
    QImage target_;
    QImage frame_;
    qint64 startedAt_ = 0;
    int duration_ = 0;
    double progress_ = 0;
    quint32 seed_ = 0;
    // Seeds for a run given none; the program always gives one.
    RandomSource::Function ownSeeds_ = RandomSource::standalone();
    bool hasSeed_ = false;
    bool alternative_ = false;
    bool running_ = false;
};
