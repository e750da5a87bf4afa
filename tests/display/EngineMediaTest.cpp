#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/DisplayEngine.h"

namespace {

bool waitUntil(const std::function<bool()>& done)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < 8000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The configuration window's Stop and Play on the media panel.
TEST(EngineMedia, StopAndPlayGoOnWithThePanelsFile)
{
    FakeHome home;
    ScriptedMessages messages;
    RandomSource random(1);
    DisplayEngine engine(RunMode::Configure, random, messages);
    MediaPanel& panel = engine.mediaPanel;
    panel.play(testDataPath("red-320x240-1s.mp4"));
    ASSERT_TRUE(waitUntil([&] { return panel.status() == MediaPanel::Status::Playing; }));
    engine.mmStop();
    EXPECT_EQ(panel.status(), MediaPanel::Status::Stopped);
    engine.mmPlay();
    EXPECT_EQ(panel.status(), MediaPanel::Status::Playing);
    ASSERT_TRUE(waitUntil([&] { return panel.status() == MediaPanel::Status::Closed; }))
        << "played to its end";
    engine.mmPlay(); // an ended file is no longer open and not the current file: nothing to go on with
    EXPECT_EQ(panel.status(), MediaPanel::Status::Closed);
}

} // namespace
