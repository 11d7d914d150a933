#pragma once

#include "model/MessagePayloads.h"

#include <atomic>
#include <cstdint>

namespace scorchwire {

// The scope's 8-bit sample ring: the audio thread writes, the main-thread timer reads. Each side
// advances only its own index; release/acquire order hands the bytes over without a lock.
class ScopeRing {
public:
    static constexpr int32_t kSize = msg::kMaxScopeBytes;

    // Audio thread. Drops the sample when the ring is full (16383 pending).
    void push(float left, float right)
    {
        const int32_t write = writeIndex.load(std::memory_order_relaxed);
        const int32_t next = write == kSize - 1 ? 0 : write + 1;
        if (next == readIndex.load(std::memory_order_acquire))
            return;
        const double scaled = (static_cast<double>(left) + static_cast<double>(right)) * 63.5;
        ring[write] = static_cast<int8_t>(static_cast<uint8_t>(toInt32(scaled)));
        writeIndex.store(next, std::memory_order_release);
    }

    // Main thread: copies the unread bytes (up to the write index seen once) into dest, which must
    // hold kSize bytes, marks them read and returns their count.
    int32_t drain(int8_t* dest);

private:
    // Truncation toward zero, defined for every input (the low 8 bits are kept by the caller).
    static int32_t toInt32(double v)
    {
        if (!(v > -2147483648.0 && v < 2147483648.0))
            return 0;
        return static_cast<int32_t>(v);
    }

    int8_t ring[kSize] = {};
    std::atomic<int32_t> writeIndex{0};
    std::atomic<int32_t> readIndex{0};
};

} // namespace scorchwire
