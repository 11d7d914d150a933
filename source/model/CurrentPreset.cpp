/*
 * Stores the preset name in the form that messages and states use: the text up to the first NUL,
 * padded with NULs to the payload's size. When a state is written, the stored name is cut to the
 * state's limit.
 */
#include "model/CurrentPreset.h"

#include "model/ProcessorState.h"

#include <cstring>

namespace scorchwire {

void CurrentPreset::setName(const char* bytes, int32_t size)
{
    // A null pointer, a zero size or a negative size all clear the name, so an empty name is
    // written as no bytes.
    if (!bytes || size <= 0) {
        presetName.clear();
        return;
    }
    const size_t length = static_cast<size_t>(size);
    const void* nul = std::memchr(bytes, '\0', length);
    // Example: bytes "Lead\0xy" with size 7 give a text length of 4, and the name becomes "Lead"
    // followed by three NULs, 7 characters in all.
    const size_t text = nul ? static_cast<size_t>(static_cast<const char*>(nul) - bytes) : length;
    presetName.assign(bytes, text);
    presetName.resize(length, '\0');
}

const std::string& CurrentPreset::nameForState()
{
    // The cut is made on the stored name itself, so later calls to name() also return the
    // shortened name.
    if (presetName.size() > static_cast<size_t>(processor_state::kMaxNameBytes))
        presetName.resize(static_cast<size_t>(processor_state::kMaxNameBytes));
    return presetName;
}

} // namespace scorchwire
