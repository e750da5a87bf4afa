#pragma once

#include <QString>

// The user's and the system's standard folders, each with a trailing "/", empty when the system
// has none. Read fresh on every call, so a changed environment (a test's private HOME) is seen.
class StandardFolders
{
public:
    static QString localData(); // $XDG_DATA_HOME, ~/.local/share
    static QString cache();     // $XDG_CACHE_HOME, ~/.cache
    static QString temp();      // $TMPDIR, /tmp
    // A folder only this user can enter, for work files that hold the user's pictures:
    // $XDG_RUNTIME_DIR when it is a private folder of ours, else "kivro-<uid>" in the temp
    // folder, made 0700. Empty when neither can be had safely.
    static QString privateWork();
    static QString pictures();  // XDG_PICTURES_DIR; empty when that folder does not exist
    static QString documents(); // XDG_DOCUMENTS_DIR; empty when that folder does not exist
    static QString current();   // the process's current directory
    static QString executableFolder();
    static QString executablePath();

    static QString withSlash(const QString& folder);
};
