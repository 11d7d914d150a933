/*
 * Turns the command line into StressOptions and supplies the usage text. parse walks argv once; an
 * option that takes a value reads the next argument and skips it, and the first bad option ends
 * the parse with a reason. Repeated --seed options accumulate, while the other options keep their
 * last value.
 */
#include "StressOptions.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace scorchwire::stress {

namespace {

bool parseUnsigned(const char* text, uint64_t& value)
{
    // A leading minus is refused because strtoull would accept it and wrap to a huge value.
    if (!text || !*text || *text == '-')
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    // Fails on overflow (errno set) and on any trailing text, so "12x" is refused.
    return errno == 0 && end && *end == '\0';
}

bool parsePositive(const char* text, double& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    value = std::strtod(text, &end);
    // Accepts only values strictly between 0 and one million; NaN fails every comparison and
    // infinity exceeds the bound, so both are refused.
    return end && *end == '\0' && value > 0.0 && value < 1e6;
}

} // namespace

const char* StressOptions::usage()
{
    return "usage: scorchwire-stress [--plugin PATH] [--seed S]... [--seeds N] [--minutes M]\n"
           "                         [--quick] [--check NAME]\n"
           "  --plugin PATH  the VST 3 bundle, or an LV2 bundle (NAME.lv2), to test (default:\n"
           "                 Scorchwire.vst3 beside the program)\n"
           "  --seed S       run random seed S (repeatable)\n"
           "  --seeds N      run seeds 1 ... N\n"
           "  --minutes M    long pass: keep running new seeds until M minutes are up\n"
           "  --quick        a short pass (fewer blocks per check)\n"
           "  --check NAME   only automation, torture, state, parameters, threads or lifecycles\n"
           "                 (LV2: automation, torture or state)\n";
}

bool StressOptions::parse(int argc, char** argv, std::string& error)
{
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        // The next argument is taken as the value whatever it looks like, so "--plugin --quick"
        // sets the path to "--quick".
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needs = [&](const char* what) {
            error = std::string(arg) + " needs " + what;
            return false;
        };
        if (std::strcmp(arg, "--quick") == 0) {
            quick = true;
        } else if (std::strcmp(arg, "--plugin") == 0) {
            if (!value)
                return needs("a path");
            pluginPath = value;
            ++i;
        } else if (std::strcmp(arg, "--seed") == 0) {
            uint64_t seed = 0;
            if (!parseUnsigned(value, seed))
                return needs("a non-negative whole number");
            seeds.push_back(seed);
            ++i;
        } else if (std::strcmp(arg, "--seeds") == 0) {
            uint64_t count = 0;
            // The upper bound keeps the count within int for seedCount.
            if (!parseUnsigned(value, count) || count == 0 || count > 1000000)
                return needs("a count from 1 to 1000000");
            seedCount = static_cast<int>(count);
            ++i;
        } else if (std::strcmp(arg, "--minutes") == 0) {
            if (!parsePositive(value, minutes))
                return needs("a positive number of minutes");
            ++i;
        } else if (std::strcmp(arg, "--check") == 0) {
            if (!value)
                return needs("a check name");
            only = value;
            ++i;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            // Help returns false with an empty error, which tells the caller to print usage rather
            // than a reason.
            error.clear();
            return false;
        } else {
            error = std::string("unknown option ") + arg;
            return false;
        }
    }
    return true;
}

} // namespace scorchwire::stress
