/*
 * Reads and writes the controller's state stream with IBStreamer in little-endian order.
 */
#include "controller/ControllerState.h"

#include "base/source/fstreamer.h"

namespace scorchwire {

bool ControllerState::read(Steinberg::IBStream* stream)
{
    // Reset first so that every failed read leaves it false.
    hasViewSize = false;
    if (!stream)
        return false;
    Steinberg::IBStreamer streamer(stream, kLittleEndian);
    Steinberg::int64 readVersion = 0;
    // A negative version becomes a huge unsigned value and is refused, as is any version from 6
    // up.
    if (!streamer.readInt64(readVersion) || static_cast<uint64_t>(readVersion) >= kFirstUnknownVersion)
        return false;
    version = readVersion;
    if (!streamer.readDouble(bypass))
        return false;
    // Only a version 4 view size is applied. Version 5, for example, stops here and leaves its
    // view size unread.
    if (version != kVersionWithViewSize)
        return true;
    if (!streamer.readDouble(viewSize))
        return false;
    hasViewSize = true;
    return true;
}

bool ControllerState::write(Steinberg::IBStream* stream) const
{
    if (!stream)
        return false;
    Steinberg::IBStreamer streamer(stream, kLittleEndian);
    // Always 8 + 8 + 8 = 24 bytes, matching kWrittenBytes; true only reports that the stream was
    // not null.
    streamer.writeInt64(kWrittenVersion);
    streamer.writeDouble(bypass);
    streamer.writeDouble(viewSize);
    return true;
}

} // namespace scorchwire
