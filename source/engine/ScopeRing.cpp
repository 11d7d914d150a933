/*
 * Drains the scope ring on the main thread, up to one acquired write index.
 */
#include "engine/ScopeRing.h"

namespace scorchwire {

int32_t ScopeRing::drain(int8_t* dest)
{
    const int32_t write = writeIndex.load(std::memory_order_acquire);
    int32_t read = readIndex.load(std::memory_order_relaxed);
    int32_t count = 0;
    while (read != write) {
        dest[count++] = ring[read];
        read = read == kSize - 1 ? 0 : read + 1;
    }
    // The release lets push() reuse the freed bytes.
    readIndex.store(read, std::memory_order_release);
    return count;
}

} // namespace scorchwire
