#pragma once

#include "Lv2World.h"

#include <lilv/lilv.h>
#include <lv2/state/state.h>

#include <cstdint>
#include <string>
#include <vector>

namespace scorchwire::host {

// One property of a plug-in's state as its state extension hands it over.
struct Lv2StateProperty {
    std::string key;  // URI
    std::string type; // URI
    uint32_t flags = 0;
    std::vector<uint8_t> value;
};
using Lv2StateProperties = std::vector<Lv2StateProperty>;

// One LV2 plug-in instance as a host drives it, built on lilv: instantiated with the URID
// features, control inputs held by the host at their defaults, audio ports connected before each
// block, the state saved and restored through the state extension, or as a session's Turtle.
class Lv2Instance {
public:
    explicit Lv2Instance(Lv2World& world);
    ~Lv2Instance();
    Lv2Instance(const Lv2Instance&) = delete;
    Lv2Instance& operator=(const Lv2Instance&) = delete;

    bool create(const std::string& pluginUri, double sampleRate, std::string& error);
    void destroy();
    void activate();
    void deactivate();
    bool isActive() const { return active; }

    int32_t inputChannels() const { return static_cast<int32_t>(audioInputs.size()); }
    int32_t outputChannels() const { return static_cast<int32_t>(audioOutputs.size()); }

    // A control input by symbol: false for a symbol the plug-in lacks; NaN when reading one.
    bool setControl(const std::string& symbol, float value);
    float control(const std::string& symbol) const;

    // One block: the audio ports are connected to these buffers (channels as above), then run.
    // Nothing is allocated here.
    void process(const float* const* inputs, float* const* outputs, uint32_t n);

    // The state extension's properties; an empty list and a status when it fails.
    Lv2StateProperties saveState(LV2_State_Status* status = nullptr);
    LV2_State_Status restoreState(const Lv2StateProperties& properties);

    // Port values and properties as a host keeps them in a session or a preset: Turtle, through
    // lilv's own state code. Restoring sets the control inputs the text holds.
    std::string saveSession();
    bool restoreSession(const std::string& turtle);
    bool loadPreset(const std::string& presetUri);

private:
    struct Port {
        std::string symbol;
        uint32_t index;
    };
    const LV2_State_Interface* stateInterface() const;
    bool restoreLilvState(LilvState* state);
    static const void* portValue(const char* symbol, void* self, uint32_t* size, uint32_t* type);
    static void setPortValue(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type);

    Lv2World& world;
    const LilvPlugin* plugin = nullptr;
    LilvInstance* instance = nullptr;
    bool active = false;
    std::vector<float> values; // by port index: control inputs and outputs
    std::vector<Port> controlInputs;
    std::vector<uint32_t> audioInputs;
    std::vector<uint32_t> audioOutputs;
};

} // namespace scorchwire::host
