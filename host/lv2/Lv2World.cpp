/*
 * Owns one lilv world. Bundles are loaded into it one folder at a time, and it answers plug-in and
 * preset lookups from it. The URID map that instances share lives beside the world. loadBundle
 * failures are described in lastError for error().
 */
#include "Lv2World.h"

#include <lv2/presets/presets.h>

#include <sys/stat.h>

namespace scorchwire::host {

Lv2World::Lv2World() : world(lilv_world_new()) {}

Lv2World::~Lv2World()
{
    lilv_world_free(world);
}

bool Lv2World::loadBundle(const std::string& bundlePath)
{
    struct stat info{};
    // The path is checked before lilv sees it: an empty path, a missing path or a plain file fails
    // with a message.
    if (bundlePath.empty() || stat(bundlePath.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        lastError = bundlePath + ": no such bundle folder";
        return false;
    }
    // lilv takes a bundle URI ending in a slash, so for example /x/b.lv2 becomes /x/b.lv2/.
    const std::string folder = bundlePath.back() == '/' ? bundlePath : bundlePath + "/";
    LilvNodeHandle bundle(lilv_new_file_uri(world, nullptr, folder.c_str()));
    lilv_world_load_bundle(world, bundle.get());
    // This checks the whole world, not just this bundle: once an earlier bundle has supplied a
    // plug-in, this test never fails.
    if (pluginUris().empty()) {
        lastError = bundlePath + ": the bundle describes no plug-in";
        return false;
    }
    return true;
}

const LilvPlugin* Lv2World::plugin(const std::string& uri) const
{
    LilvNodeHandle node(lilv_new_uri(world, uri.c_str()));
    return lilv_plugins_get_by_uri(lilv_world_get_all_plugins(world), node.get());
}

std::vector<std::string> Lv2World::pluginUris() const
{
    std::vector<std::string> uris;
    const LilvPlugins* plugins = lilv_world_get_all_plugins(world);
    LILV_FOREACH (plugins, i, plugins)
        uris.emplace_back(lilv_node_as_uri(lilv_plugin_get_uri(lilv_plugins_get(plugins, i))));
    return uris;
}

// Each related preset resource is loaded so that its rdfs:label can be read; a preset without a
// label gets an empty string.
std::vector<Lv2World::Preset> Lv2World::presets(const LilvPlugin* plugin)
{
    std::vector<Preset> found;
    LilvNodeHandle presetClass(lilv_new_uri(world, LV2_PRESETS__Preset));
    LilvNodeHandle label(lilv_new_uri(world, LILV_NS_RDFS "label"));
    LilvNodes* related = lilv_plugin_get_related(plugin, presetClass.get());
    LILV_FOREACH (nodes, i, related) {
        const LilvNode* preset = lilv_nodes_get(related, i);
        lilv_world_load_resource(world, preset);
        LilvNode* name = lilv_world_get(world, preset, label.get(), nullptr);
        found.push_back({lilv_node_as_uri(preset), name ? lilv_node_as_string(name) : ""});
        lilv_node_free(name);
    }
    lilv_nodes_free(related);
    return found;
}

} // namespace scorchwire::host
