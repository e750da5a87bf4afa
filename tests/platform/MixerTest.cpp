/*
 * Tests Mixer against a private PulseAudio server, and PulseMixer against a server address that
 * cannot be reached, where calls must fail rather than hang.
 */
#include <gtest/gtest.h>

#include "PrivateSoundServer.h"
#include "platform/Mixer.h"
#include "platform/PulseMixer.h"

namespace {

TEST(MixerTest, MutesAndUnmutesTheSoundServersDefaultOutput)
{
    PrivateSoundServer server;
    if (!server.running()) GTEST_SKIP() << "pulseaudio is not installed" << server.log().toStdString();
    std::unique_ptr<Mixer> mixer = Mixer::create();
    ASSERT_TRUE(mixer);
    ASSERT_FALSE(server.sinkMuted());
    // Alternating values twice checks each change both on the server and through the mixer's own
    // read-back.
    for (const bool mute : {true, false, true, false}) {
        ASSERT_TRUE(mixer->setMute(mute).ok());
        EXPECT_EQ(server.sinkMuted(), mute);
        EXPECT_EQ(mixer->mute().value, mute);
    }
    // pactl must report 50% for 32768, so the mixer's full scale is 65536; the read-back may
    // differ by 2 for rounding.
    ASSERT_TRUE(mixer->setVolume(32768).ok());
    EXPECT_NEAR(mixer->volume().value, 32768, 2);
    EXPECT_TRUE(server.pactl({"get-sink-volume", "kivro_null"}).out.contains("50%"));
}

TEST(MixerTest, NoServerIsAFailureNotAHang)
{
    // The variable is saved and restored by hand because the process environment outlasts the
    // test.
    const QByteArray saved = qgetenv("PULSE_SERVER");
    qputenv("PULSE_SERVER", "unix:/nonexistent/kivro/socket");
    EXPECT_FALSE(PulseMixer::available());
    PulseMixer mixer;
    EXPECT_FALSE(mixer.setMute(true).ok());
    EXPECT_FALSE(mixer.mute().ok());
    if (saved.isEmpty())
        qunsetenv("PULSE_SERVER");
    else
        qputenv("PULSE_SERVER", saved);
}

} // namespace
