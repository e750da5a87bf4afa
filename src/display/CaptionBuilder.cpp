/*
 * Builds caption texts from a file name and the data the providers return. The caption kind
 * chooses the text: the name (without its extension when asked), the photo date, the description,
 * a camera line or the full path. photoDate prefers the JPEG camera date, then the file date, then
 * a fixed zero date.
 */
#include "CaptionBuilder.h"

#include <cmath>

#include <QStringList>

#include "catalogue/FormatCatalogue.h"
#include "components/ImageFormats.h"

namespace {
QString baseName(const QString& fullName)
{
    // Takes the text after the last '/' or '\'; with neither, the index is -1 and the whole name
    // is kept.
    return fullName.mid(std::max(fullName.lastIndexOf('/'), fullName.lastIndexOf('\\')) + 1);
}

QString trimCameraString(QString s)
{
    s = s.trimmed();
    // Camera strings can end in NUL padding, which trimmed() leaves alone: "Canon \0\0" loses its
    // NULs here, and the second trim then removes the space.
    while (s.endsWith(QChar(0)))
        s.chop(1);
    return s.trimmed();
}
} // namespace

bool CaptionBuilder::isPhotoDateExtension(const QString& fileName)
{
    return ImageFormats::isJpegExtension(fileName);
}

bool CaptionBuilder::hasCameraFieldsExtension(const QString& fileName)
{
    static const QStringList exts = {".TIF", ".TIFF", ".JPE", ".JPG", ".JPEG", ".ARW", ".CRW",
                                     ".CR2", ".DNG",  ".NEF", ".RAW", ".PEF",  ".RAF", ".X3F",
                                     ".BAY", ".ORF",  ".MRW", ".SRF", ".DCR"};
    return exts.contains(FormatCatalogue::extensionOf(fileName));
}

QString CaptionBuilder::exposureText(double t)
{
    // Halves round to even, as the date type's rounding does.
    if (t > 1) return QString::number(qint64(std::nearbyint(t)));
    // Example: 0.004 s gives "1/250" and 2.5 s gives "2". Exactly 1 s takes this branch and gives
    // "1/1"; zero or negative times give an empty text.
    if (t > 0) return "1/" + QString::number(qint64(std::nearbyint(1.0 / t)));
    return {};
}

QString CaptionBuilder::cameraText(const QString& rawMake, const QString& rawModel, double exposureTime)
{
    QString make = trimCameraString(rawMake);
    const QString model = trimCameraString(rawModel);
    // The make is dropped when the model already names it: make "Canon" and model "Canon EOS 5D"
    // give "Canon EOS 5D", and with 0.004 s the result is "Canon EOS 5D, 1/250".
    if (!make.isEmpty() && model.contains(make)) make.clear();
    const QString camera = (make + " " + model).trimmed();
    const QString exposure = exposureText(exposureTime);
    if (!camera.isEmpty() && !exposure.isEmpty()) return camera + ", " + exposure;
    return camera.isEmpty() ? exposure : camera;
}

QDateTime CaptionBuilder::photoDate(const QString& fullName) const
{
    if (isPhotoDateExtension(fullName) && readCameraData) {
        const CameraData data = readCameraData(fullName);
        // Only an EXIF date from year 1 onwards counts; anything else falls through to the file
        // date.
        if (data.HasExif && data.DateTaken.isValid() && data.DateTaken.date().year() >= 1)
            return data.DateTaken;
    }
    if (fileCreationDate) {
        const QDateTime created = fileCreationDate(fullName);
        if (created.isValid()) return created;
    }
    // A failing file date gives the zero date of the date type.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString CaptionBuilder::caption(int kind, const QString& fullName) const
{
    QString name = baseName(fullName);
    // The dot must come after the first character, so ".hidden" keeps its full name while
    // "photo.jpg" becomes "photo".
    if (hideFileExt && name.lastIndexOf('.') > 0) name = name.left(name.lastIndexOf('.'));
    switch (kind) {
    case filename:
        return name;
    case Date:
        return locale.toString(photoDate(fullName).date(), QLocale::LongFormat);
    case FilenameAndDate:
        return name + ", " + locale.toString(photoDate(fullName).date(), QLocale::ShortFormat);
    case Description:
        return readDescription ? readDescription(fullName) : QString();
    case CameraFields: {
        if (!hasCameraFieldsExtension(fullName) || !readCameraData) return {};
        const CameraData data = readCameraData(fullName);
        return data.HasExif ? cameraText(data.Make, data.Model, data.ExposureTime) : QString();
    }
    case FolderAndFilename:
        return fullName;
    default:
        return {};
    }
}
