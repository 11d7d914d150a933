#pragma once

#include <cstdint>

namespace scorchwire::stress {

// Watches the calling thread for calls that a real-time audio callback must never make: the
// allocation functions (malloc family, operator new/delete), locks (pthread mutexes, read-write
// locks, spin locks, condition waits, semaphores) and blocking or file system calls (read, write,
// open, sleeps, yields). The executable defines these functions, so that they take precedence
// over the C library's for the whole process, the loaded plug-in included; each one notes the
// call when the calling thread is armed and then does the real work.
//
// Sanitizer builds own the allocation functions: there the probe is not installed and
// available() is false.
class RealtimeProbe {
public:
    static bool available();

    // Arms the calling thread for the lifetime of the object; nothing is counted on other threads.
    class Armed {
    public:
        Armed();
        ~Armed();
        Armed(const Armed&) = delete;
        Armed& operator=(const Armed&) = delete;
    };

    // Calls seen on this thread while armed, since the last reset, and the name of the first one.
    static uint64_t calls();
    static const char* firstCall();
    static void reset();

    // Proves that the probe sees calls made from this thread (an allocation and a lock).
    static bool selfCheck();
};

} // namespace scorchwire::stress
