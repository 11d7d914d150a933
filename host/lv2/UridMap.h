#pragma once

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace scorchwire::host {

// The URID map and unmap features a host hands its LV2 plug-ins: each URI gets a number from 1
// on, for the life of the map. Main thread only: the plug-ins here map at instantiation.
class UridMap {
public:
    UridMap();
    UridMap(const UridMap&) = delete;
    UridMap& operator=(const UridMap&) = delete;

    LV2_URID map(const char* uri);
    const char* unmap(LV2_URID urid) const;

    LV2_URID_Map* mapFeatureData() { return &mapData; }
    LV2_URID_Unmap* unmapFeatureData() { return &unmapData; }
    // The null-terminated feature list for instantiation and state calls.
    const LV2_Feature* const* features() const { return featureList; }

private:
    std::unordered_map<std::string, LV2_URID> ids;
    std::vector<std::string> uris; // by URID - 1
    LV2_URID_Map mapData;
    LV2_URID_Unmap unmapData;
    LV2_Feature mapFeature;
    LV2_Feature unmapFeature;
    const LV2_Feature* featureList[3];
};

} // namespace scorchwire::host
