/*
 * Turns idle-time readings into at most one start per idle period; armed_ latches until a poll
 * sees the user active again.
 */
#include "IdleStartDecision.h"

IdleStartDecision::IdleStartDecision(Sources sources) : sources_(std::move(sources)) {}

int IdleStartDecision::effectiveTimeoutSeconds(int configured)
{
    return configured > 0 ? configured : kDefaultTimeoutSeconds;
}

bool IdleStartDecision::poll()
{
    const std::optional<long long> idle = sources_.idleMilliseconds();
    if (!idle) return false;
    const long long timeoutMs = 1000LL * effectiveTimeoutSeconds(sources_.timeoutSeconds());
    if (*idle < timeoutMs) {
        armed_ = true;
        return false;
    }
    // An inhibited poll leaves armed_ set, so the start happens at the first later poll that is
    // still idle and no longer inhibited.
    if (!armed_ || sources_.inhibited()) return false;
    armed_ = false;
    return true;
}
