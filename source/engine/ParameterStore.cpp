#include "engine/ParameterStore.h"

#include "model/ParameterTable.h"

#include <algorithm>
#include <cmath>

namespace scorchwire {

static_assert(kNumParameters <= 32, "one bit per parameter in a snapshot's changes");

ParameterStore::ParameterStore()
{
    for (const ParameterSpec& parameter : kParameterTable)
        values[parameter.id].store(static_cast<float>(parameter.defaultValue), std::memory_order_relaxed);
}

bool ParameterStore::mustBeActedOn(int32_t id, double value) const
{
    switch (kParameterTable[id].role) {
    case ParameterRole::selector:
        // Compared in double: a value that a float cannot hold counts as a change each time it
        // is sent, so a host re-sending 0.3 restarts the cross-fade, as it always has.
        return value != static_cast<double>(stored(id));
    case ParameterRole::kernelControl:
        return true;
    default:
        // Punch cross-fades only when it switches on or off.
        return id == kPunch && (stored(id) == 0.0f) != (value == 0.0);
    }
}

void ParameterStore::set(int32_t id, double value)
{
    // A NaN would be stored, saved and compared as unequal forever.
    if (id < 0 || id >= kNumParameters || std::isnan(value))
        return;
    // Values outside 0 ... 1 come only from damaged states or careless hosts; held to the range
    // as the controller holds them, so that no infinity reaches a smoother of the chain.
    value = std::clamp(value, 0.0, 1.0);
    const bool act = mustBeActedOn(id, value);
    values[id].store(static_cast<float>(value), std::memory_order_relaxed);
    if (act)
        marked.fetch_or(1u << id, std::memory_order_release);
}

double ParameterStore::get(int32_t id) const
{
    if (id < 0 || id >= kNumParameters)
        return 0.0;
    return static_cast<double>(stored(id));
}

ParameterSnapshot ParameterStore::snapshot()
{
    ParameterSnapshot snapshot;
    snapshot.changes = marked.exchange(0, std::memory_order_acquire);
    for (int32_t id = 0; id < kNumParameters; ++id)
        snapshot.values[id] = stored(id);
    return snapshot;
}

} // namespace scorchwire
