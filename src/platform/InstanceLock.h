#pragma once

#include <QString>

// The single-instance guard "Kivro SS Semaphore": an exclusive lock on a file in the user's
// runtime folder ($XDG_RUNTIME_DIR, or the temp folder when there is none). The system frees it
// when the holding process ends for any reason, a crash included, and it is not inherited by
// programs the holder starts.
//
// A preview, a configuration window and a running screen saver are mutually exclusive: whichever
// holds the lock first wins, and a later start ends silently on HeldElsewhere. When the lock file
// cannot be made at all (Unavailable) the run goes on unguarded.
class InstanceLock
{
public:
    enum class Result
    {
        Acquired,
        HeldElsewhere,
        Unavailable
    };

    InstanceLock() = default;
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    Result acquire(const QString& path = defaultPath());
    void release();
    bool isHeld() const { return fd_ >= 0; }

    static QString defaultPath();
    // $XDG_RUNTIME_DIR, or the temp folder when there is none; without a trailing slash.
    static QString runtimeFolder();

private:
    int fd_ = -1;
};
