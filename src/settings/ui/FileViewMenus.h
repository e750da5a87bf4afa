#pragma once

#include <functional>
#include <optional>

#include "model/SourceMode.h"
#include "model/ThumbnailPreset.h"

class FileListController;
class QMenu;

// The "File Display" and "File Sorting" menus, filled from the controller's state each time they
// open: the first chooses how the file list shows, the second the column it is sorted by.
class FileViewMenus
{
public:
    // Radio items "Filenames" ... "Full Details"; choosing one calls choose. The thumbnail layouts
    // are offered only when a thumbnail view is attached.
    static void fillDisplayMenu(QMenu& menu, const FileListController& controller,
                                std::function<void(ThumbnailPreset)> choose);
    // "Sort by " + a column's caption for the name, folder (favorites only), size, type and date
    // columns; "Sort by Bookmark Order" or "No Sorting"; "Ascending". sorted runs after a choice.
    static void fillSortMenu(QMenu& menu, FileListController& controller, SourceMode mode,
                             std::function<void()> sorted);
    // The sort of a column item: down when it was sorted up, else up.
    static void toggleSort(FileListController& controller, int column);
};
