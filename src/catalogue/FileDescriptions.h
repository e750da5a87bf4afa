#pragma once

#include <functional>

#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/IniFile.h"

class MessageService;

// File descriptions, kept in the data folder's "descrip.dat": section "Descriptions", key the
// described file's full name, value ">" + the description's lines as comma text + "<".
//
// A profile file cannot hold a key that contains "=" (the key would end there) or begins with
// "[" or ";" (a section header, a comment), so such a file cannot carry a stored description:
// storing refuses it, reading finds nothing and falls back to the embedded caption. Full names
// begin with "/", so only "=" matters in practice.
class FileDescriptions
{
public:
    explicit FileDescriptions(MessageService& messages);

    // At start-up: the path becomes the data folder's "descrip.dat", created with its section
    // header when missing; when it still does not exist, the path is cleared for the run.
    void createFile(const QString& dataFolder);
    const QString& path() const { return path_; }
    void setPath(const QString& path);

    // The picture's embedded caption (IPTC Caption/Abstract), empty when it has none.
    std::function<QString(const QString& fullName)> embeddedCaption;

    QStringList readDescriptionLines(const QString& fullName) const;
    QString readDescriptionText(const QString& fullName) const; // lines joined with CR LF
    // The stored description only, without the embedded caption (cheap enough to sort by).
    QString readStoredText(const QString& fullName) const;
    // `text` is the stored comma text; empty deletes the key.
    bool writeDescription(const QString& fullName, const QString& text);
    bool writeDescriptionFromBox(const QString& fullName, const QStringList& lines);
    bool deleteDescription(const QString& fullName);

    static bool canBeKey(const QString& fullName);

private:
    QStringList storedLines(const QString& fullName) const;
    QStringList captionLines(const QString& fullName) const;
    const IniFile& cached() const;

    MessageService& messages_;
    QString path_;
    // The file as last read, reloaded when it changes on disk.
    mutable IniFile cache_;
    mutable QDateTime cacheTime_;
    mutable qint64 cacheSize_ = -1;
};
