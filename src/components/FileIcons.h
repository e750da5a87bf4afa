#pragma once

#include <functional>

#include <QIcon>
#include <QString>

// The type name and icon of a file as the desktop knows them (the MIME database and the icon
// theme), with a one-entry cache: a file with the same extension as the last one asked about
// reuses the last answer, except for the extensions whose icon differs per file (".ico" pictures
// are their own icon, ".desktop" links name theirs). Also the two stand-in icons the file views
// draw for a missing file and for a file the desktop has no icon for.
class FileIcons
{
public:
    enum class Status
    {
        Found,
        Missing, // the file does not exist
        NoIcon   // the desktop has no icon for it
    };
    struct Entry
    {
        QString extension; // upper case, with its dot
        QString typeName;
        QIcon icon;
        Status status = Status::NoIcon;
        bool failed = true;
    };
    // What the desktop says of one existing file; a null icon means none.
    struct Answer
    {
        QString typeName;
        QIcon icon;
    };
    using Query = std::function<Answer(const QString& fullName)>;

    FileIcons();

    // The program folder's "Missing.ico" and "OtherFile.ico" stand in when present.
    void setProgramFolder(const QString& folder);

    // Fills the cache entry for a file and gives it.
    const Entry& lookup(const QString& fullName);
    // The icon to draw for an entry: its own, or the missing-file or no-icon icon.
    QIcon iconFor(const Entry& entry) const;
    QIcon missingIcon() const;
    QIcon noIconIcon() const;

    // Asks the MIME database and the icon theme; the default query.
    static Answer askDesktop(const QString& fullName);
    static bool iconDiffersPerFile(const QString& extension);
    // The type name of an extension alone, without touching the file (for sorting).
    static QString typeNameOfExtension(const QString& fileName);

    Query query;

private:
    QString programFolder_;
    Entry entry_;
    mutable QIcon missing_; // made on first use
    mutable QIcon noIcon_;
};
