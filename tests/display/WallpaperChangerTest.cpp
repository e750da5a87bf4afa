/*
 * Checks the wallpaper changer against a fake desktop. The Changer fixture fills the changer's
 * function hooks: the file list, the file on screen, a 200 x 100 screen and a desktop callback
 * that records each call. Its random draw logs every n it is asked for and answers from a script.
 * Each test calls changeWallpaper or setCurrentWallpaper, then inspects the draws, the shown
 * messages, what reached the desktop, the values in a temporary registry file and the bitmap that
 * was written.
 */
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/FormatCatalogue.h"
#include "display/DisplayEngine.h"
#include "display/WallpaperChanger.h"
#include "model/KivroSettings.h"
#include "platform/Registry.h"

namespace {

// A changer over a list of files, a 200 x 100 screen and a desktop that records what it is given.
struct Changer
{
    QTemporaryDir dir;
    KivroSettings settings;
    FormatCatalogue formats{settings.formats};
    ScriptedMessages messages;
    QList<int> draws; // the n of every R(n)
    QList<int> answers;
    QStringList files;
    QString onScreen;
    QList<QPair<QString, WallpaperStyle>> handed;
    QString desktopError;
    WallpaperChanger changer{settings, formats, messages, [this](int n) {
                                 draws << n;
                                 // A scripted answer is taken modulo n, so an answer of 2 over
                                 // three files picks index 2; once the script is empty every draw
                                 // picks index 0.
                                 return answers.isEmpty() ? 0 : answers.takeFirst() % n;
                             }};

    Changer()
    {
        settings.formats.ImageFormat = "*.jpg;*.png;*.bmp;";
        settings.formats.VideoFormat = "*.mp4;*.avi;";
        // The trailing slash matters: the written bitmap lands in this folder as KivroWP.bmp,
        // which TheStyleDecidesTheDesktopValues expects.
        changer.setFolder(dir.path() + "/");
        // The registry lives in the temporary folder, so desktopValue can read back what the
        // changer wrote without touching a real desktop.
        changer.setRegistryFile(dir.path() + "/registry.ini");
        changer.fileCount = [this] { return int(files.size()); };
        changer.fileAt = [this](int i) { return files.at(i); };
        changer.sessionFile = [this] { return onScreen; };
        changer.screenSize = [] { return QSize(200, 100); };
        // Every call is logged in handed. The returned text is the outcome: an empty desktopError
        // counts as success, and any other text is reported to the user after the error prefix.
        changer.applyToDesktop = [this](const QString& file, WallpaperStyle style) {
            handed.append({file, style});
            return desktopError;
        };
    }

    // Writes a solid-colour picture into the temporary folder, in the format given by the name's
    // extension, and returns its full path so it can be placed in files.
    QString picture(const QString& name, QSize size, QColor colour) const
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = dir.path() + "/" + name;
        image.save(path);
        return path;
    }

    // Reads one value back from the desktop key of the registry file that the changer wrote.
    QString desktopValue(const QString& name) const
    {
        Registry registry(dir.path() + "/registry.ini");
        registry.openKey(WallpaperChanger::kDesktopKey, false);
        return registry.readString(name);
    }
};

} // namespace

// With only videos in the list, including an upper-case extension, every one of the kDraws draws
// misses. The first draw is over all three files. The attempt still sets wallpaperChanged even
// though it failed and nothing reached the desktop.
TEST(WallpaperChanger, AListOfOnlyVideosFindsNoPictureAfter250Draws)
{
    Changer c;
    c.files = {"/v/a.mp4", "/v/b.avi", "/v/c.MP4"};
    EXPECT_FALSE(c.changer.changeWallpaper(QString(), true));
    EXPECT_EQ(c.draws.size(), WallpaperChanger::kDraws);
    EXPECT_EQ(c.draws.first(), 3);
    EXPECT_EQ(c.messages.texts(),
              QStringList{"An error was encountered setting your wallpaper: No valid image file was found"});
    EXPECT_EQ(c.messages.shown.first().icon, MessageService::Warning);
    EXPECT_TRUE(c.handed.isEmpty());
    EXPECT_TRUE(c.changer.wallpaperChanged());

    // A fresh fixture, so the messages from the first attempt do not mix with this one.
    Changer quiet; // the screen saver's own attempt says nothing
    quiet.files = c.files;
    EXPECT_FALSE(quiet.changer.changeWallpaper(QString(), false));
    EXPECT_TRUE(quiet.messages.shown.isEmpty());
}

// With no files at all there is nothing to draw from, so no draw is made and no message is shown,
// yet the attempt is still recorded.
TEST(WallpaperChanger, AnEmptyListStopsWithoutAWordButCountsAsAnAttempt)
{
    Changer c;
    EXPECT_FALSE(c.changer.changeWallpaper(QString(), true));
    EXPECT_TRUE(c.draws.isEmpty());
    EXPECT_TRUE(c.messages.shown.isEmpty());
    EXPECT_TRUE(c.handed.isEmpty());
    EXPECT_TRUE(c.changer.wallpaperChanged());
}

// A requested style of 0, 1 or 2 overrides the setting, and -1 falls back to it; 7 is not a known
// style and ends up as Center. Tile writes TileWallpaper "1" with WallpaperStyle "0", Stretch
// writes "0" with "2", and Center writes "0" for both. The origin is always zero.
TEST(WallpaperChanger, TheStyleDecidesTheDesktopValues)
{
    struct Case
    {
        int style;   // as asked; -1 the setting
        int setting; // "WallpaperStyle"
        QString tile, wallpaperStyle;
        WallpaperStyle handed;
    };
    const Case cases[] = {
        {0, 2, "1", "0", WallpaperStyle::Tile},    {1, 0, "0", "0", WallpaperStyle::Center},
        {2, 0, "0", "2", WallpaperStyle::Stretch}, {-1, 2, "0", "2", WallpaperStyle::Stretch},
        {-1, 0, "1", "0", WallpaperStyle::Tile},   {7, 0, "0", "0", WallpaperStyle::Center},
    };
    for (const Case& k : cases) {
        // Each case gets a new fixture, so registry values cannot carry over from the case before.
        Changer c;
        c.settings.WallpaperStyle = k.setting;
        c.files = {c.picture("a.png", {40, 20}, Qt::red)};
        EXPECT_TRUE(c.changer.changeWallpaper(QString(), true, k.style));
        EXPECT_EQ(c.desktopValue("TileWallpaper"), k.tile) << k.style;
        EXPECT_EQ(c.desktopValue("WallpaperStyle"), k.wallpaperStyle) << k.style;
        EXPECT_EQ(c.desktopValue("WallpaperOriginX"), "0");
        EXPECT_EQ(c.desktopValue("WallpaperOriginY"), "0");
        EXPECT_EQ(c.desktopValue("Wallpaper"), c.changer.wallpaperFile());
        ASSERT_EQ(c.handed.size(), 1);
        EXPECT_EQ(c.handed.first().first, c.dir.path() + "/KivroWP.bmp");
        EXPECT_EQ(c.handed.first().second, k.handed) << k.style;
        EXPECT_TRUE(c.messages.shown.isEmpty());
    }
}

// Each picture is shrunk to fit 200 x 100 with its aspect kept. 800 x 200 scales by min(200/800,
// 100/200) = 0.25 to give 200 x 50, and 300 x 600 scales by 1/6 to give 50 x 100. orient6.jpg is
// stored as 32 x 64 and comes out as 64 x 32 only when AutoAdjustOrientation is on.
TEST(WallpaperChanger, ThePictureIsABitmapFittedToTheScreenAndUpright)
{
    struct Case
    {
        QString file;
        bool autoOrient;
        QSize written;
    };
    Changer c;
    const Case cases[] = {
        {c.picture("wide.png", {800, 200}, Qt::red), true, {200, 50}},
        {c.picture("tall.png", {300, 600}, Qt::red), true, {50, 100}},
        {c.picture("small.png", {40, 30}, Qt::red), true, {40, 30}}, // never enlarged
        {testDataPath("orient6.jpg"), true, {64, 32}},
        {testDataPath("orient6.jpg"), false, {32, 64}},
    };
    // The same fixture is reused, so each case overwrites the bitmap that the case before wrote.
    for (const Case& k : cases) {
        c.settings.AutoAdjustOrientation = k.autoOrient;
        c.files = {k.file};
        ASSERT_TRUE(c.changer.changeWallpaper(QString(), true)) << k.file.toStdString();
        QImageReader written(c.changer.wallpaperFile());
        EXPECT_EQ(written.format(), "bmp");
        EXPECT_EQ(written.size(), k.written) << k.file.toStdString();
    }
}

// The files are shown.png, clip.mp4 and other.png, with shown.png already on screen. The answers
// mod 3 give 0 (on screen, passed over), 1 (a video), 0 again, then 2. So four draws are made and
// the blue picture is the one used.
TEST(WallpaperChanger, DrawsPassOverTheFileOnScreenAndFilesThatAreNoPictures)
{
    Changer c;
    const QString shown = c.picture("shown.png", {10, 10}, Qt::red);
    const QString other = c.picture("other.png", {10, 10}, Qt::blue);
    c.files = {shown, "/v/clip.mp4", other};
    c.onScreen = shown;
    c.answers = {0, 1, 0, 2};
    ASSERT_TRUE(c.changer.changeWallpaper(QString(), true));
    EXPECT_EQ(c.draws.size(), 4);
    EXPECT_EQ(QImage(c.changer.wallpaperFile()).pixel(0, 0), qRgb(0, 0, 255));
}

// An unreadable picture fails in conversion, before the desktop is asked. A readable one fails
// with the desktop's own text. Both are shown after the same prefix.
TEST(WallpaperChanger, FailuresAreReportedWithTheirText)
{
    struct Case
    {
        QString file;
        QString desktopError;
        QString shown;
    };
    Changer c;
    const QString good = c.picture("good.png", {10, 10}, Qt::red);
    const Case cases[] = {
        {testDataPath("not-an-image.jpg"), "",
         "An error was encountered setting your wallpaper: Error converting file"},
        {good, "\"gsettings\" could not be run",
         "An error was encountered setting your wallpaper: \"gsettings\" could not be run"},
    };
    for (const Case& k : cases) {
        // The fixture is shared across cases, so earlier messages are cleared before each case is
        // checked.
        c.messages.shown.clear();
        c.files = {k.file};
        c.desktopError = k.desktopError;
        EXPECT_FALSE(c.changer.changeWallpaper(k.file, true, 1));
        EXPECT_EQ(c.messages.texts(), QStringList{k.shown});
    }
}

// A non-empty composed picture wins over the current file. Otherwise the current file is used only
// if it is a picture. A video, a text file or nothing returns false and shows no message.
TEST(WallpaperChanger, TheCurrentWallpaperIsTheComposedPictureOrTheCurrentFile)
{
    Changer c;
    const QString pile = c.picture("~pop.bmp", {20, 10}, Qt::green);
    const QString photo = c.picture("photo.png", {20, 10}, Qt::red);
    struct Case
    {
        QString composed, current;
        bool set;
        QRgb colour;
    };
    const Case cases[] = {
        {pile, photo, true, qRgb(0, 255, 0)},
        {"", photo, true, qRgb(255, 0, 0)},
        {"", "/v/clip.mp4", false, 0},
        {"", "/d/letter.txt", false, 0},
        {"", "", false, 0},
    };
    for (const Case& k : cases) {
        // The old bitmap is removed first, so a leftover from an earlier case cannot pass the
        // colour check.
        QFile::remove(c.changer.wallpaperFile());
        c.files = {photo};
        // The hooks capture k by reference, which holds because they are called only inside this
        // iteration.
        c.changer.composedPicture = [&k] { return k.composed; };
        c.changer.currentFile = [&k] { return k.current; };
        EXPECT_EQ(c.changer.setCurrentWallpaper(1), k.set) << k.current.toStdString();
        if (k.set) {
            EXPECT_EQ(QImage(c.changer.wallpaperFile()).pixel(0, 0), k.colour);
        }
        EXPECT_TRUE(c.messages.shown.isEmpty());
    }
}

// In screen-saver mode, two changeWallpaper calls reach the desktop only once, even though the
// first was refused. The refusal also shows no message.
TEST(WallpaperChanger, TheScreenSaverSetsARandomWallpaperOncePerRun)
{
    FakeHome home;
    ScriptedMessages messages;
    RandomSource random(1);
    DisplayEngine engine(RunMode::ScreenSaver, random, messages);
    QTemporaryDir dir;
    int handed = 0;
    engine.wallpaper.setFolder(dir.path() + "/");
    engine.wallpaper.fileCount = [] { return 1; };
    engine.wallpaper.fileAt = [](int) { return testDataPath("orient1.jpg"); };
    engine.wallpaper.applyToDesktop = [&handed](const QString&, WallpaperStyle) {
        ++handed;
        return QString("refused"); // a failed attempt counts too
    };
    engine.settings.formats.ImageFormat = "*.jpg;";
    engine.changeWallpaper();
    engine.changeWallpaper();
    EXPECT_EQ(handed, 1);
    EXPECT_TRUE(messages.shown.isEmpty());
}
