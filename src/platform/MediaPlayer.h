#pragma once

#include <memory>

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

// One player of videos and sounds (libmpv underneath). Opening is asynchronous: opened or
// openFailed follows open(). Video frames are drawn into our own pictures on request, so what
// shows them can paint anything over them. Everything runs on the thread that made the player.
class MediaPlayer : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString audioOutput; // the player's choice when empty; "null" plays sound nowhere (tests)
        bool video = true;   // false: sound only, no pictures
    };
    // Why a file could not be opened.
    enum class Failure
    {
        UnknownFormat, // the media stack does not recognise the file's content
        NoDecoder,     // it recognises the file but can decode none of its streams
        Other
    };

    explicit MediaPlayer(const Options& options, QObject* parent = nullptr);
    ~MediaPlayer() override;

    bool isAvailable() const; // false when the media stack could not be started

    void open(const QString& file, bool startPaused);
    void close();
    void setPaused(bool paused);
    bool isPaused() const;
    void setLooping(bool loop);
    void seek(qint64 ms);
    qint64 positionMs() const;
    qint64 lengthMs() const;
    QSize videoSize() const; // 0 x 0 for sound
    qint64 droppedFrames() const;

    // Draws the newest video frame at the given size; false when there is none yet.
    bool renderFrame(QImage& into, const QSize& size);

Q_SIGNALS:
    void opened();
    void openFailed(MediaPlayer::Failure failure, const QString& detail);
    void endOfFile();
    void frameReady(); // a new frame can be drawn
    void videoSizeChanged();

private:
    void drainEvents();

    struct Impl;
    std::unique_ptr<Impl> d;
};
