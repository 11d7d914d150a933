/*
 * Adapts a VST 3 instance and an LV2 instance to the common effect interface. For VST 3, parameter
 * values collect in a pending change list that the next process call consumes and then clears. For
 * LV2, parameter IDs map to control ports through the bundle description, and state travels as a
 * single chunk property under the bundle's state key.
 */
#include "EffectUnderTest.h"

#include "lv2/Lv2Description.h"

#include <lv2/atom/atom.h>

namespace scorchwire::stress {

bool Vst3Effect::start(const CheckSetup& setup, int32_t channels, std::string& error)
{
    return instance.start(module, setup, channels, error);
}

void Vst3Effect::setParameter(int32_t id, double value)
{
    pending.add(static_cast<Steinberg::Vst::ParamID>(id), value);
}

void Vst3Effect::process(float* const* inputs, float* const* outputs, int32_t n)
{
    // Passes null when nothing is pending; clearing the list afterwards makes each value apply to
    // one block only.
    instance.plugin.process(inputs, outputs, n, pending.getParameterCount() > 0 ? &pending : nullptr);
    pending.clear();
}

bool Lv2Effect::start(const CheckSetup& setup, int32_t channels, std::string& error)
{
    // A single channel selects variant 1; any other count selects variant 0.
    const lv2::Variant& variant = lv2::kVariants[channels == 1 ? 1 : 0];
    if (!instance.create(variant.uri, setup.sampleRate, error))
        return false;
    instance.activate();
    return true;
}

void Lv2Effect::setParameter(int32_t id, double value)
{
    // Every port mapped to the ID is set, with the normalised value converted by portValue; an ID
    // with no port changes nothing.
    for (const lv2::ControlPort& port : lv2::kControlPorts)
        if (port.parameter == id)
            instance.setControl(port.symbol, static_cast<float>(lv2::portValue(id, value)));
}

void Lv2Effect::process(float* const* inputs, float* const* outputs, int32_t n)
{
    instance.process(inputs, outputs, static_cast<uint32_t>(n));
}

std::vector<uint8_t> Lv2Effect::state()
{
    const host::Lv2StateProperties properties = instance.saveState();
    for (const host::Lv2StateProperty& property : properties)
        if (property.key == lv2::kStateKeyUri)
            return property.value;
    return {};
}

LV2_State_Status Lv2Effect::restoreState(const std::vector<uint8_t>& bytes)
{
    // Restores exactly one property, the given bytes as a POD, portable atom chunk under the state
    // key.
    return instance.restoreState({{lv2::kStateKeyUri, LV2_ATOM__Chunk, LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, bytes}});
}

} // namespace scorchwire::stress
