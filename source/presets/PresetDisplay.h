#pragma once

#include <cstdint>
#include <string>

namespace scorchwire {

// The editor's side of the preset bookkeeping: its preset name display and its preset menu.
// The open editor implements it; without one, names and marks are only remembered.
class PresetDisplay {
public:
    virtual ~PresetDisplay() = default;

    // Shows the name in the preset display; false when there is no display to show it in.
    virtual bool displayPresetName(const std::string& name) = 0;
    // Marks the menu entry that stands for the path as the current one.
    virtual void markCurrentPreset(const std::string& path) = 0;
};

} // namespace scorchwire
