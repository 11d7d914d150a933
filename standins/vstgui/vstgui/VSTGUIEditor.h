#pragma once

#include "vstgui/CBaseObject.h"
#include "vstgui/CFrame.h"
#include "vstgui/VSTGUIEditorInterface.h"

#include "public.sdk/source/common/pluginview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg::Vst {

/** The IPlugView base of an editor built from the view layer: the SDK's CPluginView plus a
    frame that the subclass creates in open and tears down in close, and edit gestures
    toward the controller. Without a windowing back end the frame stays offscreen. */
class VSTGUIEditor : public CPluginView,
                     public scorchwire::gui::VSTGUIEditorInterface,
                     public scorchwire::gui::CBaseObject
{
public:
    using PlatformType = scorchwire::gui::PlatformType;

    /** controller is an EditController (kept, not owned); size the initial view rectangle. */
    VSTGUIEditor(void* controller, ViewRect* size = nullptr);
    ~VSTGUIEditor() override;

    virtual bool PLUGIN_API open(void* parent, const PlatformType& platformType = PlatformType::kDefaultNative) = 0;
    virtual void PLUGIN_API close() = 0;

    EditController* getController() const { return controller; }
    /** The host's frame given through setFrame (may be null). */
    IPlugFrame* getPlugFrame() const { return plugFrame; }

    void beginEdit(int32_t index) override;
    void endEdit(int32_t index) override;
    tresult performEdit(ParamID index, ParamValue valueNormalized);
    scorchwire::gui::CFrame* getFrame() const override { return frame; }

    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;
    tresult PLUGIN_API attached(void* parent, FIDString type) override;
    tresult PLUGIN_API removed() override;
    tresult PLUGIN_API onSize(ViewRect* newSize) override;
    tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
    tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;
    tresult PLUGIN_API onWheel(float distance) override;

    scorchwire::gui::CMessageResult notify(scorchwire::gui::CBaseObject* sender,
                                           scorchwire::gui::IdStringPtr message) override;

protected:
    EditController* controller;
    scorchwire::gui::CFrame* frame = nullptr;
};

} // namespace Steinberg::Vst
