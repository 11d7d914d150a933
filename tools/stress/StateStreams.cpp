/*
 * Supplies what the state checks share: a well-formedness test that hands the bytes to the
 * processor-state codec, random byte streams, a damager that breaks a valid saved state in one of
 * several ways, and a verdict on whether an instance still makes sound afterwards. damagedState
 * works on a copy or on fresh random bytes, so the caller's valid stream is left as it was.
 */
#include "StateStreams.h"

#include "model/ProcessorState.h"

#include <cmath>
#include <cstring>
#include <string>

namespace scorchwire::stress {

using processor_state::kHeaderBytes;
using processor_state::kValueBytes;

namespace {

// A silent chain would show as an RMS far below this for the test tone.
constexpr double kAudibleRms = 1.0e-4;

} // namespace

bool wellFormed(const std::vector<uint8_t>& bytes)
{
    return processor_state::isWellFormed(bytes.data(), bytes.size());
}

std::vector<uint8_t> randomBytes(Random& random, size_t size)
{
    std::vector<uint8_t> bytes(size);
    for (auto& b : bytes)
        b = static_cast<uint8_t>(random.next());
    return bytes;
}

std::vector<uint8_t> damagedState(Random& random, const std::vector<uint8_t>& valid)
{
    std::vector<uint8_t> bytes = valid;
    // Damage aimed at the processor state's fields needs a stream that has them.
    const bool hasFields = valid.size() > static_cast<size_t>(kHeaderBytes + kValueBytes * kNumParameters);
    // Kinds 0 to 2 replace, shorten or lengthen the whole stream, 3 to 5 aim at fixed fields, and
    // 6 flips bits; a stream too short for those fields gets bit flips instead of 3 to 5.
    int32_t kind = random.range(0, 6);
    if (!hasFields && kind >= 3)
        kind = 6;
    // An empty stream has nothing to cut or flip, so only a fresh random stream can follow.
    if (valid.empty())
        kind = 0;
    switch (kind) {
    case 0: return randomBytes(random, static_cast<size_t>(random.range(0, 400)));
    // Always strictly shorter: a 100-byte stream becomes 0 to 99 bytes.
    case 1: bytes.resize(static_cast<size_t>(random.range(0, static_cast<int32_t>(valid.size()) - 1))); break;
    case 2: {
        const std::vector<uint8_t> tail = randomBytes(random, static_cast<size_t>(random.range(1, 1 << 20)));
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        break;
    }
    case 3: {
        // A count field that promises more (or fewer) values than the stream holds.
        const int32_t counts[] = {-1, 0, 1, 16, 18, 1000, 0x7fffffff, static_cast<int32_t>(0x80000000)};
        const int32_t count = counts[random.range(0, 7)];
        // The count goes into bytes 4 to 7 low byte first, so 16 becomes 10 00 00 00 in hex; the
        // resize then cuts the stream or pads it with zeros up to 64 bytes past its length.
        for (int i = 0; i < 4; ++i)
            bytes[4 + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        bytes.resize(static_cast<size_t>(random.range(0, static_cast<int32_t>(valid.size()) + 64)));
        break;
    }
    case 4: {
        // Values that no host sends: out of range, infinite, NaN, subnormal.
        const double odd[] = {-1.0, 2.0, 1e300, -1e300, HUGE_VAL, -HUGE_VAL, std::nan(""), 1e-310};
        const int32_t index = random.range(0, 16);
        const double value = odd[random.range(0, 7)];
        uint64_t u = 0;
        std::memcpy(&u, &value, sizeof u);
        // The double's bit pattern overwrites value slot 0 to 16, low byte first.
        for (int i = 0; i < 8; ++i)
            bytes[kHeaderBytes + kValueBytes * static_cast<size_t>(index) + static_cast<size_t>(i)] =
                static_cast<uint8_t>(u >> (8 * i));
        break;
    }
    case 5:
        // A name length beyond the data.
        bytes[kHeaderBytes + kValueBytes * kNumParameters] = static_cast<uint8_t>(random.range(0, 255));
        break;
    default:
        // One to eight flips at random bytes; a flip can land on the same bit twice and undo
        // itself.
        for (int flips = random.range(1, 8); flips > 0; --flips)
            bytes[static_cast<size_t>(random.range(0, static_cast<int32_t>(bytes.size()) - 1))] ^=
                static_cast<uint8_t>(1u << random.range(0, 7));
        break;
    }
    return bytes;
}

void judgeRecovery(double rms, bool finite, double referenceRms, CheckResult& result)
{
    // Non-finite output always fails; silence fails only when a fresh instance is audible, so a
    // chain that is silent anyway passes.
    if (!finite)
        result.fail("output not finite after damaged states and a good one");
    else if (referenceRms > kAudibleRms && rms < kAudibleRms)
        result.fail("silent after damaged states and a good one (RMS " + std::to_string(rms)
                    + ", a fresh instance gives " + std::to_string(referenceRms) + ")");
}

} // namespace scorchwire::stress
