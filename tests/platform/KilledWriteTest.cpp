#include <csignal>
#include <random>
#include <thread>

#include <sys/mount.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include "TestSupport.h"

// Each data file the program writes, written by the probe process (tests/probes/WriteProbe.cpp)
// in a small (0) and a large (1) version, with the messages a failed write shows.
namespace {

struct WrittenFile
{
    const char* kind;
    const char* file;             // inside the probe's folder
    QStringList fullDiskMessages; // "@" stands for the folder, with a trailing "/"
};

const WrittenFile kWrittenFiles[] = {
    {"settings", "registry.ini", {"Error encountered writing your settings to the registry!"}},
    {"favorites",
     "Default.fvt",
     {"Error encoutnered saving the file @Default.fvt",
      "An error was encountered saving the file, @Default.fvt."}},
    {"knownlists", "bkmklist.dat", {}},
    {"music", "BackgroundMusic.fvt", {}},
    {"descriptions",
     "descrip.dat",
     {"An error was encounted while trying to save your description.  Kivro's data path may be located on a "
      "read-only drive."}},
    {"dimensions", "~ImgeDim.che", {}},
    {"frames", "Frames.dat", {}},
    {"autostart", "autostart/KivroTray.desktop", {}},
    {"thumbindex", "~cche.idx", {}},
};

void PrintTo(const WrittenFile& f, std::ostream* os)
{
    *os << f.kind;
}

std::string nameOf(const ::testing::TestParamInfo<WrittenFile>& info)
{
    return info.param.kind;
}

struct ProbeRun
{
    int exitCode = -1;
    QStringList messages;
};

ProbeRun runProbe(const WrittenFile& f, const QString& folder, const char* variant,
                  const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
{
    QProcess probe;
    probe.setProcessEnvironment(env);
    probe.start(KIVRO_WRITE_PROBE, {f.kind, folder, variant});
    ProbeRun run;
    if (!probe.waitForFinished(60000)) return run;
    run.exitCode = probe.exitStatus() == QProcess::NormalExit ? probe.exitCode() : -1;
    for (const QByteArray& line : probe.readAllStandardOutput().split('\n'))
        if (line.startsWith("message: ")) run.messages << QString::fromUtf8(line.mid(9));
    return run;
}

// Names in the folder and its sub-folders other than the data file and the store's lock file:
// what a killed or failed write left behind.
QStringList strayFiles(const QString& folder, const WrittenFile& f)
{
    QStringList stray;
    QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
        if (name != QString(f.file) && name != "registry.ini.lock") stray << name;
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        for (const QString& name : strayFiles(folder + "/" + sub, f))
            if (sub + "/" + name != QString(f.file)) stray << sub + "/" + name;
    return stray;
}

QByteArray readLine(QProcess& probe)
{
    while (!probe.canReadLine())
        if (!probe.waitForReadyRead(30000)) return {};
    return probe.readLine().trimmed();
}

// Writes until nothing more fits.
bool fillUp(const QString& path)
{
    QFile filler(path);
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("f", 1) == 1) {
    }
    return true;
}

class KilledWrite : public ::testing::TestWithParam<WrittenFile>
{
protected:
    template <typename Fill>
    void expectFullDiskKeepsOldFile(Fill fill,
                                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment())
    {
        const WrittenFile& f = GetParam();
        ASSERT_EQ(runProbe(f, folder, "0").exitCode, 0);
        const QByteArray before = readFile(file);
        ASSERT_TRUE(fill());
        const ProbeRun run = runProbe(f, folder, "1", env);
        EXPECT_EQ(run.exitCode, 1);
        QStringList expected = f.fullDiskMessages;
        expected.replaceInStrings("@", folder + "/");
        EXPECT_EQ(run.messages, expected);
        EXPECT_EQ(readFile(file), before);
        QStringList stray = strayFiles(folder, f);
        stray.removeAll("filler");
        EXPECT_EQ(stray, QStringList());
    }

    FakeHome home;
    QString folder = home.file("data");
    QString file = folder + "/" + GetParam().file;
};

} // namespace

// A process killed at any moment of a write leaves the old or the new file, whole.
TEST_P(KilledWrite, FileReadsBackOldOrNewAfterAThousandKills)
{
    const WrittenFile& f = GetParam();
    ASSERT_EQ(runProbe(f, folder, "1").exitCode, 0);
    const QByteArray large = readFile(file);
    ASSERT_EQ(runProbe(f, folder, "0").exitCode, 0);
    const QByteArray small = readFile(file);
    ASSERT_LT(small.size(), large.size());

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    QProcess probe;
    probe.start(KIVRO_WRITE_PROBE, {f.kind, folder, "serve"});
    ASSERT_TRUE(probe.waitForStarted());
    // The checked run (memory and behaviour checks) looks for faults of the writer, which show in
    // the first kills as in the last; the thousand are the plain run's.
    const int kills = qEnvironmentVariableIsSet("KIVRO_SANITIZED") ? 200 : 1000;
    int bothSeen = 0;
    long long widen = 1;
    for (int kill = 0; kill < kills; ++kill) {
        probe.write("start\n");
        const QList<QByteArray> ready = readLine(probe).split(' ');
        ASSERT_EQ(ready.size(), 3) << "kill " << kill;
        // Anywhere within the next two writes, timed by the first (the smaller content). The larger
        // one can take much longer, most of all under the checks: while no kill has yet fallen
        // after a switch, the span widens every 25 kills.
        if (kill % 25 == 24 && bothSeen != 3) widen = std::min<long long>(widen * 2, 64);
        const long long writeMicros = ready[2].toLongLong();
        std::this_thread::sleep_for(std::chrono::microseconds(
            std::uniform_int_distribution<long long>(0, 2 * writeMicros * widen)(random)));
        ::kill(ready[1].toInt(), SIGKILL);
        probe.write("reap\n");
        ASSERT_EQ(readLine(probe), "killed") << "kill " << kill;
        const QByteArray now = readFile(file);
        ASSERT_TRUE(now == small || now == large) << "kill " << kill << ": " << now.size() << " bytes";
        bothSeen |= now == small ? 1 : 2;
        // What a killed write leaves goes with the next process's first write of the file.
        ASSERT_LE(strayFiles(folder, f).size(), 1) << "kill " << kill;
    }
    probe.closeWriteChannel();
    probe.waitForFinished();
    EXPECT_EQ(bothSeen, 3); // the kills fell before and after the switch
    ASSERT_EQ(runProbe(f, folder, "0").exitCode, 0);
    EXPECT_EQ(strayFiles(folder, f), QStringList());
}

// A write that fails for want of space keeps the old file and says so: on a disk made full by a
// preloaded library, and on a real file system of a few pages filled up.
TEST_P(KilledWrite, FullDiskKeepsTheOldFileAndTellsTheUser)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LD_PRELOAD", KIVRO_FULL_DISK_SHIM);
    env.insert("KIVRO_FULL_DISK_UNDER", folder + "/");
    expectFullDiskKeepsOldFile([] { return true; }, env);
}

TEST_P(KilledWrite, FullFileSystemKeepsTheOldFileAndTellsTheUser)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=96k,mode=0700") != 0)
        GTEST_SKIP() << "mounting a file system needs root";
    expectFullDiskKeepsOldFile([this] { return fillUp(folder + "/filler"); });
    ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH);
}

INSTANTIATE_TEST_SUITE_P(DataFiles, KilledWrite, ::testing::ValuesIn(kWrittenFiles), nameOf);
