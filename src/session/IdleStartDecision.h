#pragma once

#include <functional>
#include <optional>

// Decides when the tray launcher starts the screen saver on its own: once the session has been
// idle for the screen-saver timeout while nobody inhibits the screen saver. After a start it
// waits for the user to come back (idle time below the timeout) before it may start again, so a
// session that ends on its own is not restarted at once.
class IdleStartDecision
{
public:
    static constexpr int kDefaultTimeoutSeconds = 10 * 60;

    struct Sources
    {
        std::function<std::optional<long long>()> idleMilliseconds; // empty when unknown
        std::function<int()> timeoutSeconds;                        // 0 or less: none set
        std::function<bool()> inhibited;
    };

    explicit IdleStartDecision(Sources sources);

    // Called periodically; answers true when the screen saver should start now.
    bool poll();

    static int effectiveTimeoutSeconds(int configured);

private:
    Sources sources_;
    bool armed_ = true;
};
