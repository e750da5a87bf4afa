/*
 * Wraps one libmpv instance set to ignore user configuration, plus an optional software render
 * context for video. Commands and property writes are sent asynchronously. mpv's wakeup and
 * render-update callbacks queue work onto the player's thread, where drainEvents empties the event
 * queue. It caches the observed properties in Impl and turns file start, playback restart and file
 * end into opened, openFailed and endOfFile. The getters read only that cache, and the entry id of
 * the last started file filters out end events from files that were replaced.
 */
#include "MediaPlayer.h"

#include <mpv/client.h>
#include <mpv/render.h>

#include <vector>

namespace {
void setOption(mpv_handle* h, const char* name, const QString& value)
{
    mpv_set_option_string(h, name, value.toUtf8().constData());
}

// Properties read while playing come as change events and are kept here: a synchronous read
// from this thread could wait on the player's core while the core waits for this thread to draw
// a frame.
enum Observed : uint64_t
{
    // These values are passed as the observation ids below, and observed() tells the properties
    // apart by them.
    TimePos = 1,
    Duration,
    DisplayWidth,
    DisplayHeight,
    DroppedByOutput,
    DroppedByDecoder
};
} // namespace

struct MediaPlayer::Impl
{
    mpv_handle* mpv = nullptr;
    mpv_render_context* render = nullptr;
    int64_t entry = -1; // the playlist entry of the file opened last
    // Set at the first playback restart of the current file; it separates an end after playing
    // from an end where nothing played.
    bool started = false;
    // The last requested pause state, answered without asking mpv.
    bool paused = false;
    double position = 0, duration = 0;
    int64_t width = 0, height = 0, droppedByOutput = 0, droppedByDecoder = 0;

    // Builds the null-terminated argument array mpv expects and sends it asynchronously, so no
    // result or error comes back to the caller.
    void command(std::initializer_list<const char*> args)
    {
        std::vector<const char*> list(args);
        list.push_back(nullptr);
        mpv_command_async(mpv, 0, list.data());
    }
    // Sent as a string node so that mpv converts values like "yes" or "inf" to the property's own
    // type.
    void setProperty(const char* name, const char* value)
    {
        mpv_node node;
        node.format = MPV_FORMAT_STRING;
        node.u.string = const_cast<char*>(value);
        mpv_set_property_async(mpv, 0, name, MPV_FORMAT_NODE, &node);
    }
    void forgetFile()
    {
        // Drops what belonged to the previous file so the getters read 0 until the new file's
        // values arrive; dropped-frame counts are left as they are.
        position = duration = 0;
        width = height = 0;
    }
    // True when the video's size changed.
    bool observed(const mpv_event_property& p, uint64_t which);
};

bool MediaPlayer::Impl::observed(const mpv_event_property& p, uint64_t which)
{
    // A property with no value reads as 0, so a file without a duration shows length 0. Only
    // time-pos keeps its last value instead of dropping back to 0.
    const bool has = p.format != MPV_FORMAT_NONE && p.data;
    const double real = has && p.format == MPV_FORMAT_DOUBLE ? *static_cast<double*>(p.data) : 0;
    const int64_t whole = has && p.format == MPV_FORMAT_INT64 ? *static_cast<int64_t*>(p.data) : 0;
    switch (which) {
    case TimePos:
        if (has) position = real;
        break;
    case Duration:
        duration = real;
        break;
    case DisplayWidth:
        // Both size cases answer true even for 0; drainEvents signals only once both sides are
        // positive.
        width = whole;
        return true;
    case DisplayHeight:
        height = whole;
        return true;
    case DroppedByOutput:
        droppedByOutput = whole;
        break;
    case DroppedByDecoder:
        droppedByDecoder = whole;
        break;
    default:
        break;
    }
    return false;
}

MediaPlayer::MediaPlayer(const Options& options, QObject* parent)
    : QObject(parent), d(std::make_unique<Impl>())
{
    mpv_handle* h = mpv_create();
    // With no handle d->mpv stays null: isAvailable is false, open reports openFailed and the
    // other calls do nothing.
    if (!h) return;
    // Only our own settings count: no user configuration, scripts, key bindings or on-screen controls.
    setOption(h, "config", "no");
    setOption(h, "terminal", "no");
    setOption(h, "load-scripts", "no");
    setOption(h, "ytdl", "no");
    setOption(h, "osc", "no");
    setOption(h, "input-default-bindings", "no");
    setOption(h, "input-vo-keyboard", "no");
    // idle keeps the core alive with nothing loaded, so close() and a later open() reuse the same
    // instance.
    setOption(h, "idle", "yes");
    // With keep-open off, a finished file ends with an end-of-file event instead of holding on its
    // last frame.
    setOption(h, "keep-open", "no");
    // A sound file's cover picture is not a video.
    setOption(h, "audio-display", "no");
    if (!options.audioOutput.isEmpty()) setOption(h, "ao", options.audioOutput);
    setOption(h, "audio-client-name", "Kivro");
    setOption(h, "title", "${filename}"); // what the sound server shows for our stream
    setOption(h, "hwdec", "auto-copy-safe");
    setOption(h, "sws-scaler", "bilinear");
    // Without video, the null output and vid=no deselect video altogether; with video, frames go
    // only to the render context made below.
    setOption(h, "vo", options.video ? "libmpv" : "null");
    if (!options.video) setOption(h, "vid", "no");
    // Options only take effect before initialization; a failed start leaves d->mpv null.
    if (mpv_initialize(h) < 0) {
        mpv_terminate_destroy(h);
        return;
    }
    d->mpv = h;
    mpv_observe_property(h, TimePos, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, Duration, "duration", MPV_FORMAT_DOUBLE);
    mpv_observe_property(h, DisplayWidth, "dwidth", MPV_FORMAT_INT64);
    mpv_observe_property(h, DisplayHeight, "dheight", MPV_FORMAT_INT64);
    mpv_observe_property(h, DroppedByOutput, "frame-drop-count", MPV_FORMAT_INT64);
    mpv_observe_property(h, DroppedByDecoder, "decoder-frame-drop-count", MPV_FORMAT_INT64);
    if (options.video) {
        // Software rendering: frames are drawn by the CPU into the memory renderFrame supplies.
        mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char*>(MPV_RENDER_API_TYPE_SW)},
                                     {MPV_RENDER_PARAM_INVALID, nullptr}};
        // If this fails, sound still plays, but renderFrame returns false and frameReady is never
        // sent, since its callback is only registered for a context.
        if (mpv_render_context_create(&d->render, h, params) < 0) d->render = nullptr;
    }
    // Both callbacks come on mpv's own threads: they only queue work for ours.
    mpv_set_wakeup_callback(
        h,
        [](void* self) {
            // The callback may fire many times before a queued call runs; each drain empties
            // whatever is waiting, so the extra calls return at once.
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
                        // Only a new video frame triggers frameReady. Events are drained first so
                        // a size change that came with the frame is signalled before the frame.
                        if (mpv_render_context_update(p->d->render) & MPV_RENDER_UPDATE_FRAME) {
                            p->drainEvents(); // the frame's size may have come with it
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
    // Callbacks are cleared before anything is freed so that none reaches this object during
    // teardown; the render context goes before the core it was made from.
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
    // Clearing started here makes drainEvents send opened for this file, rather than treating it
    // as already started from the previous one.
    d->started = false;
    d->forgetFile();
    // Pause is requested before loadfile so the file comes up in the requested state.
    setPaused(startPaused);
    const QByteArray path = file.toUtf8();
    d->command({"loadfile", path.constData(), "replace"});
}

void MediaPlayer::close()
{
    if (!d->mpv) return;
    d->started = false;
    // -1 matches no playlist entry, so the end event this stop produces is ignored.
    d->entry = -1;
    d->forgetFile();
    d->command({"stop"});
}

void MediaPlayer::setPaused(bool paused)
{
    // Stored even without a player, so isPaused reflects the last request either way.
    d->paused = paused;
    if (d->mpv) d->setProperty("pause", paused ? "yes" : "no");
}

bool MediaPlayer::isPaused() const
{
    return d->paused;
}

void MediaPlayer::setLooping(bool loop)
{
    if (d->mpv) d->setProperty("loop-file", loop ? "inf" : "no");
}

void MediaPlayer::seek(qint64 ms)
{
    if (!d->mpv) return;
    // Milliseconds become seconds with three decimals: 1500 is sent as "1.500".
    const QByteArray to = QByteArray::number(double(ms) / 1000.0, 'f', 3);
    d->command({"seek", to.constData(), "absolute"});
    // The cached position moves to the target at once, so positionMs reports it before mpv's next
    // time-pos change arrives.
    d->position = double(ms) / 1000.0;
}

qint64 MediaPlayer::positionMs() const
{
    // Rounded to the nearest millisecond: 0.0016 s becomes 1.6 + 0.5 and reads as 2.
    return qint64(d->position * 1000.0 + 0.5);
}

qint64 MediaPlayer::lengthMs() const
{
    return qint64(d->duration * 1000.0 + 0.5);
}

QSize MediaPlayer::videoSize() const
{
    // Both sides must be positive, so a sound file or a size of which only one side is known reads
    // 0 x 0.
    return d->width > 0 && d->height > 0 ? QSize(int(d->width), int(d->height)) : QSize(0, 0);
}

qint64 MediaPlayer::droppedFrames() const
{
    return d->droppedByOutput + d->droppedByDecoder;
}

bool MediaPlayer::renderFrame(QImage& into, const QSize& size)
{
    if (!d->render || size.isEmpty()) return false;
    // The image is reallocated only when its size or format differs, so drawing every frame at one
    // size reuses one buffer; "rgb0" writes bytes in the same order as RGBX8888.
    if (into.size() != size || into.format() != QImage::Format_RGBX8888)
        into = QImage(size, QImage::Format_RGBX8888);
    int dims[2] = {size.width(), size.height()};
    // The image's own line length is the stride, so mpv follows QImage's row layout.
    size_t stride = size_t(into.bytesPerLine());
    mpv_render_param params[] = {{MPV_RENDER_PARAM_SW_SIZE, dims},
                                 {MPV_RENDER_PARAM_SW_FORMAT, const_cast<char*>("rgb0")},
                                 {MPV_RENDER_PARAM_SW_STRIDE, &stride},
                                 {MPV_RENDER_PARAM_SW_POINTER, into.bits()},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    return mpv_render_context_render(d->render, params) >= 0;
}

void MediaPlayer::drainEvents()
{
    while (d->mpv) {
        // Zero timeout: this polls without waiting and returns once the queue is empty.
        mpv_event* event = mpv_wait_event(d->mpv, 0);
        if (event->event_id == MPV_EVENT_NONE) return;
        switch (event->event_id) {
        case MPV_EVENT_START_FILE:
            // The id of the file that just started; later end events are compared with it.
            d->entry = static_cast<mpv_event_start_file*>(event->data)->playlist_entry_id;
            break;
        case MPV_EVENT_PROPERTY_CHANGE:
            if (d->observed(*static_cast<mpv_event_property*>(event->data), event->reply_userdata) &&
                d->width > 0 && d->height > 0)
                Q_EMIT videoSizeChanged();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            // Only the first restart of a file means it opened; later ones follow seeks and loops.
            if (!d->started && d->entry >= 0) {
                d->started = true;
                Q_EMIT opened();
            }
            break;
        case MPV_EVENT_END_FILE: {
            const auto* end = static_cast<mpv_event_end_file*>(event->data);
            // Replacing or stopping a file ends the one before: that is no news.
            if (end->playlist_entry_id != d->entry) break;
            // A normal end after playback began is end of file; the entry is cleared so no later
            // event for it counts.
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
