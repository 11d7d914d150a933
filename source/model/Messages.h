#pragma once

#include "model/MessageKeys.h"
#include "model/MessagePayloads.h"

#include "pluginterfaces/vst/ivstmessage.h"

#include <cstdint>
#include <cstring>

// The messages between processor and controller, each named once with its message ID, its
// attribute key and the kind of value it carries, and the one way to write and read them. Every
// message carries exactly one attribute.
namespace scorchwire::msg {

struct Request {}; // an int attribute whose value carries nothing; sent as 1
struct Index {};   // an int attribute: a preset index in its low 32 bits
struct Bytes {};   // a binary attribute

template <typename Kind>
struct Message {
    const char* id;
    const char* key;
};

// Processor -> controller.
inline constexpr Message<Bytes> kScopeSamples{kBinaryMessage, kAudioData};           // int8 samples
inline constexpr Message<Bytes> kMeterLevelsMessage{kBinaryMessage, kMasterVuMeter}; // MeterLevels
inline constexpr Message<Bytes> kNotes{kBinaryMessage, kMidiNote};                    // NoteRecords
inline constexpr Message<Request> kAskHost{kIntMessage, kAskPresonus};
inline constexpr Message<Bytes> kPresetNameAnswer{kBinaryMessage, kSendPresetName};   // name text
inline constexpr Message<Index> kPresetIndexAnswer{kIntMessage, kSendCurrentPresetIndex};
inline constexpr Message<Bytes> kStateAnswer{kBinaryMessage, kCopyComponentChunk};    // state

// Editor (through the controller) -> processor.
inline constexpr Message<Request> kPresetNameRequest{kIntMessage, kGetPresetName};
inline constexpr Message<Request> kPresetIndexRequest{kIntMessage, kGetCurrentPresetIndex};
inline constexpr Message<Index> kSavePresetIndex{kIntMessage, kSaveCurrentPresetIndex};
inline constexpr Message<Request> kStateRequest{kIntMessage, kGetChunk};
inline constexpr Message<Bytes> kLoadPresetState{kBinaryMessage, kLoadVst3Preset}; // state
inline constexpr Message<Bytes> kRenamePreset{kBinaryMessage, kChangePresetName};  // name bytes
inline constexpr Message<Bytes> kLoadChunkState{kBinaryMessage, kSetChunkVst2};    // state
inline constexpr Message<Bytes> kLoadState{kBinaryMessage, kLoadPreset};           // state

// Accepted by the controller from any sender.
inline constexpr Message<Request> kNksQuery{kIntMessage, kIsNks};

// A binary attribute as received; a null data pointer counts as an empty payload.
struct ByteView {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

template <typename Kind>
bool hasId(Steinberg::Vst::IMessage& message, const Message<Kind>& which)
{
    const char* id = message.getMessageID();
    return id && std::strcmp(id, which.id) == 0;
}

// Writers fill a fresh message: its ID and its one attribute.
inline void write(Steinberg::Vst::IMessage& message, const Message<Request>& which)
{
    message.setMessageID(which.id);
    if (Steinberg::Vst::IAttributeList* attributes = message.getAttributes())
        attributes->setInt(which.key, 1);
}

inline void write(Steinberg::Vst::IMessage& message, const Message<Index>& which, int32_t index)
{
    message.setMessageID(which.id);
    if (Steinberg::Vst::IAttributeList* attributes = message.getAttributes())
        attributes->setInt(which.key, index);
}

inline void write(Steinberg::Vst::IMessage& message, const Message<Bytes>& which, const void* data,
                  uint32_t size)
{
    message.setMessageID(which.id);
    if (Steinberg::Vst::IAttributeList* attributes = message.getAttributes())
        attributes->setBinary(which.key, data, size);
}

inline void write(Steinberg::Vst::IMessage& message, const MeterLevels& levels)
{
    uint8_t bytes[kMeterLevelsBytes];
    encode(levels, bytes);
    write(message, kMeterLevelsMessage, bytes, sizeof bytes);
}

// Readers: true when the message has the ID and the attribute of `which`.
inline bool read(Steinberg::Vst::IMessage& message, const Message<Request>& which)
{
    Steinberg::Vst::IAttributeList* attributes = message.getAttributes();
    Steinberg::int64 value = 0;
    return attributes && hasId(message, which) && attributes->getInt(which.key, value) == Steinberg::kResultOk;
}

inline bool read(Steinberg::Vst::IMessage& message, const Message<Index>& which, int32_t& index)
{
    Steinberg::Vst::IAttributeList* attributes = message.getAttributes();
    Steinberg::int64 value = 0;
    if (!attributes || !hasId(message, which) || attributes->getInt(which.key, value) != Steinberg::kResultOk)
        return false;
    index = presetIndexFromAttribute(value);
    return true;
}

inline bool read(Steinberg::Vst::IMessage& message, const Message<Bytes>& which, ByteView& bytes)
{
    Steinberg::Vst::IAttributeList* attributes = message.getAttributes();
    const void* data = nullptr;
    Steinberg::uint32 size = 0;
    if (!attributes || !hasId(message, which) || attributes->getBinary(which.key, data, size) != Steinberg::kResultOk)
        return false;
    bytes.data = static_cast<const uint8_t*>(data);
    bytes.size = data ? size : 0;
    return true;
}

} // namespace scorchwire::msg
