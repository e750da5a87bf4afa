#pragma once

// Where the files come from: the chosen folder or a favorites list. The numbers are the stored
// "Mode" values; a stored number that is neither keeps its value and reads as the favorites
// wherever the two are told apart by "is it the folder".
enum class SourceMode : int
{
    Folder = 3,
    Favorites = 4
};
