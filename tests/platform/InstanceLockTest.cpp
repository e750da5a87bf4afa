#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "platform/InstanceLock.h"

namespace {

// Another process tries the lock and reports what it got.
InstanceLock::Result acquireInChild(const QString& path)
{
    const pid_t pid = fork();
    if (pid == 0) {
        InstanceLock lock;
        _exit(static_cast<int>(lock.acquire(path)));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return static_cast<InstanceLock::Result>(WEXITSTATUS(status));
}

struct Holder
{
    pid_t pid = -1;
    pid_t grandchild = -1; // a program the holder started, still running after the holder dies
};

// A process that takes the lock, starts a long-running program and waits to be killed.
Holder startHolder(const QString& path)
{
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        InstanceLock lock;
        if (lock.acquire(path) != InstanceLock::Result::Acquired) _exit(1);
        // Until it execs, a forked child shares the lock; the close-on-exec pipe tells when.
        int execed[2];
        if (pipe2(execed, O_CLOEXEC) != 0) _exit(1);
        const pid_t sleeper = fork();
        if (sleeper == 0) {
            execlp("sleep", "sleep", "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(execed[1]);
        char byte;
        while (read(execed[0], &byte, 1) > 0) {
        }
        (void)!write(fds[1], &sleeper, sizeof sleeper);
        for (;;)
            pause();
    }
    close(fds[1]);
    Holder h;
    if (read(fds[0], &h.grandchild, sizeof h.grandchild) == sizeof h.grandchild) h.pid = pid;
    close(fds[0]);
    return h;
}

} // namespace

TEST(InstanceLock, OnlyOneHolderAndAKilledHolderFreesIt)
{
    FakeHome home;
    const QString path = InstanceLock::defaultPath();
    EXPECT_EQ(path, home.file("runtime/Kivro SS Semaphore.lock"));

    const Holder holder = startHolder(path);
    ASSERT_GT(holder.pid, 0);

    EXPECT_EQ(acquireInChild(path), InstanceLock::Result::HeldElsewhere);
    InstanceLock mine;
    EXPECT_EQ(mine.acquire(path), InstanceLock::Result::HeldElsewhere);
    EXPECT_FALSE(mine.isHeld());

    kill(holder.pid, SIGKILL);
    waitpid(holder.pid, nullptr, 0);
    // The holder's child program still runs; it must not have inherited the lock.
    EXPECT_EQ(kill(holder.grandchild, 0), 0);
    EXPECT_EQ(mine.acquire(path), InstanceLock::Result::Acquired);
    EXPECT_TRUE(mine.isHeld());
    EXPECT_EQ(acquireInChild(path), InstanceLock::Result::HeldElsewhere);

    mine.release();
    EXPECT_EQ(acquireInChild(path), InstanceLock::Result::Acquired);
    kill(holder.grandchild, SIGKILL);
    waitpid(holder.grandchild, nullptr, WNOHANG);
}

TEST(InstanceLock, FallsBackToTheTempFolderAndToleratesNoLockFile)
{
    FakeHome home;
    qunsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(InstanceLock::defaultPath(), home.file("tmp/Kivro SS Semaphore.lock"));

    InstanceLock lock;
    EXPECT_EQ(lock.acquire(home.file("no such folder/Kivro SS Semaphore.lock")),
              InstanceLock::Result::Unavailable);
    EXPECT_FALSE(lock.isHeld());

    // A link planted where the lock file goes is not followed.
    const QString target = home.file("tmp/elsewhere");
    ASSERT_TRUE(writeFile(target, "keep"));
    ASSERT_EQ(symlink(target.toUtf8().constData(), InstanceLock::defaultPath().toUtf8().constData()), 0);
    EXPECT_EQ(lock.acquire(), InstanceLock::Result::Unavailable);
    EXPECT_EQ(readFile(target), "keep");
}
