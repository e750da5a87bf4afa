#include "InstanceLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

InstanceLock::~InstanceLock()
{
    release();
}

QString InstanceLock::runtimeFolder()
{
    // QStandardPaths would invent a runtime folder when the variable is missing; the temp
    // folder is the stated fallback.
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::tempPath();
    return folder;
}

QString InstanceLock::defaultPath()
{
    return runtimeFolder() + "/Kivro SS Semaphore.lock";
}

InstanceLock::Result InstanceLock::acquire(const QString& path)
{
    if (fd_ >= 0) return Result::Acquired;
    // No following of links: the fallback folder may be shared with other users.
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Result::Unavailable;
    int rc;
    do
        rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Result::HeldElsewhere : Result::Unavailable;
    }
    fd_ = fd;
    return Result::Acquired;
}

void InstanceLock::release()
{
    if (fd_ < 0) return;
    ::close(fd_); // closing drops the lock; the file stays for the next start
    fd_ = -1;
}
