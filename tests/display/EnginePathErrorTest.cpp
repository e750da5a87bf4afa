#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/DisplayEngine.h"

// A folder with a broken volume label warns through the message service the engine was given,
// not through whichever one is installed.
TEST(EnginePathError, BrokenVolumeLabelSaysDirError)
{
    FakeHome home;
    ScriptedMessages installed;
    MessageService::install(&installed);
    ScriptedMessages injected;
    RandomSource random(1);
    {
        DisplayEngine engine(RunMode::Configure, random, injected);
        EXPECT_EQ(engine.controller.fixPath("!DISC1/Pics", true), "DISC1/Pics/");
    }
    MessageService::install(nullptr);
    EXPECT_TRUE(installed.shown.isEmpty());
    ASSERT_EQ(injected.shown.size(), 1);
    EXPECT_EQ(injected.shown.at(0).text, "Dir Error");
    EXPECT_EQ(injected.shown.at(0).icon, MessageService::Warning);
    EXPECT_EQ(injected.shown.at(0).buttons, MessageService::Buttons(MessageService::Ok));
}
