/*
 * Tests that BackgroundMusic plays a MusicPlaylist in order or by injected draws, drops entries
 * whose files are gone, plays only when the slideshow state, settings and hooks allow it, and
 * gives way to the slideshow's own media. Each test builds a MusicRig, which wires one playlist,
 * settings object and SlideshowState into a BackgroundMusic with a scripted draw function and a
 * "null" player option. Each test then calls playBgMusic and reads the player's file name and
 * status. Two tests pump the event loop, with a time limit, until the player reaches the end of a
 * track or its playing state.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/MusicPlaylist.h"
#include "display/BackgroundMusic.h"
#include "display/SlideshowState.h"
#include "model/FileRecord.h"
#include "model/KivroSettings.h"

namespace {

// Members are built in declaration order, so playlist, settings, state, draws and asked already
// exist when music is built with references to them and a lambda that uses them; music must stay
// declared after them.
struct MusicRig
{
    FakeHome home;
    MusicPlaylist playlist;
    KivroSettings settings;
    SlideshowState state;
    QList<int> draws; // what R(n) answers, in turn
    QList<int> asked; // the n it was asked for
    BackgroundMusic music{playlist, settings, state,
                          [this](int n) {
                              asked << n;
                              // Once draws runs dry every answer is 0, so a test that sets no
                              // draws still gets index 0.
                              return draws.isEmpty() ? 0 : draws.takeFirst();
                          },
                          MediaPlayer::Options{QStringLiteral("null"), false}};
    QStringList messages;

    // Music is switched on and the state set to playing, so a plain playBgMusic call starts a
    // track; inform collects every message into messages for the table test.
    MusicRig()
    {
        settings.BGMusicEnabled = true;
        state.setPlaying(true);
        music.inform = [this](const QString& text) { messages << text; };
    }
    QString track(const QString& name)
    {
        const QString path = home.file(name);
        // Every track is a copy of the same one-second tone, so tracks are told apart only by file
        // name; the result of the copy is not checked.
        QFile::copy(testDataPath("tone-1s.mp3"), path);
        return path;
    }
    // Only the bare file name is returned, so expectations compare with names such as "t0.mp3" and
    // not with full paths.
    QString playing() { return QFileInfo(music.player().fileName()).fileName(); }
};

TEST(BackgroundMusicTest, PlaysInOrderAndASecondSlideshowGoesOn)
{
    MusicRig rig;
    rig.playlist.entries = {rig.track("t0.mp3"), rig.track("t1.mp3"), rig.track("t2.mp3")};
    QStringList order;
    // Four calls over three entries wrap around: the fourth call, at index 3, comes back to t0.
    for (int i = 0; i < 4; ++i) {
        rig.music.playBgMusic(); // the next track, as N does
        order << rig.playing();
    }
    EXPECT_EQ(order, QStringList({"t0.mp3", "t1.mp3", "t2.mp3", "t0.mp3"}));
    rig.music.stopBgMusic();
    EXPECT_EQ(rig.music.player().status(), MediaPanel::Status::Closed);
    rig.music.playBgMusic();
    // After stopBgMusic the next call goes on to t1 instead of starting again at t0.
    EXPECT_EQ(rig.playing(), "t1.mp3") << "the index lasts from one slideshow to the next";

    // The end of a track starts the next one.
    QElapsedTimer t;
    t.start();
    // Waits at most 8 seconds, pumping events in 20 ms slices, for the one-second track to end and
    // the next to start; if it never changes, the expectation below fails instead of the test
    // hanging.
    while (rig.playing() == "t1.mp3" && t.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(rig.playing(), "t2.mp3");
}

TEST(BackgroundMusicTest, RandomOrderDrawsAmongAllEntries)
{
    MusicRig rig;
    rig.settings.BGMusicRandom = true;
    rig.playlist.entries = {rig.track("t0.mp3"), rig.track("t1.mp3"), rig.track("t2.mp3")};
    // Each draw is used as an index, so 2, 0, 2 gives t2, t0, t2: the same entry may come twice in
    // a row.
    rig.draws = {2, 0, 2};
    QStringList order;
    for (int i = 0; i < 3; ++i) {
        rig.music.playBgMusic();
        order << rig.playing();
    }
    EXPECT_EQ(order, QStringList({"t2.mp3", "t0.mp3", "t2.mp3"}));
    // Every draw asks for n = 3, the full entry count, so no entry is ever left out, not even the
    // one just played.
    EXPECT_EQ(rig.asked, QList<int>({3, 3, 3}));
}

TEST(BackgroundMusicTest, MissingFilesLeaveTheListInMemory)
{
    MusicRig rig;
    // The first and last entries name files never created in home.
    rig.playlist.entries = {rig.home.file("gone0.mp3"), rig.track("t1.mp3"), rig.home.file("gone2.mp3")};
    rig.music.playBgMusic();
    EXPECT_EQ(rig.playing(), "t1.mp3");
    // A count of 2 after the first call shows gone0 was dropped on the way to t1, while gone2, not
    // reached yet, is still listed.
    EXPECT_EQ(rig.playlist.count(), 2);
    rig.music.playBgMusic();
    // The second call moves on to gone2, drops it, wraps to index 0 and lands on t1 again.
    EXPECT_EQ(rig.playing(), "t1.mp3") << "the missing last entry went, the first came round";
    EXPECT_EQ(rig.playlist.entries, QStringList({rig.home.file("t1.mp3")}));

    // When no entry exists, every one is dropped and the player stays closed.
    MusicRig allGone;
    allGone.playlist.entries = {allGone.home.file("a.mp3"), allGone.home.file("b.mp3")};
    allGone.music.playBgMusic();
    EXPECT_TRUE(allGone.playlist.isEmpty());
    EXPECT_EQ(allGone.music.player().status(), MediaPanel::Status::Closed);
}

TEST(BackgroundMusicTest, PlaysOnlyInASlideshowWithTheMusicOn)
{
    // Each row gives the inputs (slideshow playing, music enabled, configuration in use, a track
    // listed) and then the results (plays, number of messages, enabled afterwards). With no list
    // the music is switched off, and with the configuration also in use one message is sent.
    const struct
    {
        bool playing, enabled, configuration, listed;
        bool plays;
        int messages;
        bool enabledAfter;
    } cases[] = {
        {true, true, false, true, true, 0, true},    {false, true, false, true, false, 0, true},
        {true, false, false, true, false, 0, false}, {true, true, false, false, false, 0, false},
        {true, true, true, false, false, 1, false},
    };
    for (const auto& c : cases) {
        MusicRig rig;
        rig.state.setPlaying(c.playing);
        rig.settings.BGMusicEnabled = c.enabled;
        // The hook captures the row by reference, and that row outlives the rig built in the same
        // loop turn.
        rig.music.configurationInUse = [&c] { return c.configuration; };
        if (c.listed) rig.playlist.entries = {rig.track("t0.mp3")};
        rig.music.playBgMusic();
        // Any status other than Closed counts as playing, so a track still opening passes too.
        EXPECT_EQ(rig.music.player().status() != MediaPanel::Status::Closed, c.plays);
        EXPECT_EQ(rig.messages.size(), c.messages);
        EXPECT_EQ(rig.settings.BGMusicEnabled, c.enabledAfter);
    }
    MusicRig rig;
    rig.playlist.entries = {rig.track("t0.mp3")};
    // Everything else here would start the track; this hook alone keeps the player closed.
    rig.music.slideshowPlaysMusicList = [] { return true; };
    rig.music.playBgMusic();
    EXPECT_EQ(rig.music.player().status(), MediaPanel::Status::Closed)
        << "the slideshow plays the list itself";
}

TEST(BackgroundMusicTest, MakesWayForTheSlideshowsOwnSoundsAndVideos)
{
    MusicRig rig;
    rig.playlist.entries = {rig.track("t0.mp3")};
    auto record = [](const QString& path, FileKind kind) {
        FileRecord r;
        r.fullFilename = path;
        r.fileKind = kind;
        return r;
    };
    rig.music.playBgMusic();
    QElapsedTimer t;
    t.start();
    // Waits up to 5 seconds for Playing, so the pause and resume below start from a running track.
    while (rig.music.player().status() != MediaPanel::Status::Playing && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // A video pauses the music and a following image resumes it; a sound whose path is the current
    // track stops it.
    rig.music.beforeShowing(record(testDataPath("red-320x240-1s.mp4"), FileKind::Video));
    EXPECT_EQ(rig.music.player().status(), MediaPanel::Status::Paused);
    rig.music.beforeShowing(record(testDataPath("gray.png"), FileKind::Image));
    EXPECT_EQ(rig.music.player().status(), MediaPanel::Status::Playing);
    rig.music.beforeShowing(record(rig.home.file("t0.mp3"), FileKind::Sound));
    EXPECT_EQ(rig.music.player().status(), MediaPanel::Status::Closed) << "the very track: stopped";
}

} // namespace
