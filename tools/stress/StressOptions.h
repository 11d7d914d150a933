#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scorchwire::stress {

// The command line of scorchwire-stress.
struct StressOptions {
    std::string pluginPath;       // a .vst3 bundle or its shared object, or a .lv2 bundle
    std::vector<uint64_t> seeds;  // explicit seeds (--seed S, repeatable)
    int seedCount = 0;            // --seeds N: this many seeds from 1 on, after the explicit ones
    double minutes = 0.0;         // --minutes M: keep running fresh seeds until the time is up
    bool quick = false;           // --quick: shorter runs per check
    std::string only;             // --check NAME: run one check only

    // Parses argv; on a bad command line returns false with the reason in error.
    bool parse(int argc, char** argv, std::string& error);
    static const char* usage();
};

} // namespace scorchwire::stress
