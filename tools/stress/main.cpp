// scorchwire-stress: loads a VST 3 bundle through its module entry (or an LV2 bundle through lilv),
// as a host does, and drives it the way careless and hostile hosts do, at every common sample rate
// and block size. One line per check, then "N passed, M failed"; the exit status is non-zero when
// anything failed.
#include "Checks.h"
#include "RealtimeProbe.h"
#include "StressOptions.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

using namespace scorchwire::stress;

namespace {

constexpr double kSampleRates[] = {22050.0, 44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
constexpr int32_t kMaxBlocks[] = {1, 7, 32, 64, 100, 512, 4096};
constexpr int kExitUsage = 2;

std::string defaultPluginPath()
{
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0)
        return "Scorchwire.vst3";
    const std::string path(self, static_cast<size_t>(n));
    return path.substr(0, path.find_last_of('/') + 1) + "Scorchwire.vst3";
}

// Every check of every run gets its own stream of random numbers, reproducible from the seed.
uint64_t checkSeed(uint64_t seed, size_t rate, size_t block, size_t check)
{
    uint64_t x = seed * 0x9E3779B97F4A7C15ull + (rate << 16) + (block << 8) + check;
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    return x;
}

int removeEntry(const char* path, const struct stat*, int, struct FTW*)
{
    return std::remove(path);
}

// The plug-in writes its settings file under XDG_DATA_HOME: keep it away from the user's.
class ScratchDataHome {
public:
    ScratchDataHome()
    {
        char pattern[] = "/tmp/scorchwire-stress-XXXXXX";
        if (const char* made = mkdtemp(pattern)) {
            folder = made;
            setenv("XDG_DATA_HOME", made, 1);
        }
    }
    ~ScratchDataHome()
    {
        if (!folder.empty())
            nftw(folder.c_str(), removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    }

private:
    std::string folder;
};

// Creating the first class allocates inside the plug-in: the probe must see that.
bool probeReachesThePlugin(scorchwire::host::PluginModule& module)
{
    Steinberg::PClassInfo info{};
    if (module.factory()->getClassInfo(0, &info) != Steinberg::kResultOk)
        return false;
    Steinberg::FUnknown* object = nullptr;
    RealtimeProbe::reset();
    {
        RealtimeProbe::Armed armed;
        module.factory()->createInstance(info.cid, Steinberg::FUnknown::iid,
                                         reinterpret_cast<void**>(&object));
    }
    const bool seen = RealtimeProbe::calls() > 0;
    if (object)
        object->release();
    return seen;
}

// The same for an LV2 plug-in: instantiating it allocates its engine.
bool probeReachesThePlugin(scorchwire::host::Lv2World& world)
{
    const std::vector<std::string> uris = world.pluginUris();
    if (uris.empty())
        return false;
    scorchwire::host::Lv2Instance instance(world);
    std::string error;
    RealtimeProbe::reset();
    {
        RealtimeProbe::Armed armed;
        instance.create(uris.front(), 48000.0, error);
    }
    return RealtimeProbe::calls() > 0;
}

bool isLv2Bundle(const std::string& path)
{
    const std::string folder = !path.empty() && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    return folder.size() > 4 && folder.compare(folder.size() - 4, 4, ".lv2") == 0;
}

template <typename Target, size_t Count>
bool knownCheck(const CheckEntryOf<Target> (&checks)[Count], const std::string& name)
{
    for (const auto& check : checks)
        if (name == check.name)
            return true;
    return false;
}

class LoadTimeAllocationsIgnored {
public:
#ifdef __SANITIZE_ADDRESS__
    LoadTimeAllocationsIgnored() { __lsan_disable(); }
    ~LoadTimeAllocationsIgnored() { __lsan_enable(); }
#endif
};

struct Tally {
    int passed = 0;
    int failed = 0;
};

template <typename Target, size_t Count>
void runSeed(Target& target, const CheckEntryOf<Target> (&checks)[Count], const StressOptions& options,
             uint64_t seed, Tally& tally, const std::chrono::steady_clock::time_point* deadline)
{
    for (size_t r = 0; r < std::size(kSampleRates); ++r) {
        for (size_t b = 0; b < std::size(kMaxBlocks); ++b) {
            for (size_t c = 0; c < Count; ++c) {
                if (!options.only.empty() && options.only != checks[c].name)
                    continue;
                if (deadline && std::chrono::steady_clock::now() >= *deadline)
                    return;
                CheckSetup setup;
                setup.sampleRate = kSampleRates[r];
                setup.maxBlock = kMaxBlocks[b];
                setup.seed = checkSeed(seed, r, b, c);
                setup.quick = options.quick;
                CheckResult result;
                const auto start = std::chrono::steady_clock::now();
                checks[c].run(target, setup, result);
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::printf("%s %-10s rate %6.0f block %4d seed %llu (%.2f s)%s%s\n",
                            result.passed() ? "pass" : "FAIL", checks[c].name, setup.sampleRate,
                            setup.maxBlock, static_cast<unsigned long long>(seed), seconds,
                            result.passed() ? "" : ": ", result.firstFailure().c_str());
                std::fflush(stdout);
                if (result.passed())
                    ++tally.passed;
                else
                    ++tally.failed;
            }
        }
    }
}

int failLoad(const std::string& error)
{
    std::printf("FAIL load: %s\n", error.c_str());
    std::printf("0 passed, 1 failed\n");
    return 1;
}

// The probe check, then the seeds: the given ones, or a long pass of fresh seeds until the time
// is up.
template <typename Target, size_t Count>
void runAll(Target& target, const CheckEntryOf<Target> (&checks)[Count], const StressOptions& options,
            Tally& tally)
{
    std::printf("pass load %s\n", options.pluginPath.c_str());
    ++tally.passed;
    if (RealtimeProbe::available()) {
        if (probeReachesThePlugin(target)) {
            std::printf("pass probe: sees the plug-in's own allocations\n");
            ++tally.passed;
        } else {
            std::printf("FAIL probe: does not see the plug-in's allocations\n");
            ++tally.failed;
        }
    }

    std::vector<uint64_t> seeds = options.seeds;
    for (int i = 1; i <= options.seedCount; ++i)
        seeds.push_back(static_cast<uint64_t>(i));
    if (seeds.empty() && options.minutes <= 0.0)
        seeds.push_back(1);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(static_cast<int64_t>(options.minutes * 60000.0));
    const Clock::time_point* limit = options.minutes > 0.0 ? &deadline : nullptr;
    for (uint64_t seed : seeds)
        runSeed(target, checks, options, seed, tally, limit);
    if (limit) {
        // The long pass goes on with seeds no short pass uses, each one printed for replay.
        uint64_t seed = static_cast<uint64_t>(
            std::chrono::system_clock::now().time_since_epoch().count()) % 1000000000ull + 1000;
        while (Clock::now() < deadline)
            runSeed(target, checks, options, seed++, tally, limit);
    }
}

} // namespace

int main(int argc, char** argv)
{
    StressOptions options;
    std::string error;
    if (!options.parse(argc, argv, error)) {
        if (!error.empty())
            std::fprintf(stderr, "scorchwire-stress: %s\n", error.c_str());
        std::fputs(StressOptions::usage(), stderr);
        return kExitUsage;
    }
    if (options.pluginPath.empty())
        options.pluginPath = defaultPluginPath();
    const bool lv2 = isLv2Bundle(options.pluginPath);
    if (!options.only.empty() && !(lv2 ? knownCheck(kLv2Checks, options.only) : knownCheck(kChecks, options.only))) {
        std::fprintf(stderr, "scorchwire-stress: no %s check named %s\n", lv2 ? "LV2" : "VST 3", options.only.c_str());
        return kExitUsage;
    }

    ScratchDataHome dataHome;
    Tally tally;
    if (!RealtimeProbe::selfCheck()) {
        std::printf("FAIL probe: the real-time probe does not see allocations and locks\n");
        ++tally.failed;
    }
    if (!RealtimeProbe::available())
        std::printf("note: sanitizer build, allocation and lock probes are off\n");

    if (lv2) {
        scorchwire::host::Lv2World world;
        if (!world.loadBundle(options.pluginPath))
            return failLoad(world.error());
        runAll(world, kLv2Checks, options, tally);
    } else {
        scorchwire::host::PluginModule module;
        bool loaded = false;
        {
            // What the module and its libraries set up once when loaded (font tables, pixel
            // pipelines) is not what this suite looks for: the leak check covers instances only.
            [[maybe_unused]] LoadTimeAllocationsIgnored ignored;
            loaded = module.load(options.pluginPath);
        }
        if (!loaded)
            return failLoad(module.error());
        runAll(module, kChecks, options, tally);
        module.unload();
    }
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    std::fflush(stdout);
    return tally.failed == 0 ? 0 : 1;
}
