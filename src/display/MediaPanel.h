#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QString>

#include "display/MediaTimeText.h"
#include "display/PositionWatch.h"
#include "display/SchedulerTimer.h"
#include "platform/MediaPlayer.h"

// Plays one video or sound at a time and says what its panel shows: the video's place and its
// latest frame, the caption with the file name and the running time, the background. Also plays
// "Silence~N" items: N seconds of nothing. The player is made on first use; a 200 ms timer follows
// the position while a file plays.
class MediaPanel : public QObject
{
    Q_OBJECT
public:
    enum class Status
    {
        Closed,
        Stopped,
        Playing,
        Paused,
        Opening
    };

    // The timer is the 200 ms position timer; it also times silence items.
    MediaPanel(SchedulerTimer& timer, MediaPlayer::Options options, QObject* parent = nullptr);
    ~MediaPanel() override;

    // ---- Look and behaviour.
    QColor backgroundColor = Qt::black;
    bool drawGradient = false;
    QColor gradientColor2 = QColor(0, 0, 128);
    int border = 1;
    bool showCaption = true;
    bool displayVideoText = true; // the file's size and length once a video has ended
    bool deviceFFAndRW = false;   // the player's own step for fast forward and rewind
    int timeOut() const { return timeOut_; }
    void setTimeOut(int seconds);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    int defaultZoom() const { return defaultZoom_; }
    void setDefaultZoom(int percent);
    bool center() const { return center_; }
    void setCenter(bool center);
    bool stretchToFit() const { return stretch_; }
    void setStretchToFit(bool stretch);
    bool shrinkToFit() const { return shrink_; }
    void setShrinkToFit(bool shrink);
    int zoom() const { return zoom_; }
    void setZoom(int percent);

    // ---- Operations.
    void play(const QString& file);
    void resume();
    void pause(); // toggles
    void stop();
    void close();
    // False (with the reason) when the file cannot seek.
    bool seek(qint64 position, QString* error = nullptr);
    void fastForward();
    void rewind();

    Status status() const { return status_; }
    const QString& fileName() const { return file_; }
    qint64 length() const;
    qint64 position() const;
    MediaTimeText::Format timeFormat() const { return MediaTimeText::Format::Milliseconds; }
    QSize naturalSize() const { return natural_; }
    QString lengthText() const { return MediaTimeText::time(length(), timeFormat()); }
    bool isSilence() const { return silence_.has_value(); }
    // The seconds of a "Silence~N" item; none for any other name.
    static std::optional<int> silenceSeconds(const QString& name);
    qint64 droppedFrames() const;

    // ---- What the panel shows.
    void setPanelSize(const QSize& size);
    QSize panelSize() const { return panel_; }
    QRect videoRect() const { return videoRect_; }
    const QImage& frame() const { return frame_; }
    const QString& caption() const { return caption_; }
    int captionPointSize() const { return captionPoints_; }

    std::function<void()> beep;

Q_SIGNALS:
    void statusChanged(MediaPanel::Status status);
    void zoomChanged(int zoom);
    void positionChanged(const QString& text);
    void loadError(const QString& text);
    void trackEnded();
    // The file asked for plays (true) or could not be opened (false).
    void opened(bool ok);
    void changed(); // repaint

private:
    MediaPlayer& player();
    void setStatus(Status status);
    void setCaption(const QString& text);
    void playSilence(int seconds);
    void onOpened();
    void onOpenFailed(MediaPlayer::Failure failure, const QString& detail);
    void onEndOfFile();
    void onTimer();
    void onFrameReady();
    void layoutVideo();
    QString shortName() const;

    SchedulerTimer& timer_;
    MediaPlayer::Options options_;
    std::unique_ptr<MediaPlayer> player_;
    PositionWatch watch_;
    Status status_ = Status::Closed;
    QString file_;
    std::optional<int> silence_; // seconds of the silence item playing
    qint64 knownLength_ = 0;
    QSize natural_{0, 0};
    QSize panel_;
    QRect videoRect_;
    QImage frame_;
    QString caption_;
    int captionPoints_ = 14;
    int timeOut_ = 3;
    bool loop_ = false;
    int defaultZoom_ = 100;
    bool center_ = false;
    bool stretch_ = false;
    bool shrink_ = false;
    int requestedZoom_ = 100; // kept apart from the zoom it came to, which rounding may lower
    int zoom_ = 100;
};
