/*
 * Runs one transition at a time from a QTimer. run() starts the renderer on the captured start
 * frame and the target. step() turns elapsed clock time into progress and renders a frame.
 * finish() leaves the target as the frame and clears the start frame.
 */
#include "TransitionEngine.h"

#include <algorithm>

TransitionEngine::TransitionEngine(QObject* parent) : QObject(parent)
{
    elapsed_.start();
    // The default clock counts from construction; only differences from startedAt_ are used.
    clock_ = [this] { return elapsed_.elapsed(); };
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(16);
    connect(&timer_, &QTimer::timeout, this, &TransitionEngine::step);
}

void TransitionEngine::setClock(Clock clock)
{
    // An empty function is ignored, so clock_ is always callable.
    if (clock) clock_ = std::move(clock);
}

void TransitionEngine::setFrameInterval(int milliseconds)
{
    timer_.setInterval(std::max(1, milliseconds));
}

void TransitionEngine::prepare(const QImage& shownNow)
{
    // stop() goes through finish(), which clears start_, so the new frame must be assigned after
    // it.
    if (running_) stop();
    start_ = shownNow;
}

bool TransitionEngine::run(int effect, int durationMs, const QImage& target)
{
    if (running_) stop();
    setup_ = TransitionSetup{};
    setup_.effect = effect;
    setup_.alternative = alternative_;
    setup_.word = word_;
    // A set seed serves one run only; afterwards runs draw their own seed again.
    setup_.seed = hasSeed_ ? seed_ : quint32(ownSeeds_(1 << 30));
    hasSeed_ = false;
    target_ = target;
    if (!renderer_.begin(start_, target, setup_)) {
        frame_ = target;
        return false;
    }
    duration_ = std::max(0, durationMs);
    startedAt_ = clock_();
    progress_ = 0;
    running_ = true;
    renderer_.render(0, frame_);
    Q_EMIT frameChanged();
    timer_.start();
    return true;
}

void TransitionEngine::stop()
{
    if (!running_) return;
    progress_ = 1;
    finish();
}

void TransitionEngine::step()
{
    if (!running_) {
        timer_.stop();
        return;
    }
    const qint64 now = clock_();
    // For example, 100 ms into a 400 ms run gives 0.25. A zero duration gives 1, so the run
    // finishes on the first tick.
    const double p = duration_ <= 0 ? 1.0 : std::clamp(double(now - startedAt_) / duration_, 0.0, 1.0);
    bool abort = false;
    Q_EMIT progressed(p, &abort);
    if (!running_) return; // a handler stopped it
    if (abort || p >= 1) {
        progress_ = 1;
        finish();
        return;
    }
    progress_ = p;
    renderer_.render(p, frame_);
    Q_EMIT frameChanged();
}

void TransitionEngine::finish()
{
    timer_.stop();
    running_ = false;
    frame_ = target_;
    start_ = QImage();
    Q_EMIT frameChanged();
    Q_EMIT finished();
}
