/*
 * Exercises the image loader against test pictures: turning by camera orientation, loading by
 * content whatever the extension, reduced loads by powers of two, and reading properties and
 * camera data without decoding. It also covers failure on broken, truncated or oversized files,
 * GIF frames and TIFF pages chosen by setImageIndex, camera raw, progress and abort, and formats
 * through the ImageMagick decoder. Each load returns a Fallible holding the picture or an error
 * text. getLoadedProperties describes the last load, so it is read right after the load it checks.
 */
#include <sys/resource.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include "TestSupport.h"
#include "components/ImageFormats.h"
#include "components/ImageIO.h"
#include "components/ImageMagickDecoder.h"

namespace {
// Compares each channel within a tolerance, 40 by default, because JPEG fixtures do not keep
// colours exactly.
bool near(QRgb a, QRgb b, int tolerance = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The orientation fixtures all show this once turned the right way: red | green over blue | white.
void expectReference(const QImage& image, const std::string& what)
{
    // Samples the centre of each 32 by 16 quadrant, away from the edges where compression blurs
    // colours.
    ASSERT_EQ(image.size(), QSize(64, 32)) << what;
    EXPECT_TRUE(near(image.pixel(16, 8), qRgb(255, 0, 0))) << what << " top left";
    EXPECT_TRUE(near(image.pixel(48, 8), qRgb(0, 255, 0))) << what << " top right";
    EXPECT_TRUE(near(image.pixel(16, 24), qRgb(0, 0, 255))) << what << " bottom left";
    EXPECT_TRUE(near(image.pixel(48, 24), qRgb(255, 255, 255))) << what << " bottom right";
}

// A picture with a smooth pattern, so both lossless and JPEG copies can be compared.
QImage pattern(int w, int h)
{
    // Red rises with x and green with y while blue stays at 128, so neighbouring pixels are close
    // and JPEG keeps the samples near their values.
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(x * 255 / w, y * 255 / h, 128));
    return image;
}

long maxResidentKiB()
{
    // ru_maxrss is the peak resident size, in kilobytes on Linux, so a difference shows how far
    // the high-water mark rose.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
} // namespace

TEST(IEFunctions, AppliesEveryCameraOrientation)
{
    ImageIO imageIO;
    // Covers all eight orientation values.
    for (int n = 1; n <= 8; ++n) {
        const QString file = testDataPath(QString("orient%1.jpg").arg(n));
        const Fallible<QImage> image = imageIO.loadFile(file, false, true);
        ASSERT_TRUE(image) << n << image.error.toStdString();
        expectReference(image.value, "orient" + std::to_string(n));
        // Reduced loads are turned the same way.
        const Fallible<QImage> reduced = imageIO.loadFile(file, false, true, 32, 16);
        ASSERT_TRUE(reduced) << n;
        // 32 by 16 is half the turned 64 by 32 size even for the portrait-stored files, so the box
        // applies to the turned picture.
        EXPECT_EQ(reduced.value.size(), QSize(32, 16)) << n;
    }
}

TEST(IEFunctions, LeavesStoredPixelsAloneWithoutAutoOrient)
{
    ImageIO imageIO;
    const Fallible<QImage> image = imageIO.loadFile(testDataPath("orient6.jpg"), false, false);
    ASSERT_TRUE(image);
    // Without turning, orient6.jpg keeps its stored portrait size, and the properties report that
    // stored size along with the recorded rotation.
    EXPECT_EQ(image.value.size(), QSize(32, 64));
    ImageProperties p;
    imageIO.getLoadedProperties(p);
    EXPECT_EQ(p.Width, 32);
    EXPECT_EQ(p.Height, 64);
    EXPECT_EQ(p.Rotation, 2);
}

TEST(IEFunctions, LoadsPicturesByContentWhateverTheirExtension)
{
    struct Case
    {
        const char* file;
        bool falseExtensionList;
        ImageFileType fileType;
    };
    const Case cases[] = {
        {"jpeg-with-png-extension.png", false, ImageFileType::JPEG},
        {"png-with-jpeg-extension.jpg", false, ImageFileType::PNG},
        {"jpeg-with-frn-extension.frn", true, ImageFileType::JPEG},
        {"jpeg-with-frn-extension.frn", false, ImageFileType::JPEG},
    };
    for (const Case& c : cases) {
        ImageIO imageIO;
        // The false-extension list is tried both with and without FRN; the JPEG content loads
        // either way.
        if (c.falseExtensionList) imageIO.FalseExtensionformats = "*.FRN;*.JFF;*.THM;";
        // Both the normal load and the content-only load must recognise the content, and the
        // reported file type comes from the content, not the name.
        for (bool byContent : {false, true}) {
            const Fallible<QImage> image = byContent ? imageIO.loadByContent(testDataPath(c.file))
                                                     : imageIO.loadFile(testDataPath(c.file), false, true);
            ASSERT_TRUE(image) << c.file << " " << image.error.toStdString();
            expectReference(image.value, c.file);
            ImageProperties p;
            imageIO.getLoadedProperties(p);
            EXPECT_EQ(p.FileType, c.fileType) << c.file;
        }
    }
}

TEST(IEFunctions, LoadsReducedByPowersOfTwoAndReportsTheScale)
{
    QTemporaryDir dir;
    const QString jpeg = dir.filePath("photo.jpg");
    const QString png = dir.filePath("photo.png");
    ASSERT_TRUE(pattern(400, 300).save(jpeg, "JPEG", 90));
    ASSERT_TRUE(pattern(400, 300).save(png, "PNG"));
    struct Case
    {
        int w, h;
        QSize loaded;
        int scale;
    };
    // For 400 by 300: a 300 by 300 box fits it at 300 by 225, and halving to 200 by 150 falls
    // short, so scale 1. A 190 by 150 box fits at 190 by 143, which 200 by 150 still covers while
    // 100 by 75 does not, so scale 2. A 30 by 30 box would allow 16, but 8 is the limit, giving 50
    // by 38.
    const Case cases[] = {
        {0, 0, {400, 300}, 1},       // full size
        {1920, 1080, {400, 300}, 1}, // smaller than the box: never enlarged here
        {300, 300, {400, 300}, 1},   // a reduction of 2 would show less than the fit needs
        {200, 150, {200, 150}, 2},   {190, 150, {200, 150}, 2}, // still at least what the fit shows
        {100, 75, {100, 75}, 4},     {30, 30, {50, 38}, 8},     // at most 8
    };
    ImageIO imageIO;
    // JPEG and PNG follow the same scale rules.
    for (const QString& file : {jpeg, png}) {
        for (const Case& c : cases) {
            const Fallible<QImage> loaded = imageIO.loadFile(file, false, true, c.w, c.h);
            ASSERT_TRUE(loaded) << c.w;
            const QImage& image = loaded.value;
            EXPECT_EQ(image.size(), c.loaded) << file.toStdString() << " box " << c.w << "x" << c.h;
            ImageProperties p;
            imageIO.getLoadedProperties(p);
            EXPECT_EQ(p.Scale, c.scale) << c.w;
            EXPECT_EQ(QSize(p.Width, p.Height), QSize(400, 300)); // the stored size
            // The reduced picture is the same picture.
            const QImage full = pattern(400, 300);
            EXPECT_TRUE(near(image.pixel(image.width() / 4, image.height() / 4),
                             full.pixel(full.width() / 4, full.height() / 4), 16))
                << c.w;
        }
    }
}

TEST(IEFunctions, ReadsPropertiesWithoutDecoding)
{
    struct Case
    {
        const char* file;
        ImageFileType type;
        const char* name;
        int w, h, bits;
        const char* colors;
        int rotation;
    };
    const Case cases[] = {
        {"orient1.jpg", ImageFileType::JPEG, "JPEG Image", 64, 32, 24, "24 bit color", 0},
        {"orient6.jpg", ImageFileType::JPEG, "JPEG Image", 32, 64, 24, "24 bit color", 2},
        {"orient8.jpg", ImageFileType::JPEG, "JPEG Image", 32, 64, 24, "24 bit color", 1},
        {"orient3.jpg", ImageFileType::JPEG, "JPEG Image", 64, 32, 24, "24 bit color", 0},
        {"jpeg-with-png-extension.png", ImageFileType::JPEG, "JPEG Image", 64, 32, 24, "24 bit color", 0},
        {"plain-rgb.png", ImageFileType::PNG, "PNG Image", 40, 30, 24, "24 bit color", 0},
        {"rgba.png", ImageFileType::PNG, "PNG Image", 40, 30, 32, "32 bit color", 0},
        {"gray.png", ImageFileType::PNG, "PNG Image", 40, 30, 8, "256 colors", 0},
        {"indexed.png", ImageFileType::PNG, "PNG Image", 40, 30, 8, "256 colors", 0},
        {"mono.png", ImageFileType::PNG, "PNG Image", 40, 30, 1, "Monochrome", 0},
        {"rgb24.bmp", ImageFileType::BMP, "Windows Bitmap", 40, 30, 24, "24 bit color", 0},
        {"rgb555.bmp", ImageFileType::BMP, "Windows Bitmap", 40, 30, 16, "65,536 colors", 0},
        {"rgb.tif", ImageFileType::TIFF, "TIFF Image", 40, 30, 24, "24 bit color", 0},
        {"animated.gif", ImageFileType::GIF, "Compuserve GIF", 20, 10, 5, "32 colors", 0}, // a 32-entry table
        {"huge-header.png", ImageFileType::PNG, "PNG Image", 30000, 30000, 32, "32 bit color", 0},
        {"linear-raw.dng", ImageFileType::RAW, "Unknown", 48, 24, 24, "24 bit color", 0},
    };
    // Only headers are read, so huge-header.png reports its 30000 by 30000 size here while loading
    // it fails in the next test.
    ImageIO imageIO;
    for (const Case& c : cases) {
        const Fallible<ImageProperties> read = imageIO.getImageProperties(testDataPath(c.file));
        ASSERT_TRUE(read) << c.file << read.error.toStdString();
        const ImageProperties& p = read.value;
        EXPECT_EQ(p.FileType, c.type) << c.file;
        EXPECT_EQ(p.FormatName, c.name) << c.file;
        EXPECT_EQ(QSize(p.Width, p.Height), QSize(c.w, c.h)) << c.file;
        EXPECT_EQ(p.BitsPerPixel, c.bits) << c.file;
        EXPECT_EQ(p.colorText, c.colors) << c.file;
        // Property reads never reduce, so the scale is always 1.
        EXPECT_EQ(p.Scale, 1) << c.file;
        EXPECT_EQ(p.Rotation, c.rotation) << c.file;
    }
}

TEST(IEFunctions, BrokenFilesFailCleanly)
{
    const char* files[] = {"zero-byte.jpg", "not-an-image.jpg", "no-such-file.jpg", "huge-header.png",
                           "huge-header.jpg"};
    ImageIO imageIO;
    QStringList logged;
    // Each failed load sends its error text to onErrorLog.
    QObject::connect(&imageIO, &ImageIO::onErrorLog, [&](const QString& text) { logged << text; });
    const long before = maxResidentKiB();
    for (const char* file : files) {
        const Fallible<QImage> image = imageIO.loadFile(testDataPath(file), false, true);
        EXPECT_FALSE(image) << file;
        EXPECT_TRUE(image.value.isNull()) << file;
        EXPECT_FALSE(image.error.isEmpty()) << file;
        // The last logged text is the error just returned.
        EXPECT_EQ(logged.value(logged.size() - 1), image.error) << file;
        ImageProperties p;
        imageIO.getLoadedProperties(p);
        // A failed load leaves the loaded properties empty: zero width and an "Unknown" format.
        EXPECT_EQ(p.Width, 0) << file;
        EXPECT_EQ(p.FormatName, "Unknown") << file;
    }
    // 30000 x 30000 pixels would be gigabytes; the header alone must be refused.
    EXPECT_LT(maxResidentKiB() - before, 200 * 1024);
    // Exactly one log entry per failed load.
    EXPECT_EQ(logged.size(), std::size(files));
    // The huge-header files are left out here because their properties can be read, as the
    // properties test shows for the PNG.
    for (const char* file : {"zero-byte.jpg", "not-an-image.jpg", "no-such-file.jpg"}) {
        const Fallible<ImageProperties> read = imageIO.getImageProperties(testDataPath(file));
        EXPECT_FALSE(read) << file;
        EXPECT_FALSE(read.error.isEmpty()) << file;
        EXPECT_EQ(read.value.Width, 0) << file;
    }
}

TEST(IEFunctions, TruncatedAndCorruptFilesNeverCrash)
{
    ImageIO imageIO;
    // A JPEG cut off inside its headers is refused with its error text and no picture.
    const Fallible<QImage> cut = imageIO.loadFile(testDataPath("truncated.jpg"), false, true);
    EXPECT_FALSE(cut);
    EXPECT_FALSE(cut.error.isEmpty());
    EXPECT_TRUE(cut.value.isNull());
    // The properties read fails on the same file and leaves the width at zero.
    const Fallible<ImageProperties> p = imageIO.getImageProperties(testDataPath("truncated.jpg"));
    EXPECT_FALSE(p);
    EXPECT_EQ(p.value.Width, 0);
    // A broken EXIF block costs the camera data, not the picture.
    const Fallible<QImage> image = imageIO.loadFile(testDataPath("corrupt-exif.jpg"), false, true);
    ASSERT_TRUE(image);
    EXPECT_EQ(image.value.size(), QSize(48, 32));
    CameraData data;
    EXPECT_FALSE(imageIO.getCameraData(testDataPath("corrupt-exif.jpg"), data));
}

TEST(IEFunctions, ReadsCameraDataWithoutLoadingThePicture)
{
    ImageIO imageIO;
    CameraData data;
    ASSERT_TRUE(imageIO.getCameraData(testDataPath("camera.jpg"), data));
    EXPECT_EQ(data.DateTaken.date(), QDate(2019, 7, 14));
    EXPECT_EQ(data.Caption, "Harbour at dawn");
    // A PNG without camera data, an empty file and a missing one all give false; only the return
    // value is checked, as data is reused.
    for (const char* file : {"plain-rgb.png", "zero-byte.jpg", "no-such-file.jpg"})
        EXPECT_FALSE(imageIO.getCameraData(testDataPath(file), data)) << file;
}

TEST(IEFunctions, StepsThroughGifFramesWithTheirDelays)
{
    ImageIO imageIO;
    const QString gif = testDataPath("animated.gif");
    EXPECT_EQ(imageIO.gifFrameCount(gif), 3);
    EXPECT_EQ(imageIO.gifFrameCount(testDataPath("orient1.jpg")), 0); // not named .gif
    const int delays[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(imageIO.gifFrameDelay(gif, i), delays[i]);
    // Index 3 is past the last of three frames, and an unreadable file has no frames; both give
    // -1.
    EXPECT_EQ(imageIO.gifFrameDelay(gif, 3), -1);
    EXPECT_EQ(imageIO.gifFrameDelay(testDataPath("zero-byte.jpg"), 0), -1);

    // setImageIndex picks the frame the next load decodes; visiting 0, 2, 1 out of order shows
    // each load finds its frame rather than continuing from the previous one.
    for (int i : {0, 2, 1}) {
        imageIO.setImageIndex(i);
        const Fallible<QImage> loaded = imageIO.loadFile(gif, false, true);
        ASSERT_TRUE(loaded) << i;
        const QImage& frame = loaded.value;
        EXPECT_EQ(frame.size(), QSize(20, 10));
        if (i == 0) { // a grey ramp from left to right
            EXPECT_LT(qGray(frame.pixel(1, 5)), 40);
            EXPECT_GT(qGray(frame.pixel(18, 5)), 215);
        } else {
            // Frame 1 is green and frame 2 blue.
            EXPECT_TRUE(near(frame.pixel(10, 5), i == 1 ? qRgb(0, 255, 0) : qRgb(0, 0, 255), 8)) << i;
        }
    }
    // Index 3 has no frame, so the load fails.
    imageIO.setImageIndex(3);
    EXPECT_FALSE(imageIO.loadFile(gif, false, true));

    QTemporaryDir dir;
    for (const char* broken : {"zero-byte.jpg", "not-an-image.jpg"}) {
        // Broken content under a .gif name counts zero frames.
        const QString copy = dir.filePath(QString(broken) + ".gif");
        QFile::copy(testDataPath(broken), copy);
        EXPECT_EQ(imageIO.gifFrameCount(copy), 0) << broken;
    }
    QByteArray cut = readFile(gif);
    cut.chop(4); // the trailer and the end of the last frame
    writeFile(dir.filePath("cut.gif"), cut);
    // Only the two complete frames are counted; the third, cut short, is not.
    EXPECT_EQ(imageIO.gifFrameCount(dir.filePath("cut.gif")), 2);
}

TEST(IEFunctions, OpensTiffPages)
{
    ImageIO imageIO;
    // Three pages in the multi-page file, one in a plain TIFF, none for an empty file or a JPEG.
    EXPECT_EQ(imageIO.tiffPageCount(testDataPath("multipage.tif")), 3);
    EXPECT_EQ(imageIO.tiffPageCount(testDataPath("rgb.tif")), 1);
    EXPECT_EQ(imageIO.tiffPageCount(testDataPath("zero-byte.jpg")), 0);
    EXPECT_EQ(imageIO.tiffPageCount(testDataPath("orient1.jpg")), 0);
    const QSize sizes[] = {{20, 10}, {30, 15}, {40, 20}};
    // Pages in the order 2, 0, 1, each with its own size, show the index picks the page on every
    // load.
    for (int page : {2, 0, 1}) {
        imageIO.setImageIndex(page);
        const Fallible<QImage> image = imageIO.loadFile(testDataPath("multipage.tif"), false, true);
        ASSERT_TRUE(image) << page;
        EXPECT_EQ(image.value.size(), sizes[page]) << page;
    }
}

TEST(IEFunctions, DevelopsCameraRaw)
{
    ImageIO imageIO;
    // The 48 by 24 DNG loaded into a 24 by 12 box is halved, so the scale is 2 while the
    // properties keep the stored size.
    const Fallible<QImage> image = imageIO.loadFile(testDataPath("linear-raw.dng"), false, true, 24, 12);
    ASSERT_TRUE(image) << image.error.toStdString();
    EXPECT_EQ(image.value.size(), QSize(24, 12));
    ImageProperties p;
    imageIO.getLoadedProperties(p);
    EXPECT_EQ(p.FileType, ImageFileType::RAW);
    EXPECT_EQ(p.Scale, 2);
    EXPECT_EQ(QSize(p.Width, p.Height), QSize(48, 24));
}

TEST(IEFunctions, ReportsProgressAndHonoursAnAbort)
{
    ImageIO imageIO;
    QList<int> progress;
    int ends = 0;
    bool abortAtStart = false;
    // Aborting from inside the handler stops the load at its first report.
    QObject::connect(&imageIO, &ImageIO::onProgress, [&](int per) {
        progress << per;
        if (abortAtStart) imageIO.Abort();
    });
    QObject::connect(&imageIO, &ImageIO::onProgressEnd, [&] { ++ends; });
    ASSERT_TRUE(imageIO.loadFile(testDataPath("orient1.jpg"), true, true));
    // A full load reports 0 and 100 and ends once.
    EXPECT_EQ(progress, QList<int>({0, 100}));
    EXPECT_EQ(ends, 1);

    progress.clear();
    abortAtStart = true;
    const Fallible<QImage> aborted = imageIO.loadFile(testDataPath("orient1.jpg"), true, true);
    EXPECT_FALSE(aborted);
    // An aborted load fails with the general "Invalid Image" text and no picture, and still sends
    // its end notification.
    EXPECT_EQ(aborted.error, "Invalid Image");
    EXPECT_TRUE(aborted.value.isNull());
    EXPECT_EQ(ends, 2);
    // An abort is spent by the load it stopped.
    abortAtStart = false;
    EXPECT_TRUE(imageIO.loadFile(testDataPath("orient1.jpg"), false, true));
}

TEST(IEFunctions, ColorTextNamesTheDepth)
{
    // Up to 8 bits the text counts 2 to the power of the bits in colors, with 1 bit named
    // Monochrome; 16 bits gives "65,536 colors" with a comma. Other depths, 0 and 12 included,
    // give "N bit color".
    const std::pair<int, const char*> cases[] = {
        {1, "Monochrome"},     {2, "4 colors"},      {3, "8 colors"},      {4, "16 colors"},
        {5, "32 colors"},      {6, "64 colors"},     {7, "128 colors"},    {8, "256 colors"},
        {16, "65,536 colors"}, {24, "24 bit color"}, {32, "32 bit color"}, {48, "48 bit color"},
        {0, "0 bit color"},    {12, "12 bit color"},
    };
    for (const auto& [bits, text] : cases)
        EXPECT_EQ(ImageIO::colorText(bits), text) << bits;
}

TEST(IEFunctions, FurtherFormatsThroughTheImageMagickPlugin)
{
    // Skipped when the decoder is not built in, so the rest can rely on the plug-in.
    if (!ImageMagickDecoder::available()) GTEST_SKIP() << "built without the imagemagick decoder";
    ImageIO imageIO;
    ASSERT_TRUE(ImageFormats::pluginInstalled());
    struct Case
    {
        const char* file;
        ImageFileType type;
    };
    for (const Case& c :
         {Case{"sample.pcx", ImageFileType::PCX}, Case{"sample.sgi", ImageFileType::ImageMagick}}) {
        const Fallible<QImage> image = imageIO.loadFile(testDataPath(c.file), false, true);
        ASSERT_TRUE(image) << c.file << image.error.toStdString();
        expectReference(image.value, c.file);
        const Fallible<ImageProperties> read = imageIO.getImageProperties(testDataPath(c.file));
        ASSERT_TRUE(read) << c.file;
        EXPECT_EQ(read.value.FileType, c.type) << c.file;
        EXPECT_EQ(QSize(read.value.Width, read.value.Height), QSize(64, 32)) << c.file;
        const Fallible<QImage> reduced = imageIO.loadFile(testDataPath(c.file), false, true, 16, 8);
        ASSERT_TRUE(reduced) << c.file;
        // A 16 by 8 box is a quarter of 64 by 32, so the scale is 4.
        EXPECT_EQ(reduced.value.size(), QSize(16, 8)) << c.file;
        ImageProperties p;
        imageIO.getLoadedProperties(p);
        EXPECT_EQ(p.Scale, 4) << c.file;
    }
    // Content that is not what the extension names is never handed to another ImageMagick coder.
    QTemporaryDir dir;
    QFile::copy(testDataPath("not-an-image.jpg"), dir.filePath("fake.sgi"));
    QFile::copy(testDataPath("orient1.jpg"), dir.filePath("jpeg.pcx"));
    // Content that is no image, named .sgi, fails instead of being passed to another coder.
    EXPECT_FALSE(imageIO.loadFile(dir.filePath("fake.sgi"), false, true));
    // A picture under a wrong name still loads by its content.
    const Fallible<QImage> image = imageIO.loadFile(dir.filePath("jpeg.pcx"), false, true);
    ASSERT_TRUE(image) << image.error.toStdString();
    expectReference(image.value, "jpeg.pcx");
}
