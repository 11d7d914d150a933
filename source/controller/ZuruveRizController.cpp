/*
 * Builds the edit controller's parameter set: one root unit, the parameters from the parameter
 * table in registration order, and a one-program preset list. Host calls are then handed to
 * EditControllerEx1 after guarding indices, NaN and out-of-range values that the SDK would
 * mishandle. Processor state streams are read into a fixed buffer, decoded and applied as
 * normalised values, while the controller's own state carries bypass and the view size. Processor
 * messages are routed by ID to a binary or an integer handler, which pass scope, meter, preset and
 * state data to the editor registered through setEditor when one is open.
 */
#include "controller/ZuruveRizController.h"

#include "model/AlgorithmTable.h"
#include "model/ParameterTable.h"
#include "controller/Utf16Text.h"
#include "settings/SettingsFile.h"
#include "model/Messages.h"
#include "model/ProcessorState.h"

#include "pluginterfaces/base/ustring.h"
#include "pluginterfaces/vst/ivstmessage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>

namespace Steinberg {
namespace Vst {

namespace {

using scorchwire::kParameterTable;
using scorchwire::ParameterKind;

// addParameters passes the table's flags straight into ParameterInfo, so each flag constant must
// equal the SDK bit; a mismatch stops the build.
static_assert(scorchwire::kFlagCanAutomate == int32(ParameterInfo::kCanAutomate), "flag values follow the SDK");
static_assert(scorchwire::kFlagReadOnly == int32(ParameterInfo::kIsReadOnly), "flag values follow the SDK");
static_assert(scorchwire::kFlagList == int32(ParameterInfo::kIsList), "flag values follow the SDK");
static_assert(scorchwire::kFlagHidden == int32(ParameterInfo::kIsHidden), "flag values follow the SDK");
static_assert(scorchwire::kFlagProgramChange == int32(ParameterInfo::kIsProgramChange), "flag values follow the SDK");
static_assert(scorchwire::kFlagBypass == int32(ParameterInfo::kIsBypass), "flag values follow the SDK");

namespace msg = scorchwire::msg;
namespace processor_state = scorchwire::processor_state;

// A normalised value that the SDK's list conversions can index with: NaN becomes 0 and
// anything outside 0 ... 1 is clamped.
ParamValue indexableNormalized(ParamValue value)
{
    // The isnan test is needed because std::clamp returns a NaN unchanged; with it, 1.5 gives 1.0,
    // -0.2 gives 0.0 and NaN gives 0.0.
    return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
}

// Reads what the stream holds from its position on, up to a processor state's largest size.
size_t readStateBytes(IBStream* stream, uint8 (&bytes)[processor_state::kMaxBytes])
{
    // A stream may return fewer bytes than asked, so reading loops until the buffer is full, the
    // stream fails or a read yields nothing; longer streams are cut at kMaxBytes.
    size_t got = 0;
    while (got < sizeof bytes) {
        int32 read = 0;
        const int32 wanted = static_cast<int32>(sizeof bytes - got);
        if (stream->read(bytes + got, wanted, &read) != kResultOk || read <= 0)
            break;
        // Capping at wanted keeps got within the buffer even if a stream reports more bytes than
        // it was asked for.
        got += static_cast<size_t>(std::min(read, wanted));
    }
    return got;
}

bool sameId(FIDString id, const char* expected)
{
    // A null ID never matches, so a message without an ID falls through to the base class.
    return id && std::strcmp(id, expected) == 0;
}

} // namespace

tresult PLUGIN_API ZuruveRizController::initialize(FUnknown* context)
{
    const tresult result = EditControllerEx1::initialize(context);
    // If the base class fails, no unit or parameter is added.
    if (result != kResultOk)
        return result;
    addUnit(new Unit(UString128(scorchwire::kRootUnitName), scorchwire::kRootUnitId, kNoParentUnitId,
                     kNoProgramListId));
    // Every parameter added here names kRootUnitId as its unit.
    addParameters();
    double viewSize = 0.0;
    // If no view size can be read from the settings file, the hidden value is left untouched.
    if (scorchwire::readStoredViewSize(viewSize))
        setHiddenParam(scorchwire::HiddenParamStore::kViewSize, viewSize);
    return result;
}

void ZuruveRizController::addParameters()
{
    // kParameterTable is indexed by parameter ID, so the order hosts see comes from
    // kRegistrationOrder, not from the IDs.
    for (const int32 id : scorchwire::kRegistrationOrder) {
        const scorchwire::ParameterSpec& entry = kParameterTable[id];
        const UString128 title(entry.title);
        const UString128 units(entry.units);
        // A table entry with no units passes a null units pointer rather than an empty text.
        const TChar* unitsText = entry.units ? static_cast<const TChar*>(units) : nullptr;
        switch (entry.kind) {
        case ParameterKind::continuous:
            parameters.addParameter(new Parameter(title, ParamID(id), unitsText, entry.defaultValue, entry.stepCount,
                                                  entry.flags, scorchwire::kRootUnitId));
            break;
        case ParameterKind::stringList: {
            auto* list = new StringListParameter(title, ParamID(id), unitsText, entry.flags, scorchwire::kRootUnitId);
            // Entries follow the algorithm table's order, so list index i names algorithm i.
            for (const scorchwire::AlgorithmInfo& algorithm : scorchwire::kAlgorithmTable)
                list->appendString(UString128(algorithm.name));
            parameters.addParameter(list);
            break;
        }
        case ParameterKind::programChange:
            // The program-change entry gets its parameter from the program list rather than a
            // Parameter of its own.
            addFactoryPresetList();
            break;
        }
    }
}

void ZuruveRizController::addFactoryPresetList()
{
    auto* list = new ProgramList(UString128(scorchwire::kProgramListName), scorchwire::kProgramListId,
                                 scorchwire::kRootUnitId);
    addProgramList(list);
    // A single program gives the selector one value; getProgramListInfo counts programs from that.
    list->addProgram(UString128(scorchwire::kDefaultProgramName));
    // Switching presets is a user action, not something to automate.
    Parameter* selector = list->getParameter();
    selector->getInfo().flags &= ~ParameterInfo::kCanAutomate;
    parameters.addParameter(selector);
}

tresult PLUGIN_API ZuruveRizController::terminate()
{
    return EditControllerEx1::terminate();
}

bool ZuruveRizController::setHiddenParam(int32 index, double value)
{
    // If the store refuses the index or value, the editor is not told and false is returned.
    if (!hiddenParams.set(index, value))
        return false;
    if (editor)
        editor->applyHiddenParam(index, value);
    return true;
}

tresult PLUGIN_API ZuruveRizController::setComponentState(IBStream* stream)
{
    if (!stream)
        return kResultFalse;
    uint8 bytes[processor_state::kMaxBytes];
    // Whatever the stream holds, up to kMaxBytes, is decoded; without a header nothing is applied.
    const processor_state::Contents state = processor_state::read(bytes, readStateBytes(stream, bytes));
    if (!state.hasHeader)
        return kResultFalse;
    // IDs 0 up to valueCount - 1 are applied in order through this class's setParamNormalized, so
    // a NaN value is refused rather than stored.
    for (int32 id = 0; id < state.valueCount; ++id) {
        // The selected program is the controller's own; the processor state never sets it.
        if (id != scorchwire::kProgramChange)
            setParamNormalized(ParamID(id), state.values[id]);
    }
    // A state cut short keeps the values it held, but is no complete state.
    return state.complete ? kResultOk : kResultFalse;
}

tresult PLUGIN_API ZuruveRizController::setState(IBStream* stream)
{
    scorchwire::ControllerState state;
    // A stream that ControllerState cannot read leaves every value as it was; a state without a
    // view size keeps the current one.
    if (!state.read(stream))
        return kResultFalse;
    if (state.hasViewSize)
        setHiddenParam(scorchwire::HiddenParamStore::kViewSize, state.viewSize);
    return kResultOk;
}

tresult PLUGIN_API ZuruveRizController::getState(IBStream* stream)
{
    scorchwire::ControllerState state;
    // Bypass is written from its current normalised value, next to the view size from the hidden
    // store.
    state.bypass = getParamNormalized(scorchwire::kBypass);
    state.viewSize = getHiddenParam(scorchwire::HiddenParamStore::kViewSize);
    return state.write(stream) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API ZuruveRizController::getParameterInfo(int32 paramIndex, ParameterInfo& info)
{
    if (paramIndex < 0 || paramIndex >= getParameterCount())
        return kInvalidArgument;
    return EditControllerEx1::getParameterInfo(paramIndex, info);
}

tresult PLUGIN_API ZuruveRizController::getUnitInfo(int32 unitIndex, UnitInfo& info)
{
    if (unitIndex < 0 || unitIndex >= getUnitCount())
        return kInvalidArgument;
    return EditControllerEx1::getUnitInfo(unitIndex, info);
}

tresult PLUGIN_API ZuruveRizController::getParamStringByValue(ParamID id, ParamValue value, String128 string)
{
    if (!string)
        return kInvalidArgument;
    // Cleaning the value first gives list parameters a valid index: a NaN shows as the first
    // entry.
    return EditControllerEx1::getParamStringByValue(id, indexableNormalized(value), string);
}

bool ZuruveRizController::readShownStep(ParamID id, const TChar* string, ParamValue& value)
{
    // The SDK shows a switch as "On"/"Off" but reads only numbers: match the texts it shows.
    Parameter* parameter = getParameterObject(id);
    const int32 steps = parameter ? parameter->getInfo().stepCount : 0;
    // Only switches (one step) are matched; other parameters and unknown IDs return false, so the
    // caller's refusal stands.
    if (steps != 1)
        return false;
    for (int32 step = 0; step <= steps; ++step) {
        String128 shown{};
        // With one step, plain steps 0 and 1 are also the normalised values 0.0 and 1.0, so the
        // shown text for each can be compared directly and the step taken as the value.
        parameter->toString(static_cast<ParamValue>(step), shown);
        if (strcmp16(shown, string) == 0) {
            value = static_cast<ParamValue>(step);
            return true;
        }
    }
    return false;
}

tresult PLUGIN_API ZuruveRizController::getParamValueByString(ParamID id, TChar* string, ParamValue& value)
{
    if (!string)
        return kInvalidArgument;
    ParamValue parsed = 0.0;
    tresult result = kResultFalse;
    try {
        result = EditControllerEx1::getParamValueByString(id, string, parsed);
    } catch (const std::exception&) {
        // The SDK's text conversion throws on broken UTF-16; a host must only see a refusal.
        return kResultFalse;
    }
    // The shown-text match is tried only after the SDK's own parsing has failed.
    if (result != kResultOk && readShownStep(id, string, parsed))
        result = kResultOk;
    // The SDK passes on whatever number the text holds: a NaN is no value, the rest is held to
    // the normalised range.
    if (result != kResultOk || std::isnan(parsed))
        return kResultFalse;
    // For example a typed "1.7" that the SDK parses as 1.7 is stored as 1.0.
    value = std::clamp(parsed, 0.0, 1.0);
    return kResultOk;
}

ParamValue PLUGIN_API ZuruveRizController::normalizedParamToPlain(ParamID id, ParamValue value)
{
    return EditControllerEx1::normalizedParamToPlain(id, indexableNormalized(value));
}

tresult PLUGIN_API ZuruveRizController::setParamNormalized(ParamID id, ParamValue value)
{
    // The SDK clamps values outside 0 ... 1 but would store a NaN.
    if (std::isnan(value))
        return kInvalidArgument;
    const tresult result = EditControllerEx1::setParamNormalized(id, value);
    // A new program asks the host to reread every parameter value.
    if (id == ParamID(scorchwire::kProgramChange) && result == kResultOk)
        restartWithNewValues();
    return result;
}

namespace {
// Shared by all controller instances; until setEditorFactory is called, createView returns null.
ZuruveRizController::EditorFactory editorFactory = nullptr;
} // namespace

void ZuruveRizController::setEditorFactory(EditorFactory factory)
{
    editorFactory = factory;
}

IPlugView* PLUGIN_API ZuruveRizController::createView(FIDString name)
{
    // Only the "editor" view type is made; any other name or a missing factory gives no view.
    if (!editorFactory || !sameId(name, ViewType::kEditor))
        return nullptr;
    return editorFactory(*this);
}

tresult PLUGIN_API ZuruveRizController::setKnobMode(KnobMode /*mode*/)
{
    // Whatever mode the host asks for, knobs stay linear and the call reports success.
    hostKnobMode = kLinearMode;
    return kResultOk;
}

int32 PLUGIN_API ZuruveRizController::getProgramListCount()
{
    // A program list exists exactly when the selector parameter was registered.
    return getParameterObject(scorchwire::kProgramChange) ? 1 : 0;
}

tresult PLUGIN_API ZuruveRizController::getProgramListInfo(int32 listIndex, ProgramListInfo& info)
{
    Parameter* selector = getParameterObject(scorchwire::kProgramChange);
    if (listIndex != 0 || !selector)
        return kResultFalse;
    info.id = scorchwire::kProgramListId;
    // The selector's largest plain value is the last program index: with one program toPlain(1.0)
    // is 0, so programCount is 1.
    info.programCount = static_cast<int32>(selector->toPlain(1.0)) + 1;
    // The ASCII name is written into the String128 within its capacity.
    UString(info.name, str16BufferSize(String128)).fromAscii(scorchwire::kProgramListInfoName);
    return kResultOk;
}

tresult PLUGIN_API ZuruveRizController::getProgramName(ProgramListID listId, int32 programIndex, String128 name)
{
    Parameter* selector = getParameterObject(scorchwire::kProgramChange);
    if (listId != scorchwire::kProgramListId || !selector || !name)
        return kResultFalse;
    // The program index is converted to a normalised value and cleaned to 0 ... 1, so toString
    // always gets an index it can use.
    selector->toString(indexableNormalized(selector->toNormalized(programIndex)), name);
    return kResultOk;
}

tresult PLUGIN_API ZuruveRizController::getMidiControllerAssignment(int32 /*busIndex*/, int16 /*channel*/,
                                                                    CtrlNumber /*midiControllerNumber*/,
                                                                    ParamID& /*id*/)
{
    // No MIDI controller is mapped to any parameter.
    return kResultFalse;
}

tresult PLUGIN_API ZuruveRizController::onLiveMIDIControllerInput(int32 busIndex, int16 channel, CtrlNumber /*midiCC*/)
{
    // Only bus 0, channel 0 is taken; a CC there asks the host to reread the CC assignments.
    if (busIndex != 0 || channel != 0)
        return kResultFalse;
    if (componentHandler)
        componentHandler->restartComponent(kMidiCCAssignmentChanged);
    return kResultOk;
}

tresult PLUGIN_API ZuruveRizController::queryInterface(const TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IMidiMapping::iid, IMidiMapping)
    return EditControllerEx1::queryInterface(iid, obj);
}

tresult ZuruveRizController::receiveText(const char8* text)
{
    // A null text is printed as empty.
    std::fprintf(stderr, "[ZuruveRizController] received: %s\n", text ? text : "");
    return kResultOk;
}

tresult PLUGIN_API ZuruveRizController::notify(IMessage* message)
{
    if (!message)
        return kInvalidArgument;
    IAttributeList* attributes = message->getAttributes();
    if (!attributes)
        return kResultFalse;
    const FIDString id = message->getMessageID();
    tresult result = kResultFalse;
    // Each handler returns true only when it has dealt with the message and set result; otherwise
    // the message goes on to the base class.
    if (sameId(id, msg::kBinaryMessage) && handleBinaryMessage(*message, result))
        return result;
    if (sameId(id, msg::kIntMessage) && handleIntMessage(*message, result))
        return result;
    return EditControllerEx1::notify(message);
}

bool ZuruveRizController::handleBinaryMessage(IMessage& message, tresult& result)
{
    msg::ByteView bytes;
    if (msg::read(message, msg::kScopeSamples, bytes)) {
        if (editor) {
            // The processor never sends more than one ring's worth; anything beyond is cut.
            const uint32 count = std::min<uint32>(bytes.size, sizeof scopeBuffer);
            if (count > 0)
                std::memcpy(scopeBuffer, bytes.data, count);
            editor->setScopeData(scopeBuffer, int32(count));
        }
        // Scope data is answered with success even when no editor is open.
        result = kResultOk;
        return true;
    }
    if (msg::read(message, msg::kMeterLevelsMessage, bytes)) {
        msg::MeterLevels levels;
        // A meter payload that does not decode is still taken, but answered with a refusal.
        if (!msg::decode(bytes.data, bytes.size, levels)) {
            result = kResultFalse;
            return true;
        }
        if (editor)
            editor->setMeterLevels(levels.left, levels.right);
        result = kResultOk;
        return true;
    }
    if (msg::read(message, msg::kPresetNameAnswer, bytes))
        takePresetName(std::string(msg::textUpToNul(bytes.data, bytes.size)));
    // A state answer is taken only while an editor is open; otherwise it falls through to the base
    // class.
    if (editor && msg::read(message, msg::kStateAnswer, bytes)) {
        editor->setComponentChunk(bytes.data, bytes.size);
        result = kResultOk;
        return true;
    }
    return false;
}

bool ZuruveRizController::handleIntMessage(IMessage& message, tresult& result)
{
    int32_t index = 0;
    // The preset index is forwarded but the message is not taken here, so it still reaches the
    // base class unless it is also an NKS query.
    if (editor && msg::read(message, msg::kPresetIndexAnswer, index))
        editor->setCurrentPresetIndex(index);
    if (msg::read(message, msg::kNksQuery)) {
        // An NKS query is acknowledged with success and nothing more.
        result = kResultOk;
        return true;
    }
    return false;
}

void ZuruveRizController::takePresetName(const std::string& name)
{
    // Without an open editor the name is not stored as the program name either.
    if (!editor)
        return;
    const bool shown = editor->showPresetName(name);
    String128 programName;
    // The UTF-8 name becomes UTF-16, cut to 128 units.
    scorchwire::utf8ToString128(name, programName);
    // Program 0 is the list's only program.
    setProgramName(scorchwire::kProgramListId, 0, programName);
    // The host rereads values only when the editor reports that it shows the name.
    if (shown)
        restartWithNewValues();
}

void ZuruveRizController::restartWithNewValues()
{
    // Before the host has set a component handler nothing is sent.
    if (componentHandler)
        componentHandler->restartComponent(kParamValuesChanged);
}

} // namespace Vst
} // namespace Steinberg
