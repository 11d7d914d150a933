#pragma once

#include "UridMap.h"

#include <lilv/lilv.h>

#include <string>
#include <vector>

namespace scorchwire::host {

// The LV2 world of a host, built on lilv: the bundles it was told to load (and nothing from the
// system's LV2 folders), their plug-ins and presets, and the URID map its instances share.
class Lv2World {
public:
    Lv2World();
    ~Lv2World();
    Lv2World(const Lv2World&) = delete;
    Lv2World& operator=(const Lv2World&) = delete;

    // A bundle folder (with or without the trailing slash). On failure error() says why.
    bool loadBundle(const std::string& bundlePath);

    // Null when no loaded bundle describes the URI.
    const LilvPlugin* plugin(const std::string& uri) const;
    std::vector<std::string> pluginUris() const;

    struct Preset {
        std::string uri;
        std::string label;
    };
    // The presets that apply to the plug-in, their data loaded into the world.
    std::vector<Preset> presets(const LilvPlugin* plugin);

    LilvWorld* lilv() const { return world; }
    UridMap& urids() { return uridMap; }
    const std::string& error() const { return lastError; }

private:
    LilvWorld* world;
    UridMap uridMap;
    std::string lastError;
};

// A lilv node freed when it goes out of scope.
class LilvNodeHandle {
public:
    explicit LilvNodeHandle(LilvNode* node) : node(node) {}
    ~LilvNodeHandle() { lilv_node_free(node); }
    LilvNodeHandle(const LilvNodeHandle&) = delete;
    LilvNodeHandle& operator=(const LilvNodeHandle&) = delete;
    const LilvNode* get() const { return node; }

private:
    LilvNode* node;
};

} // namespace scorchwire::host
