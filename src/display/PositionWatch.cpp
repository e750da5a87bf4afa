/*
 * Counts ticks without movement only while playing; a changed position resets the count, and
 * exceeding limit_ gives Stuck.
 */
#include "PositionWatch.h"

void PositionWatch::reset()
{
    unmoved_ = 0;
    last_ = -1;
}

PositionWatch::Verdict PositionWatch::tick(qint64 position, bool paused)
{
    if (position != last_) {
        last_ = position;
        unmoved_ = 0;
        return Verdict::Moved;
    }
    if (!paused) ++unmoved_;
    return unmoved_ > limit_ ? Verdict::Stuck : Verdict::Unmoved;
}
