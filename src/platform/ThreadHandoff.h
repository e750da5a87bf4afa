#pragma once

// Marks where work and results cross threads through Qt (its thread pool, queued calls). Qt's
// queues are guarded by its own futex-based locks, which the thread checker cannot see in a Qt
// not built for it; these calls tell it that what the sender wrote before handOff() is visible
// to the receiver after takeOver(). Without the thread checker they are empty.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define KIVRO_THREAD_CHECKS 1
#endif
#elif defined(__SANITIZE_THREAD__)
#define KIVRO_THREAD_CHECKS 1
#endif

#ifdef KIVRO_THREAD_CHECKS
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace ThreadHandoff {
#ifdef KIVRO_THREAD_CHECKS
inline char token; // one for all hand-offs: each receiver sees every earlier sender's writes
inline void handOff()
{
    __tsan_release(&token);
}
inline void takeOver()
{
    __tsan_acquire(&token);
}
#else
inline void handOff() {}
inline void takeOver() {}
#endif
} // namespace ThreadHandoff
