/*
 * Keeps the frames folder and the chosen frame list under one mutex, so the interface and
 * composing threads can share them; file reads and writes work on copies taken outside the lock.
 * framesInUse falls back to listing the folder when no list is kept, and the static helpers read a
 * frame's border width and display name from its file name alone.
 */
#include "FrameCatalogue.h"

#include <vector>

#include <QFileInfo>

#include "catalogue/ExtensionList.h"
#include "components/ImageFormats.h"
#include "platform/DirectoryListing.h"
#include "platform/TextFile.h"

void FrameCatalogue::setFramesFolder(const QString& folder)
{
    std::lock_guard lock(mutex_);
    folder_ = folder;
    // A trailing slash is added so a file name can be appended directly; an empty folder stays
    // empty.
    if (!folder_.isEmpty() && !folder_.endsWith('/')) folder_ += '/';
}

QString FrameCatalogue::framesFolder() const
{
    std::lock_guard lock(mutex_);
    return folder_;
}

QStringList FrameCatalogue::frameFiles() const
{
    std::vector<DirEntry> entries;
    if (!DirectoryListing::list(framesFolder(), entries)) return {};
    const ExtensionList pictures(ImageFormats::supportedImageExtensions());
    QStringList names;
    for (const DirEntry& e : entries)
        if (!e.isDir && !e.isSystem && pictures.contains(e.name)) names << e.name;
    return names;
}

bool FrameCatalogue::readFramesInUse(const QString& dataFolder)
{
    QStringList lines;
    QStringList names;
    // Names are trimmed and blank lines dropped; a failed read leaves the list empty, which
    // framesInUse treats as every frame in use.
    if (TextFile::readLines(dataFolder + ListFile, lines))
        for (const QString& line : lines)
            if (!line.trimmed().isEmpty()) names << line.trimmed();
    std::lock_guard lock(mutex_);
    inUse_ = names;
    return !inUse_.isEmpty();
}

bool FrameCatalogue::writeFramesInUse(const QString& dataFolder) const
{
    if (dataFolder.isEmpty()) return false;
    QStringList names;
    {
        std::lock_guard lock(mutex_);
        names = inUse_;
    }
    return TextFile::writeLines(dataFolder + ListFile, names);
}

void FrameCatalogue::setFramesInUse(const QStringList& names)
{
    std::lock_guard lock(mutex_);
    inUse_ = names;
}

QStringList FrameCatalogue::framesInUse() const
{
    {
        std::lock_guard lock(mutex_);
        if (!inUse_.isEmpty()) return inUse_;
    }
    return frameFiles();
}

int FrameCatalogue::borderWidth(const QString& fileName, bool* ok)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    const qsizetype dash = base.indexOf(QStringLiteral("- "));
    bool read = false;
    // For "Oak - 40.png" the base is "Oak - 40", the "- " sits at 4 and "40" reads as 40; with no
    // "- " or no number the width is 0 and ok is false.
    const int width = dash < 0 ? 0 : base.mid(dash + 2).trimmed().toInt(&read);
    if (ok) *ok = read;
    return read ? width : 0;
}

QString FrameCatalogue::displayName(const QString& fileName)
{
    const QString base = QFileInfo(fileName).completeBaseName();
    const qsizetype dash = base.indexOf('-');
    // Cuts at the first plain dash, so "Oak - 40" shows as "Oak " with its trailing space.
    return dash < 0 ? base : base.left(dash);
}
