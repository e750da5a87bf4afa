/*
 * Tells which picture formats this build's decoders handle by testing a file name's upper-cased
 * extension against ";"-separated "*.EXT;" mask lists. Two lists are built once, on first use, and
 * kept in function statics: the set of Qt reader formats and the full supported list.
 * ImageMagickDecoder supplies its readable extensions and whether it is present, and the plug-in
 * checks combine both sources. formatNameOf turns a file type code into the name shown to the
 * user.
 */
#include "ImageFormats.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSet>
#include <QStringList>

#include "components/ImageMagickDecoder.h"
#include "model/ImageProperties.h"

void ImageFormats::registerPlugins(const QString& folder)
{
    // The folder is added only when it has an imageformats subfolder, which is where Qt looks for
    // image plug-ins under a library path.
    const QString dir = folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
    if (!dir.isEmpty() && QFileInfo(dir + "/imageformats").isDir())
        QCoreApplication::addLibraryPath(QDir(dir).absolutePath());
}

bool ImageFormats::pluginInstalled()
{
    // Camera raw decoding is always linked in; the further formats come with ImageMagick.
    return ImageMagickDecoder::available();
}

QString ImageFormats::upperExtension(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    // Only the part after the last dot counts: "a.tar.gz" gives ".GZ", and "README" gives an empty
    // string.
    return suffix.isEmpty() ? QString() : "." + suffix.toUpper();
}

bool ImageFormats::inMaskList(const QString& fileName, const QString& list)
{
    const QString ext = upperExtension(fileName);
    // The leading ";" lets the list's first entry match like the others, so every entry must end
    // in ";". For example, "shot.jpg" is looked up as ";*.JPG;". Both sides are upper-cased, so
    // lower-case lists such as the video list still match.
    return !ext.isEmpty() && (";" + list.toUpper()).contains(";*" + ext + ";");
}

bool ImageFormats::qtReadsExtension(const QString& upperExtension)
{
    // The set is filled on the first call only; the formats Qt reports at that moment are the ones
    // tested from then on.
    static const QSet<QString> formats = [] {
        QSet<QString> set;
        for (const QByteArray& f : QImageReader::supportedImageFormats())
            set.insert("." + QString::fromLatin1(f).toUpper());
        return set;
    }();
    return formats.contains(upperExtension);
}

bool ImageFormats::isJpegExtension(const QString& fileName)
{
    return inMaskList(fileName, "*.JPG;*.JPEG;*.JPE;*.XJPG;*.XJPEG;*.XJP;");
}

bool ImageFormats::isTiffExtension(const QString& fileName)
{
    return inMaskList(fileName, "*.TIFF;*.TIF;*.XIF;");
}

bool ImageFormats::isGifExtension(const QString& fileName)
{
    return inMaskList(fileName, "*.GIF;");
}

bool ImageFormats::isAviExtension(const QString& fileName)
{
    return inMaskList(fileName, "*.AVI;");
}

bool ImageFormats::isRawExtension(const QString& fileName)
{
    return inMaskList(fileName, rawExtensions());
}

bool ImageFormats::isVideoExtension(const QString& fileName)
{
    return inMaskList(fileName, videoExtensions());
}

QString ImageFormats::rawExtensions()
{
    // The design's list, then the newer camera formats LibRaw also reads.
    return QStringLiteral(
        "*.DNG;*.ARW;*.CRW;*.CR2;*.DNG;*.NEF;*.RAW;*.PEF;*.RAF;*.X3F;*.BAY;*.ORF;*.MRW;*.SRF;*.DCR;"
        "*.CR3;*.NRW;*.RW2;*.SRW;*.KDC;*.3FR;*.ERF;*.MOS;*.SR2;*.IIQ;*.MEF;");
}

QString ImageFormats::videoExtensions()
{
    return QStringLiteral("*.mpg;*.mpeg;*.mpe;*.avi;*.mov;*.qt;*.dat;*.wmv;*.mp4;*.flic;*.fli;*.flc;*.m1v;*."
                          "m2v;*.flv;*.rm;*.mod;");
}

QString ImageFormats::pluginExtensions()
{
    return QStringLiteral(
        "*.CUT;*.MAT;*.PIX;*.PWP;*.RLA;*.TTF;*.JBG;*.JBIG;*.BIE;*.PCD;*.AVS;*.CIN;*.DOT;*.DPX;"
        "*.FITS;*.FPX;*.HDF;*.MIFF;*.MTV;*.PALM;*.PCL;*.PICT;*.SGI;*.SUN;*.SVG;*.VICAR;*.VIFF;"
        "*.XBM;*.XCF;*.XPM;");
}

QString ImageFormats::supportedImageExtensions()
{
    static const QString list = [] {
        QStringList masks;
        QSet<QString> seen;
        auto add = [&](const QString& ext) {
            // Upper-casing before the seen test keeps "jpeg" from Qt and "JPEG" from another list
            // from both appearing.
            const QString e = ext.toUpper();
            if (!e.isEmpty() && !seen.contains(e)) {
                seen.insert(e);
                masks << "*." + e + ";";
            }
        };
        for (const QByteArray& f : QImageReader::supportedImageFormats())
            add(QString::fromLatin1(f));
        for (const char* jpeg : {"jpe", "jfif"})
            add(QString::fromLatin1(jpeg));
        for (const QString& list : {rawExtensions(), ImageMagickDecoder::readableExtensions()})
            for (const QString& mask : list.split(';', Qt::SkipEmptyParts))
                add(mask.mid(2));
        return masks.join(QString());
    }();
    return list;
}

bool ImageFormats::needsPlugin(const QString& fileName)
{
    // True only when ImageMagick is absent, the name is on the plug-in list, and no other reader
    // of this build takes the extension.
    return !pluginInstalled() && inMaskList(fileName, pluginExtensions()) &&
           !inMaskList(fileName, supportedImageExtensions());
}

QString ImageFormats::formatNameOf(ImageFileType fileType)
{
    switch (fileType) {
    case ImageFileType::TIFF:
        return QStringLiteral("TIFF Image");
    case ImageFileType::GIF:
        return QStringLiteral("Compuserve GIF");
    case ImageFileType::JPEG:
        return QStringLiteral("JPEG Image");
    case ImageFileType::PCX:
        return QStringLiteral("PCX Image");
    case ImageFileType::BMP:
        return QStringLiteral("Windows Bitmap");
    case ImageFileType::ICO:
        return QStringLiteral("Icon Resource");
    case ImageFileType::CUR:
        return QStringLiteral("Windows Cursor");
    case ImageFileType::PNG:
        return QStringLiteral("PNG Image");
    case ImageFileType::WMF:
        return QStringLiteral("Windows Metafile");
    case ImageFileType::EMF:
        return QStringLiteral("Enhanced Windows Metafile");
    // Types without a case here, such as TGA or WEBP, are named "Unknown".
    default:
        return QStringLiteral("Unknown");
    }
}
