/*
 * Saves a QImage through Qt's writer for the format the extension names, with JPEG and TIFF
 * spellings normalised by ImageFormats. Output goes through a QSaveFile, so the old file is only
 * replaced on commit. The old modification time is put back when asked.
 */
#include "ImageSaver.h"

#include <algorithm>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>

#include "components/ImageFormats.h"

namespace {
Fallible<void> fail(const QString& text)
{
    return Fallible<void>::failure(text);
}
} // namespace

Fallible<void> ImageSaver::saveFile(const QImage& bitmap, const QString& fileName, int JPEGQuality) const
{
    QByteArray format = QFileInfo(fileName).suffix().toLower().toLatin1();
    if (ImageFormats::isJpegExtension(fileName))
        format = "jpeg";
    else if (ImageFormats::isTiffExtension(fileName))
        format = "tiff";
    // A format counts only if an installed Qt image plugin can write it; otherwise the save stops
    // before touching the disk.
    if (format.isEmpty() || !QImageWriter::supportedImageFormats().contains(format))
        return fail(QStringLiteral("Save Unknown Extension Error"));
    if (bitmap.isNull()) return fail(QStringLiteral("Error saving to ") + fileName);

    const QFileInfo before(fileName);
    // Read before saving, because the commit's rename gives the file a new time.
    const QDateTime oldTime = before.exists() ? before.lastModified() : QDateTime();
    // Written beside the target and renamed over it: a failed save leaves the old file whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return fail(QStringLiteral("Error saving to ") + fileName);
    QImageWriter writer(&file, format);
    // Quality is forced into 1..100: 0 becomes 1 and 150 becomes 100.
    if (format == "jpeg") writer.setQuality(std::clamp(JPEGQuality, 1, 100));
    if (!writer.write(bitmap)) {
        file.cancelWriting();
        return fail(
            QString::asprintf("Error #%d saving to %s", int(writer.error()), qUtf8Printable(fileName)));
    }
    // A write that reported success but produced no bytes is still cancelled, so the old file
    // stays.
    if (file.size() == 0) {
        file.cancelWriting();
        return fail(QStringLiteral("Null file created when saving to ") + fileName);
    }
    if (!file.commit()) return fail(QStringLiteral("Error saving to ") + fileName);
    if (MaintainFileDates && oldTime.isValid()) {
        QFile saved(fileName);
        // setFileTime works only on an open file, so it is opened read-write after the commit.
        if (saved.open(QIODevice::ReadWrite)) saved.setFileTime(oldTime, QFileDevice::FileModificationTime);
    }
    return Fallible<void>::success();
}
