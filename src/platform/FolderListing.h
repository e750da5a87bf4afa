#pragma once

#include <string>
#include <vector>

#include <QString>

#include "DirectoryListing.h"

struct stat;

// One folder's listing in two steps, so that looking the entries up can run on another thread
// than reading the folder. open() reads the names in listing order, each marked a folder as the
// folder itself records it (links and entries of unrecorded type are looked up at once);
// lookUp() looks up the rest, relative to the open folder. Afterwards the entries are those
// DirectoryListing::list gives.
class FolderListing
{
public:
    FolderListing() = default;
    ~FolderListing();
    FolderListing(const FolderListing&) = delete;
    FolderListing& operator=(const FolderListing&) = delete;

    // False when the folder cannot be read.
    bool open(const QString& folder);
    const std::vector<DirEntry>& entries() const { return entries_; }
    std::vector<DirEntry> takeEntries() { return std::move(entries_); }
    void lookUp();

    // An entry's attributes from its status (`found` false: it could not be looked up).
    static void describe(DirEntry& entry, const struct stat& st, bool found);

private:
    void lookUpEntry(size_t i);
    void close();

    int fd_ = -1;
    std::string names_;          // the names as stored, each ended by a zero
    std::vector<size_t> nameAt_; // where each entry's name starts, in listing order
    std::vector<bool> done_;     // looked up already
    std::vector<DirEntry> entries_;
};
