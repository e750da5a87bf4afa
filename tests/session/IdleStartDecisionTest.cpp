#include <optional>

#include <gtest/gtest.h>

#include "session/IdleStartDecision.h"

namespace {

struct Step
{
    std::optional<long long> idleMs;
    int timeoutSeconds;
    bool inhibited;
    bool starts;
};

struct Desktop
{
    Step now{};
    IdleStartDecision::Sources sources()
    {
        return {[this] { return now.idleMs; }, [this] { return now.timeoutSeconds; },
                [this] { return now.inhibited; }};
    }
};

// Runs the steps through one decision in order; each row says whether that poll starts.
void expectSequence(const std::vector<Step>& steps)
{
    Desktop desktop;
    IdleStartDecision decision(desktop.sources());
    for (size_t i = 0; i < steps.size(); ++i) {
        desktop.now = steps[i];
        EXPECT_EQ(decision.poll(), steps[i].starts) << "step " << i;
    }
}

} // namespace

TEST(IdleStartDecision, StartsOnceIdleReachesTheTimeoutWhileNotInhibited)
{
    expectSequence({
        {std::nullopt, 60, false, false}, // no idle time known: never
        {59'999, 60, false, false},
        {60'000, 60, false, true},
        {90'000, 60, false, false}, // started already; waits for the user
        {1'000, 60, false, false},  // the user is back
        {61'000, 60, true, false},  // another program inhibits
        {62'000, 60, false, true},  // inhibition gone, still idle
    });
}

TEST(IdleStartDecision, WithoutATimeoutTenMinutesApply)
{
    expectSequence({
        {599'999, 0, false, false},
        {600'000, 0, false, true},
        {0, -1, false, false},
        {600'000, -1, false, true},
    });
    EXPECT_EQ(IdleStartDecision::effectiveTimeoutSeconds(0), 600);
    EXPECT_EQ(IdleStartDecision::effectiveTimeoutSeconds(300), 300);
}
