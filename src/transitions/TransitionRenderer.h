#pragma once

#include <memory>

#include <QImage>

#include "TransitionWord.h"

// What one transition draws: the effect, its alternative look, the word of the word effects and
// the seed of its random patterns (the same seed gives the same frames).
struct TransitionSetup
{
    int effect = 1;
    bool alternative = false;
    TransitionWord word;
    quint32 seed = 0;
};

struct TransitionState;

// Draws the frames of one transition from a starting picture to a target picture, both of the
// frame's size. Everything that does not change from frame to frame (random orders, the word's
// outline, shape sizes) is worked out once by begin().
class TransitionRenderer
{
public:
    TransitionRenderer();
    ~TransitionRenderer();
    TransitionRenderer(TransitionRenderer&&) noexcept;
    TransitionRenderer& operator=(TransitionRenderer&&) noexcept;

    // The target's size is the frame's; a starting picture of another size is scaled to it.
    // False for a null target or an effect outside 1..249.
    bool begin(const QImage& from, const QImage& to, const TransitionSetup& setup);
    bool isReady() const;
    QSize size() const;

    // The frame at progress 0..1 (0 the starting picture, 1 the target), drawn into `out`,
    // which is (re)made RGB32 of the frame's size when it is not already.
    void render(double progress, QImage& out) const;
    QImage frame(double progress) const;

    // Horizontal bands each frame is drawn in, shared out among the worker threads; 0 (the
    // default) gives one band per usable processor.
    void setBandCount(int bands) { bandCount_ = bands; }

    // One frame without keeping a renderer, e.g. for an icon.
    static QImage renderOnce(const QImage& from, const QImage& to, const TransitionSetup& setup,
                             double progress);

private:
    std::unique_ptr<TransitionState> state_;
    int bandCount_ = 0;
};
