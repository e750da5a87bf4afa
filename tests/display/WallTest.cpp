/*
 * Tests the memory wall: how WallpaperTiler continues a background texture across pans, how
 * MemoryWall sizes, frames, centres and saves a photo, and how FrameCatalogue reads border widths
 * from frame file names and keeps the list of frames in use. WallFixture sets up a temporary
 * Frames folder, settings with a fixed background colour, and a MemoryWall that draws from a
 * ScriptedRandom. Tests set its answers and check the ranges it was asked for. Frames are drawn
 * with one colour per side, so a composed wall shows where each part of the frame landed. The last
 * test checks the frames and textures in the build folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "ComposeFixture.h"
#include "TestSupport.h"
#include "components/ImageIO.h"
#include "components/PictureOperations.h"
#include "display/FrameCatalogue.h"
#include "display/MemoryWall.h"
#include "model/KivroSettings.h"

namespace {
// Red fills the test photo and Back is the wall background, so a pixel tells photo from
// background.
constexpr QRgb Red = 0xffff0000;
constexpr QRgb Back = 0xff203040;

// A frame picture whose border is one colour per side and corner, the inside grey.
QImage markedFrame(int size, int b)
{
    // The sides are drawn only between the top and bottom bands, so the corners keep the top or
    // bottom colour except the top-left square, painted last.
    QImage f = solid({size, size}, 0xff808080);
    QPainter p(&f);
    p.fillRect(0, 0, size, b, QColor(200, 0, 0));         // top
    p.fillRect(0, size - b, size, b, QColor(0, 200, 0));  // bottom
    p.fillRect(0, b, b, size - 2 * b, QColor(0, 0, 200)); // left
    // Right edge, between the top and bottom bands.
    p.fillRect(size - b, b, b, size - 2 * b, QColor(200, 200, 0));
    p.fillRect(0, 0, b, b, QColor(255, 255, 255)); // top-left corner
    return f;
}

// A texture in which every pixel differs, so a continued tiling can be told from a restarted one.
QImage uniqueTexture(int w, int h)
{
    QImage t(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            t.setPixel(x, y, qRgb(x % 256, y % 256, (x / 256) * 64 + (y / 256) * 16 + 3));
    return t;
}

struct WallFixture
{
    QTemporaryDir dir;
    QString framesFolder = dir.filePath("Frames/");
    KivroSettings settings;
    FrameCatalogue frames;
    ScriptedRandom random;
    // The wall takes the scripted random as its draw function, so a test fixes the frame,
    // direction and black-and-white draws.
    MemoryWall wall{settings, frames, random.function()};
    QString photo;

    WallFixture()
    {
        QDir().mkpath(framesFolder);
        frames.setFramesFolder(framesFolder);
        settings.BackgroundColour = settings.BackgroundColour2 = QColor::fromRgb(Back);
        // No black-and-white by default, so photo pixels stay red unless a test raises the limit.
        settings.MemoryWallMaxBAndW = 0;
        wall.setOutputFile(dir.filePath("~pop.bmp"));
        // A 400 x 300 photo, the same 4:3 shape as the 640 x 480 and 800 x 600 areas used below.
        photo = savePicture(dir, "red.png", solid({400, 300}, Red));
    }
    void addFrame(const QString& name, int b, int size = 120)
    {
        // The drawn border only colours the picture; the wall takes the width from the number in
        // the file name.
        markedFrame(size, b).save(framesFolder + name);
    }
};
} // namespace

TEST(Wall, TilingContinuesAcrossPans)
{
    using S = WallpaperTiler::State;
    struct Case
    {
        const char* what;
        S last;
        QSize tile;
        int direction;
        S next;
    } cases[] = {
        // 1000 x 800 canvas, 300 x 200 tile, after a tiling that started at 0: columns at 0..900
        // reached 1200, and the next wall from the right continues the cut-off column at -100.
        {"first", S{}, {300, 200}, 0, S{0, 0, 200, 0}},
        {"from the right", S{0, 0, 200, 0}, {300, 200}, 1, S{-100, 0, 100, 0}},
        {"from the right, no overhang", S{0, 0, 0, 0}, {250, 200}, 1, S{0, 0, 0, 0}},
        {"from the bottom", S{0, 0, 200, 0}, {300, 300}, 2, S{0, 0, 200, 100}},
        {"from the bottom, overhang", S{0, 0, 200, 100}, {300, 300}, 2, S{0, -200, 200, 200}},
        {"from the left", S{-100, 0, 200, 0}, {300, 200}, 3, S{-300, 0, 200, 0}},
        {"from the top", S{0, -50, 0, 50}, {300, 200}, 4, S{0, -50, 200, 150}},
        {"other direction", S{-100, -50, 0, 0}, {300, 200}, 7, S{0, 0, 200, 0}},
    };
    // Direction 0 starts fresh and 1 to 4 continue; for example, from the bottom with a 100
    // overhang and 300 high tiles, rows start at 100 - 300 = -200, reach 1000, and leave a 200
    // overhang; direction 7 falls back to a fresh start.
    for (const Case& c : cases)
        EXPECT_EQ(WallpaperTiler::next(c.last, c.tile.width(), c.tile.height(), 1000, 800, c.direction),
                  c.next)
            << c.what;
}

// For each direction, pixels of the new wall must match an endless tiling of the old wall's plane
// shifted by one wall width or height.
TEST(Wall, EachPanDirectionContinuesThePattern)
{
    const QImage texture = uniqueTexture(300, 200);
    const int W = 1000, H = 800;
    // Where each direction puts the new wall relative to the old one.
    const QPoint shift[] = {{}, {W, 0}, {0, H}, {-W, 0}, {0, -H}};
    for (int d = 1; d <= 4; ++d) {
        WallpaperTiler tiler;
        QImage old = solid({W, H}, 0);
        ASSERT_TRUE(tiler.tile(old, texture, 0));
        QImage next = solid({W, H}, 0);
        tiler.tile(next, texture, 1); // a pan to the right first, so offsets are not all 0
        old = next;
        const auto before = tiler.state();
        next = solid({W, H}, 0);
        ASSERT_TRUE(tiler.tile(next, texture, d));
        // On the endless plane the new wall's pixel p is the old wall's p + shift.
        for (const QPoint p : {QPoint(0, 0), QPoint(5, 7), QPoint(W - 1, H - 1), QPoint(333, 444)}) {
            // The texture position is the plane position modulo the tile size, made non-negative
            // because % of a negative stays negative: -100 % 300 is -100, and +300 gives 200.
            const QPoint plane = p + shift[d] - QPoint(before.offsetX, before.offsetY);
            const int tx = ((plane.x() % 300) + 300) % 300;
            const int ty = ((plane.y() % 200) + 200) % 200;
            EXPECT_EQ(next.pixel(p), texture.pixel(tx, ty))
                << "direction " << d << " at " << p.x() << "," << p.y();
        }
    }
}

// A null texture returns false, leaves the canvas as it was and keeps the tiler's initial state;
// on a wall, an unloadable background file leaves the background colour.
TEST(Wall, TextureThatCannotBeLoadedLeavesTheCanvas)
{
    WallpaperTiler tiler;
    QImage canvas = solid({100, 100}, Back);
    EXPECT_FALSE(tiler.tile(canvas, QImage(), 1));
    EXPECT_EQ(canvas.pixel(50, 50), Back);
    EXPECT_EQ(tiler.state(), WallpaperTiler::State{});

    WallFixture f;
    f.addFrame("Oak - 10.png", 10);
    f.settings.MemoryWallBGFile = f.dir.filePath("no texture.jpg");
    const auto wall = f.wall.wallPicture(f.photo, QString(), 640, 480, 1);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall.value.image.pixel(2, 2), Back);
}

TEST(Wall, LargestSizeAndTheNoFrameRule)
{
    struct Case
    {
        QSize area;
        int percent, border;
        QSize largest;
        bool framed;
    } cases[] = {
        {{640, 480}, 10, 40, {64, 48}, false}, // 2B = 80 exceeds both: no frame
        {{640, 480}, 80, 40, {432, 304}, true},   {{1920, 1080}, 80, 56, {1424, 752}, true},
        {{640, 480}, 50, 121, {320, 240}, false}, // exceeds the height only
        {{640, 480}, 50, 120, {320, 240}, false}, // would leave no room at all for the photo
        {{640, 480}, 50, 0, {320, 240}, false},   // no border: not used
        {{1001, 480}, 50, 10, {480, 220}, true},  // 500.5 halves to even
        {{1003, 480}, 50, 10, {482, 220}, true},  // 501.5
    };
    for (const Case& c : cases) {
        bool framed = !c.framed;
        // framed starts at the opposite of the expected value, so the check shows largestSize
        // wrote it; for example, 80% of 640 x 480 is 512 x 384, and less 2 x 40 gives 432 x 304.
        EXPECT_EQ(MemoryWall::largestSize(c.area, c.percent, c.border, &framed), c.largest)
            << c.area.width() << " " << c.percent << " " << c.border;
        EXPECT_EQ(framed, c.framed);
    }
}

TEST(Wall, SmallAreaShowsThePhotoWithoutItsFrame)
{
    WallFixture f;
    f.addFrame("Oak - 40.png", 40, 200);
    f.settings.MemoryWallImageSize = 10;
    const auto shown = f.wall.wallPicture(f.photo, f.dir.filePath("~pop.bmp"), 640, 480, 1);
    ASSERT_TRUE(shown) << shown.error.toStdString();
    EXPECT_TRUE(shown.value.frame.isEmpty());
    // At 10% the 40 pixel border cannot fit, so the bare 64 x 48 photo sits centred at (288, 216).
    EXPECT_EQ(shown.value.placed, QRect((640 - 64) / 2, (480 - 48) / 2, 64, 48));
    EXPECT_EQ(shown.value.image.pixel(shown.value.placed.center()), Red);
}

TEST(Wall, FramedPictureHangsCentredWithTheFrameEdgesAndCorners)
{
    WallFixture f;
    const int b = 20;
    f.addFrame("Marked - 20.png", b);
    f.settings.MemoryWallImageSize = 50;
    const auto wall = f.wall.wallPicture(f.photo, f.dir.filePath("~pop.bmp"), 800, 600, 1);
    ASSERT_TRUE(wall);
    const QImage& shown = wall.value.image;
    EXPECT_EQ(wall.value.frame, "Marked - 20.png");
    // Largest 400 x 300 less the border: the photo fits in 360 x 260, so 346 x 260 framed.
    const QRect r = wall.value.placed;
    // 400 x 300 scaled by 260/300 is 346.7 wide and kept as 346; adding b on each side gives 386 x
    // 300.
    EXPECT_EQ(r.size(), QSize(346 + 2 * b, 260 + 2 * b));
    EXPECT_EQ(r.topLeft(), QPoint((800 - r.width()) / 2, (600 - r.height()) / 2));
    struct Probe
    {
        QPoint at;
        QRgb colour;
    } probes[] = {{{5, 5}, qRgb(255, 255, 255)},         // the corner square copied
                  {{r.width() / 2, 5}, qRgb(200, 0, 0)}, // top edge
                  {{r.width() / 2, r.height() - 5}, qRgb(0, 200, 0)},
                  {{5, r.height() / 2}, qRgb(0, 0, 200)},
                  {{r.width() - 5, r.height() / 2}, qRgb(200, 200, 0)},
                  {{b + 5, b + 5}, Red}};
    // Probes are relative to the frame's top-left; b + 5 lands inside the photo.
    for (const Probe& p : probes)
        EXPECT_TRUE(sameColour(shown.pixel(r.topLeft() + p.at), p.colour)) << p.at.x() << "," << p.at.y();
    // The saved output file must equal the returned image once converted to RGB32.
    EXPECT_EQ(QImage(f.dir.filePath("~pop.bmp")).convertToFormat(QImage::Format_RGB32), shown);
}

TEST(Wall, PanDirectionsAndTheirPushEffects)
{
    WallFixture f;
    f.addFrame("Oak - 10.png", 10);
    const int effects[] = {19, 23, 17, 21};
    for (int r = 0; r < 4; ++r) {
        // Each pass answers r to a draw over 4, which must give direction r + 1 and the push
        // effect listed for it.
        f.random.answers = {r};
        const auto shown = f.wall.showPhoto(f.photo, {640, 480});
        EXPECT_TRUE(shown);
        EXPECT_EQ(shown.value.direction, r + 1);
        EXPECT_EQ(shown.value.pushEffect, effects[r]);
        EXPECT_EQ(f.random.asked.first(), 4);
        f.random.asked.clear();
    }
}

TEST(Wall, FrameChosenFromTheFramesInUse)
{
    WallFixture f;
    f.addFrame("A - 10.png", 10);
    f.addFrame("B - 12.png", 12);
    f.addFrame("C - 14.png", 14);
    f.frames.setFramesInUse({"B - 12.png", "C - 14.png"});
    f.random.answers = {1};
    const auto wall = f.wall.wallPicture(f.photo, QString(), 640, 480, 1);
    ASSERT_TRUE(wall);
    // Only the two frames in use are offered, so the range is 2 and answer 1 picks C.
    EXPECT_EQ(f.random.asked.first(), 2);
    EXPECT_EQ(wall.value.frame, "C - 14.png");
}

TEST(Wall, BadFramesFailThePictureAndTheNextOneWorks)
{
    struct Case
    {
        const char* what;
        QString name;
        QByteArray content; // empty: a good frame picture
        bool listedOnly = false;
    } cases[] = {
        {"no number", "Plain.png", {}},
        {"dash without number", "Plain - wide.png", {}},
        {"unloadable frame", "Broken - 10.png", "not a picture"},
        {"missing frame file", "Gone - 10.png", {}, true},
    };
    for (const Case& c : cases) {
        WallFixture f;
        if (c.listedOnly)
            f.frames.setFramesInUse({c.name});
        else if (c.content.isEmpty())
            f.addFrame(c.name, 10);
        else
            writeFile(f.framesFolder + c.name, c.content);
        // A texture is set and the tile state reset, so the check below shows whether a failed
        // wall moved the tiling.
        f.settings.MemoryWallBGFile = savePicture(f.dir, "tex.png", uniqueTexture(64, 64));
        f.wall.resetTileState();
        // Each bad frame must fail the wall before any output file is written.
        EXPECT_FALSE(f.wall.wallPicture(f.photo, f.dir.filePath("~pop.bmp"), 640, 480, 1)) << c.what;
        EXPECT_FALSE(QFileInfo::exists(f.dir.filePath("~pop.bmp"))) << c.what;
        EXPECT_EQ(f.wall.tileState(), WallpaperTiler::State{}) << c.what; // the failed wall moved nothing
        // The same fixture must then compose a wall once a good frame is both listed and present.
        f.frames.setFramesInUse({"Good - 10.png"});
        f.addFrame("Good - 10.png", 10);
        EXPECT_TRUE(f.wall.wallPicture(f.photo, f.dir.filePath("~pop.bmp"), 640, 480, 1)) << c.what;
    }
}

TEST(Wall, NoFramesAtAllAndUnloadablePhotosFail)
{
    WallFixture f;
    // With no frame files the wall fails; with a frame, an unloadable photo still fails and a good
    // one works.
    EXPECT_FALSE(f.wall.wallPicture(f.photo, QString(), 640, 480, 1)); // empty "Frames" folder
    f.addFrame("Oak - 10.png", 10);
    EXPECT_FALSE(f.wall.wallPicture(f.dir.filePath("missing.jpg"), QString(), 640, 480, 1));
    EXPECT_TRUE(f.wall.wallPicture(f.photo, QString(), 640, 480, 1));
}

TEST(Wall, BlackAndWhiteDraw)
{
    WallFixture f;
    f.addFrame("Oak - 10.png", 10);
    f.settings.MemoryWallMaxBAndW = 5;
    for (int draw : {5, 6}) {
        // Answer 0 picks the only frame, then a draw over 100 is compared with the limit 5: 5
        // greys the photo, 6 leaves it red.
        f.random.answers = {0, draw};
        const auto shown = f.wall.wallPicture(f.photo, QString(), 640, 480, 1);
        ASSERT_TRUE(shown);
        EXPECT_EQ(f.random.asked.mid(0, 2), QList<int>({1, 100}));
        EXPECT_EQ(isGrey(shown.value.image.pixel(320, 240)), draw <= 5);
        f.random.asked.clear();
    }
}

TEST(FrameCatalogue, BorderWidthsAndDisplayNames)
{
    struct Case
    {
        QString name;
        int border;
        bool readable;
        QString display;
    } cases[] = {
        {"Oak - 40.jpg", 40, true, "Oak "},       {"Walnut Carved - 48.jpg", 48, true, "Walnut Carved "},
        {"Gilded - 56.jpg", 56, true, "Gilded "}, {"Half-Round - 12.png", 12, true, "Half"},
        {"Plain.jpg", 0, false, "Plain"},         {"Thin -0.png", 0, false, "Thin "},
        {"Flat - 0.png", 0, true, "Flat "},       {"Odd - forty.jpg", 0, false, "Odd "},
    };
    for (const Case& c : cases) {
        // ok starts at the opposite of the expected value; a width needs " - " before a number, so
        // "Thin -0" fails while "Flat - 0" reads 0, and display names stop at the first dash.
        bool ok = !c.readable;
        EXPECT_EQ(FrameCatalogue::borderWidth(c.name, &ok), c.border) << c.name.toStdString();
        EXPECT_EQ(ok, c.readable) << c.name.toStdString();
        EXPECT_EQ(FrameCatalogue::displayName(c.name), c.display);
    }
}

TEST(FrameCatalogue, FramesInUseFromTheListFileOrEveryFrame)
{
    FakeHome home;
    QTemporaryDir dir;
    const QString folder = dir.filePath("Frames/");
    QDir().mkpath(folder);
    for (const char* name : {"b - 10.png", "A - 12.png", "C - 14.png"})
        solid({60, 60}, Red).save(folder + name);
    writeFile(folder + "readme.txt", "not a frame");
    FrameCatalogue frames;
    frames.setFramesFolder(folder);
    // Frames are listed sorted regardless of case, and the text file is left out.
    EXPECT_EQ(frames.frameFiles(), QStringList({"A - 12.png", "b - 10.png", "C - 14.png"}));

    const QString data = dir.filePath("data/");
    QDir().mkpath(data);
    EXPECT_FALSE(frames.readFramesInUse(data)); // missing
    EXPECT_EQ(frames.framesInUse(), frames.frameFiles());
    // A file with only a line break counts as empty: reading fails and every frame stays in use.
    writeFile(data + "Frames.dat", "\r\n");
    EXPECT_FALSE(frames.readFramesInUse(data)); // empty
    EXPECT_EQ(frames.framesInUse().size(), 3);
    writeFile(data + "Frames.dat", "C - 14.png\r\nA - 12.png\r\n");
    // The in-use list keeps the order of the file, not the sorted order.
    EXPECT_TRUE(frames.readFramesInUse(data));
    EXPECT_EQ(frames.framesInUse(), QStringList({"C - 14.png", "A - 12.png"}));

    frames.setFramesInUse({"b - 10.png"});
    // Writing puts each name on its own line ending in CRLF.
    ASSERT_TRUE(frames.writeFramesInUse(data));
    EXPECT_EQ(readFile(data + "Frames.dat"), QByteArray("b - 10.png\r\n"));

    // A missing folder gives no frames and none in use.
    FrameCatalogue empty;
    empty.setFramesFolder(dir.filePath("nothing here/"));
    EXPECT_TRUE(empty.frameFiles().isEmpty());
    EXPECT_TRUE(empty.framesInUse().isEmpty());
}

TEST(FrameCatalogue, ShippedFramesAndTexturesAreUsable)
{
    const QString program = QStringLiteral(KIVRO_BUILD_DIR) + "/src/";
    FrameCatalogue frames;
    frames.setFramesFolder(program + "Frames/");
    const QStringList names = frames.frameFiles();
    EXPECT_GE(names.size(), 6);
    ImageIO imageIO;
    for (const QString& name : names) {
        bool ok = false;
        const int b = FrameCatalogue::borderWidth(name, &ok);
        EXPECT_TRUE(ok && b > 0) << name.toStdString();
        const Fallible<QImage> framed =
            PictureOperations::applyFrame(solid({300, 200}, Red), program + "Frames/" + name, b);
        EXPECT_TRUE(framed) << name.toStdString();
        EXPECT_EQ(framed.value.size(), QSize(300 + 2 * b, 200 + 2 * b));
        // Each frame must read a positive border, frame a 300 x 200 picture to 300 + 2b by 200 +
        // 2b, and take at most 150 KiB.
        EXPECT_LE(QFileInfo(program + "Frames/" + name).size(), 150 * 1024);
    }
    for (const char* name : {"Texture.jpg", "Light Wood.jpg", "Yellow Shaded Stripes.jpg"}) {
        // Each listed wallpaper texture must load.
        EXPECT_TRUE(imageIO.loadFile(program + "Wallpaper/" + name, false, false)) << name;
    }
}
