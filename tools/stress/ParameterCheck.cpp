/*
 * Exercises a VST3 edit controller's parameter interface the way a host would, and records each
 * failure in the CheckResult without stopping, so one run can report several. checkParameters
 * starts a stereo instance and collects the ParameterInfo of each index, checking for duplicate
 * IDs and for values outside 0..1. Each parameter then goes through checkRoundTrip for a set of
 * normalised values and through checkHostileConversions for inputs whose only test is that the
 * calls return. Unknown IDs and out-of-range indices are probed next. Finally checkProgramLists
 * cross-checks program lists, units and program-change parameters through IUnitInfo.
 */
#include "Checks.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstunits.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

namespace scorchwire::stress {

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace {

// Narrows a UTF-16 text for messages and comparisons. It stops at the terminator or after 128
// characters and turns each character above 127 into '?', so two texts that differ only in such
// characters compare equal.
std::string ascii(const TChar* text)
{
    std::string out;
    for (size_t i = 0; i < 128 && text[i]; ++i)
        out += text[i] < 128 ? static_cast<char>(text[i]) : '?';
    return out;
}

// Numbers shown with d decimals are good to half a unit in the last place.
bool numericResolution(const std::string& text, double& resolution)
{
    // False for empty text and for text that does not start with a number strtod can read, such as
    // a label; the caller then falls back to comparing displayed strings.
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    if (!end || end == text.c_str())
        return false;
    // Decimals are counted from the dot to where strtod stopped, so a trailing unit does not
    // count. In "12.50 dB" the number ends at 5 and the dot is at 2, which gives 2 decimals and a
    // resolution of 0.005. "3 dB" gives 0 decimals and 0.5, and so does a dot after the number.
    const size_t dot = text.find('.');
    const size_t numberEnd = static_cast<size_t>(end - text.c_str());
    const int decimals = dot == std::string::npos || dot > numberEnd ? 0 : static_cast<int>(numberEnd - dot - 1);
    resolution = 0.5 * std::pow(10.0, -decimals);
    return true;
}

// Returns the plug-in's answer through result, and terminates the last slot so ascii stays inside
// the buffer even if the plug-in filled all of it.
std::string shown(IEditController* controller, ParamID id, ParamValue value, tresult& result)
{
    String128 text{};
    result = controller->getParamStringByValue(id, value, text);
    text[127] = 0;
    return ascii(text);
}

// Value to text to value: the text must exist, must parse back, and must parse to a value inside
// 0..1. NaN fails that range test too, because the test is a negated conjunction.
void checkRoundTrip(IEditController* controller, const ParameterInfo& info, ParamValue value,
                    CheckResult& result)
{
    tresult answer = kResultFalse;
    const std::string text = shown(controller, info.id, value, answer);
    const std::string where = "parameter " + std::to_string(info.id) + " value " + std::to_string(value);
    if (answer != kResultOk) {
        result.fail(where + ": no string for the value");
        return;
    }
    String128 wide{};
    UString(wide, 128).fromAscii(text.c_str());
    // Starting from -1 means a controller that reports success without writing a value fails the
    // range check below.
    ParamValue back = -1.0;
    if (controller->getParamValueByString(info.id, wide, back) != kResultOk) {
        result.fail(where + ": \"" + text + "\" does not convert back");
        return;
    }
    if (!(back >= 0.0 && back <= 1.0)) {
        result.fail(where + ": \"" + text + "\" converts back to " + std::to_string(back));
        return;
    }
    // A stepped parameter's text names its step: the value read back must show the same.
    double resolution = 0.0;
    if (info.stepCount == 0 && numericResolution(text, resolution)) {
        // The string shows the normalised value or a plain value: compare where it was shown.
        const double plain = controller->normalizedParamToPlain(info.id, value);
        const double plainBack = controller->normalizedParamToPlain(info.id, back);
        if (std::fabs(plainBack - plain) > resolution * (1.0 + 1e-6) + 1e-12)
            result.fail(where + ": \"" + text + "\" converts back to " + std::to_string(back));
        return;
    }
    // Stepped parameters and non-numeric texts end up here: the value read back must display the
    // very same text.
    tresult again = kResultFalse;
    if (shown(controller, info.id, back, again) != text)
        result.fail(where + ": \"" + text + "\" converts back to a value shown differently");
}

// Conversions must survive values and strings that no careful host sends.
void checkHostileConversions(IEditController* controller, ParamID id, Random& random)
{
    // Out-of-range, infinite, NaN and subnormal values. The answers are ignored, because the check
    // is only that each call returns.
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), -1.0, 2.0,
                          std::numeric_limits<double>::infinity(), -1e300, 1e-310};
    String128 text{};
    for (double v : odd) {
        controller->getParamStringByValue(id, v, text);
        controller->normalizedParamToPlain(id, v);
        controller->plainParamToNormalized(id, v);
    }
    // Empty, sign-only, overflowing, non-numeric and overlong texts, each converted with its
    // result ignored.
    const char* strings[] = {"", "-", "1e999", "nan", "-inf", "0x1p-1080", "abc", "99999999999999999999"};
    ParamValue value = 0.0;
    for (const char* s : strings) {
        UString(text, 128).fromAscii(s);
        controller->getParamValueByString(id, text, value);
    }
    // Last, the buffer is filled with random nonzero UTF-16 units, valid or not, and terminated at
    // its last slot, so parsing meets arbitrary text of the largest size.
    for (auto& c : text)
        c = static_cast<TChar>(random.range(1, 0xffff));
    text[127] = 0;
    controller->getParamValueByString(id, text, value);
}

void checkProgramLists(IEditController* controller, const std::vector<ParameterInfo>& parameters,
                       CheckResult& result)
{
    // Without IUnitInfo the controller has no program lists or units to check, so the whole check
    // is skipped.
    IUnitInfo* units = nullptr;
    if (controller->queryInterface(IUnitInfo::iid, reinterpret_cast<void**>(&units)) != kResultOk || !units)
        return;
    std::set<UnitID> unitIds;
    std::set<ProgramListID> listIds;
    // Lists are gathered before units, because each unit's programListId is looked up in listIds
    // below.
    for (int32 i = 0; i < units->getProgramListCount(); ++i) {
        ProgramListInfo list{};
        if (units->getProgramListInfo(i, list) != kResultOk) {
            result.fail("program list " + std::to_string(i) + " has no info");
            continue;
        }
        listIds.insert(list.id);
        String128 name{};
        for (int32 p = 0; p < list.programCount; ++p)
            if (units->getProgramName(list.id, p, name) != kResultOk)
                result.fail("program " + std::to_string(p) + " of list " + std::to_string(list.id) + " has no name");
        // A program index past the end and a negative one are only asked for; the answers are
        // ignored.
        units->getProgramName(list.id, list.programCount + 5, name);
        units->getProgramName(list.id, -1, name);
        // The list's program-change parameter offers one step per program, with the same names.
        for (const ParameterInfo& info : parameters) {
            if (!(info.flags & ParameterInfo::kIsProgramChange) || info.id != static_cast<ParamID>(list.id))
                continue;
            // N programs need N-1 steps, since steps count the gaps between values: 4 programs
            // need stepCount 3.
            if (info.stepCount + 1 != list.programCount)
                result.fail("program list " + std::to_string(list.id) + " holds " + std::to_string(list.programCount)
                            + " programs, its parameter " + std::to_string(info.stepCount + 1) + " steps");
            for (int32 p = 0; p < list.programCount; ++p) {
                units->getProgramName(list.id, p, name);
                // Program p sits at p / stepCount, so with stepCount 3 program 2 is at about
                // 0.667. A parameter without steps puts its only program at 0.
                const double normalized = info.stepCount > 0 ? static_cast<double>(p) / info.stepCount : 0.0;
                tresult answer = kResultFalse;
                if (shown(controller, info.id, normalized, answer) != ascii(name))
                    result.fail("program " + std::to_string(p) + " is named \"" + ascii(name)
                                + "\" but its parameter shows it differently");
            }
        }
    }
    for (int32 i = 0; i < units->getUnitCount(); ++i) {
        UnitInfo unit{};
        if (units->getUnitInfo(i, unit) != kResultOk) {
            result.fail("unit " + std::to_string(i) + " has no info");
            continue;
        }
        unitIds.insert(unit.id);
        if (unit.programListId != kNoProgramListId && !listIds.count(unit.programListId))
            result.fail("unit " + std::to_string(unit.id) + " names a program list that does not exist");
    }
    // Each parameter's unitId must be among the units reported above.
    for (const ParameterInfo& info : parameters)
        if (!unitIds.count(info.unitId))
            result.fail("parameter " + std::to_string(info.id) + " belongs to unit " + std::to_string(info.unitId)
                        + ", which does not exist");
    // Out-of-range unit and list indices are asked for with their answers ignored; the check is
    // only that the calls return.
    UnitInfo none{};
    units->getUnitInfo(units->getUnitCount(), none);
    units->getUnitInfo(-1, none);
    ProgramListInfo noList{};
    units->getProgramListInfo(units->getProgramListCount(), noList);
    // Balances the reference that queryInterface handed out.
    units->release();
}

} // namespace

void checkParameters(host::PluginModule& module, const CheckSetup& setup, CheckResult& result)
{
    Random random(setup.seed);
    Instance instance;
    std::string error;
    if (!instance.start(module, setup, 2, error)) {
        result.fail(error);
        return;
    }
    IEditController* controller = instance.plugin.controller();
    if (!controller) {
        result.fail("no edit controller");
        return;
    }
    std::vector<ParameterInfo> parameters;
    std::set<ParamID> ids;
    const int32 count = controller->getParameterCount();
    for (int32 i = 0; i < count; ++i) {
        ParameterInfo info{};
        if (controller->getParameterInfo(i, info) != kResultOk) {
            result.fail("parameter index " + std::to_string(i) + " has no info");
            continue;
        }
        // insert reports false for an ID already seen, so each repeat gets its own failure.
        if (!ids.insert(info.id).second)
            result.fail("parameter ID " + std::to_string(info.id) + " appears twice");
        // The negated range test also catches a NaN default.
        if (info.stepCount < 0 || !(info.defaultNormalizedValue >= 0.0 && info.defaultNormalizedValue <= 1.0))
            result.fail("parameter " + std::to_string(info.id) + " has a bad step count or default");
        const ParamValue current = controller->getParamNormalized(info.id);
        if (!(current >= 0.0 && current <= 1.0))
            result.fail("parameter " + std::to_string(info.id) + " holds " + std::to_string(current));
        parameters.push_back(info);
    }
    // Indices one past the end and -1 are sent only to see that the controller copes; the answers
    // are not checked.
    ParameterInfo outside{};
    controller->getParameterInfo(count, outside);
    controller->getParameterInfo(-1, outside);

    const int32_t samples = setup.quick ? 8 : 40;
    for (const ParameterInfo& info : parameters) {
        // The endpoints and the default come first, then each step, at most 64 of them, then
        // random values (8 in quick mode, 40 otherwise). stepCount 2 adds 0, 0.5 and 1; a
        // continuous parameter (stepCount 0) adds only 0.5.
        std::vector<double> values = {0.0, 1.0, info.defaultNormalizedValue};
        for (int32_t k = 0; k <= info.stepCount && k < 64; ++k)
            values.push_back(info.stepCount > 0 ? static_cast<double>(k) / info.stepCount : 0.5);
        for (int32_t k = 0; k < samples; ++k)
            values.push_back(random.uniform());
        for (double v : values)
            checkRoundTrip(controller, info, v, result);
        checkHostileConversions(controller, info.id, random);
    }
    // IDs that do not exist are refused, not looked up out of bounds.
    String128 text{};
    ParamValue value = 0.0;
    // The count plus 100 and the largest 32-bit ID. Either one is skipped if the plug-in really
    // uses it, since IDs need not be dense.
    for (ParamID missing : {static_cast<ParamID>(count + 100), static_cast<ParamID>(0xffffffffu)}) {
        if (ids.count(missing))
            continue;
        // Only the string lookup is judged. The other three calls just have to return for an
        // unknown ID.
        if (controller->getParamStringByValue(missing, 0.5, text) == kResultOk)
            result.fail("a string for parameter " + std::to_string(missing) + ", which does not exist");
        controller->getParamValueByString(missing, text, value);
        controller->setParamNormalized(missing, 0.5);
        controller->getParamNormalized(missing);
    }
    checkProgramLists(controller, parameters, result);
}

} // namespace scorchwire::stress
