#pragma once

#include <functional>

#include <QObject>

#include "display/MediaPanel.h"
#include "display/SchedulerTimer.h"

class MusicPlaylist;
struct KivroSettings;
class SlideshowState;
struct FileRecord;

// Plays the music playlist behind a slideshow, one track after another or at random, with its
// own hidden player. The track index lasts the whole run, so a new slideshow goes on with the
// next track. Entries whose files have gone leave the list in memory.
class BackgroundMusic : public QObject
{
    Q_OBJECT
public:
    using Random = std::function<int(int n)>; // 0 .. n-1

    BackgroundMusic(MusicPlaylist& playlist, KivroSettings& settings, const SlideshowState& state,
                    Random random, MediaPlayer::Options options = {}, QObject* parent = nullptr);

    // The next track; nothing unless a slideshow runs with the music switched on.
    void playBgMusic();
    void stopBgMusic();
    // Before the slideshow shows a file: its own sound or video pauses the music (or stops it when
    // it is the very track playing); any other file lets paused music go on.
    void beforeShowing(const FileRecord& record);

    int trackIndex() const { return index_; }
    MediaPanel& player() { return player_; }

    // The configuration window is in use: an empty playlist is then reported.
    std::function<bool()> configurationInUse;
    std::function<void(const QString&)> inform;
    // The slideshow plays the music list itself as its Favorites List.
    std::function<bool()> slideshowPlaysMusicList;

private:
    MusicPlaylist& playlist_;
    KivroSettings& settings_;
    const SlideshowState& state_;
    Random random_;
    QtSchedulerTimer timer_;
    MediaPanel player_;
    int index_ = -1;
};
