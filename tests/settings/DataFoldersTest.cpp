/*
 * Tests DataFolders, which resolves the program's folders by number inside a fake home, chooses
 * and creates the data folder, and searches for a default picture folder. Most paths come from
 * setters or the fake home's standard locations. The data folder comes from a stored registry
 * value, an existing folder of a sibling program, or a default. When it can't be created, the
 * injected showDataFolderDialog is asked up to three times. getDefaultDir walks the user's
 * pictures, the given system folders and the documents folder looking for picture names, and
 * reports a folder it can't list through the message service it was given. The temp folder must be
 * private to the user.
 */
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Registry.h"
#include "settings/DataFolders.h"

namespace {
// The "Data Folder" dialog as a script: answers in order, and what it was shown.
struct ScriptedDialog
{
    QList<std::optional<QString>> answers;
    QStringList shownWith;

    // Each dialog call logs the folder it was opened on and takes the next scripted answer, or
    // nullopt, read as cancel, once the script runs out. The lambda captures this, so the dialog
    // must outlive its use.
    void attach(DataFolders& folders)
    {
        folders.showDataFolderDialog = [this](const QString& selected) -> std::optional<QString> {
            shownWith << selected;
            return answers.isEmpty() ? std::nullopt : answers.takeFirst();
        };
    }
};

bool isFolder(const QString& path)
{
    return QFileInfo(path).isDir();
}
} // namespace

TEST(DataFolders, FoldersByNumber)
{
    FakeHome home;
    DataFolders folders;
    folders.setExecutableFolder(home.file("prefix/bin"));
    folders.setDataFolder(home.file("data"));
    const QString installed = home.file("prefix/share/kivro/");
    struct Case
    {
        int kind;
        QString expected;
    };
    // Numbers 1, 2, 7, 12 and 15 have no folder and give an empty string; every path returned ends
    // in a slash.
    const Case cases[] = {
        {0, installed},
        {3, home.file(".cache/Tolvan/Common/Cache/")},
        {4, home.file("data/")},
        {5, QDir::currentPath() + "/"},
        {8, home.file("data/")},
        {9, home.file("runtime/")}, // private: it will hold composed photos
        {11, home.file("Pictures/")},
        {13, installed + "Wallpaper/"},
        {14, installed + "Frames/"},
        {1, ""},
        {2, ""},
        {7, ""},
        {12, ""},
        {15, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(folders.folder(c.kind), c.expected) << c.kind;

    // folder(3) only names the cache; ensureCacheFolder is what creates it.
    EXPECT_FALSE(isFolder(folders.folder(3)));
    EXPECT_TRUE(folders.ensureCacheFolder());
    EXPECT_TRUE(isFolder(folders.folder(3)));
}

TEST(DataFolders, ProgramFolderByStoreBuildTreeOrInstall)
{
    FakeHome home;
    DataFolders folders;
    // The program folder is chosen in order: an explicit directory first, then the executable
    // folder if it holds formats.sdl, else the installed share folder under the executable
    // folder's parent.
    folders.setExecutableFolder(home.file("build/src"));
    EXPECT_EQ(folders.folder(0), home.file("build/share/kivro/"));
    writeFile(home.file("build/src/formats.sdl"), "[Formats]\r\n");
    EXPECT_EQ(folders.folder(0), home.file("build/src/"));
    folders.setKivroDirectory("/opt/kivro");
    EXPECT_EQ(folders.folder(0), "/opt/kivro/");
    EXPECT_EQ(folders.folder(14), "/opt/kivro/Frames/");
}

TEST(DataFolders, PicturesFolderFromUserDirsElseDataFolder)
{
    FakeHome home;
    DataFolders folders;
    folders.setDataFolder(home.file("data"));
    QDir().mkpath(home.file("Bilder"));
    // The user-dirs file names the pictures folder with $HOME expanded; once that folder is gone,
    // the data folder is used instead.
    writeFile(home.file(".config/user-dirs.dirs"), "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(folders.folder(11), home.file("Bilder/"));
    QDir(home.file("Bilder")).removeRecursively();
    EXPECT_EQ(folders.folder(11), home.file("data/"));
}

TEST(DataFolders, FirstStartCreatesTheDefaultFolderWithoutAsking)
{
    FakeHome home;
    DataFolders folders;
    ScriptedDialog dialog;
    dialog.attach(folders);
    // An empty stored path means a first start: the default folder is made and the dialog is never
    // shown.
    ASSERT_TRUE(folders.readDataFolder(""));
    EXPECT_EQ(folders.dataFolder(), home.file(".local/share/Tolvan/Kivro/"));
    EXPECT_TRUE(isFolder(folders.dataFolder()));
    EXPECT_TRUE(dialog.shownWith.isEmpty());
}

TEST(DataFolders, SiblingDataFolderIsProposedAndShared)
{
    // An existing data folder of either sibling program is reused, and the default one is never
    // made.
    for (const char* sibling : {"Frondel", "Quillet"}) {
        FakeHome home;
        DataFolders folders;
        ScriptedDialog dialog;
        dialog.attach(folders);
        const QString shared = home.file(QString(".local/share/Tolvan/%1/").arg(sibling));
        QDir().mkpath(shared);
        ASSERT_TRUE(folders.readDataFolder(""));
        EXPECT_EQ(folders.dataFolder(), shared);
        EXPECT_FALSE(isFolder(home.file(".local/share/Tolvan/Kivro")));
        EXPECT_TRUE(dialog.shownWith.isEmpty());
    }
    FakeHome home; // both present: Frondel first
    DataFolders folders;
    QDir().mkpath(home.file(".local/share/Tolvan/Quillet"));
    QDir().mkpath(home.file(".local/share/Tolvan/Frondel"));
    ASSERT_TRUE(folders.readDataFolder(""));
    EXPECT_EQ(folders.dataFolder(), home.file(".local/share/Tolvan/Frondel/"));
}

TEST(DataFolders, StoredFolderIsCreatedWithItsParents)
{
    FakeHome home;
    Registry registry;
    ASSERT_TRUE(registry.openKey("SOFTWARE\\Tolvan\\Kivro", true));
    // The stored path has no trailing slash; it gets one and is created together with all missing
    // parents.
    registry.writeString("DataPath", home.file("deep/er/data"));
    registry.writeString("KivroDirectory", home.file("prog"));
    // The caller moves to another key before start, so start must read its own key and still leave
    // this one current.
    registry.openKey("\\SOFTWARE\\Tolvan\\Common", true);
    DataFolders folders;
    ASSERT_TRUE(folders.start(registry));
    EXPECT_EQ(folders.dataFolder(), home.file("deep/er/data/"));
    EXPECT_TRUE(isFolder(folders.dataFolder()));
    EXPECT_EQ(folders.folder(0), home.file("prog/"));
    EXPECT_EQ(registry.currentKey(), "SOFTWARE\\Tolvan\\Common"); // the caller's key is left open
}

TEST(DataFolders, UncreatableFolderAsksThreeTimesThenFails)
{
    FakeHome home;
    // A regular file named blocker makes every path below it impossible to create.
    writeFile(home.file("blocker"), "a file where folders should be");
    DataFolders folders;
    ScriptedDialog dialog;
    dialog.answers = {home.file("blocker/one"), home.file("blocker/two"), home.file("blocker/three"),
                      home.file("never-asked")};
    dialog.attach(folders);
    // Three answers that can't be created end in failure, and the fourth answer is never taken.
    EXPECT_FALSE(folders.readDataFolder(home.file("blocker/data")));
    ASSERT_EQ(dialog.shownWith.size(), 3);
    // Each time the dialog comes up on the default folder, made ready for the user.
    EXPECT_EQ(dialog.shownWith[0], home.file(".local/share/Tolvan/Kivro/"));
    EXPECT_FALSE(isFolder(home.file("never-asked")));
}

TEST(DataFolders, UserChoiceReplacesAnUncreatableFolder)
{
    FakeHome home;
    writeFile(home.file("blocker"), "x");
    DataFolders folders;
    ScriptedDialog dialog;
    dialog.answers = {home.file("blocker/one"), home.file("chosen/data")};
    dialog.attach(folders);
    ASSERT_TRUE(folders.readDataFolder(home.file("blocker/data")));
    // The second answer can be created, so the dialog is shown only twice.
    EXPECT_EQ(dialog.shownWith.size(), 2);
    EXPECT_EQ(folders.dataFolder(), home.file("chosen/data/"));
    EXPECT_TRUE(isFolder(folders.dataFolder()));

    // Without the configuration window nobody is asked: the default folder is taken.
    DataFolders unattended;
    ASSERT_TRUE(unattended.readDataFolder(home.file("blocker/data")));
    EXPECT_EQ(unattended.dataFolder(), home.file(".local/share/Tolvan/Kivro/"));
}

TEST(DataFolders, GetDatapathProposalAndQuestion)
{
    FakeHome home;
    DataFolders folders;
    ScriptedDialog dialog;
    dialog.attach(folders);
    QDir().mkpath(home.file("proposed"));
    // Without asking, an existing proposal is kept and a missing one is replaced by the default.
    EXPECT_EQ(folders.getDatapath(home.file("proposed"), false), home.file("proposed/"));
    EXPECT_EQ(folders.getDatapath(home.file("absent"), false), home.file(".local/share/Tolvan/Kivro/"));
    EXPECT_TRUE(dialog.shownWith.isEmpty());

    // When asked, the dialog opens on the proposal: a cancel keeps the proposal and an answer
    // replaces it.
    dialog.answers = {std::nullopt, home.file("picked")};
    EXPECT_EQ(folders.getDatapath(home.file("proposed"), true), home.file("proposed/")); // cancelled
    EXPECT_EQ(folders.getDatapath(home.file("proposed"), true), home.file("picked/"));
    EXPECT_EQ(dialog.shownWith, QStringList({home.file("proposed"), home.file("proposed")}));
}

TEST(DataFolders, SystemWallpapersPlayTheLargestCollection)
{
    FakeHome home;
    DataFolders search;
    search.setDataFolder(home.file("data"));
    search.setSystemPictureFolders({home.file("backgrounds"), home.file("wallpapers")});
    // A desktop's wallpapers two levels down: a little abstract art first in listing order, the
    // photographs in a larger folder after it.
    for (const char* p : {"backgrounds/desk/abstract/a.jpg", "backgrounds/desk/abstract/b.jpg",
                          "backgrounds/desk/nature/1.jpg", "backgrounds/desk/nature/2.jpg",
                          "backgrounds/desk/nature/3.jpg", "wallpapers/one.jpg"})
        writeFile(home.file(p), "x");
    // nature holds three pictures against two in abstract and one in wallpapers, so the largest
    // collection wins over listing order.
    EXPECT_EQ(search.getDefaultDir(), home.file("backgrounds/desk/nature/"));
    writeFile(home.file("Pictures/mine.jpg"), "x"); // the user's own pictures always come first
    EXPECT_EQ(search.getDefaultDir(), home.file("Pictures/"));
}

TEST(DataFolders, DefaultPictureFolderSearchOrder)
{
    FakeHome home;
    ScriptedMessages messages;
    DataFolders search(&messages);
    search.setDataFolder(home.file("data"));
    search.setSystemPictureFolders({home.file("sys1"), home.file("sys2")});
    const QStringList pictures = {
        "Pictures/top.jpg", "Pictures/a/y.jpg", "Pictures/B/x.JPEG",
        "sys1/theme/w.jpg", "sys2/v.jpeg",      "Documents/d.jpg",
    };
    for (const QString& p : pictures)
        writeFile(home.file(p), "x");
    writeFile(home.file("Pictures/.hidden/z.jpg"), "x"); // hidden folders are not searched
    writeFile(home.file("Pictures/a/not-a-picture.png"), "x");
    writeFile(home.file("sys1/readme.txt"), "x");

    const QStringList expected = {"Pictures/",   "Pictures/a/", "Pictures/B/",
                                  "sys1/theme/", "sys2/",       "Documents/"};
    // Removing the picture behind each answer moves the search to the next place: the pictures
    // folder itself, then its subfolders sorted without regard to case (a before B), then the
    // system folders in the given order, then documents.
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(search.getDefaultDir(), home.file(expected[i])) << i;
        QFile::remove(home.file(pictures[i]));
    }
    // With no pictures left the result is empty, and nothing was reported along the way.
    EXPECT_EQ(search.getDefaultDir(), "");
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST(DataFolders, DefaultPictureFolderCountsEntriesOfAnyKind)
{
    // A hidden file, a folder with a .jpg name and a .JP2 file each make Pictures the answer,
    // while the file named jpg without a dot and the .png file below do not.
    const char* entries[] = {"Pictures/.secret.jpg", "Pictures/album.jpg/", "Pictures/scan.JP2"};
    for (const char* entry : entries) {
        FakeHome home;
        DataFolders search;
        search.setSystemPictureFolders({});
        const QString path = home.file(entry);
        if (path.endsWith('/'))
            QDir().mkpath(path);
        else
            writeFile(path, "x");
        EXPECT_EQ(search.getDefaultDir(), home.file("Pictures/")) << entry;
    }
    FakeHome home;
    DataFolders search;
    search.setSystemPictureFolders({});
    writeFile(home.file("Pictures/jpg"), "x");
    writeFile(home.file("Pictures/photo.png"), "x");
    EXPECT_EQ(search.getDefaultDir(), "");
}

TEST(DataFolders, UnlistablePicturesFolderIsReportedAndSearchGoesOn)
{
    FakeHome home;
    ScriptedMessages messages;
    DataFolders search(&messages);
    search.setSystemPictureFolders({});
    QDir(home.file("Pictures")).removeRecursively();
    // With Pictures removed, the search falls back to the missing data folder: one Information
    // message, then documents are searched.
    search.setDataFolder(home.file("nowhere")); // no pictures folder: the data folder, which is gone
    writeFile(home.file("Documents/d.jpg"), "x");
    EXPECT_EQ(search.getDefaultDir(), home.file("Documents/"));
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].text, "Unable to change to the directory, " + home.file("nowhere/") + ".");
    EXPECT_EQ(messages.shown[0].icon, MessageService::Information);
}

// The work pictures of the photo pile and the memory wall show the user's photos: their folder is
// one nobody else can enter, never the shared temporary folder itself.
TEST(DataFolders, WorkFolderIsPrivate)
{
    FakeHome home;
    DataFolders folders;
    // lstat rather than stat, so a link reports its own mode and not its target's.
    auto modeOf = [](const QString& path) {
        struct stat st = {};
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    // The runtime folder is used as long as only its owner can enter it.
    EXPECT_EQ(folders.folder(DataFolders::TempFolder), home.file("runtime/"));

    // A runtime folder others may enter is not used; a private folder of ours in temp is made.
    ASSERT_TRUE(QFile::setPermissions(home.file("runtime"), QFile::ReadOwner | QFile::WriteOwner |
                                                                QFile::ExeOwner | QFile::ReadOther |
                                                                QFile::ExeOther));
    // The fallback lies in the temp folder, named with the user id and made with mode 0700; with
    // XDG_RUNTIME_DIR unset, the same folder is used.
    const QString own = home.file(QString("tmp/kivro-%1").arg(::getuid()));
    EXPECT_EQ(folders.folder(DataFolders::TempFolder), own + "/");
    EXPECT_EQ(modeOf(own), 0700);
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(folders.folder(DataFolders::TempFolder), own + "/");

    // Ours but left open: closed again. A link in its place is never followed.
    ASSERT_EQ(::chmod(QFile::encodeName(own).constData(), 0755), 0);
    // An existing folder with wider permissions is set back to 0700 and kept.
    EXPECT_EQ(folders.folder(DataFolders::TempFolder), own + "/");
    EXPECT_EQ(modeOf(own), 0700);
    ASSERT_TRUE(QDir(own).removeRecursively());
    QDir().mkpath(home.file("elsewhere"));
    // A symbolic link in place of the private folder yields an empty path instead of the link's
    // target.
    ASSERT_TRUE(QFile::link(home.file("elsewhere"), own));
    EXPECT_EQ(folders.folder(DataFolders::TempFolder), "");
}
