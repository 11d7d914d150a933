#pragma once

#include "StressHarness.h"

#include "Lv2Instance.h"
#include "Lv2World.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scorchwire::stress {

// One instance of the effect under test, whichever format the suite loaded: what the checks that
// only play audio need of it.
class EffectUnderTest {
public:
    virtual ~EffectUnderTest() = default;
    // Creates and activates an instance with 1 or 2 channels in and out.
    virtual bool start(const CheckSetup& setup, int32_t channels, std::string& error) = 0;
    virtual int32_t outputChannels() const = 0;
    // A normalised value by parameter ID, heard from the next block on.
    virtual void setParameter(int32_t id, double value) = 0;
    virtual void process(float* const* inputs, float* const* outputs, int32_t n) = 0;
};

using EffectMaker = std::function<std::unique_ptr<EffectUnderTest>()>;

// The VST 3 module's audio effect; the values of a block go with it as single-point queues.
class Vst3Effect : public EffectUnderTest {
public:
    explicit Vst3Effect(host::PluginModule& module) : module(module) {}
    bool start(const CheckSetup& setup, int32_t channels, std::string& error) override;
    int32_t outputChannels() const override { return instance.plugin.outputChannels(); }
    void setParameter(int32_t id, double value) override;
    void process(float* const* inputs, float* const* outputs, int32_t n) override;

private:
    host::PluginModule& module;
    Instance instance;
    host::ParameterChanges pending;
};

// The LV2 bundle's plug-in of the channel count (stereo or mono); values go to the control ports.
class Lv2Effect : public EffectUnderTest {
public:
    explicit Lv2Effect(host::Lv2World& world) : instance(world) {}
    bool start(const CheckSetup& setup, int32_t channels, std::string& error) override;
    int32_t outputChannels() const override { return instance.outputChannels(); }
    // Parameters without a port (the editor-only values) are not offered by LV2 and are ignored.
    void setParameter(int32_t id, double value) override;
    void process(float* const* inputs, float* const* outputs, int32_t n) override;

    // The processor-state bytes of the state extension, empty when it fails.
    std::vector<uint8_t> state();
    LV2_State_Status restoreState(const std::vector<uint8_t>& bytes);
    host::Lv2Instance& lv2() { return instance; }

private:
    host::Lv2Instance instance;
};

} // namespace scorchwire::stress
