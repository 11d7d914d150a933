/*
 * Counts, per thread, calls that a real-time audio callback must avoid, by defining the
 * allocation, operator new/delete, locking, semaphore, file and sleep functions in the executable
 * itself. Each replacement calls note, which counts only while an Armed object has set the calling
 * thread's flag, and then forwards the call. Allocations go to glibc's __libc_* entry points. The
 * other functions go to the next definition, which dlsym looks up during static initialisation. A
 * check resets the counters, arms the thread around the call under test, then reads calls and
 * firstCall. In AddressSanitizer or ThreadSanitizer builds no replacement is compiled and
 * available reports false.
 */
#include "RealtimeProbe.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <new>
#include <pthread.h>
#include <semaphore.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers define the allocation functions themselves, so this macro leaves out every
// replacement below.
#define SCORCHWIRE_STRESS_SANITIZED 1
#endif

namespace scorchwire::stress {

namespace {

// Static TLS of the executable: reading these never allocates.
thread_local bool armed = false;
thread_local uint64_t callCount = 0;
thread_local const char* firstName = nullptr;

// The flag is tested first, so an unarmed thread pays for one thread-local read. Only the first
// noted call records its name; later calls only raise the count.
inline void note(const char* name)
{
    if (!armed)
        return;
    if (callCount++ == 0)
        firstName = name;
}

} // namespace

RealtimeProbe::Armed::Armed()
{
    armed = true;
}

RealtimeProbe::Armed::~Armed()
{
    armed = false;
}

uint64_t RealtimeProbe::calls()
{
    return callCount;
}

// Gives an empty string rather than null when nothing was noted, so callers can print it directly.
const char* RealtimeProbe::firstCall()
{
    return firstName ? firstName : "";
}

// Clears only the calling thread's counters.
void RealtimeProbe::reset()
{
    callCount = 0;
    firstName = nullptr;
}

#ifdef SCORCHWIRE_STRESS_SANITIZED

// In these builds nothing is replaced, so nothing can be counted.
bool RealtimeProbe::available()
{
    return false;
}

bool RealtimeProbe::selfCheck()
{
    return true;
}

#else

bool RealtimeProbe::available()
{
    return true;
}

bool RealtimeProbe::selfCheck()
{
    // The reset makes calls noted earlier on this thread not count toward the threshold.
    reset();
    {
        Armed armedHere;
        // volatile keeps the compiler from removing the new/delete pair.
        int* volatile probe = new int(1);
        delete probe;
        pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
        pthread_mutex_lock(&mutex);
        pthread_mutex_unlock(&mutex);
    }
    // new, delete and the lock are each noted once, which makes 3. pthread_mutex_unlock is not
    // replaced, and operator new goes to __libc_malloc directly, so the allocation is not counted
    // twice.
    const bool seen = callCount >= 3;
    reset();
    return seen;
}

#endif

} // namespace scorchwire::stress

#ifndef SCORCHWIRE_STRESS_SANITIZED

using scorchwire::stress::note;

extern "C" {
// glibc's internal allocator entry points. Calling them directly rather than through a dlsym
// look-up keeps allocation working while dlsym itself runs.
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void __libc_free(void*);
}

namespace {

// The C library's own versions of the non-allocation functions, found once at start-up (before
// any thread is armed, since the look-up itself locks and allocates).
template <typename Function>
Function nextSymbol(const char* name)
{
    // RTLD_NEXT finds the next definition after this executable in lookup order, not the
    // replacement defined below.
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

// Each member is looked up once, when the single instance is built.
struct RealFunctions {
    int (*mutexLock)(pthread_mutex_t*) = nextSymbol<decltype(mutexLock)>("pthread_mutex_lock");
    int (*mutexTryLock)(pthread_mutex_t*) = nextSymbol<decltype(mutexTryLock)>("pthread_mutex_trylock");
    int (*readLock)(pthread_rwlock_t*) = nextSymbol<decltype(readLock)>("pthread_rwlock_rdlock");
    int (*writeLock)(pthread_rwlock_t*) = nextSymbol<decltype(writeLock)>("pthread_rwlock_wrlock");
    int (*spinLock)(pthread_spinlock_t*) = nextSymbol<decltype(spinLock)>("pthread_spin_lock");
    int (*condWait)(pthread_cond_t*, pthread_mutex_t*) = nextSymbol<decltype(condWait)>("pthread_cond_wait");
    int (*semWait)(sem_t*) = nextSymbol<decltype(semWait)>("sem_wait");
    ssize_t (*readFd)(int, void*, size_t) = nextSymbol<decltype(readFd)>("read");
    ssize_t (*writeFd)(int, const void*, size_t) = nextSymbol<decltype(writeFd)>("write");
    int (*openPath)(const char*, int, ...) = nextSymbol<decltype(openPath)>("open");
    int (*openAt)(int, const char*, int, ...) = nextSymbol<decltype(openAt)>("openat");
    FILE* (*openFile)(const char*, const char*) = nextSymbol<decltype(openFile)>("fopen");
    int (*sleepFor)(const timespec*, timespec*) = nextSymbol<decltype(sleepFor)>("nanosleep");
    int (*sleepMicro)(useconds_t) = nextSymbol<decltype(sleepMicro)>("usleep");
    int (*yield)() = nextSymbol<decltype(yield)>("sched_yield");
};

const RealFunctions& real()
{
    // Function-local static: it is built once, on first use, and C++ makes that initialisation
    // thread-safe.
    static const RealFunctions functions;
    return functions;
}

// Resolve before main, while no thread is armed.
[[maybe_unused]] const RealFunctions& resolvedAtStart = real();

} // namespace

extern "C" {

// Going to __libc_malloc rather than through real() keeps malloc usable during the dlsym look-ups
// at start-up.
void* malloc(size_t size)
{
    note("malloc");
    return __libc_malloc(size);
}

void* calloc(size_t n, size_t size)
{
    note("calloc");
    return __libc_calloc(n, size);
}

void* realloc(void* p, size_t size)
{
    note("realloc");
    return __libc_realloc(p, size);
}

// free(nullptr) does nothing, so it is not noted.
void free(void* p)
{
    if (p)
        note("free");
    __libc_free(p);
}

void* memalign(size_t alignment, size_t size)
{
    note("memalign");
    return __libc_memalign(alignment, size);
}

// aligned_alloc shares glibc's memalign entry point.
void* aligned_alloc(size_t alignment, size_t size)
{
    note("aligned_alloc");
    return __libc_memalign(alignment, size);
}

void* valloc(size_t size)
{
    note("valloc");
    return __libc_valloc(size);
}

int posix_memalign(void** out, size_t alignment, size_t size)
{
    note("posix_memalign");
    *out = __libc_memalign(alignment, size);
    return *out ? 0 : 12;
}

int pthread_mutex_lock(pthread_mutex_t* mutex)
{
    note("pthread_mutex_lock");
    return real().mutexLock(mutex);
}

int pthread_mutex_trylock(pthread_mutex_t* mutex)
{
    note("pthread_mutex_trylock");
    return real().mutexTryLock(mutex);
}

int pthread_rwlock_rdlock(pthread_rwlock_t* lock)
{
    note("pthread_rwlock_rdlock");
    return real().readLock(lock);
}

int pthread_rwlock_wrlock(pthread_rwlock_t* lock)
{
    note("pthread_rwlock_wrlock");
    return real().writeLock(lock);
}

int pthread_spin_lock(pthread_spinlock_t* lock)
{
    note("pthread_spin_lock");
    return real().spinLock(lock);
}

int pthread_cond_wait(pthread_cond_t* condition, pthread_mutex_t* mutex)
{
    note("pthread_cond_wait");
    return real().condWait(condition, mutex);
}

int sem_wait(sem_t* semaphore)
{
    note("sem_wait");
    return real().semWait(semaphore);
}

ssize_t read(int fd, void* buffer, size_t size)
{
    note("read");
    return real().readFd(fd, buffer, size);
}

ssize_t write(int fd, const void* buffer, size_t size)
{
    note("write");
    return real().writeFd(fd, buffer, size);
}

int open(const char* path, int flags, ...)
{
    note("open");
    mode_t mode = 0;
    // The caller passes a mode only when the flags create a file; reading it in any other case
    // would read a variadic argument that was never passed. It arrives promoted to int, hence the
    // cast.
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return real().openPath(path, flags, mode);
}

int openat(int dirFd, const char* path, int flags, ...)
{
    note("openat");
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return real().openAt(dirFd, path, flags, mode);
}

FILE* fopen(const char* path, const char* mode)
{
    note("fopen");
    return real().openFile(path, mode);
}

int nanosleep(const timespec* duration, timespec* left)
{
    note("nanosleep");
    return real().sleepFor(duration, left);
}

int usleep(useconds_t microseconds)
{
    note("usleep");
    return real().sleepMicro(microseconds);
}

int sched_yield()
{
    note("sched_yield");
    return real().yield();
}

} // extern "C"

// A zero-byte request becomes one byte, so each call returns a distinct non-null pointer; failure
// throws bad_alloc instead of returning null.
void* operator new(size_t size)
{
    note("operator new");
    if (void* p = __libc_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size)
{
    note("operator new[]");
    if (void* p = __libc_malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// The nothrow forms return null on failure instead of throwing.
void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    note("operator new");
    return __libc_malloc(size ? size : 1);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    note("operator new[]");
    return __libc_malloc(size ? size : 1);
}

// The aligned forms use memalign with the requested alignment; their memory goes back through the
// same __libc_free in operator delete.
void* operator new(size_t size, std::align_val_t alignment)
{
    note("operator new");
    if (void* p = __libc_memalign(static_cast<size_t>(alignment), size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void* operator new[](size_t size, std::align_val_t alignment)
{
    note("operator new[]");
    if (void* p = __libc_memalign(static_cast<size_t>(alignment), size ? size : 1))
        return p;
    throw std::bad_alloc();
}

// Deleting null is not noted, the same as free.
void operator delete(void* p) noexcept
{
    if (p)
        note("operator delete");
    __libc_free(p);
}

void operator delete[](void* p) noexcept
{
    if (p)
        note("operator delete[]");
    __libc_free(p);
}

// The sized and aligned deletes forward to the plain ones, so each release is noted once and under
// the same name.
void operator delete(void* p, size_t) noexcept
{
    operator delete(p);
}

void operator delete[](void* p, size_t) noexcept
{
    operator delete[](p);
}

void operator delete(void* p, std::align_val_t) noexcept
{
    operator delete(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    operator delete[](p);
}

void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    operator delete(p);
}

void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    operator delete[](p);
}

#endif
