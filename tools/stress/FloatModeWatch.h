#pragma once

#if defined(__x86_64__) || defined(__SSE2__)
#include <xmmintrin.h>
#define SCORCHWIRE_STRESS_MXCSR 1
#endif

namespace scorchwire::stress {

// A host's own floating-point mode must survive the plug-in's process call.
class FloatModeWatch {
public:
    FloatModeWatch()
    {
#ifdef SCORCHWIRE_STRESS_MXCSR
        before = _mm_getcsr();
#endif
    }
    bool unchanged() const
    {
#ifdef SCORCHWIRE_STRESS_MXCSR
        return (_mm_getcsr() & kModeBits) == (before & kModeBits);
#else
        return true;
#endif
    }

private:
#ifdef SCORCHWIRE_STRESS_MXCSR
    // Rounding, flush-to-zero, denormals-are-zero and the exception masks; not the sticky flags.
    static constexpr unsigned kModeBits = 0xffc0;
    unsigned before = 0;
#endif
};

} // namespace scorchwire::stress
