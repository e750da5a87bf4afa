#include <optional>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/Registry.h"
#include "session/CommandLine.h"
#include "session/SessionPassword.h"

using Outcome = PasswordCheck::Outcome;

namespace {

struct GateCase
{
    const char* name;
    unsigned char runMode;
    bool keyExists;
    std::optional<QString> usePassword; // the stored value, none when absent
    Outcome check;
    bool mayEnd;
    bool asks;
};

} // namespace

TEST(SessionPassword, OnlyAnAcceptedPasswordEndsAProtectedRun)
{
    const GateCase cases[] = {
        {"configure mode never asks", CommandLine::Configure, true, "1", Outcome::Rejected, true, false},
        {"preview mode never asks", CommandLine::Preview, true, "1", Outcome::Rejected, true, false},
        {"no desktop key", CommandLine::Run, false, std::nullopt, Outcome::Rejected, true, false},
        {"value missing", CommandLine::Run, true, std::nullopt, Outcome::Rejected, true, false},
        {"value zero", CommandLine::Run, true, "0", Outcome::Rejected, true, false},
        {"value not a number", CommandLine::Run, true, "yes", Outcome::Rejected, true, false},
        {"right password", CommandLine::Run, true, "1", Outcome::Accepted, true, true},
        {"wrong password", CommandLine::Run, true, "1", Outcome::Rejected, false, true},
        {"prompt cancelled", CommandLine::Run, true, "1", Outcome::Cancelled, false, true},
        {"service missing", CommandLine::Run, true, "1", Outcome::Unavailable, false, true},
        {"any non-zero value", CommandLine::Run, true, " 2 ", Outcome::Rejected, false, true},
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
        const bool mayEnd = SessionPassword::getPassword(c.runMode, [&] {
            ++asked;
            return c.check;
        });
        EXPECT_EQ(mayEnd, c.mayEnd) << c.name;
        EXPECT_EQ(asked, c.asks ? 1 : 0) << c.name;
    }
}
