#pragma once

#include <functional>

#include <QString>

struct FileRow;

// Turns a folder as a file list stores it into the folder to read: a leading "%" stands for the
// removable drive of the setting "CDRomDrive" (the wildcard value), a volume label between two
// "!" is dropped, and the trailing separator is added or removed as asked.
class FolderResolver
{
public:
    // Asked for the wildcard value; the first argument is the value itself, to be filled in.
    using WildcardHook = std::function<void(QString& wildcard, const QString& testFile)>;
    // Told the error text of a folder written wrongly; the folder is still resolved as far as it
    // goes. The owner decides what the user is shown.
    using ErrorHook = std::function<void(const QString& error)>;

    const QString& wildcardValue() const { return wildcardValue_; }
    void setWildcardValue(const QString& value);
    WildcardHook GetWildcardValue;
    ErrorHook onPathError;

    QString resolveWildcard(const QString& folder) const;
    QString fixPath(const QString& folder, bool withTrailingBackslash) const;
    // The folder of a row, with a trailing separator; a wildcard folder asks the hook with the
    // row's file while the value is unknown.
    QString rowFolder(const FileRow& row) const;

private:
    mutable QString wildcardValue_; // the hook may fill it in while a path is resolved
};
