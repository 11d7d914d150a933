#pragma once

#if defined(__x86_64__) || defined(__SSE2__)
#include <xmmintrin.h>
#define SCORCHWIRE_HAS_MXCSR 1
#endif

namespace scorchwire {

// While in scope, the calling thread treats denormal floats as zero. The kernels' filter states
// decay into the denormal range during silence, where every operation costs ten to twenty times
// its normal time; the audio entry point holds one of these around its processing.
class DenormalGuard {
public:
    DenormalGuard()
    {
#ifdef SCORCHWIRE_HAS_MXCSR
        saved = _mm_getcsr();
        _mm_setcsr(saved | kFlushToZero | kDenormalsAreZero);
#endif
    }
    ~DenormalGuard()
    {
#ifdef SCORCHWIRE_HAS_MXCSR
        _mm_setcsr(saved);
#endif
    }
    DenormalGuard(const DenormalGuard&) = delete;
    DenormalGuard& operator=(const DenormalGuard&) = delete;

private:
#ifdef SCORCHWIRE_HAS_MXCSR
    static constexpr unsigned kFlushToZero = 0x8000;
    static constexpr unsigned kDenormalsAreZero = 0x0040;
    unsigned saved = 0;
#endif
};

} // namespace scorchwire
