/*
 * An event list for one block, reserved to maxEvents entries. addRef and release always return 1,
 * so its lifetime belongs to whoever creates it, and clear() empties it between blocks.
 */
#pragma once

#include "pluginterfaces/vst/ivstevents.h"

#include <vector>

namespace scorchwire::host {

// The events of one block, with capacity reserved up front.
class EventList : public Steinberg::Vst::IEventList {
public:
    explicit EventList(int maxEvents = 1024);

    Steinberg::int32 PLUGIN_API getEventCount() override;
    Steinberg::tresult PLUGIN_API getEvent(Steinberg::int32 index, Steinberg::Vst::Event& e) override;
    Steinberg::tresult PLUGIN_API addEvent(Steinberg::Vst::Event& e) override;

    void addNoteOn(Steinberg::int16 pitch, float velocity, Steinberg::int32 sampleOffset);
    void addNoteOff(Steinberg::int16 pitch, float velocity, Steinberg::int32 sampleOffset);
    // Clearing keeps the reserved storage, so a reused list does not allocate.
    void clear() { events.clear(); }

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    Steinberg::uint32 PLUGIN_API addRef() override { return 1; }
    Steinberg::uint32 PLUGIN_API release() override { return 1; }

private:
    std::vector<Steinberg::Vst::Event> events;
    // The fixed limit that addEvent enforces.
    size_t capacity;
};

} // namespace scorchwire::host
