/*
 * Tests SessionPassword::getPassword, the gate that decides whether a run may end. Each case
 * writes the desktop settings into a fresh fake home's registry and passes a check function that
 * counts its calls. Only screen-saver mode with a ScreenSaveUsePassword value that reads as a
 * non-zero number calls the check, and it does so once. In that case only Outcome::Accepted lets
 * the run end. Other modes, a missing key or value, zero, or text that is no number skip the check
 * and allow the end.
 */
#include <optional>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Registry.h"
#include "model/RunMode.h"
#include "session/SessionPassword.h"

using Outcome = PasswordCheck::Outcome;

namespace {

struct GateCase
{
    const char* name;
    RunMode runMode;
    bool keyExists;
    std::optional<QString> usePassword; // the stored value, none when absent
    Outcome check;
    bool mayEnd;
    bool asks;
};

} // namespace

TEST(SessionPassword, OnlyAnAcceptedPasswordEndsAProtectedRun)
{
    // The last row shows that spaces around the number are accepted, and that any non-zero value,
    // not just 1, turns the check on.
    const GateCase cases[] = {
        {"configure mode never asks", RunMode::Configure, true, "1", Outcome::Rejected, true, false},
        {"preview mode never asks", RunMode::Preview, true, "1", Outcome::Rejected, true, false},
        {"no desktop key", RunMode::ScreenSaver, false, std::nullopt, Outcome::Rejected, true, false},
        {"value missing", RunMode::ScreenSaver, true, std::nullopt, Outcome::Rejected, true, false},
        {"value zero", RunMode::ScreenSaver, true, "0", Outcome::Rejected, true, false},
        {"value not a number", RunMode::ScreenSaver, true, "yes", Outcome::Rejected, true, false},
        {"right password", RunMode::ScreenSaver, true, "1", Outcome::Accepted, true, true},
        {"wrong password", RunMode::ScreenSaver, true, "1", Outcome::Rejected, false, true},
        {"prompt cancelled", RunMode::ScreenSaver, true, "1", Outcome::Cancelled, false, true},
        {"service missing", RunMode::ScreenSaver, true, "1", Outcome::Unavailable, false, true},
        {"any non-zero value", RunMode::ScreenSaver, true, " 2 ", Outcome::Rejected, false, true},
    };
    for (const auto& c : cases) {
        FakeHome home;
        Registry reg;
        if (c.keyExists) {
            ASSERT_TRUE(reg.openKey("Control Panel\\Desktop", true));
            ASSERT_TRUE(reg.writeString("Wallpaper", "/some/picture.bmp")); // keeps the key alive
            if (c.usePassword) {
                ASSERT_TRUE(reg.writeString("ScreenSaveUsePassword", *c.usePassword));
            }
        }
        int asked = 0;
        // The counter shows whether the prompt was shown at all, which the result alone can't tell
        // apart for the cases that allow ending.
        const bool mayEnd = SessionPassword::getPassword(c.runMode, [&] {
            ++asked;
            return c.check;
        });
        EXPECT_EQ(mayEnd, c.mayEnd) << c.name;
        EXPECT_EQ(asked, c.asks ? 1 : 0) << c.name;
    }
}
