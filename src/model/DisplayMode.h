#pragma once

#include <array>
#include <optional>

// How a slideshow shows its files: one picture on the whole screen, a grid of photos, a pile of
// photos or a wall of framed photos. A session draws one among those the settings enable.
enum class DisplayMode : unsigned char
{
    FullScreen = 1,
    PhotoGrid,
    PhotoPile,
    MemoryWall
};

inline constexpr std::array<DisplayMode, 4> allDisplayModes{DisplayMode::FullScreen, DisplayMode::PhotoGrid,
                                                            DisplayMode::PhotoPile, DisplayMode::MemoryWall};

// The stored "SlideshowMode" holds one '0' or '1' per mode, in this order: a mode's number is its
// place there, counted from 1.
constexpr int displayModeNumber(DisplayMode mode)
{
    return static_cast<int>(mode);
}

constexpr std::optional<DisplayMode> displayModeFromNumber(int number)
{
    if (number < 1 || number > 4) return std::nullopt;
    return static_cast<DisplayMode>(number);
}
