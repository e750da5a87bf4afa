/*
 * Reads the camera data and IPTC caption of a picture, from a file or from bytes in memory,
 * through exiv2, and turns every failure into an error value instead of an exception. Both entry
 * points check their input first, then pass readWith a lambda that opens the image. readWith mutes
 * exiv2's logging once and fills a fresh CameraData through fill. fill reads each field with small
 * helpers that answer 0 or an empty string when a key is absent.
 */
#include "ExifReader.h"

#include <exception>
#include <mutex>

#include <QFile>
#include <QFileInfo>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <exiv2/exiv2.hpp>

namespace {
void quietExiv2()
{
    // exiv2 prints its warnings about odd files on stderr; a screen saver walking a photo folder
    // would fill a terminal with them.
    static std::once_flag once;
    std::call_once(once, [] { Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute); });
}

QString trimmed(const std::string& text)
{
    QString s = QString::fromUtf8(text.c_str()); // stops at an embedded zero
    return s.trimmed();
}

// Empty when the key is absent.
QString stringOf(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() ? QString() : trimmed(it->toString());
}

// 0 when the key is absent, has no components or has a zero denominator; an exposure stored as
// 1/250 gives 0.004.
double rationalOf(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    if (it == exif.end() || it->count() == 0) return 0;
    const Exiv2::Rational r = it->toRational(0);
    return r.second == 0 ? 0 : double(r.first) / double(r.second);
}

long longOf(const Exiv2::ExifData& exif, const char* key)
{
    const auto it = exif.findKey(Exiv2::ExifKey(key));
    return it == exif.end() || it->count() == 0 ? 0 : it->toLong(0);
}

// Tries the three keys in this order, and the first that parses wins; invalid when none does.
QDateTime dateOf(const Exiv2::ExifData& exif)
{
    for (const char* key :
         {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized", "Exif.Image.DateTime"}) {
        const QString text = stringOf(exif, key);
        // The full EXIF form takes 19 characters; when that fails, the first 10 characters are
        // read as a date at midnight.
        QDateTime when = QDateTime::fromString(text.left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss"));
        if (!when.isValid())
            when = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy:MM:dd")), QTime(0, 0));
        if (when.isValid()) return when;
    }
    return {};
}

void fill(Exiv2::Image& image, CameraData& data)
{
    image.readMetadata();
    const Exiv2::ExifData& exif = image.exifData();
    data.HasExif = !exif.empty();
    if (data.HasExif) {
        data.DateTaken = dateOf(exif);
        data.Make = stringOf(exif, "Exif.Image.Make");
        data.Model = stringOf(exif, "Exif.Image.Model");
        data.ExposureTime = rationalOf(exif, "Exif.Photo.ExposureTime");
        data.FNumber = rationalOf(exif, "Exif.Photo.FNumber");
        data.ISO = int(longOf(exif, "Exif.Photo.ISOSpeedRatings"));
        data.FocalLength = rationalOf(exif, "Exif.Photo.FocalLength");
        const long orientation = longOf(exif, "Exif.Image.Orientation");
        // A value outside 1..8 is stored as 0, the same as a missing tag.
        data.Orientation = orientation >= 1 && orientation <= 8 ? int(orientation) : 0;
    }
    // The caption is read even when the file has no EXIF.
    const Exiv2::IptcData& iptc = image.iptcData();
    const auto caption = iptc.findKey(Exiv2::IptcKey("Iptc.Application2.Caption"));
    if (caption != iptc.end()) data.Caption = trimmed(caption->toString());
}

// open gives the exiv2 image handle; a null handle means exiv2 did not recognise the data.
template <typename Open> Fallible<CameraData> readWith(Open open)
{
    using Result = Fallible<CameraData>;
    quietExiv2();
    try {
        auto image = open();
        if (!image.get()) return Result::failure(QStringLiteral("Unknown File type error"));
        // Filled apart from the answer: what was read before a throw must not leak into it.
        CameraData data;
        fill(*image, data);
        return Result::success(data);
    } catch (const std::exception& e) {
        // Exception text is taken in the local 8-bit encoding.
        return Result::failure(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        return Result::failure(QStringLiteral("Get Params Error"));
    }
}
} // namespace

// Anything that is not an existing regular file, such as a folder, fails before exiv2 is called.
Fallible<CameraData> ExifReader::load(const QString& fileName)
{
    const QFileInfo info(fileName);
    if (!info.isFile()) return Fallible<CameraData>::failure(QStringLiteral("Error loading ") + fileName);
    // An absolute local path and no network access: a name never makes exiv2 fetch anything.
    const std::string path = QFile::encodeName(info.absoluteFilePath()).toStdString();
    return readWith([&] { return Exiv2::ImageFactory::open(path, false); });
}

Fallible<CameraData> ExifReader::loadFromData(const QByteArray& bytes)
{
    // Empty bytes fail with the same text as an unknown exception.
    if (bytes.isEmpty()) return Fallible<CameraData>::failure(QStringLiteral("Get Params Error"));
    return readWith([&] {
        return Exiv2::ImageFactory::open(reinterpret_cast<const Exiv2::byte*>(bytes.constData()),
                                         long(bytes.size()));
    });
}

#pragma GCC diagnostic pop
