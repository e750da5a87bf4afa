/*
 * Tests PhotoPile, which adds each photo as a print on a pile picture kept as a file in its
 * temporary folder. PileFixture gives the pile a one-colour background and turns rotation and
 * black-and-white off. It feeds the pile scripted random answers so each print lands where the
 * case says, and ScriptedRandom records each range asked for. add() composes a photo onto a canvas
 * and remembers where it landed, and onDisk() reads the pile file back for pixel checks. The cases
 * cover print size, the maximum count, rotation, grey prints, key-colour holes, backgrounds, and a
 * pile file that is changed, removed or cannot be written.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "ComposeFixture.h"
#include "TestSupport.h"
#include "display/PhotoPile.h"
#include "model/KivroSettings.h"

namespace {
// Opaque ARGB colours. Back is set as both background colours, so any uncovered part of a fresh
// pile reads as Back.
constexpr QRgb Red = 0xffff0000;
constexpr QRgb Blue = 0xff0000ff;
constexpr QRgb Back = 0xff204060;

struct PileFixture
{
    QTemporaryDir dir;
    QString temp = dir.filePath("tmp/");
    KivroSettings settings;
    ScriptedRandom random;
    // The pile takes its random numbers from the script; cases list the answers in the order the
    // pile draws them.
    PhotoPile pile{settings, random.function()};
    QString red, blue;

    PileFixture()
    {
        QDir().mkpath(temp);
        settings.BackgroundColour = settings.BackgroundColour2 = QColor::fromRgb(Back);
        // With rotation and grey prints off, each add draws only the x and y positions.
        settings.PileOfPixMaxRotate = 0;
        settings.PileOfPixMaxBAndW = 0;
        pile.setTempFolder(temp);
        red = savePicture(dir, "red.png", solid({300, 200}, Red));
        blue = savePicture(dir, "blue.png", solid({300, 200}, Blue));
    }
    QRect placed; // where the last photo added landed
    Fallible<PhotoComposer::Composition> add(const QString& photo, QSize canvas = {1000, 700})
    {
        auto added = pile.createPileOfPixFile(photo, canvas.width(), canvas.height());
        if (added) placed = added.value.placed;
        return added;
    }
    // Converted to RGB32 so pixels compare as opaque QRgb values, whatever format the file loads
    // in.
    QImage onDisk() const { return QImage(pile.pileOfPixFile()).convertToFormat(QImage::Format_RGB32); }
};
} // namespace

TEST(Pile, PhotoSizeIsTheSmallerScreenSideTimesThePercentHalvesToEven)
{
    struct Case
    {
        QSize screen;
        int percent, size;
    } cases[] = {{{1920, 1080}, 40, 432}, {{1080, 1920}, 40, 432}, {{1002, 2000}, 25, 250},
                 {{2000, 1006}, 25, 252}, {{1010, 2000}, 25, 252}, {{1014, 2000}, 25, 254},
                 {{640, 480}, 90, 432},   {{1000, 1000}, 10, 100}};
    // The smaller side times the percent is rounded half to even: 1002 × 25 % = 250.5 gives 250,
    // 251.5 gives 252, 252.5 gives 252 and 253.5 gives 254.
    for (const Case& c : cases)
        EXPECT_EQ(PhotoPile::photoSize(c.screen, c.percent), c.size)
            << c.screen.width() << "x" << c.screen.height();
}

TEST(Pile, PhotoBoxOnAFullHdScreenAtFortyPercent)
{
    PileFixture f;
    f.pile.setScreenSize({1920, 1080});
    const QString big = savePicture(f.dir, "big.jpg", solid({1800, 1200}, Red));
    const auto added = f.add(big, {1920, 1080});
    ASSERT_TRUE(added) << added.error.toStdString();
    // A 1800 x 1200 photo fits a 432 box as 432 x 288, and the placed box is 11 pixels larger on
    // each side.
    EXPECT_EQ(added.value.placed.size(), QSize(432 + 22, 288 + 22));
}

TEST(Pile, ClearsAfterTheMaximumNumberOfPhotos)
{
    PileFixture f;
    // With a maximum of 3 the fourth photo starts a new pile, so the count runs 1, 2, 3, 1 and the
    // earlier prints are gone from the file.
    f.settings.MaximumPileOfPix = 3;
    QList<int> counts;
    QList<QRect> places;
    const QList<int> xs = {10, 400, 200, 600};
    for (int i = 0; i < 4; ++i) {
        // Each add draws x, then y.
        f.random.answers = {xs[i], 20};
        ASSERT_TRUE(f.add(i == 3 ? f.blue : f.red));
        counts << f.pile.pileCount();
        places << f.placed;
    }
    EXPECT_EQ(counts, QList<int>({1, 2, 3, 1}));
    const QImage pile = f.onDisk();
    EXPECT_EQ(pile.pixel(places[3].center()), Blue);
    // Photos 1..3 went with the old pile.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(pile.pixel(places[i].left() + 40, places[i].top() + 40), Back) << i;
}

TEST(Pile, PhotosPileUpOnTheFileAndStayWhereTheyFell)
{
    PileFixture f;
    f.random.answers = {100, 100};
    ASSERT_TRUE(f.add(f.red));
    f.random.answers = {500, 300};
    const auto shown = f.add(f.blue);
    ASSERT_TRUE(shown);
    const QImage pile = f.onDisk();
    // The canvas handed back is the same picture as the one written to the file, at the canvas
    // size asked for.
    EXPECT_EQ(shown.value.canvas, pile);
    EXPECT_EQ(pile.pixel(150, 150), Red);
    EXPECT_EQ(pile.pixel(600, 400), Blue);
    EXPECT_EQ(pile.size(), QSize(1000, 700));
    // The composed photos are the user's alone, even under a permissive umask.
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(f.pile.pileOfPixFile()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(Pile, RotationDrawsAndCorners)
{
    PileFixture f;
    f.settings.PileOfPixMaxRotate = 30;
    f.random.answers = {0, 300, 200}; // angle R(60) - 30 = -30
    ASSERT_TRUE(f.add(f.red));
    // The angle is drawn from a range of twice the maximum, so a maximum of 30 asks for 60; 322 is
    // the box width of an unturned 300-wide print.
    EXPECT_EQ(f.random.asked.first(), 60);
    const QRect r = f.placed;
    EXPECT_GT(r.width(), 322); // a turned print needs a bigger box
    const QImage pile = f.onDisk();
    EXPECT_EQ(pile.pixel(r.topLeft()), Back); // a keyed corner shows the pile
    EXPECT_EQ(pile.pixel(r.center()), Red);

    // Straight prints: no draw for the angle, the box corners are the print's outline.
    PileFixture g;
    g.random.answers = {300, 200};
    ASSERT_TRUE(g.add(g.red));
    // Without rotation only x and y are drawn, and the box's top-left pixel is black.
    EXPECT_EQ(g.random.asked.size(), 2);
    EXPECT_EQ(g.onDisk().pixel(g.placed.topLeft()), 0xff000000u);
}

TEST(Pile, BlackAndWhiteProportion)
{
    struct Case
    {
        int proportion, draw;
        bool grey;
    } cases[] = {{0, 0, false}, {100, 99, true}, {15, 15, true}, {15, 16, false}};
    for (const Case& c : cases) {
        PileFixture f;
        f.settings.PileOfPixMaxBAndW = c.proportion;
        // With grey prints on, the first draw is from a range of 100 and decides the colour: at
        // proportion 15 a draw of 15 greys the print and 16 does not. At proportion 0 there is no
        // such draw.
        f.random.answers = {c.draw, 10, 10};
        if (c.proportion == 0) f.random.answers = {10, 10};
        ASSERT_TRUE(f.add(f.red));
        EXPECT_EQ(f.random.asked.contains(100), c.proportion > 0);
        EXPECT_EQ(isGrey(f.onDisk().pixel(f.placed.center())), c.grey) << c.proportion << " " << c.draw;
    }
}

TEST(Pile, KeyColouredAreasShowThePileBeneath)
{
    PileFixture f;
    f.random.answers = {100, 100};
    ASSERT_TRUE(f.add(f.red));
    QImage holed = solid({300, 200}, Blue);
    QPainter(&holed).fillRect(100, 50, 60, 60, QColor::fromRgb(PhotoComposer::KeyColour));
    const QString file = savePicture(f.dir, "holed.png", holed);
    f.random.answers = {100, 100};
    ASSERT_TRUE(f.add(file));
    const QImage pile = f.onDisk();
    // The print sits at the placed corner plus 11. Photo pixel (130, 80) lies inside the
    // key-coloured square at (100, 50) of size 60, so the red print beneath shows through.
    EXPECT_EQ(pile.pixel(100 + 11 + 130, 100 + 11 + 80), Red); // through the hole
    EXPECT_EQ(pile.pixel(100 + 11 + 20, 100 + 11 + 20), Blue);
}

TEST(Pile, PhotoLargerThanTheCanvasIsPlacedAtZero)
{
    PileFixture f;
    f.settings.PileOfPixImageSize = 90;
    // The print does not fit across the 340-wide canvas, so x is 0 without a draw and 77 is used
    // for y.
    f.random.answers = {77, 77};
    ASSERT_TRUE(f.add(f.red, {340, 800}));
    EXPECT_EQ(f.placed.left(), 0);
    EXPECT_EQ(f.random.asked.size(), 1); // only the vertical range was drawn from
}

TEST(Pile, TextureOrColoursForANewPile)
{
    PileFixture f;
    QImage texture(16, 16, QImage::Format_RGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            texture.setPixel(x, y, qRgb(x * 16, y * 16, 90));
    f.settings.PileOfPixBGFile = savePicture(f.dir, "texture.png", texture);
    f.random.answers = {500, 400};
    ASSERT_TRUE(f.add(f.red));
    QImage pile = f.onDisk();
    // The texture is tiled from the origin, so (16 × 3 + 5, 16 + 7) repeats texture pixel (5, 7).
    EXPECT_EQ(pile.pixel(0, 0), texture.pixel(0, 0));
    EXPECT_EQ(pile.pixel(16 * 3 + 5, 16 + 7), texture.pixel(5, 7));

    // A texture that cannot be loaded is ignored: the colours (a gradient here) remain.
    f.pile.deletePopFile();
    // After deletePopFile the next add starts a new pile and reads the background settings afresh.
    f.settings.PileOfPixBGFile = f.dir.filePath("missing.jpg");
    f.settings.BackgroundColour2 = Qt::white;
    f.random.answers = {500, 400};
    ASSERT_TRUE(f.add(f.red));
    pile = f.onDisk();
    EXPECT_EQ(pile.pixel(0, 0), Back);
    // With no usable texture the pile is a top-to-bottom gradient from BackgroundColour to
    // BackgroundColour2: the top-left pixel is Back and the bottom row is near white.
    EXPECT_GT(qGray(pile.pixel(0, 699)), 240);
}

TEST(Pile, DeletingThePileFileStartsANewPile)
{
    PileFixture f;
    ASSERT_TRUE(f.add(f.red));
    ASSERT_TRUE(f.add(f.red));
    EXPECT_EQ(f.pile.pileCount(), 2);
    f.pile.deletePopFile();
    EXPECT_FALSE(QFileInfo::exists(f.pile.pileOfPixFile()));
    f.pile.deletePopFile(); // nothing there: ignored
    ASSERT_TRUE(f.add(f.blue));
    EXPECT_EQ(f.pile.pileCount(), 1);
}

TEST(Pile, PileFileChangedByAnotherProgram)
{
    PileFixture f;
    f.random.answers = {10, 10};
    ASSERT_TRUE(f.add(f.red));
    // Deleted: a fresh pile.
    QFile::remove(f.pile.pileOfPixFile());
    f.random.answers = {600, 400};
    ASSERT_TRUE(f.add(f.blue));
    EXPECT_EQ(f.pile.pileCount(), 1);
    EXPECT_EQ(f.onDisk().pixel(50, 50), Back);

    // Replaced by another picture: that picture is the pile now.
    QThread::msleep(5);
    // Another picture written over the file becomes the pile: the count goes on to 2, and its
    // green shows wherever no print fell.
    solid({1000, 700}, 0xff00ff00).save(f.pile.pileOfPixFile(), "BMP");
    f.random.answers = {600, 400};
    ASSERT_TRUE(f.add(f.blue));
    EXPECT_EQ(f.pile.pileCount(), 2);
    EXPECT_EQ(f.onDisk().pixel(50, 50), 0xff00ff00u);

    // Replaced by something unreadable: a fresh pile instead of failing for ever.
    writeFile(f.pile.pileOfPixFile(), "garbage");
    f.random.answers = {600, 400};
    ASSERT_TRUE(f.add(f.blue));
    EXPECT_EQ(f.pile.pileCount(), 1);
    EXPECT_EQ(f.onDisk().pixel(50, 50), Back);
}

TEST(Pile, FailuresCountAsFailedAndKeepThePreviousPile)
{
    PileFixture f;
    ASSERT_TRUE(f.add(f.red));
    const QByteArray before = readFile(f.pile.pileOfPixFile());
    writeFile(f.dir.filePath("broken.png"), "\x89PNG\r\n\x1a\n broken");
    EXPECT_FALSE(f.add(f.dir.filePath("broken.png")));
    EXPECT_FALSE(f.add(f.dir.filePath("missing.jpg")));
    // Neither failed add touched the file: it still holds exactly what the first add wrote.
    EXPECT_EQ(readFile(f.pile.pileOfPixFile()), before);
    EXPECT_TRUE(f.add(f.blue)); // the next photo works
}

TEST(Pile, MissingOrReadOnlyTemporaryFolder)
{
    PileFixture f;
    f.pile.setTempFolder(f.dir.filePath("gone/"));
    const auto added = f.add(f.red);
    EXPECT_FALSE(added);
    EXPECT_FALSE(added.error.isEmpty());

    const QString locked = f.dir.filePath("locked/");
    QDir().mkpath(locked);
    // The folder is made read-only for its owner, and the write probe skips the check when the
    // process can write there anyway.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    f.pile.setTempFolder(locked);
    const bool writable = QFile(locked + "probe").open(QIODevice::WriteOnly); // root writes anyway
    if (!writable) EXPECT_FALSE(f.add(f.red));
    // Write permission is given back so the temporary directory can be removed at the end.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    f.pile.setTempFolder(f.temp);
    EXPECT_TRUE(f.add(f.red));
    // The pile file is ~pop.bmp inside the temporary folder set most recently.
    EXPECT_TRUE(QFileInfo::exists(f.temp + "~pop.bmp"));
}
