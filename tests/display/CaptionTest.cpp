/*
 * Tests CaptionBuilder's text for each caption kind and its exposure and camera strings, then
 * CaptionPainter's placement of the top and bottom bands. builder() returns a builder with a fixed
 * British English locale and stubbed readers for camera data, description and file date, so each
 * result depends only on the path passed in. The painting test draws red captions on black and
 * finds the rows that hold red ink.
 */
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "TestSupport.h"

#include "display/CaptionBuilder.h"
#include "display/CaptionPainter.h"

namespace {
// Only paths containing "camera" get camera data. The make ends in a space and the model ends in a
// NUL character, so the kind 5 case expecting "Kestrel K5, 1/125" shows both are stripped before
// the make is found repeated in the model.
CaptionBuilder builder()
{
    CaptionBuilder b;
    b.locale = QLocale(QLocale::English, QLocale::UnitedKingdom);
    b.readCameraData = [](const QString& file) {
        CameraData d;
        if (file.contains("camera")) {
            d.HasExif = true;
            d.DateTaken = QDateTime(QDate(2021, 7, 4), QTime(15, 30));
            d.Make = "Kestrel ";
            d.Model = QString("Kestrel K5") + QChar(0);
            d.ExposureTime = 0.008;
        }
        return d;
    };
    // The description keeps its CRLF, as kind 4 expects it back unchanged.
    b.readDescription = [](const QString&) { return QString("Two lines\r\nof text"); };
    b.fileCreationDate = [](const QString&) { return QDateTime(QDate(2020, 1, 2), QTime(8, 0)); };
    return b;
}
} // namespace

TEST(Captions, KindsGiveTheirTexts)
{
    const CaptionBuilder b = builder();
    struct Case
    {
        int kind;
        const char* file;
        const char* text;
    };
    // Kind 2 falls back to the stubbed file date for a non-JPEG and for a JPEG without camera
    // data. Kind 5 gives nothing for camera.png even though the stub would answer, since only
    // JPEGs are read. Kind 9 is outside the known kinds and gives an empty text.
    const Case cases[] = {
        {0, "/p/camera.jpg", ""},
        {1, "/p/camera.jpg", "camera.jpg"},
        {2, "/p/camera.jpg", "Sunday, 4 July 2021"},      // the date the photo was taken
        {2, "/p/plain.png", "Thursday, 2 January 2020"},  // not a JPEG: the file's date
        {2, "/p/nodata.jpg", "Thursday, 2 January 2020"}, // a JPEG without camera data
        {3, "/p/camera.jpg", "camera.jpg, 04/07/2021"},   // day only, short format
        {4, "/p/camera.jpg", "Two lines\r\nof text"},
        {5, "/p/camera.jpg", "Kestrel K5, 1/125"}, // the make the model repeats is dropped
        {5, "/p/camera.png", ""},                  // no camera fields for other types
        {5, "/p/nodata.jpg", ""},
        {6, "/p/camera.jpg", "/p/camera.jpg"},
        {9, "/p/camera.jpg", ""},
    };
    // The streamed kind and file name show which case failed.
    for (const Case& c : cases)
        EXPECT_EQ(b.caption(c.kind, c.file), QString::fromUtf8(c.text)) << c.kind << " " << c.file;

    CaptionBuilder hidden = builder();
    hidden.hideFileExt = true;
    EXPECT_EQ(hidden.caption(1, "/p/camera.jpg"), "camera");
}

TEST(Captions, CameraAndExposureTexts)
{
    struct Exposure
    {
        double t;
        const char* text;
    };
    // Times under one second become 1/round(1/t): 0.008 gives 1/125, 0.3 gives 1/3, and exactly
    // 1.0 still gives "1/1". Longer times round to a whole number with halves going to the even
    // one, so 2.5 gives 2 and 3.5 gives 4; zero and negative give nothing.
    const Exposure exposures[] = {{0.008, "1/125"}, {2.5, "2"}, {3.5, "4"},  {1.0, "1/1"},
                                  {0.0, ""},        {-1, ""},   {0.3, "1/3"}};
    for (const Exposure& e : exposures)
        EXPECT_EQ(CaptionBuilder::exposureText(e.t), e.text) << e.t;

    // Make and model are joined by one space. The exposure text is added only for a positive time,
    // and a make of blanks alone gives an empty text.
    EXPECT_EQ(CaptionBuilder::cameraText("Acme", "Snap 3", 0), "Acme Snap 3");
    EXPECT_EQ(CaptionBuilder::cameraText("", "", 0.5), "1/2");
    EXPECT_EQ(CaptionBuilder::cameraText("  ", "", 0), "");
}

namespace {
// Rows of the image that hold caption-coloured pixels.
QList<int> inkRows(const QImage& img)
{
    QList<int> rows;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qRed(img.pixel(x, y)) > 128 && qGreen(img.pixel(x, y)) < 100) {
                rows << y;
                break;
            }
    return rows;
}
} // namespace

TEST(Captions, BandsSitAtTheTopAndGrowUpFromTheBottom)
{
    const QRect area(0, 0, 400, 300);
    CaptionPainter::Style style;
    style.pointSize = 12;
    style.colour = Qt::red;

    QImage img(area.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        CaptionPainter::draw(p, area, "Top caption", style, "Bottom", style);
    }
    const QList<int> rows = inkRows(img);
    ASSERT_FALSE(rows.isEmpty());
    // Ink starts 20 to 60 rows from the top and ends 20 to 60 rows above the bottom, so both bands
    // sit inside a margin of about 20 pixels.
    EXPECT_GE(rows.first(), 20);
    EXPECT_LT(rows.first(), 60);
    EXPECT_GT(rows.last(), 300 - 60);
    EXPECT_LE(rows.last(), 300 - 20);

    // Six repeats are far wider than 400 pixels, forcing several wrapped lines.
    const QString longText = QString("a long caption that must wrap ").repeated(6);
    const QRect one = CaptionPainter::bottomBand(area, style, "short");
    const QRect many = CaptionPainter::bottomBand(area, style, longText);
    EXPECT_LT(many.top(), one.top());       // grows upwards
    EXPECT_EQ(many.bottom(), one.bottom()); // ends at the same place
    // area.bottom() is 299, so the bottom band ends at row 279 whatever its height.
    EXPECT_EQ(one.bottom(), area.bottom() - 20);
}
