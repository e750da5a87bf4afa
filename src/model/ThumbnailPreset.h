#pragma once

#include <optional>

// How the file list shows: the details list, or the thumbnail grid in one of its layouts.
enum class ThumbnailPreset : unsigned char
{
    FileNames,
    SmallThumbs,
    Thumbnails,
    BigThumbs,
    FilmStrip,
    Details
};

// The stored "FileDisplayMode": 0 the details list, 1 to 5 the thumbnail layouts in the order
// above, -1 none chosen yet. Any other number is no mode at all.
constexpr bool isStoredFileDisplayMode(int number)
{
    return number >= -1 && number <= 5;
}

constexpr std::optional<ThumbnailPreset> fileDisplayModeFromStored(int number)
{
    if (number == 0) return ThumbnailPreset::Details;
    if (number < 0 || number > 5) return std::nullopt;
    return static_cast<ThumbnailPreset>(number - 1);
}

constexpr int storedFileDisplayMode(std::optional<ThumbnailPreset> preset)
{
    if (!preset) return -1;
    return *preset == ThumbnailPreset::Details ? 0 : static_cast<int>(*preset) + 1;
}
