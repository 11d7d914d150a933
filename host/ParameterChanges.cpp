/*
 * Implements fixed-capacity parameter changes for one processing block. ParameterChanges
 * preallocates a pool of queues and hands out the first `used` of them. addParameterData reuses a
 * queue that already holds the id, or claims the next free one. clear only rewinds the pool, so no
 * queue is allocated or freed between blocks.
 */
#include "ParameterChanges.h"

namespace scorchwire::host {

using namespace Steinberg;

ParameterValueQueue::ParameterValueQueue(Vst::ParamID id, int maxPoints)
: id(id), capacity(static_cast<size_t>(maxPoints))
{
    // Reserving up to capacity, with addPoint refusing anything beyond it, keeps push_back from
    // reallocating.
    points.reserve(capacity);
}

int32 PLUGIN_API ParameterValueQueue::getPointCount()
{
    return static_cast<int32>(points.size());
}

tresult PLUGIN_API ParameterValueQueue::getPoint(int32 index, int32& sampleOffset,
                                                 Vst::ParamValue& value)
{
    if (index < 0 || index >= getPointCount())
        return kResultFalse;
    sampleOffset = points[static_cast<size_t>(index)].offset;
    value = points[static_cast<size_t>(index)].value;
    return kResultTrue;
}

tresult PLUGIN_API ParameterValueQueue::addPoint(int32 sampleOffset, Vst::ParamValue value,
                                                 int32& index)
{
    // A full queue refuses the point and leaves index unchanged; with the default of 64, a 65th
    // point is not added.
    if (points.size() >= capacity)
        return kResultFalse;
    index = static_cast<int32>(points.size());
    points.push_back({sampleOffset, value});
    return kResultTrue;
}

tresult PLUGIN_API ParameterValueQueue::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, Vst::IParamValueQueue)
    QUERY_INTERFACE(iid, obj, Vst::IParamValueQueue::iid, Vst::IParamValueQueue)
    *obj = nullptr;
    return kNoInterface;
}

ParameterChanges::ParameterChanges(int maxQueues)
{
    queues.reserve(static_cast<size_t>(maxQueues));
    for (int i = 0; i < maxQueues; ++i)
        queues.emplace_back(0);
}

int32 PLUGIN_API ParameterChanges::getParameterCount()
{
    return used;
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::getParameterData(int32 index)
{
    if (index < 0 || index >= used)
        return nullptr;
    return &queues[static_cast<size_t>(index)];
}

Vst::IParamValueQueue* PLUGIN_API ParameterChanges::addParameterData(const Vst::ParamID& id,
                                                                     int32& index)
{
    // A linear search over the claimed queues keeps one queue per parameter id, so repeated adds
    // for the same id append to that queue.
    for (int i = 0; i < used; ++i) {
        if (queues[static_cast<size_t>(i)].getParameterId() == id) {
            index = i;
            return &queues[static_cast<size_t>(i)];
        }
    }
    if (used >= static_cast<int>(queues.size()))
        return nullptr;
    index = used;
    ParameterValueQueue& queue = queues[static_cast<size_t>(used++)];
    queue.reset(id);
    return &queue;
}

void ParameterChanges::add(Vst::ParamID id, Vst::ParamValue value, int32 offset)
{
    int32 index = 0;
    if (Vst::IParamValueQueue* queue = addParameterData(id, index))
        queue->addPoint(offset, value, index);
}

void ParameterChanges::clear()
{
    for (int i = 0; i < used; ++i)
        queues[static_cast<size_t>(i)].clear();
    used = 0;
}

tresult PLUGIN_API ParameterChanges::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, Vst::IParameterChanges)
    QUERY_INTERFACE(iid, obj, Vst::IParameterChanges::iid, Vst::IParameterChanges)
    *obj = nullptr;
    return kNoInterface;
}

} // namespace scorchwire::host
