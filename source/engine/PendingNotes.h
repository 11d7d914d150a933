#pragma once

#include "model/MessagePayloads.h"

#include <atomic>
#include <cstdint>

namespace scorchwire {

// The notes received since the last timer tick. The audio thread appends; the main-thread timer
// takes the count and resets it in one atomic step. Fields are atomics so that a note written
// while the timer copies is a benign overwrite, not a data race.
class PendingNotes {
public:
    static constexpr int32_t kCapacity = 128;

    // Audio thread. After slot 127 the count wraps to 0: a burst of more than 128 notes between two
    // ticks loses the earlier ones.
    void push(int32_t type, int32_t pitch, int32_t velocity, int32_t sampleOffset);
    // Audio thread, once per block that had an event list.
    void endOfIntake();

    // Main thread.
    bool pending() const { return notesPending.load(std::memory_order_acquire); }
    void clearPending() { notesPending.store(false, std::memory_order_release); }
    // Copies the records written since the last take into dest (kCapacity entries) and resets
    // the count; returns the number copied.
    int32_t take(msg::NoteRecord* dest);
    int32_t count() const { return noteCount.load(std::memory_order_acquire); }

private:
    struct Slot {
        std::atomic<int32_t> type{0};
        std::atomic<int32_t> pitch{0};
        std::atomic<int32_t> sampleOffset{0};
        std::atomic<int32_t> velocity{0};
    };

    Slot notes[kCapacity];
    std::atomic<int32_t> noteCount{0};
    std::atomic<bool> notesPending{false};
};

} // namespace scorchwire
