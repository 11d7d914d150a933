/*
 * Note records go from the audio thread into fixed atomic slots indexed by an atomic count. The
 * main thread, prompted by the pending flag, takes them by reading and zeroing that count in one
 * exchange.
 */
#include "engine/PendingNotes.h"

namespace scorchwire {

void PendingNotes::push(int32_t type, int32_t pitch, int32_t velocity, int32_t sampleOffset)
{
    int32_t slot = noteCount.load(std::memory_order_relaxed);
    // An out-of-range count restarts the writes at slot 0.
    if (slot < 0 || slot >= kCapacity)
        slot = 0;
    Slot& s = notes[slot];
    s.type.store(type, std::memory_order_relaxed);
    s.pitch.store(pitch, std::memory_order_relaxed);
    s.sampleOffset.store(sampleOffset, std::memory_order_relaxed);
    s.velocity.store(velocity, std::memory_order_relaxed);
    // The timer may have reset the count meanwhile; only advance from the slot just written.
    const int32_t next = slot == kCapacity - 1 ? 0 : slot + 1;
    // If take() zeroed the count meanwhile, the exchange fails and the count stays 0.
    noteCount.compare_exchange_strong(slot, next, std::memory_order_release,
                                      std::memory_order_relaxed);
}

void PendingNotes::endOfIntake()
{
    // The flag is raised only when the block left records to take.
    if (noteCount.load(std::memory_order_relaxed) != 0)
        notesPending.store(true, std::memory_order_release);
}

int32_t PendingNotes::take(msg::NoteRecord* dest)
{
    // Slots 0 to n - 1 hold the records, and zeroing makes the next push start at slot 0.
    const int32_t n = noteCount.exchange(0, std::memory_order_acq_rel);
    for (int32_t i = 0; i < n; ++i) {
        const Slot& s = notes[i];
        dest[i] = {s.type.load(std::memory_order_relaxed), s.pitch.load(std::memory_order_relaxed),
                   s.sampleOffset.load(std::memory_order_relaxed),
                   s.velocity.load(std::memory_order_relaxed)};
    }
    return n;
}

} // namespace scorchwire
