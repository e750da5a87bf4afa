// Preloaded into a process, makes every write to a file under $KIVRO_FULL_DISK_UNDER fail with
// ENOSPC, as on a full disk; other files (the terminal, pipes) are written as usual.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

// Resolves the descriptor to a path through its /proc/self/fd link and reports whether that path
// starts with the text of KIVRO_FULL_DISK_UNDER. An unset or empty variable, or an unreadable
// link, means no.
bool onFullDisk(int fd)
{
    const char* under = std::getenv("KIVRO_FULL_DISK_UNDER");
    if (!under || !*under) return false;
    char link[64];
    char target[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink writes no terminating NUL, so one byte is kept free for it.
    const ssize_t n = readlink(link, target, sizeof target - 1);
    if (n <= 0) return false;
    target[n] = '\0';
    return std::strncmp(target, under, std::strlen(under)) == 0;
}

// RTLD_NEXT finds the next definition after this library, the one the program would have called
// without the shim.
template <typename F> F next(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t count)
{
    // Looked up once, on the first call.
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    // Zero-byte writes pass through unchanged.
    if (count > 0 && onFullDisk(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, count);
}

ssize_t writev(int fd, const iovec* iov, int count)
{
    static const auto real = next<ssize_t (*)(int, const iovec*, int)>("writev");
    if (count > 0 && onFullDisk(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, iov, count);
}

ssize_t pwrite64(int fd, const void* buf, size_t count, off_t offset)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite64");
    if (count > 0 && onFullDisk(fd)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, buf, count, offset);
}

// Routed through pwrite64 so both names get the same check.
ssize_t pwrite(int fd, const void* buf, size_t count, off_t offset)
{
    return pwrite64(fd, buf, count, offset);
}

} // extern "C"
