#pragma once

#include "controller/ControllerEditorLink.h"
#include "controller/ParameterListener.h"
#include "editor/HiddenParamListener.h"
#include "editor/IEditorSnapshot.h"
#include "editor/controls/ParameterEditSink.h"
#include "presets/EditControllerPort.h"
#include "presets/PresetDisplay.h"
#include "presets/PresetManager.h"
#include "viewkit/VSTGUIEditor.h"
#include "viewkit/vstgui.h"

#include <array>
#include <cstdint>
#include <string>

namespace Steinberg::Vst {
class ZuruveRizController;
}

namespace scorchwire {

class Oscilloscope;
class SettingsView2;
class TouchDisplay;
class Vumeter;

// The plug-in's editor window: the fixed 800 x 494 layout of knobs, menus, preset bar, scope and
// meters built in code at every open, with the settings page hidden above it. Control movements
// become parameter edits, parameter changes come back through the parameter listener, and the
// theme colour and the zoom persist in the settings file.
class ScorchwireEditor : public Steinberg::Vst::VSTGUIEditor,
                         public gui::IControlListener,
                         public gui::IMouseObserver,
                         public gui::IDropTarget,
                         public gui::ITextEditListener,
                         public ControllerEditorLink,
                         public ParameterEditSink,
                         public PresetDisplay,
                         public IEditorSnapshot {
public:
    static constexpr int32_t kPresetMenuTag = 16384;
    static constexpr int32_t kPresetActionMenuTag = 16385;
    static constexpr int32_t kMaxPresetNameBytes = 24;
    static const gui::CColor kDefaultThemeColour;

    explicit ScorchwireEditor(Steinberg::Vst::ZuruveRizController* controller);
    ~ScorchwireEditor() override;

    // VSTGUIEditor / IPlugView
    bool PLUGIN_API open(void* parent, const PlatformType& platformType = PlatformType::kDefaultNative) override;
    void PLUGIN_API close() override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;
    gui::CMessageResult notify(gui::CBaseObject* sender, gui::IdStringPtr message) override;

    // IControlListener
    void valueChanged(gui::CControl* control) override;

    // IMouseObserver
    void onMouseEntered(gui::CView*, gui::CFrame*) override {}
    void onMouseExited(gui::CView*, gui::CFrame*) override {}
    gui::CMouseEventResult onMouseDown(gui::CFrame* frame, const gui::CPoint& where,
                                       const gui::CButtonState& buttons) override;

    // IDropTarget
    gui::DragOperation onDragEnter(gui::DragEventData) override { return gui::DragOperation::Copy; }
    gui::DragOperation onDragMove(gui::DragEventData) override { return gui::DragOperation::Move; }
    void onDragLeave(gui::DragEventData) override {}
    bool onDrop(gui::DragEventData data) override;

    // ITextEditListener
    void onTextEditPlatformControlTookFocus(gui::CTextEdit*) override {}
    void onTextEditPlatformControlLostFocus(gui::CTextEdit* edit) override;

    // ControllerEditorLink
    bool applyHiddenParam(int32_t index, double value) override;
    void updateControl(int32_t id, double value) override;
    bool showPresetName(const std::string& name) override;
    void setCurrentPresetIndex(int32_t index) override { presets.setCurrentPresetIndex(index); }
    void setComponentChunk(const uint8_t* bytes, uint32_t size) override { presets.setComponentChunk(bytes, size); }
    void setScopeData(const int8_t* samples, int32_t count) override;
    void setMeterLevels(float left, float right) override;

    // ParameterEditSink (the settings page's tab view)
    bool setParamNormalized(int32_t id, double value) override;
    void performEdit(int32_t id, double value) override;

    // PresetDisplay
    bool displayPresetName(const std::string& name) override;
    void markCurrentPreset(const std::string& path) override;

    // Settings page operations.
    void showSettings();
    void hideSettings();
    void applyThemeColour(const gui::CColor& colour);
    void resetThemeColour() { applyThemeColour(kDefaultThemeColour); }
    void openManual();

    // Preset operations of the window.
    void previousPreset() { presets.previousPreset(); }
    void nextPreset() { presets.nextPreset(); }
    void presetMenuPicked();
    void openLoadDialog();
    void openSaveDialog();
    void fileDialogFinished(gui::CNewFileSelector* selector);
    bool loadVstPreset(const std::string& path) { return presets.loadVstPreset(path); }

    // IEditorSnapshot
    Steinberg::tresult PLUGIN_API openOffscreen() override;
    Steinberg::tresult PLUGIN_API renderToPNG(const char* path, double zoom) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(VSTGUIEditor)

    bool isOpen() const { return windowOpen; }
    double getZoom() const { return zoom; }
    const gui::CColor& getThemeColour() const { return themeColour; }
    const std::string& getPresetName() const { return presets.presetName(); }
    PresetManager& presetManager() { return presets; }
    Steinberg::Vst::ZuruveRizController* getZuruveRizController() const { return zuruveRiz; }
    gui::IControlListener* getViewSizeListener() { return &viewSizeListener; }

    // Views of the open window (null while closed), for the settings page and tests.
    gui::CControl* getControl(int32_t id) const { return id >= 0 && id < int32_t(controls.size()) ? controls[size_t(id)] : nullptr; }
    gui::CViewContainer* getMainContainer() const { return mainContainer; }
    SettingsView2* getSettingsView() const { return settingsView; }
    gui::CViewContainer* getBandPanel() const { return bandPanel; }
    gui::CTextLabel* getParam2Label() const { return param2Label; }
    gui::COptionMenu* getPresetMenu() const { return presetMenu; }
    gui::COptionMenu* getPresetActionMenu() const { return presetActionMenu; }
    TouchDisplay* getPresetNameDisplay() const { return presetNameDisplay; }
    gui::CTextEdit* getRenameField() const { return renameField; }
    Oscilloscope* getScope() const { return scope; }
    Vumeter* getMeterLeft() const { return meterLeft; }
    Vumeter* getMeterRight() const { return meterRight; }
    gui::CNewFileSelector* getLoadSelector() const { return loadSelector.get(); }
    gui::CNewFileSelector* getSaveSelector() const { return saveSelector.get(); }

    // The label of parameter 6's knob for an algorithm index (0 ... 8).
    static const char* param2LabelFor(int32_t algorithm);

private:
    void relabelAlgorithmControls(double value);
    void requestResize();
    void saveEditorSettings();
    void readThemeColour(const std::string& text);
    void buildMainPage();
    void addKnob(gui::CViewContainer* parent, const gui::CRect& rect, int32_t tag);
    void addLabel(gui::CViewContainer* parent, const gui::CRect& rect, const std::string& text, gui::CFontRef font);
    void addParameterMenu(const gui::CRect& rect, int32_t tag, const char* const* entries, int32_t count, int32_t style);
    gui::SharedPointer<gui::CFontDesc> fittedFont(gui::CFontRef font, const std::string& text, double width);
    void buildPresetMenu(const std::string& folder, gui::COptionMenu* menu);
    void openRenameField();
    void closeRenameField();
    void forgetViews();

    Steinberg::Vst::ZuruveRizController* zuruveRiz;
    bool windowOpen = false;
    bool offscreenOnly = false;
    std::array<gui::CControl*, 17> controls{};
    gui::CRect baseRect{0, 0, 800, 494};
    gui::CViewContainer* mainContainer = nullptr;
    SettingsView2* settingsView = nullptr;
    Oscilloscope* scope = nullptr;
    Vumeter* meterLeft = nullptr;
    Vumeter* meterRight = nullptr;
    gui::COptionMenu* presetMenu = nullptr;
    TouchDisplay* presetNameDisplay = nullptr;
    gui::CTextLabel* param2Label = nullptr;
    gui::COptionMenu* presetActionMenu = nullptr;
    gui::CViewContainer* bandPanel = nullptr;
    gui::CTextEdit* renameField = nullptr;
    gui::SharedPointer<gui::CTextEdit> retiredRenameField;
    gui::ModalViewSessionID renameSession = 0;
    gui::SharedPointer<gui::CNewFileSelector> loadSelector;
    gui::SharedPointer<gui::CNewFileSelector> saveSelector;
    gui::CColor themeColour = kDefaultThemeColour;
    double zoom = 1;
    Steinberg::IPtr<ParameterListener> parameterListener;
    EditControllerPort controllerPort;
    PresetManager presets;
    HiddenParamListener viewSizeListener;
    gui::SharedPointer<gui::CBitmap> triangle;
    std::array<gui::SharedPointer<gui::CFontDesc>, 5> fonts;
    gui::SharedPointer<gui::COffscreenContext> measuring;
};

// Creates the editor view for the controller (the controller's view factory).
Steinberg::IPlugView* createEditorView(Steinberg::Vst::ZuruveRizController& controller);

} // namespace scorchwire
