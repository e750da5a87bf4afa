#include "MediaPlayer.h"

#include <mpv/client.h>
#include <mpv/render.h>

namespace {
qint64 secondsPropertyMs(mpv_handle* h, const char* name)
{
    double seconds = 0;
    if (!h || mpv_get_property(h, name, MPV_FORMAT_DOUBLE, &seconds) < 0) return 0;
    return qint64(seconds * 1000.0 + 0.5);
}

qint64 intProperty(mpv_handle* h, const char* name)
{
    int64_t value = 0;
    if (!h || mpv_get_property(h, name, MPV_FORMAT_INT64, &value) < 0) return 0;
    return value;
}

void setOption(mpv_handle* h, const char* name, const QString& value)
{
    mpv_set_option_string(h, name, value.toUtf8().constData());
}
} // namespace

struct MediaPlayer::Impl
{
    mpv_handle* mpv = nullptr;
    mpv_render_context* render = nullptr;
    int64_t entry = -1; // the playlist entry of the file opened last
    bool started = false;
    bool frameWaiting = false;
};

MediaPlayer::MediaPlayer(const Options& options, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>())
{
    mpv_handle* h = mpv_create();
    if (!h) return;
    // Only our own settings count: no user configuration, scripts, key bindings or on-screen controls.
    setOption(h, "config", "no");
    setOption(h, "terminal", "no");
    setOption(h, "load-scripts", "no");
    setOption(h, "ytdl", "no");
    setOption(h, "osc", "no");
    setOption(h, "input-default-bindings", "no");
    setOption(h, "input-vo-keyboard", "no");
    setOption(h, "idle", "yes");
    setOption(h, "keep-open", "no");
    // A sound file's cover picture is not a video.
    setOption(h, "audio-display", "no");
    setOption(h, "ao", options.audioOutput);
    setOption(h, "audio-client-name", "Kivro");
    setOption(h, "hwdec", "auto-copy-safe");
    setOption(h, "sws-scaler", "bilinear");
    setOption(h, "vo", options.video ? "libmpv" : "null");
    if (!options.video) setOption(h, "vid", "no");
    if (mpv_initialize(h) < 0) {
        mpv_terminate_destroy(h);
        return;
    }
    d->mpv = h;
    if (options.video) {
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        if (mpv_render_context_create(&d->render, h, params) < 0) d->render = nullptr;
    }
    // Both callbacks come on mpv's own threads: they only queue work for ours.
    mpv_set_wakeup_callback(
        h,
        [](void* self) {
            QMetaObject::invokeMethod(
                static_cast<MediaPlayer*>(self), [p = static_cast<MediaPlayer*>(self)] { p->drainEvents(); },
                Qt::QueuedConnection);
        },
        this);
    if (d->render) {
        mpv_render_context_set_update_callback(
            d->render,
            [](void* self) {
                auto* p = static_cast<MediaPlayer*>(self);
                QMetaObject::invokeMethod(
                    p,
                    [p] {
                        if (!p->d->render) return;
                        if (mpv_render_context_update(p->d->render) & MPV_RENDER_UPDATE_FRAME) {
                            p->d->frameWaiting = true;
                            Q_EMIT p->frameReady();
                        }
                    },
                    Qt::QueuedConnection);
            },
            this);
    }
}

MediaPlayer::~MediaPlayer()
{
    if (!d->mpv) return;
    if (d->render) {
        mpv_render_context_set_update_callback(d->render, nullptr, nullptr);
        mpv_render_context_free(d->render);
        d->render = nullptr;
    }
    mpv_set_wakeup_callback(d->mpv, nullptr, nullptr);
    mpv_terminate_destroy(d->mpv);
}

bool MediaPlayer::isAvailable() const
{
    return d->mpv != nullptr;
}

void MediaPlayer::open(const QString& file, bool startPaused)
{
    if (!d->mpv) {
        Q_EMIT openFailed(Failure::Other, QStringLiteral("the media player could not be started"));
        return;
    }
    d->started = false;
    d->frameWaiting = false;
    mpv_set_property_string(d->mpv, "pause", startPaused ? "yes" : "no");
    const QByteArray path = file.toUtf8();
    const char* args[] = {"loadfile", path.constData(), "replace", nullptr};
    mpv_command(d->mpv, args);
}

void MediaPlayer::close()
{
    if (!d->mpv) return;
    d->started = false;
    d->frameWaiting = false;
    d->entry = -1;
    const char* args[] = {"stop", nullptr};
    mpv_command(d->mpv, args);
}

void MediaPlayer::setPaused(bool paused)
{
    if (d->mpv) mpv_set_property_string(d->mpv, "pause", paused ? "yes" : "no");
}

bool MediaPlayer::isPaused() const
{
    int flag = 0;
    if (!d->mpv || mpv_get_property(d->mpv, "pause", MPV_FORMAT_FLAG, &flag) < 0) return false;
    return flag != 0;
}

void MediaPlayer::setLooping(bool loop)
{
    if (d->mpv) mpv_set_property_string(d->mpv, "loop-file", loop ? "inf" : "no");
}

void MediaPlayer::seek(qint64 ms)
{
    if (!d->mpv) return;
    const QByteArray to = QByteArray::number(double(ms) / 1000.0, 'f', 3);
    const char* args[] = {"seek", to.constData(), "absolute", nullptr};
    mpv_command(d->mpv, args);
}

qint64 MediaPlayer::positionMs() const
{
    return secondsPropertyMs(d->mpv, "time-pos");
}

qint64 MediaPlayer::lengthMs() const
{
    return secondsPropertyMs(d->mpv, "duration");
}

QSize MediaPlayer::videoSize() const
{
    // The displayed size (aspect applied) once decoding began, else the container's.
    qint64 w = intProperty(d->mpv, "dwidth"), h = intProperty(d->mpv, "dheight");
    if (w <= 0 || h <= 0) {
        w = intProperty(d->mpv, "current-tracks/video/demux-w");
        h = intProperty(d->mpv, "current-tracks/video/demux-h");
    }
    return w > 0 && h > 0 ? QSize(int(w), int(h)) : QSize(0, 0);
}

qint64 MediaPlayer::droppedFrames() const
{
    return intProperty(d->mpv, "frame-drop-count") + intProperty(d->mpv, "decoder-frame-drop-count");
}

bool MediaPlayer::renderFrame(QImage& into, const QSize& size)
{
    if (!d->render || size.isEmpty()) return false;
    if (into.size() != size || into.format() != QImage::Format_RGBX8888)
        into = QImage(size, QImage::Format_RGBX8888);
    int dims[2] = {size.width(), size.height()};
    size_t stride = size_t(into.bytesPerLine());
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, dims},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, into.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_render(d->render, params) < 0) return false;
    d->frameWaiting = false;
    return true;
}

void MediaPlayer::drainEvents()
{
    while (d->mpv) {
        mpv_event* event = mpv_wait_event(d->mpv, 0);
        if (event->event_id == MPV_EVENT_NONE) return;
        switch (event->event_id) {
        case MPV_EVENT_START_FILE:
            d->entry = static_cast<mpv_event_start_file*>(event->data)->playlist_entry_id;
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            if (!d->started && d->entry >= 0) {
                d->started = true;
                Q_EMIT opened();
            }
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            // Replacing or stopping a file ends the one before: that is no news.
            if (end->playlist_entry_id != d->entry) break;
            if (end->reason == MPV_END_FILE_REASON_EOF && d->started) {
                d->entry = -1;
                d->started = false;
                Q_EMIT endOfFile();
            } else if (end->reason == MPV_END_FILE_REASON_ERROR ||
                       (end->reason == MPV_END_FILE_REASON_EOF && !d->started)) {
                d->entry = -1;
                const int code =
                    end->reason == MPV_END_FILE_REASON_ERROR ? end->error : MPV_ERROR_NOTHING_TO_PLAY;
                const Failure failure = code == MPV_ERROR_UNKNOWN_FORMAT    ? Failure::UnknownFormat
                                        : code == MPV_ERROR_NOTHING_TO_PLAY ? Failure::NoDecoder
                                                                            : Failure::Other;
                Q_EMIT openFailed(failure, QString::fromUtf8(mpv_error_string(code)));
            }
            break;
        }
        default:
            break;
        }
    }
}
