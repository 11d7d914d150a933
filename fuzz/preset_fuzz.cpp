// libFuzzer target for the preset file readers: the same bytes go through the .vstpreset reader
// and the .fxp/.fxb chunk reader. Whatever they accept must lie inside the input.
#include "presets/FxpChunkFormat.h"
#include "presets/VstPresetFormat.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    scorchwire::VstPresetChunks chunks;
    if (scorchwire::parseVstPreset(data, size, chunks)) {
        if (chunks.componentState.size() + chunks.controllerState.size() > 2 * size
            || chunks.componentState.size() > size || chunks.controllerState.size() > size)
            std::abort();
    }
    std::vector<uint8_t> chunk;
    if (scorchwire::parseFxpChunk(data, size, chunk) && chunk.size() > size)
        std::abort();
    return 0;
}
