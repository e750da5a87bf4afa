/*
 * Exercises FormatCatalogue, which sorts file names into kinds using the extension lists held in
 * FormatSettings, and builds those lists from a formats.sdl file in a program folder.
 * ProgramFolder supplies a temporary folder with a copied fixture. Catalogue joins settings and
 * scripted message answers to one catalogue, and the test class gives each test its own fake home.
 * Pure list searches and kind look-ups run on settings set by hand. setDefaultFormats is then run
 * against fixtures for support rules, malformed entries, a missing END, a missing file and the
 * multimedia poll. Its questions and answers all go through ScriptedMessages.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/FormatCatalogue.h"
#include "platform/MediaExtensions.h"

using K = FileKind;

namespace {
// A program folder holding the given formats file (or none).
class ProgramFolder
{
public:
    // With an empty fixture name nothing is copied, so the folder has no formats.sdl and the
    // catalogue takes its missing-file and built-in paths.
    explicit ProgramFolder(const QString& fixture = {})
    {
        if (!fixture.isEmpty()) QFile::copy(testDataPath(fixture), path() + "formats.sdl");
    }
    // Ends with a slash because the expected messages join this path straight onto "formats.sdl".
    QString path() const { return dir_.path() + "/"; }

private:
    // The folder and its copied file are removed when this object is destroyed.
    QTemporaryDir dir_;
};

struct Catalogue
{
    FormatSettings settings;
    ScriptedMessages messages;
    // Declared after settings and messages because members are built in declaration order. The
    // catalogue goes on working on these settings: tests change c.settings later and see the
    // change in look-ups.
    FormatCatalogue catalogue{settings};
    explicit Catalogue(const QString& programFolder = {})
    {
        catalogue.setProgramFolder(programFolder);
        // Questions go through messages, so tests can script the replies and inspect what was
        // shown.
        catalogue.setMessages(&messages);
    }
};

// %1 takes the program folder path, which ends in a slash, so the file name follows it directly.
const QString kReadError =
    "An error was encountered reading a file format from your supported format list file, %1"
    "formats.sdl!  Please reinstall Kivro!  Continue loading formats?";
// Every test gets a private HOME: the lists read the per-user store.
class FormatCatalogueTest : public ::testing::Test
{
    FakeHome home_;
};
} // namespace

TEST_F(FormatCatalogueTest, ExtensionInListMatchesByTextSearch)
{
    struct Case
    {
        const char* name;
        const char* list;
        bool expected;
    };
    // The cases trace a case-insensitive text search. "photo.pg" matches because ".pg" followed by
    // ";" occurs inside ".jpg;", while "photo.jp" fails because ".jp" is followed by "g". The mask
    // "*.nothing" stands for names without an extension.
    const Case cases[] = {
        {"photo.jpg", "*.jpg;", true},
        {"PHOTO.Jpg", "*.png;*.JPG;", true}, // without regard to case
        {"photo.pg", "*.jpg;", true},        // the tail of a listed extension matches
        {"photo.jpgx", "*.jpg;", false},
        {"photo.jp", "*.jpg;", false},      // a head does not
        {"photo.png", "*.jpg,*.png", true}, // comma for semicolon, no final separator
        {"photo.gif", "*.jpg,*.png", false},
        {"README", "*.txt;", false}, // no extension
        {"README", "*.nothing;", true},
        {"trailing.", "*.NOTHING;", true},       // a bare dot is no extension
        {"some.dir/README", "*.nothing;", true}, // a dot in the folder is not the extension
        {"archive.tar.gz", "*.gz;", true},       // from the last dot
        {"anything.xyz", "*.*", true},
        {"README", "*.*;", true},
        {"anything.xyz", "*.*;*.png;", false}, // "*.*" counts only as the whole list
        {"photo.jpg", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatCatalogue::extensionInList(c.name, c.list), c.expected) << c.name << " in " << c.list;
}

TEST_F(FormatCatalogueTest, KindFollowsListOrderAndIgnoresSwitches)
{
    Catalogue c;
    // Each shared extension sits in two neighbouring lists, so the first list that names it
    // decides. The order is false extensions, then image, text, sound, video and office, the last
    // reported as CommonWindows.
    c.catalogue.setFalseExtensions("*.FRN;*.THM;");
    c.settings.ImageFormat = "*.jpg;*.dup;";
    c.settings.TextFormat = "*.txt;*.dup;*.two;";
    c.settings.SoundFormat = "*.mp3;*.two;*.three;";
    c.settings.VideoFormat = "*.mp4;*.three;*.four;";
    c.settings.OfficeFormat = "*.htm;*.four;";
    // Every kind is switched off to show that the on flags play no part in fileKindOf.
    c.settings.ImageOn = c.settings.VideoOn = c.settings.SoundOn = c.settings.TextOn = c.settings.OfficeOn =
        false;
    struct Case
    {
        const char* name;
        FileKind kind;
    };
    const Case cases[] = {
        {"a.frn", K::Image},    {"a.thm", K::Image},  {"a.jpg", K::Image},         {"a.dup", K::Image},
        {"a.txt", K::Text},     {"a.two", K::Text},   {"a.mp3", K::Sound},         {"a.three", K::Sound},
        {"a.mp4", K::Video},    {"a.four", K::Video}, {"a.htm", K::CommonWindows}, {"a.xyz", K::Unknown},
        {"README", K::Unknown},
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.catalogue.fileKindOf(k.name), k.kind) << k.name;

    // A list changed after a look-up is read again.
    c.settings.ImageFormat = "*.xyz;";
    EXPECT_EQ(c.catalogue.fileKindOf("a.xyz"), FileKind::Image);
    // jpg is no longer in any list, so the earlier answer is not kept.
    EXPECT_EQ(c.catalogue.fileKindOf("a.jpg"), FileKind::Unknown);
}

TEST_F(FormatCatalogueTest, FalseExtensionsAndFavoritesSupport)
{
    Catalogue c;
    c.catalogue.setFalseExtensions("*.FRN;*.JPE_;");
    c.settings.ImageFormat = "*.jpg;";
    c.settings.VideoFormat = "*.mp4;";
    c.settings.ImageOn = false; // a disabled kind is still supported
    struct Case
    {
        const char* name;
        FileKind kind;
        bool falseExt;
        bool supported;
    };
    // A name counts as supported when its kind's list or the false extensions name it, whatever
    // the on flags say. The ".fr" case shows that isFileFalseExt and checkFormatSupported can
    // disagree.
    const Case cases[] = {
        {"x.frn", K::Image, true, true},  // an image though "ImageFormat" lacks it
        {"x.FRN", K::Video, false, true}, // only images have false extensions
        {"x.fr", K::Image, true, false},  // a plain search without the ";" rule finds ".FR"
        {"x.jpe_", K::Image, true, true},   {"x.jpg", K::Image, false, true},
        {"x.mp4", K::Video, false, true},   {"x.doc", K::Unknown, false, false},
        {"README", K::Image, false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.catalogue.isFileFalseExt(k.kind, k.name), k.falseExt) << k.name;
        EXPECT_EQ(c.catalogue.checkFormatSupported(k.name), k.supported) << k.name;
    }
}

TEST_F(FormatCatalogueTest, ImageFormatListsAndCheck)
{
    Catalogue c;
    c.catalogue.setFalseExtensions("*.FRN;");
    // Index 0 is the index-1 list with the false extensions appended; index 3 is the false
    // extensions alone.
    EXPECT_EQ(c.catalogue.getImageFormats(0), c.catalogue.getImageFormats(1) + "*.FRN;");
    EXPECT_EQ(c.catalogue.getImageFormats(3), "*.FRN;");
    EXPECT_EQ(
        c.catalogue.getImageFormats(2),
        "*.EMF;*.WMF;*.CUR;*.XIF;*.ARW;*.CRW;*.CR2;*.DNG;*.NEF;*.RAW;*.PEF;*.RAF;*.X3F;*.BAY;*.ORF;*.MRW;"
        "*.SRF;*.DCR;*.CEL;*.PIC;*.PDD;*.PSP;*.PSPIMAGE;*.EPS;*.CUT;*.MAT;*.PIX;*.PWP;*.RLA;*.TTF;");
    const QString readable = c.catalogue.getImageFormats(1);
    // Spot checks of common formats and several raw camera formats in the index-1 list.
    for (const char* mask : {"*.JPG;", "*.JPEG;", "*.PNG;", "*.GIF;", "*.BMP;", "*.TIFF;", "*.WEBP;",
                             "*.SVG;", "*.TGA;", "*.ARW;", "*.CR2;", "*.DNG;", "*.NEF;"})
        EXPECT_TRUE(readable.contains(mask)) << mask;

    struct Case
    {
        const char* name;
        bool any;
        bool plain;
    };
    // Passing true as the second argument rejects .nef and .cur, both in the index-2 list, even
    // though .nef is also in the index-1 list. The false extension .frn passes either way, and a
    // bare trailing dot counts as no extension.
    const Case cases[] = {
        {"a.jpg", true, true}, {"a.PNG", true, true},   {"a.nef", true, false},   {"a.cur", true, false},
        {"a.frn", true, true}, {"a.mp4", false, false}, {"README", false, false}, {"a.", false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(c.catalogue.checkImageFormatSupported(k.name, false), k.any) << k.name;
        EXPECT_EQ(c.catalogue.checkImageFormatSupported(k.name, true), k.plain) << k.name;
    }
}

TEST_F(FormatCatalogueTest, CurrentFilterJoinsEnabledListsInOrder)
{
    Catalogue c;
    FormatSettings& s = c.settings;
    s.ImageFormat = "*.jpg;";
    s.VideoFormat = "*.mp4;";
    s.SoundFormat = "*.mp3;";
    s.TextFormat = "*.txt;";
    s.OfficeFormat = "*.htm;";
    struct Case
    {
        bool image, video, sound, text, office;
        const char* filter;
    };
    // Lists join in the order image, video, sound, text, office, which differs from the order
    // fileKindOf searches. With no kind enabled the filter is "*.*".
    const Case cases[] = {
        {true, true, true, true, true, "*.jpg;*.mp4;*.mp3;*.txt;*.htm;"},
        {true, false, false, false, false, "*.jpg;"},
        {false, false, true, false, true, "*.mp3;*.htm;"},
        {false, false, false, false, false, "*.*"},
    };
    for (const Case& k : cases) {
        s.ImageOn = k.image, s.VideoOn = k.video, s.SoundOn = k.sound, s.TextOn = k.text,
        s.OfficeOn = k.office;
        EXPECT_EQ(c.catalogue.getCurrentFilter(), k.filter);
    }
    // An enabled kind with an empty list still counts as enabled.
    s.ImageOn = true, s.VideoOn = s.SoundOn = s.TextOn = s.OfficeOn = false;
    s.ImageFormat.clear();
    EXPECT_EQ(c.catalogue.getCurrentFilter(), "");
}

TEST_F(FormatCatalogueTest, IgnoresShortcutsAndThumbnails)
{
    Catalogue c;
    struct Case
    {
        const char* name;
        bool showThumbnails;
        bool ignored;
    };
    // Shortcuts are ignored in any case whatever ShowTHBFiles says, but only when .lnk is the
    // final extension. Names holding "_thb" followed by "." or "_" are ignored only while
    // thumbnails are hidden. "thb.jpg" lacks the underscore, and "photo_thbx.jpg" has another
    // letter after it.
    const Case cases[] = {
        {"Holiday.lnk", false, true},      {"Holiday.LNK", true, true},
        {"Holiday.lnk.jpg", false, false}, {"img_thb.jpg", false, true},
        {"IMG_THB_0001.jpg", false, true}, {"img_thb.jpg", true, false},
        {"IMG_THB_0001.jpg", true, false}, {"thb.jpg", false, false},
        {"photo_thbx.jpg", false, false},
    };
    for (const Case& k : cases) {
        c.settings.ShowTHBFiles = k.showThumbnails;
        EXPECT_EQ(c.catalogue.ignoreFileType(k.name), k.ignored) << k.name << k.showThumbnails;
    }
}

TEST_F(FormatCatalogueTest, FalseExtensionLookupOrder)
{
    ProgramFolder withList("formats-support-rules.sdl");
    ProgramFolder withoutFile;

    Catalogue property(withList.path());
    // A list set explicitly is used as given, ahead of any list in the formats file.
    property.catalogue.setFalseExtensions(FormatCatalogue::configurationFalseExtensions());
    EXPECT_EQ(property.catalogue.falseExtensions(), FormatCatalogue::configurationFalseExtensions());

    Catalogue fromFile(withList.path());
    // With nothing set, the list comes from the fixture file and is upper-cased. The look-up after
    // it shows that a false extension from the file classifies as an image.
    EXPECT_EQ(fromFile.catalogue.falseExtensions(), "*.ABC;*.XYZ_;"); // upper-cased
    EXPECT_EQ(fromFile.catalogue.fileKindOf("scan.xyz_"), FileKind::Image);
    // Looked up once and kept: a changed file is not read again in this run.
    QFile::remove(withList.path() + "formats.sdl");
    EXPECT_EQ(fromFile.catalogue.falseExtensions(), "*.ABC;*.XYZ_;");

    // With no formats file the built-in list is used, and asking for it shows no message, unlike
    // setDefaultFormats on a missing file.
    Catalogue builtIn(withoutFile.path());
    EXPECT_EQ(builtIn.catalogue.falseExtensions(), FormatCatalogue::builtInFalseExtensions());
    EXPECT_EQ(FormatCatalogue::builtInFalseExtensions().count(';'), 13);
    EXPECT_EQ(FormatCatalogue::configurationFalseExtensions().count(';'), 12);
    EXPECT_TRUE(FormatCatalogue::builtInFalseExtensions().contains("*.FRN;"));
    EXPECT_TRUE(builtIn.messages.shown.isEmpty());
}

TEST_F(FormatCatalogueTest, SupportRulesPerKind)
{
    ProgramFolder folder("formats-support-rules.sdl");
    // These checks stop the test early if the media stack plays different types, since the
    // expected sound and video lists below depend on them.
    ASSERT_TRUE(MediaExtensions::playable().contains("*.mkv;"));
    ASSERT_FALSE(MediaExtensions::playable().contains("*.wav;"));
    ASSERT_FALSE(MediaExtensions::playable().contains("*.mid;"));

    for (bool web : {false, true}) {
        Catalogue c(folder.path());
        int webTests = 0;
        // Stands in for the web display probe and counts its calls. The loop runs once without and
        // once with a web display.
        c.catalogue.canCreateWebDisplay = [&] {
            ++webTests;
            return web;
        };
        EXPECT_TRUE(c.catalogue.setDefaultFormats(false));
        EXPECT_TRUE(c.messages.shown.isEmpty()) << c.messages.texts().join('|').toStdString();
        EXPECT_EQ(c.settings.ImageFormat, "");
        EXPECT_EQ(c.settings.VideoFormat,
                  "*.avi;*.mkv;");                   // lower case, in file order; mkv by the media stack
        EXPECT_EQ(c.settings.SoundFormat, "*.wav;"); // wav by "TRUE"; mid and oga not played
        EXPECT_EQ(c.settings.TextFormat, "*.txt;");  // text always
        // htm is added only when a web display can be made; pdf is added either way.
        EXPECT_EQ(c.settings.OfficeFormat, web ? "*.htm;*.pdf;" : "*.pdf;");
        // The probe is asked exactly once per setDefaultFormats call.
        EXPECT_EQ(webTests, 1);
    }
}

TEST_F(FormatCatalogueTest, AMaskFieldMayHoldSeveralMasksAndBlankOnesAddNone)
{
    ProgramFolder folder("fuzz/formats/masks-separated-by-semicolons.sdl");
    Catalogue c(folder.path());
    EXPECT_TRUE(c.catalogue.setDefaultFormats(false));
    EXPECT_TRUE(c.messages.shown.isEmpty()) << c.messages.texts().join('|').toStdString();
    EXPECT_EQ(c.settings.ImageFormat, "*.jpg;*.jpeg;");
    EXPECT_EQ(c.settings.VideoFormat, ""); // its mask is only ";"
    EXPECT_EQ(c.settings.SoundFormat, "*.wav;");
    EXPECT_EQ(c.catalogue.fileKindOf("a.jpeg"), K::Image);
}

TEST_F(FormatCatalogueTest, ErrorQuestionsDecideWhetherReadingGoesOn)
{
    ProgramFolder folder("formats-malformed-entries.sdl");
    const QString question = kReadError.arg(folder.path());

    Catalogue yes(folder.path());
    // One Yes per expected error, so reading goes on as far as the END line.
    yes.messages.answers = {MessageService::Yes, MessageService::Yes, MessageService::Yes};
    EXPECT_TRUE(yes.catalogue.setDefaultFormats(false));
    // Too few fields, an unknown kind, a missing key before "END"; nothing after "END" is read.
    ASSERT_EQ(yes.messages.shown.size(), 3);
    for (const auto& shown : yes.messages.shown) {
        EXPECT_EQ(shown.text, question);
        EXPECT_EQ(shown.icon, MessageService::Warning);
        EXPECT_EQ(shown.buttons, MessageService::Buttons(MessageService::Yes) | MessageService::No);
    }
    // The masks around the bad entries are still collected, in file order.
    EXPECT_EQ(yes.settings.ImageFormat, "*.jpg;*.bmp;*.tif;");

    Catalogue no(folder.path());
    // No to the first error stops reading at once, leaving only the mask read before it.
    no.messages.answers = {MessageService::No};
    no.catalogue.setDefaultFormats(false);
    EXPECT_EQ(no.messages.shown.size(), 1);
    EXPECT_EQ(no.settings.ImageFormat, "*.jpg;");
}

TEST_F(FormatCatalogueTest, ListWithoutEndAsksForEveryMissingKey)
{
    ProgramFolder folder("formats-without-end.sdl");
    Catalogue c(folder.path());
    // Enough Yes answers that the script never runs out while each missing key is asked about.
    for (int i = 0; i < 200; ++i)
        c.messages.answers << MessageService::Yes;
    c.catalogue.setDefaultFormats(false);
    EXPECT_EQ(c.messages.shown.size(), 198); // keys 3 to 200
    EXPECT_EQ(c.settings.ImageFormat, "*.jpg;");
    EXPECT_EQ(c.settings.TextFormat, "*.txt;");
}

TEST_F(FormatCatalogueTest, MissingFormatsFileWarnsAndEmptiesTheLists)
{
    ProgramFolder folder;
    Catalogue c(folder.path());
    c.settings.ImageFormat = "*.jpg;";
    // False tells the caller the lists could not be built, and the list set beforehand is cleared
    // rather than kept.
    EXPECT_FALSE(c.catalogue.setDefaultFormats(false));
    ASSERT_EQ(c.messages.shown.size(), 1);
    EXPECT_EQ(c.messages.shown[0].icon, MessageService::Warning);
    EXPECT_EQ(c.messages.shown[0].text, "The supported formats file, " + folder.path() +
                                            "formats.sdl, cannot be located!  Please reinstall Kivro!");
    EXPECT_EQ(c.settings.ImageFormat, "");
}

TEST_F(FormatCatalogueTest, MultimediaTestRegistersPlayableExtensionsForTheNextRun)
{
    ProgramFolder folder("formats-support-rules.sdl");
    const QString poll =
        "This process will poll the formats support by your system and add any extensions that "
        "are not presently registered.";

    Catalogue cancelled(folder.path());
    cancelled.messages.answers = {MessageService::Cancel};
    // With Cancel the poll does not run, and only its opening question is shown.
    cancelled.catalogue.setDefaultFormats(true);
    ASSERT_EQ(cancelled.messages.texts(), QStringList({poll}));
    EXPECT_EQ(cancelled.messages.shown[0].buttons,
              MessageService::Buttons(MessageService::Ok) | MessageService::Cancel);

    Catalogue first(folder.path());
    first.messages.answers = {MessageService::Ok};
    first.catalogue.setDefaultFormats(true);
    // ".oga" is an Ogg audio type the media stack plays as ".ogg"; MIDI has no player.
    EXPECT_EQ(first.messages.texts(), QStringList({poll, "Support for 1 files was updated!"}));
    EXPECT_EQ(first.settings.SoundFormat, "*.wav;"); // flags of this run are not changed

    Catalogue next(folder.path());
    // A new catalogue on the same folder, without polling, picks up the extension the earlier poll
    // registered.
    next.catalogue.setDefaultFormats(false);
    EXPECT_EQ(next.settings.SoundFormat, "*.wav;*.oga;");
    EXPECT_TRUE(next.catalogue.detectMediaExtensions().contains("*.oga;"));

    Catalogue again(folder.path());
    again.messages.answers = {MessageService::Ok};
    // Polling again finds nothing new, because .oga is already registered.
    again.catalogue.setDefaultFormats(true);
    EXPECT_EQ(again.messages.texts(), QStringList({poll, "No multimedia formats needed updating!"}));
}

TEST_F(FormatCatalogueTest, ShippedFormatsFileBuildsRealisticLists)
{
    // Reads the formats file shipped in the build tree rather than a fixture.
    Catalogue c(QStringLiteral(KIVRO_BUILD_DIR) + "/src/");
    ASSERT_TRUE(c.catalogue.setDefaultFormats(false));
    EXPECT_TRUE(c.messages.shown.isEmpty()) << c.messages.texts().join('|').toStdString();
    const FormatSettings& s = c.settings;
    EXPECT_TRUE(s.ImageFormat.startsWith("*.jpg;*.jpeg;*.jpe;"));
    struct Case
    {
        const char* name;
        FileKind kind;
    };
    const Case cases[] = {
        {"a.JPG", K::Image},   {"a.webp", K::Image},  {"a.svg", K::Image},  {"a.cr2", K::Image},
        {"a.frn", K::Image},   {"a.mp4", K::Video},   {"a.mkv", K::Video},  {"a.wmv", K::Video},
        {"a.m2ts", K::Video},  {"a.mp3", K::Sound},   {"a.flac", K::Sound}, {"a.opus", K::Sound},
        {"a.wav", K::Sound},   {"a.txt", K::Text},    {"a.rtf", K::Text},   {"a.fvt", K::Unknown},
        {"a.mid", K::Unknown}, {"a.htm", K::Unknown}, // no web display was offered
    };
    for (const Case& k : cases)
        EXPECT_EQ(c.catalogue.fileKindOf(k.name), k.kind) << k.name;
    // Every picture the shipped list names is one the decoders read.
    for (const QString& mask : s.ImageFormat.split(';', Qt::SkipEmptyParts))
        EXPECT_TRUE(c.catalogue.checkImageFormatSupported("x" + mask.mid(1), false)) << mask.toStdString();
}
