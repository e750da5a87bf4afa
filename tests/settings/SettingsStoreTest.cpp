/*
 * Drives SettingsStore through the SettingsRig fixture against a real store file in a private
 * home. The tests check what setup reads into KivroSettings, what writeReg writes, and what is
 * passed to the recording hooks and scripted messages. Most tests seed the file with put, then
 * either run setup on the rig's own store after startFolders or read back through a fresh store,
 * as the next start would. Written files are compared byte for byte with fixtures after the home
 * path and version are replaced by placeholders. A full disk is simulated with a process file-size
 * limit.
 */
#include <csignal>
#include <functional>

#include <sys/resource.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "SettingsRig.h"
#include "model/SettingsTable.h"
#include "settings/SettingsCodec.h"

namespace {
// No file of this process may grow past a few bytes while it lives: a disk that fills up under
// the store's feet.
class FileSizeLimit
{
public:
    // Saves the current limit and ignores SIGXFSZ before lowering the limit. Without that, a write
    // past the limit would end the test process instead of failing. Only the soft limit is
    // lowered, so the saved limits can be put back.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Puts back the limit and the handler in the reverse of the order in which they were changed.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

using Values = QMap<QString, QString>;

// The store's file with the private home and the program's version as placeholders, so a file
// written once stays comparable.
QByteArray storeFileText(const SettingsRig& rig)
{
    QByteArray text = readFile(rig.registry->filePath());
    // Every test runs in a different private home, so the absolute path is masked to keep fixtures
    // comparable between runs.
    text.replace(rig.home.path().toUtf8(), "@HOME@");
    // The version is masked only where it follows the program name, so other text that happens to
    // match it is left alone.
    return text.replace("Kivro " KIVRO_VERSION, "Kivro @VERSION@");
}

QByteArray storeFixture(const QString& name)
{
    return readFile(testDataPath("settings-store-file/" + name));
}

// The store's file is byte for byte the fixture; one that is not is left in the build tree.
void expectStoreFile(const SettingsRig& rig, const char* fixture)
{
    const QByteArray written = storeFileText(rig);
    // On a mismatch, the written file is saved under the build tree so it can be compared with the
    // fixture or copied over it. The comparison goes through std::string so gtest prints readable
    // text.
    if (written != storeFixture(fixture))
        writeFile(QStringLiteral(KIVRO_BUILD_DIR "/test-output/") + fixture, written);
    EXPECT_EQ(written.toStdString(), storeFixture(fixture).toStdString())
        << fixture << ": the file written is in " KIVRO_BUILD_DIR "/test-output";
}

// A settings object in which every kept value differs from its default.
KivroSettings everythingChanged(const SettingsRig& rig)
{
    KivroSettings s;
    s.Mode = SourceMode::Favorites;
    s.LastDir = rig.home.file("Photos/");
    s.SubFolders = true;
    s.formats.ImageFormat = "*.jpg;";
    s.formats.VideoFormat = "*.mkv;";
    s.formats.SoundFormat = "*.ogg;";
    s.formats.TextFormat = "*.md;";
    s.formats.OfficeFormat = "*.odt;";
    s.formats.ImageOn = false;
    s.formats.VideoOn = false;
    s.formats.SoundOn = true;
    s.formats.TextOn = true;
    s.formats.OfficeOn = true;
    s.formats.ShowTHBFiles = true;
    s.FalseExtension = ".xyz";
    s.ShowHiddenFiles = true;
    s.CDRomDrive = "E";
    s.DataPath = rig.home.file("OtherData/");
    s.DefaultAddPixFolder = "/media/add/";
    s.OpenImageFolder = rig.home.file("Opened/");
    s.SlideshowMode = "1010";
    s.SlideshowDelay = 7;
    s.SlideshowDirection = 0;
    s.FilePosition = 17;
    s.ImageShrink = false;
    s.ImageStretch = true;
    s.VideoShrink = false;
    s.VideoStretch = true;
    s.DefaultVideoZoom = 200;
    s.ImageZoomQuality = 2;
    s.AutoAdjustOrientation = false;
    s.LaunchBigMMSize = 0;
    s.BackgroundColour = QColor(0, 0, 255);
    s.BackgroundColour2 = QColor(0x12, 0x34, 0x56);
    s.Sensitivity = 12;
    s.OnlyEscCanCancelSS = true;
    s.UseMouseWheel = false;
    s.SSToolButton = true;
    s.BeepOnTask = false;
    s.MuteSystemDuringSS = true;
    s.BGMusicEnabled = true;
    s.BGMusicRandom = true;
    s.RandomWallpaper = true;
    s.WallpaperStyle = 2;
    s.TransEnabled = false;
    s.TransDuration = 900;
    s.TransSelection = "1,5,9";
    s.AllowAlternativeTransitions = true;
    s.WordTransitionText = "Hello";
    s.WordTransitionFont = "DejaVu Serif";
    s.WordTransitionBold = false;
    s.WordTransitionItalic = true;
    s.WordTransitionUnderline = true;
    s.SSTopTextDisplayText = 3;
    s.SSTopTextFontSize = 20;
    s.SSTopTextFontColor = QColor(0, 128, 0);
    s.SSTopTextFontBold = false;
    s.SSTopTextFontName = "Liberation Sans";
    s.SSBottomTextDisplayText = 6;
    s.SSBottomTextFontSize = 9;
    s.SSBottomTextFontColor = QColor(1, 2, 3);
    s.SSBottomTextFontBold = false;
    s.SSBottomTextFontName = "Noto Sans";
    s.SSMultiHorz = 6;
    s.SSMultiVert = 5;
    s.MultiShowBGFile = "/tex/a.jpg";
    s.MultiShowShadow = false;
    s.ShowPositionInMultiShow = true;
    s.PileOfPixBGFile = "/tex/b.jpg";
    s.PileOfPixImageSize = 55;
    s.MaximumPileOfPix = 30;
    s.PileOfPixMaxRotate = 0;
    s.PileOfPixMaxBAndW = 50;
    s.MemoryWallTransDuration = 1200;
    s.MemoryWallBGFile = "/tex/c.jpg";
    s.MemoryWallImageSize = 60;
    s.MemoryWallMaxBAndW = 25;
    s.fileDisplayMode = 1;
    s.ThumbnailButtons = false;
    s.ThumbnailHeight = 120;
    s.ThumbnailWidth = 140;
    s.ThumbnailTextWidth = 30;
    s.FilenameTextWidth = 40;
    s.ImageDisplayWidth = 640;
    s.ImageDisplayHeight = 480;
    s.JPEGThumbnails = false;
    s.DiskCacheMaxCount = 900;
    s.ThumbQualityHigh = false;
    s.ThreadedThumbnailing = false;
    s.EvenShowUnavailableThumbs = false;
    s.HideFileExt = true;
    s.Headers = false;
    s.ShowPreview = false;
    s.NoCacheSortColumn = "FileGridSize";
    s.NoCacheSortAscending = false;
    s.SortValid = true;
    s.KivroMax = true;
    // These window values lie inside the 1920x1080 test screen, so the bounds checks leave them as
    // set.
    s.KivroHeight = 700;
    s.KivroWidth = 1000;
    s.KivroTop = 50;
    s.KivroLeft = 60;
    s.KivroSourceWidth = 420;
    s.OpenDlgHeight = 555;
    s.RightClickDebug = true;
    s.AlternativeSSLoad = false;
    // The current version is stored so that reading back is not the first run of a new version,
    // which rebuilds the format lists.
    s.Version = SettingsStore::versionText();
    s.KivroDirectory = rig.programFolder();
    s.AskedAboutLMVL = true;
    s.LMVLOutputPath = "/lmvl/out";
    s.LMVLEXEPath = "/lmvl/lmvl";
    s.LastSiteVisit = 45000;
    return s;
}
} // namespace

TEST(SettingsStore, EmptyKeyGivesTheTableDefaults)
{
    // Both monitor counts are run because each writes its own first-start fixture.
    for (int monitors : {1, 2}) {
        SettingsRig rig;
        rig.env.monitorCount = monitors;
        rig.store->setEnvironment(rig.env);
        ASSERT_TRUE(rig.startFolders());
        ASSERT_TRUE(rig.store->setup());
        EXPECT_TRUE(rig.messages.shown.isEmpty()) << rig.messages.texts().join('|').toStdString();
        // No Version is stored, so this start counts as the first run of this version.
        EXPECT_TRUE(rig.store->firstRunOfVersion());

        const KivroSettings& s = rig.settings;
        EXPECT_EQ(s.FilePosition, -1);
        EXPECT_FALSE(s.RightClickDebug);
        EXPECT_TRUE(s.AlternativeSSLoad);
        EXPECT_FALSE(s.SortValid);
        EXPECT_EQ(s.OpenImageFolder, rig.programFolder() + "Wallpaper/");
        // The 800x600 window is centred on the 1920x1080 screen: (1920-800)/2 = 560 and
        // (1080-600)/2 = 240.
        EXPECT_EQ(rig.hooks.bounds, QRect(560, 240, 800, 600));
        EXPECT_EQ(rig.hooks.thumbnailFormats, "*.avi;*.jpg;*.png;"); // video first, then image

        ASSERT_TRUE(rig.store->writeReg());
        expectStoreFile(rig, monitors > 1 ? "first-start-two-monitors.ini" : "first-start.ini");
    }
}

TEST(SettingsStore, StoreRulesForSingleValues)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::function<bool(const KivroSettings&)> holds;
    };
    // SlideshowMode text that is not four characters becomes 1111. A drive with only a colon loses
    // the colon, but E:/ is kept. A zoom of zero or below becomes 100. AlternativeSSLoad turns off
    // for false in any case but not for 0. Unreadable text gives each setting's own default, so
    // SoundOn becomes false and ImageOn true. Mode 7 is kept even though no named mode matches it.
    const Case cases[] = {
        {"SlideshowMode", "10",
         [](auto& s) { return s.SlideshowMode == "1111" && s.modeEnabled(DisplayMode::MemoryWall); }},
        {"SlideshowMode", "0101",
         [](auto& s) { return s.SlideshowMode == "0101" && !s.modeEnabled(DisplayMode::FullScreen); }},
        {"CDRomDrive", "E:", [](auto& s) { return s.CDRomDrive == "E"; }},
        {"CDRomDrive", "E:/", [](auto& s) { return s.CDRomDrive == "E:/"; }},
        {"DefaultVideoZoom", "0", [](auto& s) { return s.DefaultVideoZoom == 100; }},
        {"DefaultVideoZoom", "-50", [](auto& s) { return s.DefaultVideoZoom == 100; }},
        {"DefaultVideoZoom", "200", [](auto& s) { return s.DefaultVideoZoom == 200; }},
        {"SSTopTextFontColor", "bogus", [](auto& s) { return s.SSTopTextFontColor == QColor(255, 0, 0); }},
        {"SSTopTextFontColor", "clBlue", [](auto& s) { return s.SSTopTextFontColor == QColor(0, 0, 255); }},
        {"FalseExtension", "", [](auto& s) { return s.FalseExtension == ".frn"; }},
        {"FalseExtension", ".abc", [](auto& s) { return s.FalseExtension == ".abc"; }},
        {"AlternativeSSLoad", "fAlSe", [](auto& s) { return !s.AlternativeSSLoad; }},
        {"AlternativeSSLoad", "0", [](auto& s) { return s.AlternativeSSLoad; }},
        {"WordTransitionStyle", "-I-",
         [](auto& s) {
             // Three-character style text sets flags by position; the four-letter "bold" in the
             // next row gives bold only.
             return !s.WordTransitionBold && s.WordTransitionItalic && !s.WordTransitionUnderline;
         }},
        {"WordTransitionStyle", "bold",
         [](auto& s) { return s.WordTransitionBold && !s.WordTransitionItalic; }},
        {"SoundOn", "True", [](auto& s) { return s.formats.SoundOn; }},
        {"SoundOn", "1", [](auto& s) { return s.formats.SoundOn; }},
        {"SoundOn", "maybe", [](auto& s) { return !s.formats.SoundOn; }},
        {"ImageOn", "maybe", [](auto& s) { return s.formats.ImageOn; }},
        {"ImageOn", "false", [](auto& s) { return !s.formats.ImageOn; }},
        {"TransDuration", "12abc", [](auto& s) { return s.TransDuration == 1500; }},
        {"Mode", "7", [](auto& s) { return s.Mode == static_cast<SourceMode>(7); }},
        {"WordTransitionText", "", [](auto& s) { return s.WordTransitionText == ":)"; }},
    };
    // Each case gets a fresh rig so one stored value cannot leak into the next. The current
    // version is stored so setup reads the value as on an ordinary later start.
    for (const Case& c : cases) {
        SettingsRig rig;
        rig.putCurrentVersion();
        rig.put(c.name, c.text);
        EXPECT_TRUE(c.holds(rig.readBack())) << c.name << "=" << c.text;
    }
}

TEST(SettingsStore, MultiHorzDefaultFollowsMonitorsOnlyWhenUnreadable)
{
    SettingsRig rig;
    rig.putCurrentVersion();
    // Only an unreadable SSMultiHorz takes the default based on monitors: 4 for one monitor and 8
    // for two. A readable 5 is kept even with two monitors.
    rig.put("SSMultiHorz", "x");
    EXPECT_EQ(rig.readBack(1).SSMultiHorz, 4);
    EXPECT_EQ(rig.readBack(2).SSMultiHorz, 8);
    rig.put("SSMultiHorz", "5");
    EXPECT_EQ(rig.readBack(2).SSMultiHorz, 5);
}

TEST(SettingsStore, BackgroundColoursAndSortFallBackTogether)
{
    struct Case
    {
        const char* first;
        const char* second;
        QColor expectFirst;
        QColor expectSecond;
    };
    // The two background colours are read as a pair. If either is unreadable or empty, both fall
    // back to black and grey 64, even when the other was valid.
    const Case colours[] = {
        {"clBlue", "junk", QColor(0, 0, 0), QColor(64, 64, 64)},
        {"junk", "clBlue", QColor(0, 0, 0), QColor(64, 64, 64)},
        {"clBlue", "", QColor(0, 0, 0), QColor(64, 64, 64)},
        {"clBlue", "$00000080", QColor(0, 0, 255), QColor(128, 0, 0)},
    };
    for (const Case& c : colours) {
        SettingsRig rig;
        rig.putCurrentVersion();
        rig.put("BackgroundColour", c.first);
        rig.put("BackgroundColour2", c.second);
        const KivroSettings s = rig.readBack();
        EXPECT_EQ(s.BackgroundColour, c.expectFirst) << c.first << " " << c.second;
        EXPECT_EQ(s.BackgroundColour2, c.expectSecond) << c.first << " " << c.second;
    }

    struct SortCase
    {
        const char* direction;
        bool valid;
        QString column;
        bool ascending;
    };
    // A direction that reads as a boolean keeps the column and marks the sort valid. Anything else
    // clears the column, leaves ascending true and marks the sort invalid.
    const SortCase sorts[] = {
        {"-1", true, "FileGridSize", true},
        {"False", true, "FileGridSize", false},
        {"junk", false, "", true},
        {"", false, "", true},
    };
    for (const SortCase& c : sorts) {
        SettingsRig rig;
        rig.putCurrentVersion();
        rig.put("NoCacheSortColumn", "FileGridSize");
        rig.put("NoCacheSortAscending", c.direction);
        const KivroSettings s = rig.readBack();
        EXPECT_EQ(s.SortValid, c.valid) << c.direction;
        EXPECT_EQ(s.NoCacheSortColumn, c.column) << c.direction;
        EXPECT_EQ(s.NoCacheSortAscending, c.ascending) << c.direction;
    }
}

TEST(SettingsStore, WindowBoundsArePulledIntoTheScreen)
{
    struct Case
    {
        const char *height, *width, *top, *left, *source;
        QRect expected; // left, top, width, height
        int expectedSource;
    };
    // A 9999x5000 window at -1,-300 is cut to the screen at 0,0. A 10x50 window grows to 150x100,
    // and a position past the screen is pulled back to 1920-100 = 1820 and 1080-100 = 980. With no
    // stored position the window is centred: (1920-1001)/2 = 459.5 gives 459. In these rows the
    // source width ends up between 100 and 800.
    const Case cases[] = {
        {"5000", "9999", "-300", "-1", "10", QRect(0, 0, 1920, 1080), 100},
        {"50", "10", "2000", "5000", "5000", QRect(1820, 980, 150, 100), 800},
        {"500", "1001", "", "", "", QRect(459, 290, 1001, 500), 300}, // centred, rounded towards zero
        {"", "", "", "", "", QRect(560, 240, 800, 600), 300},         // the window's size, centred
        {"700", "1000", "50", "60", "420", QRect(60, 50, 1000, 700), 420},
    };
    for (const Case& c : cases) {
        SettingsRig rig;
        rig.putCurrentVersion();
        const std::pair<const char*, const char*> values[] = {{"KivroHeight", c.height},
                                                              {"KivroWidth", c.width},
                                                              {"KivroTop", c.top},
                                                              {"KivroLeft", c.left},
                                                              {"KivroSourceWidth", c.source}};
        // Empty texts are not stored at all, so those rows test a missing value rather than an
        // empty one.
        for (const auto& [name, text] : values)
            if (*text) rig.put(name, text);
        ASSERT_TRUE(rig.startFolders());
        rig.store->setup();
        EXPECT_EQ(rig.hooks.bounds, c.expected)
            << c.height << " " << c.width << " " << c.top << " " << c.left;
        EXPECT_EQ(rig.settings.KivroSourceWidth, c.expectedSource) << c.source;
    }
}

TEST(SettingsStore, EverySettingSurvivesWriteAndSetup)
{
    // The defaults are written once in a separate rig. Each changed value's text can then be
    // compared with the default's text.
    Values defaultsWritten;
    {
        SettingsRig rig;
        ASSERT_TRUE(rig.startFolders());
        rig.store->setup();
        ASSERT_TRUE(rig.store->writeReg());
        defaultsWritten = rig.storedValues();
    }

    SettingsRig rig;
    const KivroSettings changed = everythingChanged(rig);
    // The folders are created because a stored folder that is missing is not kept on reading back,
    // as SourceFolderChecks shows for LastDir.
    for (const QString& folder : {changed.LastDir, changed.DataPath, changed.OpenImageFolder})
        QDir().mkpath(folder);
    ASSERT_TRUE(rig.startFolders());
    rig.settings = changed;
    // The picture dialog hook is given the folder that the changed settings name for opened
    // images.
    rig.hooks.pictureDialogFolder = rig.home.file("Opened");
    ASSERT_TRUE(rig.store->writeReg());
    // FilePosition is saved through its own writer, after writeReg.
    ASSERT_TRUE(rig.store->writeFilePosition(changed.FilePosition));
    // The values the program only reads come from outside.
    rig.put("RightClickDebug", "-1");
    rig.put("AlternativeSSLoad", "False");
    rig.put("KivroDirectory", changed.KivroDirectory);
    rig.put("LMVLOutputPath", changed.LMVLOutputPath);
    rig.put("LMVLEXEPath", changed.LMVLEXEPath);

    const KivroSettings back = rig.readBack();
    EXPECT_TRUE(back == changed);
    EXPECT_TRUE(back.formats == changed.formats);
    EXPECT_EQ(back.LastDir, changed.LastDir);
    EXPECT_EQ(back.DataPath, changed.DataPath);
    EXPECT_EQ(back.OpenImageFolder, changed.OpenImageFolder);
    EXPECT_EQ(back.KivroSourceWidth, changed.KivroSourceWidth);
    EXPECT_TRUE(rig.messages.shown.isEmpty()) << rig.messages.texts().join('|').toStdString();

    // Every setting of the table was really changed, so the round trip covers them all.
    const Values changedWritten = rig.storedValues();
    const KivroSettings defaults = rig.store->defaults();
    // Every table row except ProgramValue rows must differ between the changed settings and the
    // defaults. Every written row except the version must also produce different text, so a row
    // the round trip misses would show up here.
    for (const SettingDefinition& setting : SettingsTable::rows()) {
        if (std::holds_alternative<ProgramValue>(setting.field)) continue;
        EXPECT_FALSE(setting.sameIn(changed, defaults)) << setting.name;
        if (setting.written() && !setting.rules.testFlag(SettingRule::WritesProgramVersion)) {
            EXPECT_NE(changedWritten.value(setting.name), defaultsWritten.value(setting.name))
                << setting.name;
        }
    }
}

// The files in settings-store-file were written by the settings code as it was before the
// settings table; the same values must still give the same bytes. (The first start's files are
// checked by EmptyKeyGivesTheTableDefaults.)
TEST(SettingsStore, StoreFileIsWrittenByteForByteAsBefore)
{
    struct Case
    {
        const char* written;
        int monitors;
        const char* before; // the store's file before the run; none: no file
        bool changed;       // every setting changed in memory before saving
    };
    // The first case writes a new file with no file before it. The second starts from a
    // hand-edited file, runs setup and saves over it.
    const Case cases[] = {
        {"everything-changed.ini", 1, nullptr, true},
        {"edited-store-saved.ini", 1, "edited-store.ini", false},
    };
    for (const Case& c : cases) {
        SettingsRig rig;
        rig.env.monitorCount = c.monitors;
        rig.store->setEnvironment(rig.env);
        if (c.before) {
            QByteArray text = storeFixture(c.before);
            // The fixture's placeholders are filled in with this run's home and version before the
            // file is put where the registry reads.
            text.replace("@HOME@", rig.home.path().toUtf8()).replace("@VERSION@", KIVRO_VERSION);
            ASSERT_TRUE(writeFile(rig.registry->filePath(), text));
        }
        ASSERT_TRUE(rig.startFolders());
        // The changed case saves without calling setup, so the file is written from memory alone.
        if (c.changed) {
            const KivroSettings changed = everythingChanged(rig);
            for (const QString& folder : {changed.LastDir, changed.DataPath, changed.OpenImageFolder})
                QDir().mkpath(folder);
            rig.settings = changed;
            rig.hooks.pictureDialogFolder = rig.home.file("Opened");
            ASSERT_TRUE(rig.store->writeReg());
            ASSERT_TRUE(rig.store->writeFilePosition(changed.FilePosition));
        } else {
            ASSERT_TRUE(rig.store->setup());
            ASSERT_TRUE(rig.store->writeReg());
        }
        expectStoreFile(rig, c.written);
    }
}

TEST(SettingsStore, NewVersionRebuildsEditedExtensionLists)
{
    struct Case
    {
        const char* version;
        const char* imageList;
        bool rebuilt;
    };
    // Lists edited by hand are rebuilt when the stored version differs or is empty. With the
    // current version they are kept unless all five lists are empty.
    const Case cases[] = {
        {"Kivro 0.0.0-old", "*.edited;", true},
        {"", "*.edited;", true},
        {"Kivro " KIVRO_VERSION, "*.edited;", false},
        {"Kivro " KIVRO_VERSION, "", true}, // all five lists empty
    };
    for (const Case& c : cases) {
        SettingsRig rig;
        rig.put("Version", c.version);
        // All five lists get the same text, so the kept case can check both the first list and the
        // last.
        const bool edited = *c.imageList != 0;
        for (const char* name : {"ImageFormat", "VideoFormat", "SoundFormat", "TextFormat", "OfficeFormat"})
            rig.put(name, edited ? c.imageList : "");
        // A wallpaper file is provided so that a first run has one to set as the memory wall
        // background; other runs leave that setting empty.
        QDir().mkpath(rig.programFolder() + "Wallpaper");
        writeFile(rig.programFolder() + "Wallpaper/Yellow Shaded Stripes.jpg", "x");
        ASSERT_TRUE(rig.startFolders());
        rig.store->setup();
        const FormatSettings& f = rig.settings.formats;
        if (c.rebuilt) {
            EXPECT_EQ(f.ImageFormat, "*.jpg;*.png;") << c.version;
            EXPECT_EQ(f.VideoFormat, "*.avi;");
            EXPECT_EQ(f.SoundFormat, "*.mp3;");
            EXPECT_EQ(f.TextFormat, "*.txt;");
            EXPECT_EQ(f.OfficeFormat, "*.doc;");
        } else {
            EXPECT_EQ(f.ImageFormat, "*.edited;");
            EXPECT_EQ(f.OfficeFormat, "*.edited;");
        }
        // Any stored version other than the exact current text makes a first run, and only then is
        // the favourites file type registered.
        const bool firstRun = QString(c.version) != SettingsStore::versionText();
        EXPECT_EQ(rig.store->firstRunOfVersion(), firstRun) << c.version;
        EXPECT_EQ(rig.hooks.calls.contains("registerFavoritesFileType"), firstRun) << c.version;
        EXPECT_EQ(rig.settings.MemoryWallBGFile,
                  firstRun ? rig.programFolder() + "Wallpaper/Yellow Shaded Stripes.jpg" : QString());
        ASSERT_TRUE(rig.store->writeReg());
        // Whatever version was read, writeReg stores the current one.
        EXPECT_EQ(rig.stored("Version"), SettingsStore::versionText());
    }
}

TEST(SettingsStore, CommonKeyIsWrittenFirst)
{
    SettingsRig rig;
    ASSERT_TRUE(rig.startFolders());
    rig.store->setup();
    // The file is removed so writeReg creates it from nothing and alone decides the order of the
    // keys.
    QFile::remove(rig.registry->filePath());
    ASSERT_TRUE(rig.store->writeReg());
    EXPECT_EQ(rig.stored("KivroScreenSaver_Path", SettingsStore::commonKey()), rig.programFolder());
    const QByteArray file = readFile(rig.registry->filePath());
    // indexOf gives -1 for a missing section, which would pass the check before, so the next line
    // requires the common section to exist.
    EXPECT_LT(file.indexOf("[SOFTWARE\\Tolvan\\Common]"), file.indexOf("[SOFTWARE\\Tolvan\\Kivro]"));
    EXPECT_GE(file.indexOf("[SOFTWARE\\Tolvan\\Common]"), 0);
}

TEST(SettingsStore, GridLayoutRoundTrip)
{
    SettingsRig rig;
    GridLayout saved;
    saved.ShowGroupPanel = true;
    saved.FlatStyle = true;
    saved.autoWidth = true;
    saved.AutoPreview = true;
    int i = 0;
    // The values are derived from each column's position i, so a mix-up between columns shows. A
    // width of 96 for FileGridDate places it at i = 8, since 40 + 7*8 = 96.
    for (const QString& name : GridLayout::fileGridColumnNames()) {
        saved.columns.push_back({name, i % 2 == 0, 12 - i, i % 3 - 1, 40 + 7 * i, i % 3});
        ++i;
    }
    ASSERT_TRUE(rig.store->saveGridLayout(SettingsStore::gridKey(), saved));
    EXPECT_EQ(rig.stored("FileGridDate_Width", SettingsStore::gridKey()), "96");
    // True is stored as -1.
    EXPECT_EQ(rig.stored("FileGridIcon_Visible", SettingsStore::gridKey()), "-1");
    EXPECT_EQ(rig.stored("AutoPreview", SettingsStore::gridKey()), "-1");

    GridLayout current;
    for (const QString& name : GridLayout::fileGridColumnNames())
        current.columns.push_back({name});
    ASSERT_TRUE(rig.store->loadGridLayout(SettingsStore::gridKey(), current));
    GridLayout expected = saved;
    expected.ShowGroupPanel = false; // written only
    expected.AutoPreview = false;
    EXPECT_TRUE(current == expected);

    // Missing or unreadable values leave the grid as it is.
    rig.put("FileGridPath_Width", "wide", SettingsStore::gridKey());
    rig.put("FileGridPath_Sorted", "9", SettingsStore::gridKey());
    GridLayout other;
    other.columns.push_back({"FileGridPath", true, 3, -1, 77, 0});
    other.columns.push_back({"NotSaved", false, 5, 2, 33, 1});
    const GridLayout before = other;
    // Only FileGridPath has stored values. Its index comes back as saved, 12 - 3 = 9 for the
    // fourth column, while the unreadable width and sort keep 77 and 0.
    ASSERT_TRUE(rig.store->loadGridLayout(SettingsStore::gridKey(), other));
    EXPECT_EQ(other.columns[0].width, 77);
    EXPECT_EQ(other.columns[0].sorted, 0);
    EXPECT_EQ(other.columns[0].index, 9); // as saved
    EXPECT_TRUE(other.columns[1] == before.columns[1]);
}

TEST(SettingsStore, DamagedStoreKeepsWhatStillReads)
{
    FakeHome home;
    const QString path = Registry::defaultPath();
    // The file is torn in the middle of a line and has two NUL bytes inside the TransDuration
    // value, with readable lines on both sides.
    QByteArray damaged =
        "[SOFTWARE\\Tolvan\\Kivro]\r\nVersion=Kivro " KIVRO_VERSION "\r\nImageFormat=*.jpg;\r\n"
        "SlideshowDelay=9\r\nthis line was torn in h\r\nTransDuration=12";
    // The bytes are appended with an explicit length because a string literal would stop at the
    // first NUL.
    damaged += QByteArray("\0\0", 2);
    damaged += "00\r\nSensitivity=11\r\nHeaders=0\r\n";
    ASSERT_TRUE(writeFile(path, damaged));

    ScriptedMessages messages;
    Registry registry;
    KivroSettings settings;
    DataFolders folders(&messages);
    folders.setSystemPictureFolders({});
    ASSERT_TRUE(folders.start(registry));
    SettingsStore store(registry, settings, folders, &messages);
    ASSERT_TRUE(store.setup());

    EXPECT_EQ(settings.SlideshowDelay, 9);
    EXPECT_EQ(settings.Sensitivity, 11);
    EXPECT_FALSE(settings.Headers);
    EXPECT_EQ(settings.formats.ImageFormat, "*.jpg;");
    EXPECT_EQ(settings.TransDuration, 1500); // the value with the NUL bytes falls back alone
    EXPECT_FALSE(store.firstRunOfVersion());

    // The damaged file is kept aside byte for byte, and a later save does not overwrite that copy.
    ASSERT_FALSE(registry.keptAsidePath().isEmpty());
    EXPECT_EQ(readFile(registry.keptAsidePath()), damaged);
    ASSERT_TRUE(store.writeReg());
    EXPECT_EQ(readFile(registry.keptAsidePath()), damaged);
    Registry again;
    ASSERT_TRUE(again.openKey(SettingsStore::key(), false));
    EXPECT_EQ(again.readString("Sensitivity"), "11");
    EXPECT_TRUE(again.keptAsidePath().isEmpty()); // the rewritten store reads clean
}

TEST(SettingsStore, UnusableStoreIsReportedAndDefaultsUsed)
{
    SettingsRig rig;
    ASSERT_TRUE(rig.startFolders());
    // A plain file stands where the store's folder must go, so the registry cannot open or create
    // its file there.
    writeFile(rig.home.file("blocker"), "a file where a folder should be");
    Registry broken(rig.home.file("blocker/Tolvan/registry.ini"));
    KivroSettings settings;
    settings.Sensitivity = 99;
    SettingsStore store(broken, settings, *rig.folders, &rig.messages);
    store.setEnvironment(rig.env);
    // setup still succeeds. It shows one warning and takes the table defaults, so Sensitivity 99
    // becomes 5.
    ASSERT_TRUE(store.setup());
    ASSERT_EQ(rig.messages.texts(), QStringList({"Error encountered opening your registry file"}));
    EXPECT_EQ(rig.messages.shown[0].icon, MessageService::Warning);
    EXPECT_EQ(settings.Sensitivity, 5);
    EXPECT_EQ(settings.formats.ImageFormat, "*.jpg;*.png;"); // the empty lists are rebuilt

    EXPECT_FALSE(store.writeReg());
    EXPECT_EQ(rig.messages.texts().last(), "Registry Update Failed");
}

TEST(SettingsStore, FailedSaveIsReportedAndTheStoreKept)
{
    SettingsRig rig;
    ASSERT_TRUE(rig.startFolders());
    rig.store->setup();
    ASSERT_TRUE(rig.store->writeReg());
    const QByteArray before = readFile(rig.registry->filePath());
    rig.settings.Sensitivity = 19;
    {
        // The limit is far below the size of the file just saved, so the rewrite cannot finish.
        // The limit is lifted when this block ends.
        const FileSizeLimit full(64);
        EXPECT_FALSE(rig.store->writeReg());
    }
    ASSERT_EQ(rig.messages.texts(),
              QStringList({"Error encountered writing your settings to the registry!"}));
    EXPECT_EQ(rig.messages.shown.last().icon, MessageService::Warning);
    // The failed save leaves the earlier file intact, and the next save, with room to write,
    // succeeds.
    EXPECT_EQ(readFile(rig.registry->filePath()), before);
    EXPECT_TRUE(rig.store->writeReg());
    EXPECT_EQ(rig.stored("Sensitivity"), "19");
}

TEST(SettingsStore, SetupRunsOnce)
{
    SettingsRig rig;
    ASSERT_TRUE(rig.startFolders());
    EXPECT_TRUE(rig.store->setup());
    rig.settings.Sensitivity = 17;
    // A second setup returns false and changes neither the settings nor the hooks.
    EXPECT_FALSE(rig.store->setup());
    EXPECT_EQ(rig.settings.Sensitivity, 17);
    EXPECT_EQ(rig.hooks.calls.count("selectSourceMode"), 1);
}

TEST(SettingsStore, LumenvaleFolderIsOfferedOnce)
{
    // After yes, the output folder becomes a folder source without subfolders. After no, the
    // stored favourites mode, folder and subfolders stay.
    for (MessageService::Button answer : {MessageService::Yes, MessageService::No}) {
        SettingsRig rig;
        const QString output = rig.home.file("Lumenvale/Output/");
        const QString photos = rig.home.file("Photos/");
        QDir().mkpath(output);
        QDir().mkpath(photos);
        writeFile(rig.home.file("Lumenvale/lumenvale"), "#!");
        rig.putCurrentVersion();
        rig.put("LMVLOutputPath", output);
        rig.put("LMVLEXEPath", rig.home.file("Lumenvale/lumenvale"));
        rig.put("LastDir", photos);
        rig.put("Mode", "4");
        rig.put("SubFolders", "-1");
        rig.messages.answers = {answer};
        ASSERT_TRUE(rig.startFolders());
        rig.store->setup();

        ASSERT_EQ(rig.messages.shown.size(), 1);
        EXPECT_EQ(
            rig.messages.shown[0].text,
            "You have installed \"Lumenvale\" to automatically download images from the Internet.  Do you "
            "want Kivro to use this folder as your image source?");
        EXPECT_EQ(rig.messages.shown[0].icon, MessageService::Confirmation);
        const bool yes = answer == MessageService::Yes;
        EXPECT_EQ(rig.settings.LastDir, yes ? output : photos);
        EXPECT_EQ(rig.settings.Mode, yes ? SourceMode::Folder : SourceMode::Favorites);
        EXPECT_EQ(rig.settings.SubFolders, !yes);
        EXPECT_EQ(rig.hooks.dirTreePath, yes ? output : QString());
        // AskedAboutLMVL is stored as -1 whatever the answer, so the next start does not ask
        // again.
        EXPECT_EQ(rig.stored("AskedAboutLMVL"), "-1");

        rig.readBack();
        EXPECT_EQ(rig.messages.shown.size(), 1); // not asked again
    }
}

TEST(SettingsStore, SourceFolderChecks)
{
    {
        SettingsRig rig; // a folder that is gone empties the box and no search replaces it
        rig.putCurrentVersion();
        rig.put("LastDir", rig.home.file("gone/"));
        writeFile(rig.home.file("Pictures/a.jpg"), "x");
        EXPECT_EQ(rig.readBack().LastDir, "");
    }
    {
        SettingsRig rig; // an empty box gets the default picture folder
        rig.putCurrentVersion();
        writeFile(rig.home.file("Pictures/a.jpg"), "x");
        EXPECT_EQ(rig.readBack().LastDir, rig.home.file("Pictures/"));
    }
    {
        SettingsRig rig; // the folder tree refusing the Lumenvale folder is reported, loading goes on
        QDir().mkpath(rig.home.file("out"));
        writeFile(rig.home.file("lmvl"), "#!");
        rig.putCurrentVersion();
        rig.put("LMVLOutputPath", rig.home.file("out"));
        rig.put("LMVLEXEPath", rig.home.file("lmvl"));
        rig.messages.answers = {MessageService::Yes};
        // The folder tree hook refuses the path. setup reports this as Error #SU11 and still
        // selects the source mode.
        rig.hooks.dirTreeAnswer = false;
        ASSERT_TRUE(rig.startFolders());
        rig.store->setup();
        EXPECT_EQ(rig.messages.texts().last(), "Error #SU11");
        EXPECT_TRUE(rig.hooks.calls.contains("selectSourceMode"));
    }
}

TEST(SettingsStore, LowColourScreenTurnsThumbnailQualityOffForTheRunOnly)
{
    SettingsRig rig;
    rig.putCurrentVersion();
    // An 8-bit screen makes setup tell the hook to use low quality, while the setting itself stays
    // on.
    rig.env.screenDepth = 8;
    rig.store->setEnvironment(rig.env);
    ASSERT_TRUE(rig.startFolders());
    rig.store->setup();
    EXPECT_FALSE(rig.hooks.thumbQuality);
    EXPECT_TRUE(rig.settings.ThumbQualityHigh);
}

TEST(SettingsStore, DescriptionsFileIsCreatedInTheDataFolder)
{
    SettingsRig rig;
    ASSERT_TRUE(rig.startFolders());
    rig.store->setup();
    // setup creates the descriptions file under the data folder in the private home.
    const QString file = rig.home.file(".local/share/Tolvan/Kivro/descrip.dat");
    EXPECT_EQ(rig.store->descriptionsFile(), file);
    EXPECT_TRUE(QFile::exists(file));
}
