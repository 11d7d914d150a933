#pragma once

#include "controller/ControllerEditorLink.h"
#include "controller/ParameterListener.h"
#include "editor/EditorAppearance.h"
#include "editor/EditorZoom.h"
#include "editor/HiddenParamListener.h"
#include "editor/IEditorSnapshot.h"
#include "editor/MainPageLayout.h"
#include "editor/PresetBar.h"
#include "editor/controls/ParameterEditSink.h"
#include "presets/EditControllerPort.h"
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
class Vumeter;

// The plug-in's editor window, the view the controller creates for hosts. At every open it
// builds the main page from its layout table (MainPageLayout.h) in the look of EditorAppearance,
// with the PresetBar and, hidden above the page, the settings page (SettingsView2). It turns
// control movements into parameter edits and parameter changes back into control values,
// relabels the second knob per algorithm, hands display data to the scope and meters, sizes the
// window for the zoom that the view size selects, and keeps the zoom and the theme colour in the
// settings file. Offscreen it can be pictured as a PNG (IEditorSnapshot).
class ScorchwireEditor : public Steinberg::Vst::VSTGUIEditor,
                         public gui::IControlListener,
                         public gui::IMouseObserver,
                         public gui::IDropTarget,
                         public ControllerEditorLink,
                         public ParameterEditSink,
                         public IEditorSnapshot {
public:
    static constexpr int32_t kPresetMenuTag = PresetBar::kPresetMenuTag;

    explicit ScorchwireEditor(Steinberg::Vst::ZuruveRizController* controller);
    ~ScorchwireEditor() override;

    // VSTGUIEditor / IPlugView
    bool PLUGIN_API open(void* parent, const PlatformType& platformType = PlatformType::kDefaultNative) override;
    void PLUGIN_API close() override;
    Steinberg::tresult PLUGIN_API getSize(Steinberg::ViewRect* size) override;
    Steinberg::tresult PLUGIN_API onSize(Steinberg::ViewRect* newSize) override;

    // IControlListener: the knobs and the parameter menus.
    void valueChanged(gui::CControl* control) override;

    // IMouseObserver: presses on the preset bar, before the views see them.
    void onMouseEntered(gui::CView*, gui::CFrame*) override {}
    void onMouseExited(gui::CView*, gui::CFrame*) override {}
    gui::CMouseEventResult onMouseDown(gui::CFrame* frame, const gui::CPoint& where,
                                       const gui::CButtonState& buttons) override;

    // IDropTarget: preset files dropped anywhere on the page.
    gui::DragOperation onDragEnter(gui::DragEventData) override { return gui::DragOperation::Copy; }
    gui::DragOperation onDragMove(gui::DragEventData) override { return gui::DragOperation::Move; }
    void onDragLeave(gui::DragEventData) override {}
    bool onDrop(gui::DragEventData data) override;

    // ControllerEditorLink
    bool applyHiddenParam(int32_t index, double value) override;
    void updateControl(int32_t id, double value) override;
    bool showPresetName(const std::string& name) override { return presetBar.presets().showPresetName(name); }
    void setCurrentPresetIndex(int32_t index) override { presetBar.presets().setCurrentPresetIndex(index); }
    void setComponentChunk(const uint8_t* bytes, uint32_t size) override { presetBar.presets().setComponentChunk(bytes, size); }
    void setScopeData(const int8_t* samples, int32_t count) override;
    void setMeterLevels(float left, float right) override;

    // ParameterEditSink (the settings page's tab view)
    bool setParamNormalized(int32_t id, double value) override;
    void performEdit(int32_t id, double value) override;

    // Settings page operations.
    void showSettings();
    void hideSettings();
    void applyThemeColour(const gui::CColor& colour);
    void resetThemeColour() { applyThemeColour(EditorAppearance::kDefaultThemeColour); }
    void openManual();

    // IEditorSnapshot
    Steinberg::tresult PLUGIN_API openOffscreen() override;
    Steinberg::tresult PLUGIN_API renderToPNG(const char* path, double zoom) override;
    Steinberg::tresult PLUGIN_API describePresetMenu(char* text, Steinberg::int32 capacity) override;

    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) override;
    REFCOUNT_METHODS(VSTGUIEditor)

    bool isOpen() const { return windowOpen; }
    double getZoom() const { return zoom; }
    const gui::CColor& getThemeColour() const { return appearance.themeColour(); }
    const std::string& getPresetName() const { return presetBar.presets().presetName(); }
    PresetManager& presetManager() { return presetBar.presets(); }
    void openSaveDialog() { presetBar.openSaveDialog(); }
    Steinberg::Vst::ZuruveRizController* getZuruveRizController() const { return zuruveRiz; }
    gui::IControlListener* getViewSizeListener() { return &viewSizeListener; }

    // Views of the open window (null while closed), for the settings page and tests.
    gui::CControl* getControl(int32_t id) const { return id >= 0 && id < int32_t(controls.size()) ? controls[size_t(id)] : nullptr; }
    gui::CViewContainer* getMainContainer() const { return mainContainer; }
    SettingsView2* getSettingsView() const { return settingsView; }
    gui::CViewContainer* getBandPanel() const { return bandPanel; }
    gui::CTextLabel* getParam2Label() const { return param2Label; }
    Oscilloscope* getScope() const { return scope; }
    Vumeter* getMeterLeft() const { return meterLeft; }
    Vumeter* getMeterRight() const { return meterRight; }
    gui::COptionMenu* getPresetMenu() const { return presetBar.getPresetMenu(); }
    gui::COptionMenu* getPresetActionMenu() const { return presetBar.getPresetActionMenu(); }
    TouchDisplay* getPresetNameDisplay() const { return presetBar.getPresetNameDisplay(); }
    gui::CTextEdit* getRenameField() const { return presetBar.getRenameField(); }
    gui::CNewFileSelector* getLoadSelector() const { return presetBar.getLoadSelector(); }
    gui::CNewFileSelector* getSaveSelector() const { return presetBar.getSaveSelector(); }

private:
    void addView(gui::CViewContainer* parent, const PageRow& row);
    void addKnob(gui::CViewContainer* parent, const gui::CRect& rect, int32_t tag);
    void addParameterMenu(gui::CViewContainer* parent, const PageRow& row);
    Vumeter* addMeter(gui::CViewContainer* parent, const gui::CRect& rect);
    void addBandPanel(gui::CViewContainer* parent, const gui::CRect& rect);
    void relabelAlgorithmControls(double value);
    void requestResize();
    void forgetViews();

    Steinberg::Vst::ZuruveRizController* zuruveRiz;
    bool windowOpen = false;
    bool offscreenOnly = false;
    std::array<gui::CControl*, kNumParameters> controls{};
    gui::CRect baseRect{0, 0, kEditorWidth, kEditorHeight};
    gui::CViewContainer* mainContainer = nullptr;
    SettingsView2* settingsView = nullptr;
    Oscilloscope* scope = nullptr;
    Vumeter* meterLeft = nullptr;
    Vumeter* meterRight = nullptr;
    gui::CTextLabel* param2Label = nullptr;
    gui::CViewContainer* bandPanel = nullptr;
    double zoom = 1;
    Steinberg::IPtr<ParameterListener> parameterListener;
    EditControllerPort controllerPort;
    PresetBar presetBar;
    EditorAppearance appearance;
    HiddenParamListener viewSizeListener;
};

// Creates the editor view for the controller (the controller's view factory).
Steinberg::IPlugView* createEditorView(Steinberg::Vst::ZuruveRizController& controller);

} // namespace scorchwire
