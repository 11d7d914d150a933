#include "lv2/Lv2Processor.h"

#include "dsp/DenormalGuard.h"
#include "engine/DistortionEngine.h"
#include "model/ProcessorState.h"

#include <lv2/atom/atom.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace scorchwire::lv2 {

namespace {

const LV2_URID_Map* findUridMap(const LV2_Feature* const* features)
{
    for (const LV2_Feature* const* f = features; f && *f; ++f)
        if (std::strcmp((*f)->URI, LV2_URID__map) == 0)
            return static_cast<const LV2_URID_Map*>((*f)->data);
    return nullptr;
}

} // namespace

Lv2Processor* Lv2Processor::create(int32_t channels, double sampleRate, const LV2_Feature* const* features)
{
    const LV2_URID_Map* map = findUridMap(features);
    if (!map || !map->map)
        return nullptr;
    return new Lv2Processor(channels, sampleRate, map->map(map->handle, kStateKeyUri),
                            map->map(map->handle, LV2_ATOM__Chunk));
}

Lv2Processor::Lv2Processor(int32_t channels, double sampleRate, LV2_URID stateKey, LV2_URID chunkType)
    : channels(channels), sampleRate(sampleRate), stateKey(stateKey), chunkType(chunkType),
      engine(std::make_unique<DistortionEngine>())
{
    engine->setChannelCounts(channels, channels);
}

Lv2Processor::~Lv2Processor() = default;

void Lv2Processor::connectPort(uint32_t port, void* data)
{
    if (port < kNumControlPorts) {
        controls[port] = static_cast<const float*>(data);
        return;
    }
    for (int32_t c = 0; c < channels; ++c) {
        if (port == audioInputPort(c))
            inputs[c] = static_cast<const float*>(data);
        else if (port == audioOutputPort(channels, c))
            outputs[c] = static_cast<float*>(data);
    }
}

void Lv2Processor::activate()
{
    // LV2 gives no largest block: the engine does not need one.
    engine->prepare(0, sampleRate);
}

void Lv2Processor::takePortValues()
{
    for (uint32_t i = 0; i < kNumControlPorts; ++i) {
        if (!controls[i])
            continue;
        const float value = *controls[i];
        // Only what changed, as a VST 3 host sends only changes. A NaN is never equal and is
        // offered every block; the engine ignores it.
        if (!takeAll && value == taken[i])
            continue;
        taken[i] = value;
        const int32_t id = kControlPorts[i].parameter;
        engine->setParameter(id, parameterValue(id, static_cast<double>(value)));
    }
    takeAll = false;
}

void Lv2Processor::copyBypassed(uint32_t sampleCount)
{
    for (int32_t c = 0; c < channels; ++c)
        if (inputs[c] != outputs[c])
            std::memmove(outputs[c], inputs[c], sampleCount * sizeof(float));
}

void Lv2Processor::run(uint32_t sampleCount)
{
    DenormalGuard denormalGuard;
    takePortValues();
    for (int32_t c = 0; c < channels; ++c)
        if (!inputs[c] || !outputs[c])
            return;
    if (sampleCount == 0)
        return;
    if (engine->getParameter(kBypass) >= 0.5) {
        copyBypassed(sampleCount);
        return;
    }
    const float* in[2] = {inputs[0], channels > 1 ? inputs[1] : inputs[0]};
    float* out[2] = {outputs[0], channels > 1 ? outputs[1] : outputs[0]};
    engine->processBlock(in, out, static_cast<int32_t>(sampleCount));
}

LV2_State_Status Lv2Processor::save(LV2_State_Store_Function store, LV2_State_Handle handle)
{
    // A host may save between a port change and the block that takes it: the state holds the
    // ports as the host saves them beside it. The engine's values may be set from any thread.
    for (uint32_t i = 0; i < kNumControlPorts; ++i) {
        const int32_t id = kControlPorts[i].parameter;
        const double value = controls[i] ? parameterValue(id, static_cast<double>(*controls[i])) : 0.0;
        if (controls[i] && value != engine->getParameter(id))
            engine->setParameter(id, value);
    }
    double values[kNumParameters];
    engine->storedValues(values);
    const std::string& name = preset.nameForState();
    uint8_t bytes[processor_state::kMaxBytes];
    const int32_t size = processor_state::write(values, name.data(), name.size(), bytes);
    return store(handle, stateKey, bytes, static_cast<size_t>(size), chunkType,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status Lv2Processor::restore(LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle)
{
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = retrieve(handle, stateKey, &size, &type, &flags);
    if (!data)
        return LV2_STATE_ERR_NO_PROPERTY;
    if (type != chunkType)
        return LV2_STATE_ERR_BAD_TYPE;
    // Only a state's largest size can matter, as in the VST 3 processor.
    const processor_state::Contents contents = processor_state::read(
        static_cast<const uint8_t*>(data), std::min<size_t>(size, processor_state::kMaxBytes));
    // A state cut short applies the complete values it still holds.
    for (int32_t id = 0; id < contents.valueCount; ++id)
        engine->setParameter(id, contents.values[id]);
    if (contents.name)
        preset.setName(contents.name, contents.nameLength);
    // The host restores the ports too; the next block takes them whatever they hold.
    takeAll = true;
    return LV2_STATE_SUCCESS;
}

} // namespace scorchwire::lv2
