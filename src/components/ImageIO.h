#pragma once

#include <atomic>

#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QString>

#include "components/ExifReader.h"
#include "model/Fallible.h"
#include "model/ImageProperties.h"

// Loads pictures: by extension or by content (reduced to fit a size when asked, turned by the
// camera orientation), their properties without decoding, camera data, animation frames and
// pages. Failures answer with their text, which also goes to onErrorLog; nothing is thrown. Saving, picture
// operations and format queries have classes of their own.
class ImageIO : public QObject
{
    Q_OBJECT
public:
    explicit ImageIO(QObject* parent = nullptr);

    // Extensions (mask list) of pictures stored under a disguised extension; loaded by content.
    QString FalseExtensionformats;
    QString SupportedOLETypes = QStringLiteral("*.AVI;");
    bool ForceJPEGRGBColorSpace = false; // Qt hands out RGB for every JPEG already
    bool AutoSetBestRawDisplay = true;   // camera raw developed with the camera's white balance
    int PrinterOutputDPI = 1;            // no printing here; kept with the other settings
    bool PrinterOutputInChunks = false;

    // width/height 0 = full size; otherwise the picture comes reduced by a power of two (JPEG by
    // DCT scaling) as far as a fit into width x height allows; the reduction is the loaded Scale.
    Fallible<QImage> loadFile(const QString& fileName, bool progress, bool autoOrient, int width = 0,
                              int height = 0);
    Fallible<QImage> loadByContent(const QString& fileName, bool autoOrient = true, int width = 0,
                                   int height = 0);
    // The frame of a GIF or page of a TIFF that the next loads take (0 = the first).
    void setImageIndex(int index) { imageIndex_ = index < 0 ? 0 : index; }
    int imageIndex() const { return imageIndex_; }
    // Requests the load in progress to stop; it then fails with "Invalid Image". Any thread.
    void Abort() { abort_ = true; }

    Fallible<ImageProperties> getImageProperties(const QString& fileName);
    void getLoadedProperties(ImageProperties& properties) const { properties = loaded_; }
    // Date taken, make, model, exposure and the IPTC caption, without loading the picture.
    bool getCameraData(const QString& fileName, CameraData& data);

    int gifFrameCount(const QString& fileName);            // 0 unless ".GIF"; 0 on any error
    int gifFrameDelay(const QString& fileName, int index); // hundredths of a second; -1 on error
    int tiffPageCount(const QString& fileName);            // 0 on any error

    static QString colorText(int bits);

Q_SIGNALS:
    void onProgress(int per);
    void onProgressEnd();
    void onErrorLog(const QString& sError);

private:
    enum class Route
    {
        ByExtension,
        ByContent
    };
    Fallible<QImage> load(const QString& fileName, Route route, bool progress, bool autoOrient,
                          const QSize& box);
    Fallible<QImage> decode(const QString& fileName, Route route, bool autoOrient, const QSize& box);
    Fallible<QImage> decodeWithQt(const QString& fileName, bool autoOrient, const QSize& box);
    Fallible<QImage> decodeRaw(const QString& fileName, bool autoOrient, const QSize& box);
    Fallible<QImage> decodeWithMagick(const QString& fileName, const QSize& box);
    bool isFalseExtension(const QString& fileName) const;
    template <class T> Fallible<T> fail(const QString& text)
    {
        Q_EMIT onErrorLog(text);
        return Fallible<T>::failure(text);
    }

    int imageIndex_ = 0;
    std::atomic<bool> abort_{false};
    ImageProperties loaded_;
    QString delaysFile_; // the GIF whose frame delays are kept
    qint64 delaysStamp_ = 0;
    QList<int> delays_;
};
