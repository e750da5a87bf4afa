#pragma once

#include <functional>

#include <QDateTime>
#include <QLocale>
#include <QString>

#include "components/ExifReader.h"

// The texts of the top and bottom captions for one file. Camera data, descriptions and file dates
// come through the providers, so the rules can be exercised without pictures on disk.
class CaptionBuilder
{
public:
    enum Kind
    {
        Nothing = 0,
        filename = 1,
        Date = 2,
        FilenameAndDate = 3,
        Description = 4,
        CameraFields = 5,
        FolderAndFilename = 6
    };

    std::function<CameraData(const QString& file)> readCameraData;
    std::function<QString(const QString& file)> readDescription;
    std::function<QDateTime(const QString& file)> fileCreationDate; // last-write when unknown
    bool hideFileExt = false;
    QLocale locale = QLocale::system();

    QString caption(int kind, const QString& fullName) const;

    QDateTime photoDate(const QString& fullName) const;
    static QString cameraText(const QString& make, const QString& model, double exposureTime);
    static QString exposureText(double seconds);
    static bool hasCameraFieldsExtension(const QString& fileName);
    static bool isPhotoDateExtension(const QString& fileName);
};
