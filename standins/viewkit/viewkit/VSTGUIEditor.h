#pragma once

#include "viewkit/CBaseObject.h"
#include "viewkit/CFrame.h"
#include "viewkit/IPlatformFrame.h"
#include "viewkit/VSTGUIEditorInterface.h"

#include "pluginterfaces/gui/iplugviewcontentscalesupport.h"
#include "public.sdk/source/common/pluginview.h"
#include "public.sdk/source/vst/vsteditcontroller.h"

namespace Steinberg::Vst {

/** The IPlugView base of an editor built from the view layer: the SDK's CPluginView plus a
    frame that the subclass creates in open and tears down in close, and edit gestures
    toward the controller.

    In a host's window (attached with an X11 window id) the frame's native window is made by the
    platform's back end; it runs on the host's run loop, which setFrame takes from the host's
    plug frame (Linux::IRunLoop), falling back to a run loop that the host context offered. While
    attached, that run loop is also offered to the module's tick service. A plug frame given
    after attach moves the open window and the ticks to its run loop. Without a parent
    window or a run loop the frame stays offscreen.

    Sizes: the view rectangle (getRect) is in frame units. With a content scale factor s from the
    host (IPlugViewContentScaleSupport), the host sees s times that size: getSize answers
    rect × s, onSize takes the host's size ÷ s, and requestViewSize asks the host for a size
    given in frame units. The user's zoom (CFrame::setZoom) stays untouched by s. */
class VSTGUIEditor : public CPluginView,
                     public IPlugViewContentScaleSupport,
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

    /** The host's run loop (from its plug frame, else from its context), null when none. */
    Linux::IRunLoop* getRunLoop() const;
    double getContentScaleFactor() const { return contentScale; }
    /** Asks the host (IPlugFrame::resizeView) for a view of width × height frame units; refused
        from inside onSize and without a plug frame. */
    tresult requestViewSize(int32 width, int32 height);
    const scorchwire::gui::PlatformFrameConfig* getPlatformFrameConfig() const override;

    tresult PLUGIN_API isPlatformTypeSupported(FIDString type) override;
    tresult PLUGIN_API attached(void* parent, FIDString type) override;
    tresult PLUGIN_API removed() override;
    tresult PLUGIN_API setFrame(IPlugFrame* frame) override;
    tresult PLUGIN_API getSize(ViewRect* size) override;
    tresult PLUGIN_API onSize(ViewRect* newSize) override;
    tresult PLUGIN_API setContentScaleFactor(ScaleFactor factor) override;
    tresult PLUGIN_API onKeyDown(char16 key, int16 keyCode, int16 modifiers) override;
    tresult PLUGIN_API onKeyUp(char16 key, int16 keyCode, int16 modifiers) override;
    tresult PLUGIN_API onWheel(float distance) override;

    scorchwire::gui::CMessageResult notify(scorchwire::gui::CBaseObject* sender,
                                           scorchwire::gui::IdStringPtr message) override;

    OBJ_METHODS(VSTGUIEditor, CPluginView)
    DEFINE_INTERFACES
        DEF_INTERFACE(IPlugViewContentScaleSupport)
    END_DEFINE_INTERFACES(CPluginView)
    REFCOUNT_METHODS(CPluginView)

protected:
    EditController* controller;
    scorchwire::gui::CFrame* frame = nullptr;

private:
    void offerRunLoop();
    void withdrawRunLoop();
    ViewRect scaled(const ViewRect& r, double factor) const;

    IPtr<Linux::IRunLoop> frameRunLoop;
    IPtr<Linux::IRunLoop> offeredRunLoop;
    double contentScale = 1;
    bool insideOnSize = false;
    mutable scorchwire::gui::PlatformFrameConfig platformConfig;
};

} // namespace Steinberg::Vst
