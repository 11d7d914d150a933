#pragma once

#include "engine/PendingNotes.h"
#include "engine/ScopeRing.h"

#include <atomic>
#include <cstdint>

namespace scorchwire {

// What the editor's displays show of the audio: the scope ring, the block's two output peaks and
// the notes received. The audio thread writes; the processor's main-thread timer drains them.
class DisplayTaps {
public:
    DisplayTaps();

    // Audio thread.
    void pushNote(int32_t type, int32_t pitch, int32_t velocity, int32_t sampleOffset)
    {
        notes.push(type, pitch, velocity, sampleOffset);
    }
    void endNoteIntake() { notes.endOfIntake(); }
    // The block's output: every sample into the scope ring, the largest magnitude per channel as
    // its peak (right == left for mono).
    void tap(const float* left, const float* right, int32_t n);

    // Main thread.
    PendingNotes& pendingNotes() { return notes; }
    ScopeRing& scopeRing() { return scope; }
    float peak(int channel) const { return peaks[channel & 1].load(std::memory_order_relaxed); }

private:
    ScopeRing scope;
    std::atomic<float> peaks[2];
    PendingNotes notes;
};

} // namespace scorchwire
