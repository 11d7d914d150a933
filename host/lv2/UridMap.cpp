/*
 * Gives URIs stable numbers. map returns the next number for an unseen URI and the same number
 * every time after that, and unmap indexes the URI list at URID - 1. The two adapters let the C
 * feature structs call back into the object.
 */
#include "UridMap.h"

namespace scorchwire::host {

namespace {

LV2_URID mapUri(LV2_URID_Map_Handle handle, const char* uri)
{
    return static_cast<UridMap*>(handle)->map(uri);
}

const char* unmapUrid(LV2_URID_Unmap_Handle handle, LV2_URID urid)
{
    return static_cast<const UridMap*>(handle)->unmap(urid);
}

} // namespace

// The feature structs point at members of this object, which is why copies are barred; the feature
// list ends with null.
UridMap::UridMap()
    : mapData{this, mapUri}, unmapData{this, unmapUrid}, mapFeature{LV2_URID__map, &mapData},
      unmapFeature{LV2_URID__unmap, &unmapData}, featureList{&mapFeature, &unmapFeature, nullptr}
{
}

LV2_URID UridMap::map(const char* uri)
{
    if (!uri)
        return 0;
    const auto found = ids.find(uri);
    if (found != ids.end())
        return found->second;
    uris.emplace_back(uri);
    // The ID is the list size after the push, so the first URI gets 1 and the second gets 2; 0 is
    // left for a null URI.
    const LV2_URID id = static_cast<LV2_URID>(uris.size());
    ids.emplace(uri, id);
    return id;
}

const char* UridMap::unmap(LV2_URID urid) const
{
    // 0 and any number never issued give null.
    return urid >= 1 && urid <= uris.size() ? uris[urid - 1].c_str() : nullptr;
}

} // namespace scorchwire::host
