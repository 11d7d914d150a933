#pragma once

#include "EffectUnderTest.h"
#include "StressHarness.h"

#include "Lv2World.h"

namespace scorchwire::stress {

// Each check drives fresh instances of the module's (or the LV2 bundle's) audio effect at the
// setup's rate and block size and records what went wrong in result.
template <typename Target>
using CheckFunctionOf = void (*)(Target& target, const CheckSetup& setup, CheckResult& result);
using CheckFunction = CheckFunctionOf<host::PluginModule>;

// Random automation of every parameter: finite output, nothing real-time unsafe in process.
void checkAutomation(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);
// Hostile input: finite output, recovery after bad samples, no denormal slow-down.
void checkTorture(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);
void checkTorture(const EffectMaker& make, const CheckSetup& setup, CheckResult& result);
// State round trips and damaged state streams.
void checkState(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);
// Value/string conversions, program list and units.
void checkParameters(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);
// Audio thread against main-thread states, messages and timer ticks.
void checkThreads(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);
// Random orders of initialise/terminate, activate/deactivate, bus changes and editor open/close.
void checkLifecycles(host::PluginModule& module, const CheckSetup& setup, CheckResult& result);

// The LV2 plug-ins: random port values with nothing real-time unsafe in run; the same torture;
// state round trips through the state extension and a host's session Turtle, damaged states.
void checkLv2Automation(host::Lv2World& world, const CheckSetup& setup, CheckResult& result);
void checkLv2Torture(host::Lv2World& world, const CheckSetup& setup, CheckResult& result);
void checkLv2State(host::Lv2World& world, const CheckSetup& setup, CheckResult& result);

template <typename Target>
struct CheckEntryOf {
    const char* name;
    CheckFunctionOf<Target> run;
};
using CheckEntry = CheckEntryOf<host::PluginModule>;

constexpr CheckEntry kChecks[] = {
    {"automation", checkAutomation}, {"torture", checkTorture},   {"state", checkState},
    {"parameters", checkParameters}, {"threads", checkThreads},   {"lifecycles", checkLifecycles},
};

constexpr CheckEntryOf<host::Lv2World> kLv2Checks[] = {
    {"automation", checkLv2Automation}, {"torture", checkLv2Torture}, {"state", checkLv2State}};

} // namespace scorchwire::stress
