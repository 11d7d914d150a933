/*
 * Loads a VST 3 module on Linux. It resolves a bundle folder to its shared object, opens it with
 * dlopen, calls ModuleEntry when it is exported, and takes the factory from GetPluginFactory.
 * unload undoes this in reverse: it releases the factory, calls ModuleExit, then closes the
 * library.
 */
#include "PluginModule.h"

#include <dlfcn.h>
#include <sys/stat.h>

namespace scorchwire::host {

namespace {

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string stem(const std::string& path)
{
    // Trailing slashes are stripped first, so "/x/Foo.vst3/" yields "Foo"; the suffix is removed
    // only at the very end of the name.
    std::string p = path;
    while (!p.empty() && p.back() == '/')
        p.pop_back();
    const size_t slash = p.find_last_of('/');
    std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
    const size_t dot = name.rfind(".vst3");
    if (dot != std::string::npos && dot + 5 == name.size())
        name.erase(dot);
    return name;
}

} // namespace

PluginModule::~PluginModule()
{
    unload();
}

std::string PluginModule::sharedObjectPath(const std::string& bundlePath)
{
    if (!isDirectory(bundlePath))
        return bundlePath;
    return bundlePath + "/Contents/x86_64-linux/" + stem(bundlePath) + ".so";
}

namespace {
// LeakSanitizer reports at exit, after the module is closed: its code stays mapped so that the
// report can name the module's frames and those of the libraries it brought in.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKeepMapped = RTLD_NODELETE;
#else
constexpr int kKeepMapped = 0;
#endif
} // namespace

bool PluginModule::load(const std::string& path)
{
    // Unloading first lets the same object load another module without keeping the previous
    // library open.
    unload();
    const std::string so = sharedObjectPath(path);
    handle = dlopen(so.c_str(), RTLD_LAZY | RTLD_LOCAL | kKeepMapped);
    if (!handle) {
        const char* why = dlerror();
        lastError = std::string("cannot load ") + so + ": " + (why ? why : "unknown error");
        return false;
    }
    using EntryFunction = bool (*)(void*);
    using FactoryFunction = Steinberg::IPluginFactory* (*)();
    auto entry = reinterpret_cast<EntryFunction>(dlsym(handle, "ModuleEntry"));
    // ModuleEntry is optional. When it is exported and fails, the library is closed without
    // calling ModuleExit.
    if (entry && !entry(handle)) {
        lastError = "ModuleEntry failed in " + so;
        dlclose(handle);
        handle = nullptr;
        return false;
    }
    auto getFactory = reinterpret_cast<FactoryFunction>(dlsym(handle, "GetPluginFactory"));
    pluginFactory = getFactory ? getFactory() : nullptr;
    if (!pluginFactory) {
        lastError = "no plug-in factory in " + so;
        // ModuleEntry succeeded or was absent here, so unload runs ModuleExit, if exported, before
        // closing.
        unload();
        return false;
    }
    return true;
}

void* PluginModule::symbol(const char* name) const
{
    return handle ? dlsym(handle, name) : nullptr;
}

void PluginModule::unload()
{
    if (pluginFactory) {
        // The factory's code lives in the library, so the factory is released before dlclose
        // unmaps it.
        pluginFactory->release();
        pluginFactory = nullptr;
    }
    if (handle) {
        using ExitFunction = bool (*)();
        if (auto exitModule = reinterpret_cast<ExitFunction>(dlsym(handle, "ModuleExit")))
            exitModule();
        dlclose(handle);
        handle = nullptr;
    }
}

} // namespace scorchwire::host
