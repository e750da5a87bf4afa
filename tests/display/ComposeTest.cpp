/*
 * Tests PhotoComposer's steps: fitting a photo to a size, the print border, turning with keyed
 * corners, flood fill, random and centred placement, the soft shadow and writing a bitmap;
 * CanvasBackground is tested too. compose takes a canvas and Params and returns a result that is
 * true on success, carrying the composed canvas and the rect where the picture was placed, or an
 * error text. Placement draws come from the injected Random function. ScriptedRandom answers from
 * a script and records each n asked, so tests can check both the position and which draws were
 * made.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "ComposeFixture.h"
#include "TestSupport.h"
#include "display/CanvasBackground.h"
#include "display/PhotoComposer.h"

namespace {
constexpr QRgb Red = 0xffff0000;
constexpr QRgb Green = 0xff00c000;
// Pixels of this colour are the ones the composer treats as transparent.
constexpr QRgb Key = PhotoComposer::KeyColour;

// No turn and the standard border, so the placed rect is the bordered photo's upright box.
PhotoComposer::Params straight(const QString& photo, const QSize& largest)
{
    PhotoComposer::Params p;
    p.photo = photo;
    p.largest = largest;
    p.border = PhotoComposer::PhotoBorder;
    p.angle = 0;
    return p;
}
} // namespace

// Fitting keeps the aspect ratio and only shrinks: 1200x800 in a 432 box scales by 0.36 to
// 432x288, 1000x100 scales by 0.432 to 432x43, and 300x200 stays as it is.
TEST(Compose, FitsWithinTheLargestSizeAndNeverEnlarges)
{
    struct Case
    {
        QSize photo, largest, fitted;
    } cases[] = {
        {{1200, 800}, {432, 432}, {432, 288}}, // 1920 x 1080 at 40 percent: the 432 box
        {{800, 1200}, {432, 432}, {288, 432}}, {{300, 200}, {432, 432}, {300, 200}}, // smaller: left as it is
        {{432, 432}, {432, 432}, {432, 432}},  {{1000, 100}, {432, 432}, {432, 43}},
        {{640, 480}, {64, 48}, {64, 48}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhotoComposer::fitWithin(solid(c.photo, Red), c.largest).size(), c.fitted)
            << c.photo.width();
}

TEST(Compose, PrintBorderIsTenWhitePixelsInsideAOnePixelBlackOutline)
{
    // 40x30 grows by 2 x (1 + 10) to 62x52. Column and row 0 are the black outline, 1 to 10 are
    // white, the red photo runs from 11 to 50 across and 11 to 40 down, and 51 is white again.
    const QImage bordered = PhotoComposer::addPrintBorder(solid({40, 30}, Red));
    ASSERT_EQ(bordered.size(), QSize(62, 52));
    struct Probe
    {
        QPoint at;
        QRgb colour;
    } probes[] = {{{0, 0}, 0xff000000}, {{61, 51}, 0xff000000}, {{30, 0}, 0xff000000},
                  {{1, 1}, 0xffffffff}, {{10, 10}, 0xffffffff}, {{11, 11}, Red},
                  {{50, 40}, Red},      {{51, 41}, 0xffffffff}, {{60, 25}, 0xffffffff}};
    for (const Probe& p : probes)
        EXPECT_EQ(bordered.pixel(p.at), p.colour) << p.at.x() << "," << p.at.y();
}

TEST(Compose, TurnedPictureHasKeyedCornersAndKeepsItsMiddle)
{
    const QImage print = PhotoComposer::addPrintBorder(solid({200, 120}, Red));
    // The turned print's box is larger than the print, and the parts of the box outside the print
    // are filled with Key, including (3,3) near a corner.
    const QImage turned = PhotoComposer::rotateWithKeyedCorners(print, 12);
    EXPECT_GT(turned.width(), print.width());
    EXPECT_GT(turned.height(), print.height());
    const QPoint corners[] = {{0, 0},
                              {turned.width() - 1, 0},
                              {0, turned.height() - 1},
                              {turned.width() - 1, turned.height() - 1},
                              {3, 3}};
    for (const QPoint& c : corners)
        EXPECT_EQ(turned.pixel(c), Key) << c.x() << "," << c.y();
    EXPECT_EQ(turned.pixel(turned.width() / 2, turned.height() / 2), Red);
    // No grey corner is left beside the print: what the wand did not take is the outline's blend.
    int grey = 0;
    for (int y = 0; y < turned.height(); ++y)
        for (int x = 0; x < turned.width(); ++x)
            grey += turned.pixel(x, y) == PhotoComposer::CornerColour;
    EXPECT_EQ(grey, 0);

    // Key pixels get alpha 0, while the print's middle stays fully opaque.
    const QImage keyed = PhotoComposer::keyToTransparent(turned);
    EXPECT_EQ(qAlpha(keyed.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(keyed.pixel(keyed.width() / 2, keyed.height() / 2)), 255);
}

TEST(Compose, FloodFillTakesOnlyTheConnectedSimilarArea)
{
    // A fill from (0,0) takes the 0x48 pixel, 8 steps away per channel, and the whole left area up
    // to (7,9). It stops at the black wall in columns 8 and 9 and never reaches the grey on the
    // right.
    QImage image = solid({20, 10}, 0xff404040);
    QPainter(&image).fillRect(8, 0, 2, 10, Qt::black); // a wall between two grey areas
    image.setPixel(2, 2, 0xff484848);                  // within the tolerance
    PhotoComposer::floodFill(image, {0, 0}, Key, PhotoComposer::CornerTolerance);
    EXPECT_EQ(image.pixel(2, 2), Key);
    EXPECT_EQ(image.pixel(7, 9), Key);
    EXPECT_EQ(image.pixel(8, 5), 0xff000000u);
    EXPECT_EQ(image.pixel(15, 5), 0xff404040u);
}

TEST(Compose, KeyColourInsideThePhotoShowsTheCanvasThrough)
{
    QTemporaryDir dir;
    QImage photo = solid({100, 80}, Red);
    QPainter(&photo).fillRect(40, 30, 20, 20, QColor::fromRgb(Key));
    const QString file = savePicture(dir, "holed.png", photo);
    ScriptedRandom random;
    // The two answers become the x and y of the top-left corner.
    random.answers = {50, 60};
    PhotoComposer composer(random.function());
    const auto composed = composer.compose(solid({400, 300}, Green), straight(file, {200, 200}));
    ASSERT_TRUE(composed) << composed.error.toStdString();
    const QImage& canvas = composed.value.canvas;
    const QPoint at = composed.value.placed.topLeft();
    EXPECT_EQ(at, QPoint(50, 60));
    // The photo fits in 200x200 unscaled and sits 11 pixels in, behind outline and border, so at +
    // (61, 51) is photo pixel (50, 40) inside the Key hole and shows the green canvas; at + (21,
    // 21) is red photo and at + (5, 5) is white border.
    EXPECT_EQ(canvas.pixel(at + QPoint(11 + 50, 11 + 40)), Green); // the hole
    EXPECT_EQ(canvas.pixel(at + QPoint(11 + 10, 11 + 10)), Red);
    EXPECT_EQ(canvas.pixel(at + QPoint(5, 5)), 0xffffffffu);
}

TEST(Compose, GreyOnRequest)
{
    QTemporaryDir dir;
    const QString file = savePicture(dir, "red.png", solid({60, 40}, Red));
    for (bool grey : {false, true}) {
        // Each draw answers 0; only the middle pixel's greyness is compared with the request.
        PhotoComposer composer([](int) { return 0; });
        auto p = straight(file, {100, 100});
        p.blackAndWhite = grey;
        const auto composed = composer.compose(solid({300, 200}, Green), p);
        ASSERT_TRUE(composed);
        const QRgb middle = composed.value.canvas.pixel(composed.value.placed.center());
        EXPECT_EQ(isGrey(middle), grey);
    }
}

TEST(Compose, RandomPlacementRule)
{
    // Each axis draws from canvas − picture − 19: 1920 − 454 − 19 = 1447 and 1080 − 310 − 19 =
    // 751. An axis whose range is not positive is set to 0 with no draw: 1920 − 2000 − 19 is
    // negative, and 1901 + 19 = 1920 leaves 0.
    struct Case
    {
        QSize picture, canvas;
        QList<int> asked;
    } cases[] = {
        {{454, 310}, {1920, 1080}, {1920 - 454 - 19, 1080 - 310 - 19}},
        {{2000, 310}, {1920, 1080}, {1080 - 310 - 19}}, // too wide: x is 0, no draw
        {{1901, 1061}, {1920, 1080}, {}},               // ranges of 0: both 0
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        random.answers = {7, 9};
        PhotoComposer composer(random.function());
        const QPoint at = composer.randomPlacement(c.picture, c.canvas);
        EXPECT_EQ(random.asked, c.asked) << c.picture.width();
        // x is the first answer, 7, only when both axes drew; in the wide case the single draw of
        // 7 goes to y.
        EXPECT_EQ(at.x(), c.asked.size() == 2 ? 7 : 0);
    }
}

TEST(Compose, CentredPlacementAndTheWideCanvasRule)
{
    // Centring divides the spare space by two with integer division: (1920 − 400) / 2 = 760 and
    // (1920 − 401) / 2 = 759. A canvas twice the screen width makes one draw to pick the half, and
    // the right half adds 1920. A canvas narrower than the screen centres in the canvas: (1280 −
    // 400) / 2 = 440.
    struct Case
    {
        QSize picture, canvas, screen;
        int answer;
        QPoint at;
        int draws;
    } cases[] = {
        {{400, 300}, {1920, 1080}, {1920, 1080}, 9, {760, 390}, 0},
        {{401, 301}, {1920, 1080}, {1920, 1080}, 9, {759, 389}, 0},
        {{400, 300}, {3840, 1080}, {1920, 1080}, 6, {760 + 1920, 390}, 1}, // R(10) > 5: right part
        {{400, 300}, {3840, 1080}, {1920, 1080}, 5, {760, 390}, 1},
        {{400, 300}, {1280, 1080}, {1920, 1080}, 9, {440, 390}, 0}, // narrower than the screen
    };
    for (const Case& c : cases) {
        ScriptedRandom random;
        random.answers = {c.answer};
        PhotoComposer composer(random.function());
        EXPECT_EQ(composer.centredPlacement(c.picture, c.canvas, c.screen), c.at)
            << c.canvas.width() << " " << c.answer;
        EXPECT_EQ(random.asked.size(), c.draws);
    }
}

TEST(Compose, SoftShadowFallsRightAndDown)
{
    QTemporaryDir dir;
    const QString file = savePicture(dir, "red.png", solid({100, 60}, Red));
    // Answering n / 2 puts the picture mid-canvas, leaving room for the shadow on every side.
    PhotoComposer composer([](int n) { return n / 2; });
    const QRgb background = 0xffc0c0c0;
    const auto composed = composer.compose(solid({500, 400}, background), straight(file, {200, 200}));
    ASSERT_TRUE(composed);
    const QImage& canvas = composed.value.canvas;
    const QRect r = composed.value.placed;
    EXPECT_LT(qGray(canvas.pixel(r.right() + 2, r.center().y())), 128); // under the offset shadow
    EXPECT_LT(qGray(canvas.pixel(r.center().x(), r.bottom() + 2)), 128);
    EXPECT_LT(qGray(canvas.pixel(r.right() + 5, r.center().y())), qGray(background)); // softly fading
    // The shadow is offset 2 to the right and down and blurs 3 further, so it ends 5 pixels past
    // the edge and leaves the background exact 6 pixels out.
    EXPECT_EQ(canvas.pixel(r.right() + 6, r.center().y()), background); // radius 3 + offset 2 ends
    EXPECT_EQ(canvas.pixel(r.left() - 2, r.center().y()), background);  // nothing up and left
    EXPECT_EQ(canvas.pixel(r.center().x(), r.top() - 2), background);
}

TEST(Compose, WritesAWindowsBitmapOf24Bits)
{
    QTemporaryDir dir;
    const QString file = savePicture(dir, "red.jpg", solid({64, 48}, Red));
    PhotoComposer composer([](int) { return 0; });
    auto p = straight(file, {100, 100});
    // Setting output makes compose also write the canvas to this file.
    p.output = dir.filePath("~pop.bmp");
    const auto composed = composer.compose(solid({320, 200}, Green), p);
    ASSERT_TRUE(composed);
    const QImage& canvas = composed.value.canvas;
    const QByteArray bytes = readFile(p.output);
    ASSERT_GT(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), QByteArray("BM"));
    // A bitmap's two file headers take 54 bytes, and byte 28 holds the bits per pixel; read back
    // and widened to RGB32, the file equals the returned canvas.
    EXPECT_EQ(quint8(bytes[28]), 24); // bits per pixel
    EXPECT_EQ(QImage(p.output).convertToFormat(QImage::Format_RGB32), canvas);
}

TEST(Compose, FailuresLeaveCanvasAndOutputAlone)
{
    QTemporaryDir dir;
    const QString good = savePicture(dir, "red.png", solid({64, 48}, Red));
    // A file named .jpg whose contents do not decode as a picture.
    writeFile(dir.filePath("broken.jpg"), QByteArray("\xff\xd8\xff\xe0 not really a jpeg", 22));
    // An output file with known contents shows that a failed compose never overwrites it.
    writeFile(dir.filePath("~pop.bmp"), "previous pile");
    struct Case
    {
        const char* what;
        QString photo, output;
    } cases[] = {
        {"missing photo", dir.filePath("gone.jpg"), dir.filePath("~pop.bmp")},
        {"corrupt photo", dir.filePath("broken.jpg"), dir.filePath("~pop.bmp")},
        {"missing output folder", good, dir.filePath("no/such/folder/~pop.bmp")},
    };
    for (const Case& c : cases) {
        PhotoComposer composer([](int) { return 0; });
        const QImage before = solid({320, 200}, Green);
        QImage canvas = before;
        auto p = straight(c.photo, {100, 100});
        p.output = c.output;
        const auto composed = composer.compose(canvas, p);
        EXPECT_FALSE(composed) << c.what;
        EXPECT_FALSE(composed.error.isEmpty()) << c.what;
        // A failure returns a null canvas, while the caller's canvas stays equal to its copy
        // before the call.
        EXPECT_TRUE(composed.value.canvas.isNull()) << c.what; // no half-composed picture
        EXPECT_EQ(canvas, before) << c.what;
        EXPECT_EQ(readFile(dir.filePath("~pop.bmp")), QByteArray("previous pile")) << c.what;
    }
}

TEST(Compose, BackgroundIsColourOrTopToBottomGradient)
{
    // Equal colours give a plain fill. Black to white over 101 rows runs from near 0 at row 0 to
    // near 255 at row 100, is about 128 at row 50, and is the same across each row. A missing
    // texture returns false and leaves the image null.
    const QImage plain = CanvasBackground::coloured({100, 50}, Qt::blue, Qt::blue);
    EXPECT_EQ(plain.pixel(99, 49), QColor(Qt::blue).rgb());
    const QImage gradient = CanvasBackground::coloured({100, 101}, Qt::black, Qt::white);
    EXPECT_LT(qGray(gradient.pixel(50, 0)), 5);
    EXPECT_GT(qGray(gradient.pixel(50, 100)), 250);
    EXPECT_NEAR(qGray(gradient.pixel(50, 50)), 128, 8);
    EXPECT_EQ(gradient.pixel(0, 50), gradient.pixel(99, 50));
    QImage texture;
    EXPECT_FALSE(CanvasBackground::loadTexture("/no/such/texture.jpg", texture));
    EXPECT_TRUE(texture.isNull());
}
