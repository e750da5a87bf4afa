/*
 * Talks to a PulseAudio-compatible server through libpulse, one short connection per Mixer call.
 * PulseCall owns a private mainloop and a context, and spins the loop on the calling thread until
 * a condition holds, a loop call fails or the time runs out. Each request passes a lambda callback
 * whose userdata is a local of the calling method, and run waits until the operation leaves the
 * running state. Reads and writes first look up the default sink's name, then act on that sink by
 * name. Volumes are converted between the server's scale and the Mixer's range of 0 to 65535.
 */
#include "PulseMixer.h"

#include <algorithm>
#include <functional>

#include <QElapsedTimer>
#include <QString>

#include <pulse/pulseaudio.h>

namespace {
// The limit applies to each wait separately, so a call that connects and then makes three requests
// can take up to four times this long.
constexpr int kTimeoutMs = 3000;

// One connection to the server for one question, run to its end on this thread.
class PulseCall
{
public:
    PulseCall()
    {
        loop_ = pa_mainloop_new();
        context_ = pa_context_new(pa_mainloop_get_api(loop_), "Kivro");
        // With NOAUTOSPAWN no server is started just to answer, so available() stays false when
        // none runs. ready_ stays false on any failure here.
        if (!context_ || pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
        // The wait ends on READY or on any failed or terminated state; the second test separates
        // success from those.
        ready_ = waitUntil([this] {
                     const pa_context_state_t s = pa_context_get_state(context_);
                     return s == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(s);
                 }) &&
                 pa_context_get_state(context_) == PA_CONTEXT_READY;
    }
    // The context is released before the mainloop it was created on.
    ~PulseCall()
    {
        if (context_) {
            pa_context_disconnect(context_);
            pa_context_unref(context_);
        }
        pa_mainloop_free(loop_);
    }
    bool ready() const { return ready_; }
    pa_context* context() { return context_; }

    // Runs an operation to its end; false when it failed or took too long.
    bool run(pa_operation* op)
    {
        if (!op) return false;
        const bool done = waitUntil([op] { return pa_operation_get_state(op) != PA_OPERATION_RUNNING; });
        pa_operation_unref(op);
        return done;
    }

    // Stays empty when the server reports no default sink or the request fails; later lookups by
    // the empty name then fail.
    QString defaultSink()
    {
        QString name;
        run(pa_context_get_server_info(
            context_,
            [](pa_context*, const pa_server_info* info, void* out) {
                if (info && info->default_sink_name)
                    *static_cast<QString*>(out) = QString::fromUtf8(info->default_sink_name);
            },
            &name));
        return name;
    }

private:
    // The prepare timeout is in microseconds, so each pass polls for at most 100 ms and the clock
    // is checked about that often. A condition that never holds returns false after roughly 3000
    // to 3100 ms.
    bool waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > kTimeoutMs) return false;
            // Any error from the loop ends the wait as a failure, without waiting out the timeout.
            if (pa_mainloop_prepare(loop_, 100 * 1000) < 0 || pa_mainloop_poll(loop_) < 0 ||
                pa_mainloop_dispatch(loop_) < 0)
                return false;
        }
        return true;
    }

    pa_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    bool ready_ = false;
};

// found separates a missing sink from one that is muted with zero volume.
struct SinkState
{
    bool found = false;
    bool mute = false;
    pa_cvolume volume{};
};

Fallible<SinkState> readSink(PulseCall& call, const QString& sink)
{
    SinkState state;
    const QByteArray name = sink.toUtf8();
    call.run(pa_context_get_sink_info_by_name(
        call.context(), name.constData(),
        [](pa_context*, const pa_sink_info* info, int eol, void* out) {
            // The info callback is called once more at the end of the list with eol set and no
            // info; that call is skipped.
            if (eol || !info) return;
            auto* s = static_cast<SinkState*>(out);
            s->found = true;
            s->mute = info->mute != 0;
            s->volume = info->volume;
        },
        &state));
    if (!state.found) return Fallible<SinkState>::failure("The sound server has no default output");
    return Fallible<SinkState>::success(state);
}

const QString kNoServer = QStringLiteral("No sound server answers");
} // namespace

bool PulseMixer::available()
{
    PulseCall call;
    return call.ready();
}

Fallible<bool> PulseMixer::mute()
{
    PulseCall call;
    if (!call.ready()) return Fallible<bool>::failure(kNoServer);
    const Fallible<SinkState> sink = readSink(call, call.defaultSink());
    if (!sink) return Fallible<bool>::failure(sink.error);
    return Fallible<bool>::success(sink.value.mute);
}

Fallible<int> PulseMixer::volume()
{
    PulseCall call;
    if (!call.ready()) return Fallible<int>::failure(kNoServer);
    const Fallible<SinkState> sink = readSink(call, call.defaultSink());
    if (!sink) return Fallible<int>::failure(sink.error);
    // Averages the channels. PA_VOLUME_NORM is 65536, so an average of 32768 gives 0.5 and 32768.
    // Volumes boosted above normal clamp to 65535.
    const double share = double(pa_cvolume_avg(&sink.value.volume)) / double(PA_VOLUME_NORM);
    return Fallible<int>::success(std::clamp(int(share * 65535.0 + 0.5), 0, 65535));
}

Fallible<void> PulseMixer::setVolume(int volume)
{
    PulseCall call;
    if (!call.ready()) return Fallible<void>::failure(kNoServer);
    const QString sink = call.defaultSink();
    Fallible<SinkState> state = readSink(call, sink);
    if (!state) return Fallible<void>::failure(state.error);
    // The inverse scaling: 65535 gives PA_VOLUME_NORM and 0 gives 0. Values in between are rounded
    // and may differ by one after a round trip.
    const auto level = pa_volume_t(double(std::clamp(volume, 0, 65535)) / 65535.0 * PA_VOLUME_NORM + 0.5);
    // Every channel gets the same level, so the sink's channel balance is dropped while its
    // channel count is kept from the read state.
    pa_cvolume_set(&state.value.volume, state.value.volume.channels, level);
    // Stays 0 when the operation fails or times out, which is reported as a refusal.
    int ok = 0;
    const QByteArray name = sink.toUtf8();
    call.run(pa_context_set_sink_volume_by_name(
        call.context(), name.constData(), &state.value.volume,
        [](pa_context*, int success, void* out) { *static_cast<int*>(out) = success; }, &ok));
    return ok ? Fallible<void>::success() : Fallible<void>::failure("The sound server refused the volume");
}

Fallible<void> PulseMixer::setMute(bool mute)
{
    PulseCall call;
    if (!call.ready()) return Fallible<void>::failure(kNoServer);
    // Muting needs no sink info, so the empty-name case is checked here rather than through
    // readSink.
    const QByteArray name = call.defaultSink().toUtf8();
    if (name.isEmpty()) return Fallible<void>::failure("The sound server has no default output");
    int ok = 0;
    call.run(pa_context_set_sink_mute_by_name(
        call.context(), name.constData(), mute ? 1 : 0,
        [](pa_context*, int success, void* out) { *static_cast<int*>(out) = success; }, &ok));
    return ok ? Fallible<void>::success() : Fallible<void>::failure("The sound server refused to mute");
}
