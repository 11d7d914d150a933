/*
 * Wraps one lilv plug-in instance. create looks the plug-in up in the world and instantiates it
 * with the shared URID features. It then sorts the ports into audio inputs, audio outputs and
 * control ports, and connects each control port to its own slot in values. process connects the
 * caller's audio buffers and runs one block. State moves two ways: saveState and restoreState call
 * the plug-in's state extension directly through a StateCall, while saveSession, restoreSession
 * and loadPreset use lilv's state code, with portValue and setPortValue reading and writing the
 * control slots.
 */
#include "Lv2Instance.h"

#include <lv2/atom/atom.h>

#include <cmath>
#include <cstring>

namespace scorchwire::host {

namespace {

// Subject URI that lilv gives the state when saveSession writes it as Turtle.
constexpr const char* kSessionUri = "urn:scorchwire:host:session";

// The handle passed through the state extension to storeProperty and retrieveProperty: urids
// converts keys and types between numbers and URIs, and properties is the list filled on save or
// searched on restore.
struct StateCall {
    UridMap& urids;
    Lv2StateProperties& properties;
};

// Store callback for save. Keys and types are kept as URI strings rather than URIDs, and the value
// bytes are copied. A URID this map never issued, or a null value with a nonzero size, is refused;
// a null value of size 0 is stored as an empty property.
LV2_State_Status storeProperty(LV2_State_Handle handle, uint32_t key, const void* value, size_t size,
                               uint32_t type, uint32_t flags)
{
    auto* call = static_cast<StateCall*>(handle);
    const char* keyUri = call->urids.unmap(key);
    const char* typeUri = call->urids.unmap(type);
    if (!keyUri || !typeUri || (!value && size > 0))
        return LV2_STATE_ERR_UNKNOWN;
    const auto* bytes = static_cast<const uint8_t*>(value);
    call->properties.push_back({keyUri, typeUri, flags, std::vector<uint8_t>(bytes, bytes + size)});
    return LV2_STATE_SUCCESS;
}

// Retrieve callback for restore. It searches linearly, mapping each stored key URI back to a URID
// and comparing it with the key asked for, and the first match wins. A key URI not seen before
// gets added to the map by this lookup. Returns null when no property matches.
const void* retrieveProperty(LV2_State_Handle handle, uint32_t key, size_t* size, uint32_t* type, uint32_t* flags)
{
    auto* call = static_cast<StateCall*>(handle);
    for (const Lv2StateProperty& property : call->properties) {
        if (call->urids.map(property.key.c_str()) != key)
            continue;
        *size = property.value.size();
        *type = call->urids.map(property.type.c_str());
        *flags = property.flags;
        // A property of no bytes still needs an address.
        static const uint8_t nothing = 0;
        // The pointer stays valid as long as the list lives, which in restoreState is its local
        // copy, kept until restore returns.
        return property.value.empty() ? &nothing : property.value.data();
    }
    return nullptr;
}

} // namespace

Lv2Instance::Lv2Instance(Lv2World& world) : world(world) {}

Lv2Instance::~Lv2Instance()
{
    destroy();
}

// Any earlier instance is destroyed first, so a failed create leaves no instance and error says
// why.
bool Lv2Instance::create(const std::string& pluginUri, double sampleRate, std::string& error)
{
    destroy();
    plugin = world.plugin(pluginUri);
    if (!plugin) {
        error = pluginUri + ": no such plug-in in the loaded bundles";
        return false;
    }
    instance = lilv_plugin_instantiate(plugin, sampleRate, world.urids().features());
    if (!instance) {
        error = pluginUri + ": instantiation failed";
        return false;
    }
    const uint32_t ports = lilv_plugin_get_num_ports(plugin);
    // Sized to every port so that a port index addresses its slot directly; the vector is not
    // resized again before the next create, so the addresses given to connect_port stay fixed.
    values.assign(ports, 0.0f);
    // Prefilled with NaN so that a port lacking a default can be spotted below; minimum and
    // maximum are not requested.
    std::vector<float> defaults(ports, NAN);
    lilv_plugin_get_port_ranges_float(plugin, nullptr, nullptr, defaults.data());
    LilvNodeHandle audioClass(lilv_new_uri(world.lilv(), LILV_URI_AUDIO_PORT));
    LilvNodeHandle controlClass(lilv_new_uri(world.lilv(), LILV_URI_CONTROL_PORT));
    LilvNodeHandle inputClass(lilv_new_uri(world.lilv(), LILV_URI_INPUT_PORT));
    for (uint32_t i = 0; i < ports; ++i) {
        const LilvPort* port = lilv_plugin_get_port_by_index(plugin, i);
        // Computed once and used for both audio and control ports.
        const bool input = lilv_port_is_a(plugin, port, inputClass.get());
        // Audio ports are only recorded here and get connected in each process call. Control
        // ports, inputs and outputs alike, are connected to their values slot, but only inputs are
        // listed by symbol for setControl. Every other kind of port is connected to null.
        if (lilv_port_is_a(plugin, port, audioClass.get())) {
            (input ? audioInputs : audioOutputs).push_back(i);
        } else if (lilv_port_is_a(plugin, port, controlClass.get())) {
            // A NaN default, for example, starts the port at 0.0.
            values[i] = std::isnan(defaults[i]) ? 0.0f : defaults[i];
            lilv_instance_connect_port(instance, i, &values[i]);
            if (input)
                controlInputs.push_back({lilv_node_as_string(lilv_port_get_symbol(plugin, port)), i});
        } else {
            lilv_instance_connect_port(instance, i, nullptr);
        }
    }
    return true;
}

// Deactivates before freeing. values is kept and is only reassigned by the next create.
void Lv2Instance::destroy()
{
    if (!instance)
        return;
    deactivate();
    lilv_instance_free(instance);
    instance = nullptr;
    plugin = nullptr;
    controlInputs.clear();
    audioInputs.clear();
    audioOutputs.clear();
}

void Lv2Instance::activate()
{
    // The active flag turns repeated calls into no-ops, so each lilv activate is matched by at
    // most one deactivate.
    if (instance && !active) {
        lilv_instance_activate(instance);
        active = true;
    }
}

void Lv2Instance::deactivate()
{
    if (instance && active) {
        lilv_instance_deactivate(instance);
        active = false;
    }
}

// Writes the slot the plug-in reads on its next run. The search is linear by symbol, and the first
// match wins.
bool Lv2Instance::setControl(const std::string& symbol, float value)
{
    for (const Port& port : controlInputs) {
        if (port.symbol == symbol) {
            values[port.index] = value;
            return true;
        }
    }
    return false;
}

float Lv2Instance::control(const std::string& symbol) const
{
    for (const Port& port : controlInputs)
        if (port.symbol == symbol)
            return values[port.index];
    return NAN;
}

// Needs a created instance, plus at least inputChannels() input and outputChannels() output
// buffers; channel c goes to the c-th audio port of that direction, in port order. The const_cast
// is needed because lilv's connect takes a non-const pointer.
void Lv2Instance::process(const float* const* inputs, float* const* outputs, uint32_t n)
{
    for (size_t c = 0; c < audioInputs.size(); ++c)
        lilv_instance_connect_port(instance, audioInputs[c], const_cast<float*>(inputs[c]));
    for (size_t c = 0; c < audioOutputs.size(); ++c)
        lilv_instance_connect_port(instance, audioOutputs[c], outputs[c]);
    lilv_instance_run(instance, n);
}

const LV2_State_Interface* Lv2Instance::stateInterface() const
{
    return instance ? static_cast<const LV2_State_Interface*>(
                          lilv_instance_get_extension_data(instance, LV2_STATE__interface))
                    : nullptr;
}

Lv2StateProperties Lv2Instance::saveState(LV2_State_Status* status)
{
    Lv2StateProperties properties;
    const LV2_State_Interface* state = stateInterface();
    // Stays LV2_STATE_ERR_NO_FEATURE when the plug-in has no state interface or no save function.
    LV2_State_Status result = LV2_STATE_ERR_NO_FEATURE;
    if (state && state->save) {
        StateCall call{world.urids(), properties};
        result = state->save(lilv_instance_get_handle(instance), storeProperty, &call,
                             LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, world.urids().features());
    }
    // A failed save drops any properties already stored, so the caller gets either the full list
    // or an empty one.
    if (result != LV2_STATE_SUCCESS)
        properties.clear();
    if (status)
        *status = result;
    return properties;
}

LV2_State_Status Lv2Instance::restoreState(const Lv2StateProperties& properties)
{
    const LV2_State_Interface* state = stateInterface();
    if (!state || !state->restore)
        return LV2_STATE_ERR_NO_FEATURE;
    // StateCall holds a non-const list, so the const input is copied. The copy lives until restore
    // returns, which covers the pointers that retrieveProperty hands out.
    Lv2StateProperties copy = properties;
    StateCall call{world.urids(), copy};
    return state->restore(lilv_instance_get_handle(instance), retrieveProperty, &call,
                          LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, world.urids().features());
}

// lilv callback while a state is captured. For a control input it serves the current value as one
// atom Float, sized as a float. Any other symbol gets size 0, type 0 and null.
const void* Lv2Instance::portValue(const char* symbol, void* self, uint32_t* size, uint32_t* type)
{
    auto* host = static_cast<Lv2Instance*>(self);
    for (const Port& port : host->controlInputs) {
        if (port.symbol == symbol) {
            *size = sizeof(float);
            *type = host->world.urids().map(LV2_ATOM__Float);
            return &host->values[port.index];
        }
    }
    *size = 0;
    *type = 0;
    return nullptr;
}

// Accepts Float, Double or Int values whose size matches, and converts them to float. Any other
// type or size is ignored, and setControl ignores a symbol it does not know.
void Lv2Instance::setPortValue(const char* symbol, void* self, const void* value, uint32_t size, uint32_t type)
{
    auto* host = static_cast<Lv2Instance*>(self);
    UridMap& urids = host->world.urids();
    float number = 0.0f;
    if (type == urids.map(LV2_ATOM__Float) && size == sizeof(float))
        std::memcpy(&number, value, sizeof number);
    else if (type == urids.map(LV2_ATOM__Double) && size == sizeof(double))
        number = static_cast<float>(*static_cast<const double*>(value));
    else if (type == urids.map(LV2_ATOM__Int) && size == sizeof(int32_t))
        number = static_cast<float>(*static_cast<const int32_t*>(value));
    else
        return;
    host->setControl(symbol, number);
}

// Captures the port values through portValue, together with the plug-in's own state, then writes
// them as Turtle under kSessionUri. An empty string means lilv built no state or no text.
std::string Lv2Instance::saveSession()
{
    UridMap& urids = world.urids();
    LilvState* state = lilv_state_new_from_instance(plugin, instance, urids.mapFeatureData(), nullptr, nullptr,
                                                    nullptr, nullptr, portValue, this,
                                                    LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE, urids.features());
    if (!state)
        return {};
    char* text = lilv_state_to_string(world.lilv(), urids.mapFeatureData(), urids.unmapFeatureData(), state,
                                      kSessionUri, nullptr);
    // lilv allocates the text; it is copied before lilv_free releases it.
    std::string turtle = text ? text : "";
    lilv_free(text);
    lilv_state_free(state);
    return turtle;
}

// Takes ownership of the state and frees it after the restore. A null state, from failed parsing
// or a failed lookup, gives false, so true only means that a state existed to restore.
bool Lv2Instance::restoreLilvState(LilvState* state)
{
    if (!state)
        return false;
    lilv_state_restore(state, instance, setPortValue, this, 0, world.urids().features());
    lilv_state_free(state);
    return true;
}

bool Lv2Instance::restoreSession(const std::string& turtle)
{
    return restoreLilvState(lilv_state_new_from_string(world.lilv(), world.urids().mapFeatureData(), turtle.c_str()));
}

bool Lv2Instance::loadPreset(const std::string& presetUri)
{
    LilvNodeHandle preset(lilv_new_uri(world.lilv(), presetUri.c_str()));
    // The preset's data is loaded into the world first, because lilv_state_new_from_world builds
    // the state from what the world holds.
    lilv_world_load_resource(world.lilv(), preset.get());
    return restoreLilvState(lilv_state_new_from_world(world.lilv(), world.urids().mapFeatureData(), preset.get()));
}

} // namespace scorchwire::host
