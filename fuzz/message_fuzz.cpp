// Feeds arbitrary message sequences to a connected processor and controller: message IDs, keys
// and payloads of any size and kind, with timer ticks in between. Nothing may crash, leak or read
// past a payload.
#include "HostContext.h"
#include "controller/ZuruveRizController.h"
#include "model/MessageKeys.h"
#include "shell/Processor.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// A message gets one of these keys: an input byte modulo 17, the 16 known keys plus an unknown
// "x".
const char* const kKeys[] = {
    scorchwire::msg::kAudioData, scorchwire::msg::kMasterVuMeter, scorchwire::msg::kMidiNote,
    scorchwire::msg::kAskPresonus, scorchwire::msg::kSendPresetName,
    scorchwire::msg::kSendCurrentPresetIndex, scorchwire::msg::kCopyComponentChunk,
    scorchwire::msg::kGetPresetName, scorchwire::msg::kGetCurrentPresetIndex,
    scorchwire::msg::kSaveCurrentPresetIndex, scorchwire::msg::kGetChunk,
    scorchwire::msg::kLoadVst3Preset, scorchwire::msg::kChangePresetName,
    scorchwire::msg::kSetChunkVst2, scorchwire::msg::kLoadPreset, scorchwire::msg::kIsNks, "x"};
// A nullptr entry leaves the message without an ID.
const char* const kIds[] = {scorchwire::msg::kBinaryMessage, scorchwire::msg::kIntMessage,
                            "TextMessage", "Other", nullptr};

// The processor and controller are initialised with one shared host context and connected in both
// directions.
struct Pair {
    scorchwire::host::HostContext context{"Fuzz Host"};
    Scorchwire* processor = new Scorchwire;
    ZuruveRizController* controller = new ZuruveRizController;

    Pair()
    {
        processor->initialize(static_cast<IHostApplication*>(&context));
        controller->initialize(static_cast<IHostApplication*>(&context));
        processor->connect(controller);
        controller->connect(processor);
    }
};

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool more() const { return position < size; }
    // Past the end this returns 0 instead of reading, so a truncated input still yields a full
    // message.
    uint8_t byte() { return position < size ? data[position++] : 0; }
    std::vector<uint8_t> bytes(size_t n)
    {
        // Clamps the request to the bytes that remain, so a long declared length gives a short
        // payload.
        n = std::min(n, size - position);
        std::vector<uint8_t> out(data + position, data + position + n);
        position += n;
        return out;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

} // namespace

// XDG_DATA_HOME is pointed at a fresh temporary folder before any input runs.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    char folder[] = "/tmp/scorchwire-message-fuzz-XXXXXX";
    setenv("XDG_DATA_HOME", mkdtemp(folder), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One pair is created once and kept for every input, so state left by earlier inputs carries
    // into later ones.
    static Pair* pair = new Pair;
    Reader in(data, size);
    while (in.more()) {
        // Byte 0xff means a timer tick. Otherwise bit 0 picks the controller or the processor, bit
        // 1 a binary or integer payload, and op >> 2 modulo 5 the ID. For example, 0x06 sends a
        // binary payload with the second ID to the processor.
        const uint8_t op = in.byte();
        if (op == 0xff) {
            pair->processor->onTimer(nullptr);
            continue;
        }
        IPtr<IMessage> message = owned(pair->processor->allocateMessage());
        // The input ends early if the host cannot allocate a message.
        if (!message)
            return 0;
        const char* id = kIds[(op >> 2) % (sizeof(kIds) / sizeof(kIds[0]))];
        if (id)
            message->setMessageID(id);
        const char* key = kKeys[in.byte() % (sizeof(kKeys) / sizeof(kKeys[0]))];
        if (op & 2) {
            // The length comes from two input bytes, so it is at most 65535 before clamping.
            const size_t length = static_cast<size_t>(in.byte()) << 8 | in.byte();
            const std::vector<uint8_t> payload = in.bytes(length);
            message->getAttributes()->setBinary(key, payload.data(), static_cast<uint32>(payload.size()));
        } else {
            int64 value = 0;
            // Reads up to 8 bytes into a zeroed integer. Bytes missing at the end of the input
            // stay zero.
            const std::vector<uint8_t> raw = in.bytes(sizeof(value));
            std::memcpy(&value, raw.data(), raw.size());
            message->getAttributes()->setInt(key, value);
        }
        if (op & 1)
            pair->controller->notify(message);
        else
            pair->processor->notify(message);
    }
    return 0;
}
