/*
 * Stores and reads per-file descriptions in a profile file and keeps one loaded copy, reloaded
 * when the file's size, time or path changes. A read prefers the stored value: the ">" and "<"
 * wrapping is stripped and the comma text is split into lines. Without a stored value it falls
 * back to the embedded caption. A write loads the file afresh, changes one key, saves and marks
 * the cached copy stale. A failed save clears the path, so later reads give only captions and
 * later writes warn.
 */
#include "FileDescriptions.h"

#include <QFileInfo>

#include "catalogue/CommaText.h"
#include "platform/MessageService.h"
#include "platform/TextFile.h"

namespace {
const QString kSection = QStringLiteral("Descriptions");
}

FileDescriptions::FileDescriptions(MessageService& messages) : messages_(messages)
{
    // Matches the writer's setting, so a key written for one letter case is found only for that
    // case.
    cache_.setCaseSensitiveKeys(true);
}

void FileDescriptions::setPath(const QString& path)
{
    path_ = path;
    // -1 forces the next read to reload from the new path.
    cacheSize_ = -1;
}

void FileDescriptions::createFile(const QString& dataFolder)
{
    QString folder = dataFolder;
    if (!folder.isEmpty() && !folder.endsWith(u'/') && !folder.endsWith(u'\\')) folder += u'/';
    setPath(folder + QStringLiteral("descrip.dat"));
    // If the header cannot be written and the file still does not exist, descriptions are off for
    // the run.
    if (!QFileInfo::exists(path_)) TextFile::writeLines(path_, {QStringLiteral("[Descriptions]")});
    if (!QFileInfo::exists(path_)) setPath(QString());
}

bool FileDescriptions::canBeKey(const QString& fullName)
{
    // A key may not read as a section header or a comment either.
    const QString key = fullName.trimmed();
    // Example: "/p/a=b.jpg" is refused because the key would end at "=".
    return !key.isEmpty() && !key.contains(u'=') && !key.startsWith(u'[') && !key.startsWith(u';');
}

const IniFile& FileDescriptions::cached() const
{
    const QFileInfo info(path_);
    const QDateTime time = info.lastModified();
    const qint64 size = info.exists() ? info.size() : -1;
    // Reloads on first use and whenever the size, time or path differs from the copy's.
    if (cacheSize_ < 0 || size != cacheSize_ || time != cacheTime_ || cache_.path() != path_) {
        cache_.setPath(path_);
        cache_.load();
        cacheTime_ = time;
        cacheSize_ = size < 0 ? 0 : size;
    }
    return cache_;
}

QStringList FileDescriptions::storedLines(const QString& fullName) const
{
    if (path_.isEmpty() || !canBeKey(fullName)) return {};
    QString value = cached().readString(kSection, fullName);
    // Removes the wrapping that writeDescription adds; a value without it is used as it stands.
    if (value.startsWith(u'>')) value.remove(0, 1);
    if (value.endsWith(u'<')) value.chop(1);
    return CommaText::split(value);
}

QStringList FileDescriptions::captionLines(const QString& fullName) const
{
    if (!embeddedCaption || fullName.isEmpty()) return {};
    const QString caption = embeddedCaption(fullName);
    if (caption.isEmpty()) return {};
    QString text = caption;
    // CR LF and a lone CR both become LF before splitting, so any line-break style gives the same
    // lines.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n');
    return text.split(u'\n');
}

QStringList FileDescriptions::readDescriptionLines(const QString& fullName) const
{
    QStringList lines = storedLines(fullName);
    // The caption is consulted only when no stored description exists.
    if (lines.isEmpty()) lines = captionLines(fullName);
    return lines;
}

QString FileDescriptions::readDescriptionText(const QString& fullName) const
{
    return readDescriptionLines(fullName).join(QLatin1String("\r\n"));
}

QString FileDescriptions::readStoredText(const QString& fullName) const
{
    return storedLines(fullName).join(QLatin1String("\r\n"));
}

bool FileDescriptions::writeDescription(const QString& fullName, const QString& text)
{
    if (path_.isEmpty()) {
        messages_.warn("Your description cannot be changed because your description storage file '" +
                       QStringLiteral("descrip.dat") + "' cannot be located.  You should reinstall " +
                       QStringLiteral("Kivro") + ".");
        return false;
    }
    // A line break would end the value and corrupt the file; such a text is not comma text.
    if (!canBeKey(fullName) || text.contains(u'\n') || text.contains(u'\r')) return false;
    IniFile ini(path_);
    ini.setCaseSensitiveKeys(true); // "/p/A.jpg" and "/p/a.jpg" are two files
    bool ok = ini.load();
    if (ok) {
        if (text.isEmpty())
            ini.deleteKey(kSection, fullName);
        else
            ini.writeString(kSection, fullName, ">" + text + "<");
        ok = ini.save();
    }
    if (!ok) {
        messages_.warn(
            QStringLiteral("An error was encounted while trying to save your description.  Kivro's "
                           "data path may be located on a read-only drive."));
        setPath(QString());
        return true;
    }
    // Forces a reload on the next read, even if size and time look unchanged.
    cacheSize_ = -1;
    return true;
}

bool FileDescriptions::writeDescriptionFromBox(const QString& fullName, const QStringList& lines)
{
    // Lines holding only whitespace count as no text, and the key is deleted.
    const bool hasText = !lines.join(QString()).trimmed().isEmpty();
    return writeDescription(fullName, hasText ? CommaText::join(lines) : QString());
}

bool FileDescriptions::deleteDescription(const QString& fullName)
{
    // Nothing to delete when storage is off or the name cannot be a key.
    if (path_.isEmpty() || !canBeKey(fullName)) return true;
    return writeDescription(fullName, QString());
}
