/*
 * Drives one lazily made MediaPlayer through a status machine and turns its signals into the
 * panel's caption, frame and video rectangle. play opens a file and waits in Opening until
 * onOpened or onOpenFailed settles it; player signals are ignored when the status no longer fits
 * them. The shared SchedulerTimer ticks every PositionWatch::kTickMs to update the caption and
 * catch a stuck player, and for a silence item is set to the item's whole length instead.
 * layoutVideo recomputes the rectangle whenever the natural size, panel size or zoom settings
 * change.
 */
#include "MediaPanel.h"

#include <QFileInfo>

#include "display/VideoLayout.h"

MediaPanel::MediaPanel(SchedulerTimer& timer, MediaPlayer::Options options, QObject* parent)
    : QObject(parent), timer_(timer), options_(std::move(options))
{
    // Starts disabled; onOpened or playSilence enables it.
    timer_.setEnabled(false);
    timer_.setInterval(PositionWatch::kTickMs);
    timer_.onTimeout = [this] { onTimer(); };
}

MediaPanel::~MediaPanel()
{
    timer_.setEnabled(false);
    // The timer belongs to the caller, so its callback is cleared to keep it from calling into a
    // destroyed panel.
    timer_.onTimeout = nullptr;
}

MediaPlayer& MediaPanel::player()
{
    // Made on first use with the current looping setting and its signals connected; later setLoop
    // calls reach it through setLooping.
    if (!player_) {
        player_ = std::make_unique<MediaPlayer>(options_);
        player_->setLooping(loop_);
        connect(player_.get(), &MediaPlayer::opened, this, &MediaPanel::onOpened);
        connect(player_.get(), &MediaPlayer::openFailed, this, &MediaPanel::onOpenFailed);
        connect(player_.get(), &MediaPlayer::endOfFile, this, &MediaPanel::onEndOfFile);
        connect(player_.get(), &MediaPlayer::frameReady, this, &MediaPanel::onFrameReady);
        connect(player_.get(), &MediaPlayer::videoSizeChanged, this, [this] {
            // A size change arriving after close is dropped so a closed panel gets no video
            // rectangle.
            if (status_ == Status::Closed) return;
            natural_ = player_->videoSize();
            layoutVideo();
        });
    }
    return *player_;
}

std::optional<int> MediaPanel::silenceSeconds(const QString& name)
{
    const QString base = QFileInfo(name).fileName();
    if (!base.startsWith(QLatin1String("Silence~"), Qt::CaseInsensitive)) return std::nullopt;
    // Skips the eight characters of "Silence~": "Silence~30" gives 30, while "Silence~",
    // "Silence~0" and "Silence~5.wav" give none.
    const QString digits = base.mid(8);
    for (const QChar c : digits)
        if (!c.isDigit()) return std::nullopt;
    bool ok = false;
    const int seconds = digits.toInt(&ok);
    if (!ok || seconds <= 0) return std::nullopt;
    return seconds;
}

void MediaPanel::setStatus(Status status)
{
    if (status == status_) return;
    status_ = status;
    Q_EMIT statusChanged(status);
}

void MediaPanel::setCaption(const QString& text)
{
    caption_ = text;
    Q_EMIT changed();
}

QString MediaPanel::shortName() const
{
    return QFileInfo(file_).fileName();
}

void MediaPanel::play(const QString& file)
{
    if (const std::optional<int> seconds = silenceSeconds(file)) {
        close();
        // close clears file_, so the name is stored after it.
        file_ = file;
        playSilence(*seconds);
        return;
    }
    // A second request for a file still opening is dropped rather than opened twice.
    if (file == file_ && status_ == Status::Opening) return;
    if (file == file_ && status_ != Status::Closed && !silence_) {
        // The file is open already: it goes on from where it is.
        resume();
        Q_EMIT opened(true);
        return;
    }
    close();
    file_ = file;
    knownLength_ = 0;
    natural_ = QSize(0, 0);
    frame_ = QImage();
    watch_.reset();
    // Names of 60 characters or more get the smaller 11-point caption.
    captionPoints_ = shortName().size() >= 60 ? 11 : 14;
    setCaption(shortName());
    setStatus(Status::Opening);
    player().open(file, false);
}

void MediaPanel::playSilence(int seconds)
{
    silence_ = seconds;
    natural_ = QSize(0, 0);
    captionPoints_ = 14;
    setCaption(QStringLiteral("Silence"));
    layoutVideo();
    // The whole silence is one timer interval; onTimer ends the item on its first tick.
    timer_.setInterval(seconds * 1000);
    timer_.setEnabled(true);
    setStatus(Status::Playing);
    Q_EMIT opened(true);
}

void MediaPanel::onOpened()
{
    // An open that completes after close or another play is ignored.
    if (status_ != Status::Opening) return;
    natural_ = player().videoSize();
    knownLength_ = player().lengthMs();
    layoutVideo();
    // Back to the position tick, since a silence item may have left a longer interval.
    timer_.setInterval(PositionWatch::kTickMs);
    timer_.setEnabled(true);
    setStatus(Status::Playing);
    Q_EMIT opened(true);
}

void MediaPanel::onOpenFailed(MediaPlayer::Failure failure, const QString& detail)
{
    if (status_ != Status::Opening) return;
    QString reason = detail;
    // For "clip.mp4" with an unknown format this reads "This does not appear to be a valid MP4
    // file"; other failures keep the player's detail.
    if (failure == MediaPlayer::Failure::UnknownFormat)
        reason =
            QString("This does not appear to be a valid %1 file").arg(QFileInfo(file_).suffix().toUpper());
    else if (failure == MediaPlayer::Failure::NoDecoder)
        reason = QStringLiteral("No decoder for this file type is installed");
    const QString text = "Error Loading " + shortName() + ":\n\n" + reason;
    setStatus(Status::Closed);
    setCaption(text);
    Q_EMIT loadError(text);
    if (beep) beep();
    Q_EMIT opened(false);
}

void MediaPanel::onEndOfFile()
{
    // Only a file that got past Opening can end; file_ is kept so resume can start it again.
    if (status_ != Status::Playing && status_ != Status::Paused && status_ != Status::Stopped) return;
    timer_.setEnabled(false);
    const bool video = natural_.width() > 0;
    // The end caption reads, for example, "clip.mp4\n640 x 480\n1:35"; lengthText falls back to
    // the length kept while playing.
    if (video && displayVideoText)
        setCaption(shortName() + '\n' + QString("%1 x %2").arg(natural_.width()).arg(natural_.height()) +
                   '\n' + lengthText());
    frame_ = QImage();
    setStatus(Status::Closed);
    Q_EMIT changed();
    Q_EMIT trackEnded();
}

void MediaPanel::onTimer()
{
    if (silence_) {
        // A silence item's one tick is its end; with looping it starts again.
        if (loop_) return;
        timer_.setEnabled(false);
        silence_.reset();
        setStatus(Status::Closed);
        Q_EMIT trackEnded();
        return;
    }
    if (status_ != Status::Playing && status_ != Status::Paused) return;
    const qint64 pos = position(), len = length();
    // Each tick stores a positive length so it outlasts the player losing it at end of file.
    if (len > 0) knownLength_ = len;
    const QString span = MediaTimeText::span(pos, len, timeFormat());
    // The caption runs, for example, "clip.mp4\n(0:05 / 1:35)".
    setCaption(shortName() + "\n(" + span + ")");
    // watch_ compares this position with the earlier ones, told whether the panel is paused.
    switch (watch_.tick(pos, status_ == Status::Paused)) {
    case PositionWatch::Verdict::Moved:
        Q_EMIT positionChanged(span);
        break;
    case PositionWatch::Verdict::Stuck:
        // A player stuck for good would keep a slideshow waiting for the end of the track.
        stop();
        Q_EMIT trackEnded();
        break;
    case PositionWatch::Verdict::Unmoved:
        break;
    }
}

void MediaPanel::onFrameReady()
{
    if (!player_) return;
    if (status_ == Status::Closed) return;
    if (videoRect_.isEmpty()) {
        // The player waits until its first frame has been drawn before it goes on, and tells the
        // frame's size only then: that frame is drawn for nothing, and again once laid out.
        QImage scratch;
        player_->renderFrame(scratch, QSize(16, 16));
        return;
    }
    // changed is emitted only when a frame was actually drawn.
    if (player_->renderFrame(frame_, videoRect_.size())) Q_EMIT changed();
}

void MediaPanel::resume()
{
    // A file that ended or failed to open keeps its name, so resume plays it again from the start.
    if (status_ == Status::Closed && !file_.isEmpty()) {
        play(file_);
        return;
    }
    if (status_ != Status::Paused && status_ != Status::Stopped) return;
    if (silence_)
        timer_.setEnabled(true);
    else
        player().setPaused(false);
    setStatus(Status::Playing);
}

void MediaPanel::pause()
{
    // Pausing a paused panel resumes it, which makes this a toggle.
    if (status_ == Status::Paused) {
        resume();
        return;
    }
    if (status_ != Status::Playing) return;
    if (silence_)
        timer_.setEnabled(false);
    else
        player().setPaused(true);
    setStatus(Status::Paused);
}

void MediaPanel::stop()
{
    if (status_ != Status::Playing && status_ != Status::Paused) return;
    if (silence_)
        timer_.setEnabled(false);
    else
        player().setPaused(true);
    // Stopped holds the player paused where it is; seek or resume sets it playing again.
    setStatus(Status::Stopped);
}

void MediaPanel::close()
{
    timer_.setEnabled(false);
    // The player is closed only when a real file is open in it, never for a silence item.
    if (player_ && !silence_ && status_ != Status::Closed) player_->close();
    silence_.reset();
    file_.clear();
    knownLength_ = 0;
    natural_ = QSize(0, 0);
    frame_ = QImage();
    videoRect_ = QRect();
    setStatus(Status::Closed);
    setCaption(QString());
}

bool MediaPanel::seek(qint64 position, QString* error)
{
    if (silence_) {
        if (error) *error = QStringLiteral("Unsupported function for silence");
        return false;
    }
    if (status_ == Status::Closed || status_ == Status::Opening || !player_) return false;
    // The target is clamped to the length: rewinding 11 seconds from second 5 seeks to 0.
    player_->seek(qBound<qint64>(0, position, length()));
    if (status_ == Status::Stopped) {
        player_->setPaused(false);
        setStatus(Status::Playing);
    }
    // The watch starts over so the jump is not judged as movement or a stall.
    watch_.reset();
    return true;
}

void MediaPanel::fastForward()
{
    // Without the device step the jump is a sixteenth of the length, 10 seconds for a 160-second
    // file; rewind takes a fourteenth, about 11.4 seconds.
    const qint64 step = deviceFFAndRW ? 10000 : length() / 16;
    seek(position() + step);
}

void MediaPanel::rewind()
{
    const qint64 step = deviceFFAndRW ? 10000 : length() / 14;
    seek(position() - step);
}

qint64 MediaPanel::length() const
{
    // A silence item's length is its seconds in milliseconds.
    if (silence_) return qint64(*silence_) * 1000;
    // Once a file has ended its player no longer knows its length.
    if (!player_ || status_ == Status::Closed) return knownLength_;
    const qint64 len = player_->lengthMs();
    return len > 0 ? len : knownLength_;
}

qint64 MediaPanel::position() const
{
    return player_ && status_ != Status::Closed && !silence_ ? player_->positionMs() : 0;
}

qint64 MediaPanel::droppedFrames() const
{
    return player_ ? player_->droppedFrames() : 0;
}

void MediaPanel::setTimeOut(int seconds)
{
    timeOut_ = seconds;
    watch_.setTimeOut(seconds);
}

void MediaPanel::setLoop(bool loop)
{
    loop_ = loop;
    if (player_) player_->setLooping(loop);
}

void MediaPanel::setDefaultZoom(int percent)
{
    defaultZoom_ = percent;
    layoutVideo();
}

void MediaPanel::setCenter(bool center)
{
    center_ = center;
    layoutVideo();
}

void MediaPanel::setStretchToFit(bool stretch)
{
    stretch_ = stretch;
    layoutVideo();
}

void MediaPanel::setShrinkToFit(bool shrink)
{
    shrink_ = shrink;
    layoutVideo();
}

void MediaPanel::setZoom(int percent)
{
    requestedZoom_ = percent;
    layoutVideo();
}

void MediaPanel::setPanelSize(const QSize& size)
{
    if (size == panel_) return;
    panel_ = size;
    layoutVideo();
}

void MediaPanel::layoutVideo()
{
    const QRect before = videoRect_;
    // Sound files have no natural size, so they get an empty rectangle and onFrameReady draws
    // nothing for them.
    if (natural_.width() <= 0 || natural_.height() <= 0 || panel_.isEmpty()) {
        videoRect_ = QRect();
    } else {
        const VideoLayout layout = VideoLayout::compute(
            {natural_, panel_, requestedZoom_, defaultZoom_, border, center_, stretch_, shrink_});
        videoRect_ = layout.rect;
        // zoomChanged fires only when the computed zoom differs, which may be below the requested
        // one.
        if (layout.zoom != zoom_) {
            zoom_ = layout.zoom;
            Q_EMIT zoomChanged(zoom_);
        }
    }
    if (videoRect_ != before) {
        // A paused video is drawn again at its new size at once.
        if (player_ && !videoRect_.isEmpty() && status_ != Status::Closed)
            player_->renderFrame(frame_, videoRect_.size());
        Q_EMIT changed();
    }
}
