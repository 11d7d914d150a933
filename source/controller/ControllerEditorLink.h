#pragma once

#include <cstdint>
#include <string>

namespace scorchwire {

// What the edit controller asks of its open editor. The editor implements it and registers
// itself with the controller while it is open.
class ControllerEditorLink {
public:
    virtual ~ControllerEditorLink() = default;

    // A hidden value changed (index 0: the view size); false when the window is not open.
    virtual bool applyHiddenParam(int32_t index, double value) = 0;
    // A parameter object changed its normalised value.
    virtual void updateControl(int32_t id, double value) = 0;
    // The processor's preset name; true only when a changed name was shown.
    virtual bool showPresetName(const std::string& name) = 0;
    virtual void setCurrentPresetIndex(int32_t index) = 0;
    // The processor's state bytes, valid only during the call: the editor keeps its own copy.
    virtual void setComponentChunk(const uint8_t* bytes, uint32_t size) = 0;
    // Scope samples, oldest first, valid only during the call.
    virtual void setScopeData(const int8_t* samples, int32_t count) = 0;
    virtual void setMeterLevels(float left, float right) = 0;
};

} // namespace scorchwire
