#pragma once

#include <QString>

#include "model/ImageProperties.h"

// What the picture decoders of this build read, told from file names: extension tests, the
// supported and further (plug-in) extension lists, the plug-ins and the names of format codes.
// Mask lists are "*.EXT;" entries; tests are case-insensitive.
class ImageFormats
{
public:
    // Makes Qt image plug-ins in Folder/imageformats available. Folder defaults to the program's
    // folder.
    static void registerPlugins(const QString& folder = QString());
    // The "imagemagick" decoder plug-in is built in: the further formats are read.
    static bool pluginInstalled();

    static bool isJpegExtension(const QString& fileName);
    static bool isTiffExtension(const QString& fileName);
    static bool isGifExtension(const QString& fileName);
    static bool isAviExtension(const QString& fileName);
    static bool isRawExtension(const QString& fileName);
    static bool isVideoExtension(const QString& fileName);
    static QString rawExtensions();
    static QString videoExtensions();
    // The further formats that the converter plug-in adds, as the design lists them.
    static QString pluginExtensions();
    // Every picture extension the decoders of this build read (upper-case mask list).
    static QString supportedImageExtensions();
    // A file of a format that only the absent plug-in would read.
    static bool needsPlugin(const QString& fileName);

    // ".EXT" upper-cased, empty without an extension.
    static QString upperExtension(const QString& fileName);
    static bool inMaskList(const QString& fileName, const QString& list);
    // Qt's image readers take files of this extension (".EXT" upper-cased).
    static bool qtReadsExtension(const QString& upperExtension);
    static QString formatNameOf(ImageFileType fileType);
};
