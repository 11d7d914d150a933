// The LV2 entry point: one descriptor per variant (stereo, mono), each adapting the C callbacks
// to an Lv2Processor. No exception leaves these functions.
#include "lv2/Lv2Description.h"
#include "lv2/Lv2Processor.h"

#include <lv2/core/lv2.h>
#include <lv2/state/state.h>

#include <cstring>
#include <new>

namespace scorchwire::lv2 {
namespace {

// The handle is the pointer that instantiate returned, so each callback casts it back to its
// processor.
Lv2Processor* self(LV2_Handle instance)
{
    return static_cast<Lv2Processor*>(instance);
}

// Variant indexes kVariants, so it picks the channel count. Null, returned either here or by
// create when there is no URID map, tells the host that instantiation failed.
template <int32_t Variant>
LV2_Handle instantiate(const LV2_Descriptor*, double sampleRate, const char*, const LV2_Feature* const* features)
{
    try {
        return Lv2Processor::create(kVariants[Variant].channels, sampleRate, features);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void connectPort(LV2_Handle instance, uint32_t port, void* data)
{
    self(instance)->connectPort(port, data);
}

void activate(LV2_Handle instance)
{
    try {
        self(instance)->activate();
    } catch (const std::bad_alloc&) {
        // The engine keeps the buffers it had; nothing else can fail here.
    }
}

void run(LV2_Handle instance, uint32_t sampleCount)
{
    self(instance)->run(sampleCount);
}

// This deletes the instance that create allocated with new.
void cleanup(LV2_Handle instance)
{
    delete self(instance);
}

LV2_State_Status save(LV2_Handle instance, LV2_State_Store_Function store, LV2_State_Handle handle, uint32_t,
                      const LV2_Feature* const*)
{
    return self(instance)->save(store, handle);
}

LV2_State_Status restore(LV2_Handle instance, LV2_State_Retrieve_Function retrieve, LV2_State_Handle handle,
                         uint32_t, const LV2_Feature* const*)
{
    return self(instance)->restore(retrieve, handle);
}

// Only the state interface is offered, and any other URI gets null. The static lets the returned
// pointer outlive the call.
const void* extensionData(const char* uri)
{
    static const LV2_State_Interface state = {save, restore};
    return std::strcmp(uri, LV2_STATE__interface) == 0 ? &state : nullptr;
}

template <int32_t Variant>
constexpr LV2_Descriptor descriptor()
{
    // The fields are in LV2_Descriptor order. The null is deactivate, which is not used.
    return {kVariants[Variant].uri, instantiate<Variant>, connectPort, activate, run, nullptr, cleanup,
            extensionData};
}

// Entry i uses kVariants[i], so index 0 is stereo and index 1 is mono.
constexpr LV2_Descriptor kDescriptors[kNumVariants] = {descriptor<0>(), descriptor<1>()};

} // namespace
} // namespace scorchwire::lv2

// Hosts call this with indices 0, 1, 2 and so on until null; here index 2 is the first to return
// null.
extern "C" LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index)
{
    return index < scorchwire::lv2::kNumVariants ? &scorchwire::lv2::kDescriptors[index] : nullptr;
}
