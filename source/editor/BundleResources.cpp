/*
 * Finds resource folders: the bundle's folder is derived from the path of the loaded module that
 * holds this code, and the editor's and the presets' folders build on it.
 */
#include "editor/BundleResources.h"

#include "viewkit/CBitmap.h"

#include <dlfcn.h>

namespace scorchwire {

namespace {
constexpr const char* kShippedPresetsSubfolder = "/Presets";
}

std::string bundleResourcesFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&bundleResourcesFolder), &info) || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    // Two levels up, so …/Contents/<arch>/x.so becomes …/Contents before "/Resources" is appended;
    // a path with fewer slashes gives an empty result.
    for (int level = 0; level < 2; ++level) {
        const auto slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return {};
        path.erase(slash);
    }
    return path + "/Resources";
}

std::string editorResourcesFolder()
{
    const std::string& set = gui::getResourceBasePath();
    return set.empty() ? bundleResourcesFolder() : set;
}

std::string shippedPresetFolder()
{
    const std::string resources = editorResourcesFolder();
    return resources.empty() ? std::string() : resources + kShippedPresetsSubfolder;
}

} // namespace scorchwire
