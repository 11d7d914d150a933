#pragma once

#include <cstdint>
#include <string>

namespace scorchwire {

// The name and menu index of the preset a shell's processor holds: its bookkeeping for the editor,
// kept with the processor state (the name) and across editor sessions (the index). Main thread.
class CurrentPreset {
public:
    const std::string& name() const { return presetName; }
    // From a message or a state: the bytes up to the first NUL, then NUL characters up to size,
    // as the messages define the payload. No bytes clear the name.
    void setName(const char* bytes, int32_t size);
    // The name as a state stores it: cut to the state's limit, which the name keeps from then on.
    const std::string& nameForState();

    int32_t index() const { return presetIndex; }
    void setIndex(int32_t index) { presetIndex = index; }

private:
    std::string presetName = "Default";
    int32_t presetIndex = 0;
};

} // namespace scorchwire
