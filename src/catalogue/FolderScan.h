#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QSet>
#include <QString>

#include "catalogue/ExtensionList.h"
#include "platform/DirectoryListing.h"

class MessageService;

// The folder-mode scan: walks a folder (and, when asked, its sub-folders depth first) in listing
// order and hands every entry whose name passes the type filter to the add-found-file gate, which
// applies the attribute and ignore rules and adds the row.
class FolderScan
{
public:
    using AddFoundFileFn = std::function<void(const DirEntry& entry, const QString& folder)>;

    explicit FolderScan(AddFoundFileFn addFoundFile, MessageService* messages = nullptr);
    ~FolderScan();

    // The controller's path normalisation; by default the folder is trimmed. A trailing "/" is
    // added after it either way.
    std::function<QString(const QString&)> normalisePath;

    void fillFolderTable(const QString& folder, const QString& filter, bool includeSubFolders);
    // One level of the scan; mask is a ";"-separated list of file masks.
    void scanFolder(const QString& folder, const QString& mask);

    // Whether sub-folders are still searched; a huge folder switches it off for the whole scan.
    bool includeSubFolders() const { return includeSubFolders_; }

    // Above this many entries listed before a sub-folder, sub-folders are searched no more.
    static constexpr int kMaxEntriesBeforeSubFolder = 1000;

    // Device and inode of a folder (after links); none when it cannot be looked up.
    using FolderId = QPair<quint64, quint64>;
    static std::optional<FolderId> folderId(const QString& folder);

private:
    class Prefetch;
    bool listFolder(const QString& folder, const std::optional<FolderId>& id, std::vector<DirEntry>& entries);
    MessageService& messages() const;

    AddFoundFileFn addFoundFile_;
    MessageService* messages_;
    ExtensionList filter_{QStringLiteral("*.*")};
    bool includeSubFolders_ = false;
    QSet<FolderId> entered_; // the folders of this scan
    // Lists the folders of a whole scan ahead of it on a thread of its own, in the order the
    // scan will ask for them.
    std::unique_ptr<Prefetch> prefetch_;
};
