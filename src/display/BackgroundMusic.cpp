/*
 * Plays the music playlist through a hidden, audio-only player while a slideshow runs. The
 * player's track-end signal calls playBgMusic again, so each finished track starts the next one.
 * beforeShowing pauses, stops or resumes that player around the slideshow's own sound and video
 * files.
 */
#include "BackgroundMusic.h"

#include <QFileInfo>

#include "catalogue/MusicPlaylist.h"
#include "display/SlideshowState.h"
#include "model/FileRecord.h"
#include "model/KivroSettings.h"

BackgroundMusic::BackgroundMusic(MusicPlaylist& playlist, KivroSettings& settings,
                                 const SlideshowState& state, Random random, MediaPlayer::Options options,
                                 QObject* parent)
    : QObject(parent), playlist_(playlist), settings_(settings), state_(state), random_(std::move(random)),
      player_(timer_, [&options] {
          // The caller's options are copied with video switched off. timer_ is declared before
          // player_, so it already exists when the player is built with it.
          options.video = false;
          return options;
      }())
{
    player_.setObjectName("MMBackground");
    player_.showCaption = false;
    connect(&player_, &MediaPanel::trackEnded, this, &BackgroundMusic::playBgMusic);
}

void BackgroundMusic::playBgMusic()
{
    if (!state_.playing() || !settings_.BGMusicEnabled) return;
    if (playlist_.isEmpty()) {
        if (configurationInUse && configurationInUse() && inform)
            inform("You do not have any sound file in your playback list.\n\n"
                   "To add files to your playlist click 'Add Files...' under the Music tab");
        // Switching the setting off makes later calls return at the first check until it is
        // switched on again.
        settings_.BGMusicEnabled = false;
        return;
    }
    if (slideshowPlaysMusicList && slideshowPlaysMusicList()) return;
    while (!playlist_.isEmpty()) {
        int next = settings_.BGMusicRandom ? random_(playlist_.count()) : index_ + 1;
        // Wraps the sequence: with 3 entries and index_ at 2, next is 3 and becomes 0.
        if (next >= playlist_.count()) next = 0;
        index_ = next;
        const QString file = playlist_.entries.at(next);
        if (QFileInfo::exists(file)) {
            player_.play(file);
            return;
        }
        // The entry after it moves up into its place and is the next one tried.
        playlist_.removeAt(next);
        // Example: entries [a, b, c], index_ 0, b missing: b is removed, index_ becomes 0, and the
        // next pass tries 1, which is now c. When every file is missing the list empties and
        // nothing plays.
        index_ = next - 1;
    }
}

void BackgroundMusic::stopBgMusic()
{
    player_.close();
}

void BackgroundMusic::beforeShowing(const FileRecord& record)
{
    const bool media = record.fileKind == FileKind::Sound || record.fileKind == FileKind::Video;
    const MediaPanel::Status status = player_.status();
    if (media && (status == MediaPanel::Status::Playing || status == MediaPanel::Status::Opening)) {
        // QFileInfo equality compares the files themselves, not the spelling of the two names.
        if (QFileInfo(player_.fileName()) == QFileInfo(record.fullFilename))
            player_.close();
        else
            player_.pause();
    } else if (!media && status == MediaPanel::Status::Paused) {
        player_.resume();
    }
}
