#pragma once

#include "controller/ControllerEditorLink.h"
#include "controller/ControllerState.h"
#include "controller/HiddenParamStore.h"
#include "model/MessagePayloads.h"

#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstmidilearn.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

#include <string>

namespace Steinberg {
namespace Vst {

// The plug-in's edit controller: the 17 parameters, the unit "Root" with the program list
// "Factory Presets", the controller-only view size, and the relay of the processor's display
// and preset messages to the open editor.
class ZuruveRizController : public EditControllerEx1, public IMidiMapping, public IMidiLearn {
public:
    ZuruveRizController() = default;

    tresult PLUGIN_API initialize(FUnknown* context) override;
    tresult PLUGIN_API terminate() override;
    tresult PLUGIN_API notify(IMessage* message) override;
    tresult receiveText(const char8* text) override;

    tresult PLUGIN_API setComponentState(IBStream* stream) override;
    tresult PLUGIN_API setState(IBStream* stream) override;
    tresult PLUGIN_API getState(IBStream* stream) override;

    // The SDK looks these up with a checked access that throws past the end: refused here.
    tresult PLUGIN_API getParameterInfo(int32 paramIndex, ParameterInfo& info) override;
    tresult PLUGIN_API getUnitInfo(int32 unitIndex, UnitInfo& info) override;

    tresult PLUGIN_API getParamStringByValue(ParamID id, ParamValue value, String128 string) override;
    tresult PLUGIN_API getParamValueByString(ParamID id, TChar* string, ParamValue& value) override;
    ParamValue PLUGIN_API normalizedParamToPlain(ParamID id, ParamValue value) override;
    tresult PLUGIN_API setParamNormalized(ParamID id, ParamValue value) override;
    IPlugView* PLUGIN_API createView(FIDString name) override;
    tresult PLUGIN_API setKnobMode(KnobMode mode) override;

    int32 PLUGIN_API getProgramListCount() override;
    tresult PLUGIN_API getProgramListInfo(int32 listIndex, ProgramListInfo& info) override;
    tresult PLUGIN_API getProgramName(ProgramListID listId, int32 programIndex, String128 name) override;

    tresult PLUGIN_API getMidiControllerAssignment(int32 busIndex, int16 channel, CtrlNumber midiControllerNumber,
                                                   ParamID& id) override;
    tresult PLUGIN_API onLiveMIDIControllerInput(int32 busIndex, int16 channel, CtrlNumber midiCC) override;

    // Controller-only values (index 0: the editor's view size). A stored value reaches the
    // open editor through applyHiddenParam.
    double getHiddenParam(int32 index) const { return hiddenParams.get(index); }
    bool setHiddenParam(int32 index, double value);

    // Makes the editor for createView("editor"). The module sets it: the editor is built on top
    // of the controller, so the controller cannot name it.
    using EditorFactory = IPlugView* (*)(ZuruveRizController& controller);
    static void setEditorFactory(EditorFactory factory);

    // The open editor registers itself here and clears it when it closes.
    void setEditor(scorchwire::ControllerEditorLink* openEditor) { editor = openEditor; }
    scorchwire::ControllerEditorLink* getEditor() const { return editor; }

    OBJ_METHODS(ZuruveRizController, EditControllerEx1)
    tresult PLUGIN_API queryInterface(const TUID iid, void** obj) override;
    REFCOUNT_METHODS(EditControllerEx1)

private:
    void addParameters();
    void addFactoryPresetList();
    bool handleBinaryMessage(IMessage& message, tresult& result);
    bool handleIntMessage(IMessage& message, tresult& result);
    void takePresetName(const std::string& name);
    bool readShownStep(ParamID id, const TChar* string, ParamValue& value);
    void restartWithNewValues();

    scorchwire::ControllerEditorLink* editor = nullptr;
    scorchwire::HiddenParamStore hiddenParams;
    int8_t scopeBuffer[scorchwire::msg::kMaxScopeBytes] = {};
};

} // namespace Vst
} // namespace Steinberg
