#pragma once

#include "audioeffect.h"
#include "model/CurrentPreset.h"
#include "timer.h"

#include <cstdint>

namespace scorchwire {
class DistortionEngine;
}

namespace Steinberg {
namespace Vst {

// The plug-in's audio component: adapts the host's calls to the DistortionEngine and feeds the
// editor's displays through messages from a 10 ms main-thread timer.
class Scorchwire : public AudioEffect, public ITimerCallback
{
public:
    Scorchwire();
    ~Scorchwire() override;

    static FUnknown* createInstance(void*)
    {
        return static_cast<IAudioProcessor*>(new Scorchwire);
    }

    tresult PLUGIN_API initialize(FUnknown* context) SMTG_OVERRIDE;
    tresult PLUGIN_API terminate() SMTG_OVERRIDE;
    tresult PLUGIN_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                          SpeakerArrangement* outputs, int32 numOuts) SMTG_OVERRIDE;
    tresult PLUGIN_API canProcessSampleSize(int32 symbolicSampleSize) SMTG_OVERRIDE;
    uint32 PLUGIN_API getLatencySamples() SMTG_OVERRIDE { return 0; }
    uint32 PLUGIN_API getTailSamples() SMTG_OVERRIDE { return 0; }
    uint32 PLUGIN_API getProcessContextRequirements() SMTG_OVERRIDE;
    tresult PLUGIN_API setActive(TBool state) SMTG_OVERRIDE;
    tresult PLUGIN_API process(ProcessData& data) SMTG_OVERRIDE;
    tresult PLUGIN_API setState(IBStream* state) SMTG_OVERRIDE;
    tresult PLUGIN_API getState(IBStream* state) SMTG_OVERRIDE;
    tresult PLUGIN_API notify(IMessage* message) SMTG_OVERRIDE;

    void onTimer(Timer* timer) override;

    // For tests and tools of the project: the engine behind the component.
    ::scorchwire::DistortionEngine& getEngine() { return *engine; }

private:
    void addStereoBuses();
    void copyBypassed(ProcessData& data);
    tresult handleBinaryMessage(IMessage* message, bool& handled);
    void handleIntMessage(IMessage* message);
    void sendPresetName();
    // Sends a fresh message that fill writes.
    template <typename Fill>
    tresult send(Fill&& fill);
    // Applies processor-state bytes: the complete values they hold and the preset name.
    void loadState(const uint8_t* bytes, size_t size);
    // The current state into bytes (kMaxBytes of the processor state); returns its size.
    int32 saveState(uint8_t* bytes);

    ::scorchwire::DistortionEngine* engine = nullptr;
    ::scorchwire::CurrentPreset preset;
    Timer* timer = nullptr;
    bool askHost = true;
    FUnknown* runLoopContext = nullptr;
};

} // namespace Vst
} // namespace Steinberg
