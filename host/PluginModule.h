#pragma once

#include "pluginterfaces/base/ipluginbase.h"

#include <string>

namespace scorchwire::host {

// A VST 3 module loaded the way Linux hosts load it: dlopen of the bundle's shared object,
// ModuleEntry, then GetPluginFactory. Unloads in the reverse order.
class PluginModule {
public:
    PluginModule() = default;
    ~PluginModule();
    PluginModule(const PluginModule&) = delete;
    PluginModule& operator=(const PluginModule&) = delete;

    // path: a .vst3 bundle folder or the shared object itself. On failure error() says why.
    bool load(const std::string& path);
    void unload();

    Steinberg::IPluginFactory* factory() const { return pluginFactory; }
    // An exported symbol of the loaded module, or null.
    void* symbol(const char* name) const;
    const std::string& error() const { return lastError; }

    // The shared object inside a bundle: Contents/x86_64-linux/<name>.so.
    static std::string sharedObjectPath(const std::string& bundlePath);

private:
    void* handle = nullptr;
    Steinberg::IPluginFactory* pluginFactory = nullptr;
    std::string lastError;
};

} // namespace scorchwire::host
