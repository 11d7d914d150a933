/*
 * Keeps a block's events in a vector reserved to a fixed capacity; adding past that capacity fails
 * instead of growing. The note helpers build note events with noteId -1 and go through addEvent.
 */
#include "EventList.h"

namespace scorchwire::host {

using namespace Steinberg;

EventList::EventList(int maxEvents) : capacity(static_cast<size_t>(maxEvents))
{
    events.reserve(capacity);
}

int32 PLUGIN_API EventList::getEventCount()
{
    return static_cast<int32>(events.size());
}

tresult PLUGIN_API EventList::getEvent(int32 index, Vst::Event& e)
{
    // An index outside 0..count-1 returns kResultFalse and leaves e untouched.
    if (index < 0 || index >= getEventCount())
        return kResultFalse;
    e = events[static_cast<size_t>(index)];
    return kResultTrue;
}

tresult PLUGIN_API EventList::addEvent(Vst::Event& e)
{
    // Once capacity is reached the event is dropped and kResultFalse returned, so the vector never
    // reallocates after construction.
    if (events.size() >= capacity)
        return kResultFalse;
    events.push_back(e);
    return kResultTrue;
}

void EventList::addNoteOn(int16 pitch, float velocity, int32 sampleOffset)
{
    Vst::Event e{};
    e.type = Vst::Event::kNoteOnEvent;
    e.sampleOffset = sampleOffset;
    e.noteOn.pitch = pitch;
    e.noteOn.velocity = velocity;
    e.noteOn.noteId = -1;
    // The result is ignored, so a note added to a full list is silently lost.
    addEvent(e);
}

void EventList::addNoteOff(int16 pitch, float velocity, int32 sampleOffset)
{
    Vst::Event e{};
    e.type = Vst::Event::kNoteOffEvent;
    e.sampleOffset = sampleOffset;
    e.noteOff.pitch = pitch;
    e.noteOff.velocity = velocity;
    e.noteOff.noteId = -1;
    addEvent(e);
}

tresult PLUGIN_API EventList::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, FUnknown::iid, Vst::IEventList)
    QUERY_INTERFACE(iid, obj, Vst::IEventList::iid, Vst::IEventList)
    *obj = nullptr;
    return kNoInterface;
}

} // namespace scorchwire::host
