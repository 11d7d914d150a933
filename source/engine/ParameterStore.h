#pragma once

#include "engine/ParameterSnapshot.h"

#include <atomic>
#include <cstdint>

namespace scorchwire {

// The stored parameter values, shared by the threads without a lock: the host's changes (audio
// thread) and states (main thread) write them, the audio thread takes a snapshot per block.
class ParameterStore {
public:
    // Starts at the parameter table's defaults.
    ParameterStore();

    // Any thread. A NaN is no value and is ignored; anything else is held to 0 ... 1 and stored as
    // a float. Marks the change for the next snapshot when the chain must act on it.
    void set(int32_t id, double value);
    // The stored value, 0 for an unknown ID.
    double get(int32_t id) const;

    // Audio thread: the values now and the changes marked since the last snapshot.
    ParameterSnapshot snapshot();

private:
    float stored(int32_t id) const { return values[id].load(std::memory_order_relaxed); }
    bool mustBeActedOn(int32_t id, double value) const;

    std::atomic<float> values[kNumParameters];
    std::atomic<uint32_t> marked{0};
};

} // namespace scorchwire
