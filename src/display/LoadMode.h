#pragma once

// What a request to load the focused (or a named) file does with it: only make it the current
// file, or also show it.
enum class LoadMode : unsigned char
{
    MakeCurrent,
    Show
};
