#pragma once

#include <QtGlobal>

// What the media panel's 200 ms timer makes of the player's position: whether it moved since the
// last tick, and whether it has stood still for too long while playing (the player is stuck).
class PositionWatch
{
public:
    static constexpr int kTickMs = 200;

    explicit PositionWatch(int timeOutSeconds = 3) { setTimeOut(timeOutSeconds); }
    void setTimeOut(int seconds) { limit_ = seconds * 1000 / kTickMs; }
    void reset();

    enum class Verdict
    {
        Moved,
        Unmoved, // still, and not (yet) too long
        Stuck    // still for more than the time-out: stop the file
    };
    Verdict tick(qint64 position, bool paused);

private:
    int limit_ = 15;
    int unmoved_ = 0;
    qint64 last_ = -1;
};
