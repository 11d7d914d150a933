#pragma once

#include "lv2/Lv2Description.h"
#include "model/CurrentPreset.h"

#include <lv2/state/state.h>
#include <lv2/urid/urid.h>

#include <cstdint>
#include <memory>

namespace scorchwire {

class DistortionEngine;

namespace lv2 {

// One LV2 instance: adapts the host's calls to the engine as the VST 3 processor does. The ports
// carry the parameters' normalised values; each block hears the values its ports hold when it
// starts. The state is the VST 3 plug-in's processor state, with the current preset's name.
class Lv2Processor {
public:
    // Null when the host lacks the URID map that the state needs.
    static Lv2Processor* create(int32_t channels, double sampleRate, const LV2_Feature* const* features);
    ~Lv2Processor();
    Lv2Processor(const Lv2Processor&) = delete;
    Lv2Processor& operator=(const Lv2Processor&) = delete;

    void connectPort(uint32_t port, void* data);
    // Instantiation class: the engine's buffers for the rate.
    void activate();
    // Audio class: allocation-, lock- and system-call-free.
    void run(uint32_t sampleCount);

    // May run beside run(), as the state extension allows: it only sets the engine's stored
    // values, which any thread may.
    LV2_State_Status save(LV2_State_Store_Function store, LV2_State_Handle handle);
    LV2_State_Status restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle);

private:
    Lv2Processor(int32_t channels, double sampleRate, LV2_URID stateKey, LV2_URID chunkType);
    void takePortValues();
    void copyBypassed(uint32_t sampleCount);

    const int32_t channels;
    const double sampleRate;
    const LV2_URID stateKey;
    const LV2_URID chunkType;
    std::unique_ptr<DistortionEngine> engine;
    CurrentPreset preset;

    const float* controls[kNumControlPorts] = {};
    // The port values the engine last took; every port is taken again after a restore.
    float taken[kNumControlPorts] = {};
    bool takeAll = true;
    const float* inputs[2] = {};
    float* outputs[2] = {};
};

} // namespace lv2
} // namespace scorchwire
