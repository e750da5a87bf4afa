#pragma once

#include <QImage>

// The small picture of each effect in the effect list: a frame from the middle of the effect
// between two little pictures, drawn by the renderer on first need and kept.
class TransitionIcons
{
public:
    static constexpr int Width = 40;
    static constexpr int Height = 30;

    // Null for a number outside 1..249.
    static QImage icon(int effect);
};
