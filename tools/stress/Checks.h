#pragma once

#include "StressHarness.h"

namespace scorchwire::stress {

// Each check drives fresh instances of the module's audio effect at the setup's rate and block
// size and records what went wrong in result.
using CheckFunction = void (*)(host::PluginModule& module, const CheckSetup& setup,
                               CheckResult& result);

// Random automation of every parameter: finite output, nothing real-time unsafe in process.
void checkAutomation(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);
// Hostile input: finite output, recovery after bad samples, no denormal slow-down.
void checkTorture(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);
// State round trips and damaged state streams.
void checkState(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);
// Value/string conversions, program list and units.
void checkParameters(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);
// Audio thread against main-thread states, messages and timer ticks.
void checkThreads(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);
// Random orders of initialise/terminate, activate/deactivate, bus changes and editor open/close.
void checkLifecycles(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);

struct CheckEntry {
    const char* name;
    CheckFunction run;
};

constexpr CheckEntry kChecks[] = {
    {"automation", checkAutomation}, {"torture", checkTorture},   {"state", checkState},
    {"parameters", checkParameters}, {"threads", checkThreads},   {"lifecycles", checkLifecycles},
};

} // namespace scorchwire::stress
