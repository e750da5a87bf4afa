#pragma once

#include <QImage>

// Tiles the memory wall's wallpaper so that it runs on seamlessly from one wall to the next:
// the new wall continues the tiling of the old one on the side it enters from.
class WallpaperTiler
{
public:
    struct State
    {
        int offsetX = 0; // where the last tiling started, both <= 0
        int offsetY = 0;
        int overhangX = 0; // how far the last column and row reached past the right and bottom
        int overhangY = 0;
        bool operator==(const State&) const = default;
    };

    // Direction the new wall enters from: 1 right, 2 bottom, 3 left, 4 top; anything else starts
    // at the top-left corner.
    static State next(const State& last, int tileWidth, int tileHeight, int width, int height, int direction);
    // Draws the texture over the canvas from the new start offsets and keeps the new state.
    bool tile(QImage& canvas, const QImage& texture, int direction);

    const State& state() const { return state_; }
    void setState(const State& state) { state_ = state; }
    void reset() { state_ = State{}; }

private:
    State state_;
};
