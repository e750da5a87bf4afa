/*
 * Exercises Registry as a store of backslash-separated keys holding named string values, kept in
 * an ini file under a FakeHome. The tests cover how key paths are normalized and matched
 * regardless of case, and reading back through a second instance. They also cover deleting values
 * and key trees, writes from two processes, batched writes, a damaged file copied aside, and
 * failure when the config folder can't be written.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Registry.h"

TEST(Registry, KeysAndValuesBehaveAsTheProgramExpects)
{
    FakeHome home;
    Registry reg;
    EXPECT_EQ(reg.filePath(), home.file(".config/Tolvan/registry.ini"));
    EXPECT_FALSE(reg.openKey("SOFTWARE\\Tolvan\\Kivro", false)); // no key yet, not created
    // Leading and trailing backslashes are accepted here, and the key name reported afterwards
    // carries neither.
    ASSERT_TRUE(reg.openKey("\\SOFTWARE\\Tolvan\\Kivro\\", true));
    // A missing value reads as an empty string, so only valueExists tells it apart from the stored
    // "Empty" value below.
    EXPECT_EQ(reg.readString("Missing"), QString());
    EXPECT_FALSE(reg.valueExists("Missing"));

    // Each value is awkward for an ini file: blanks at both ends, quotes, empty text, or '=' and
    // ';' inside; each must come back unchanged.
    const QString values[][2] = {{"Mode", "3"},
                                 {"LastDir", "/home/me/Pictures/"},
                                 {"Padded", "  two blanks  "},
                                 {"Quoted", "\"quoted\""},
                                 {"Empty", ""},
                                 {"Text", "a=b;c"}};
    for (const auto& v : values)
        ASSERT_TRUE(reg.writeString(v[0], v[1]));
    ASSERT_TRUE(reg.openKey("Grid", true)); // relative to the open key
    EXPECT_EQ(reg.currentKey(), "SOFTWARE\\Tolvan\\Kivro\\Grid");
    ASSERT_TRUE(reg.writeString("FlatStyle", "-1"));

    Registry other; // a second reader sees everything from the file
    // The lower-case path here and the upper-cased names below show that keys and value names
    // match without regard to case.
    ASSERT_TRUE(other.openKey("software\\tolvan\\kivro", false));
    for (const auto& v : values) {
        EXPECT_EQ(other.readString(v[0].toUpper()), v[1]) << v[0].toStdString();
        EXPECT_TRUE(other.valueExists(v[0]));
    }
    EXPECT_TRUE(other.deleteValue("Mode"));
    EXPECT_FALSE(other.valueExists("Mode"));
    EXPECT_FALSE(other.deleteValue("Mode"));

    EXPECT_TRUE(other.keyExists("\\SOFTWARE\\Tolvan")); // a parent of existing keys exists
    EXPECT_TRUE(other.deleteKey("\\SOFTWARE\\Tolvan\\Kivro"));
    EXPECT_FALSE(other.keyExists("\\SOFTWARE\\Tolvan\\Kivro\\Grid")); // sub-keys go with it
}

TEST(Registry, TwoProcessesLoseNoUpdate)
{
    FakeHome home;
    // Each process writes 60 distinct names into one key, so the check expects 120; a write that
    // rewrote the file from stale contents would lose some.
    const int perProcess = 60;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Registry reg;
        bool ok = reg.openKey("SOFTWARE\\Tolvan\\Kivro", true);
        for (int i = 0; i < perProcess && ok; ++i)
            ok = reg.writeString(QString("child%1").arg(i), QString::number(i));
        // _exit ends the forked child without running the exit handlers it copied from the parent.
        _exit(ok ? 0 : 1);
    }
    Registry reg;
    ASSERT_TRUE(reg.openKey("SOFTWARE\\Tolvan\\Kivro", true));
    for (int i = 0; i < perProcess; ++i)
        ASSERT_TRUE(reg.writeString(QString("parent%1").arg(i), QString::number(i)));
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Registry check;
    ASSERT_TRUE(check.openKey("SOFTWARE\\Tolvan\\Kivro", false));
    EXPECT_EQ(check.valueNames().size(), 2 * perProcess);
}

TEST(Registry, BatchWritesLandTogether)
{
    FakeHome home;
    Registry reg;
    ASSERT_TRUE(reg.openKey("SOFTWARE\\Tolvan\\Kivro", true));
    // Until endUpdate the writes stay in memory, which the second instance confirms by not seeing
    // v0.
    ASSERT_TRUE(reg.beginUpdate());
    for (int i = 0; i < 100; ++i)
        reg.writeString(QString("v%1").arg(i), "x");
    Registry before;
    before.openKey("SOFTWARE\\Tolvan\\Kivro", true);
    EXPECT_FALSE(before.valueExists("v0")); // nothing on disk until the batch ends
    ASSERT_TRUE(reg.endUpdate());
    Registry after;
    after.openKey("SOFTWARE\\Tolvan\\Kivro", false);
    EXPECT_EQ(after.valueNames().size(), 100);
}

TEST(Registry, DamagedFileIsKeptAsideNotOverwritten)
{
    FakeHome home;
    const QString path = home.file(".config/Tolvan/registry.ini");
    // The explicit length carries the bytes past the first NUL into the array.
    const QByteArray damaged("[SOFTWARE\\Tolvan\\Kivro]\r\nMode=4\r\n\0\0\x01binary junk\r\n", 42);
    ASSERT_TRUE(writeFile(path, damaged));
    Registry reg;
    // Merely constructing the Registry copies the damaged file aside; the copy must match byte for
    // byte, now and after a later write.
    ASSERT_FALSE(reg.keptAsidePath().isEmpty());
    EXPECT_EQ(readFile(reg.keptAsidePath()), damaged);
    ASSERT_TRUE(reg.openKey("SOFTWARE\\Tolvan\\Kivro", true));
    EXPECT_EQ(reg.readString("Mode"), "4"); // the values that still read are kept
    ASSERT_TRUE(reg.writeString("Mode", "3"));
    EXPECT_EQ(readFile(reg.keptAsidePath()), damaged);
    EXPECT_TRUE(readFile(path).contains("Mode=3"));
    EXPECT_FALSE(readFile(path).contains("junk"));
}

TEST(Registry, UnwritableStoreReportsFailure)
{
    if (geteuid() == 0) GTEST_SKIP() << "root writes anywhere";
    FakeHome home;
    QDir().mkpath(home.file(".config/Tolvan"));
    // Without write permission the Registry can't create its file, so opening with create must
    // fail.
    QFile::setPermissions(home.file(".config/Tolvan"), QFile::ReadOwner | QFile::ExeOwner);
    Registry reg;
    EXPECT_FALSE(reg.openKey("SOFTWARE\\Tolvan\\Kivro", true));
    QFile::setPermissions(home.file(".config/Tolvan"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
