/*
 * Bridges the SDK's IPlugView calls to a CFrame owned by the subclass. Host key codes become the
 * view layer's key codes, and sizes are converted between host units and frame units through the
 * content scale. The host's run loop is taken from the plug frame in setFrame, handed to the
 * platform window, and offered to the tick service only while attached. offerRunLoop and
 * withdrawRunLoop keep at most one run loop of this editor registered with the tick service, and
 * the destructor withdraws it.
 */
#include "viewkit/VSTGUIEditor.h"

#include "viewkit/CVSTGUITimer.h"

#include "pluginterfaces/gui/iplugview.h"
#include "timer.h"

#include <cmath>
#include <cstring>

namespace Steinberg::Vst {

namespace gui = scorchwire::gui;

namespace {
// The SDK's virtual key codes and key modifiers (its keycodes.h is not shipped by Debian).
enum SdkVirtualKey : int16
{
    kSdkKeyBack = 1,
    kSdkKeyTab = 2,
    kSdkKeyReturn = 4,
    kSdkKeyEscape = 6,
    kSdkKeySpace = 7,
    kSdkKeyEnd = 9,
    kSdkKeyHome = 10,
    kSdkKeyLeft = 11,
    kSdkKeyUp = 12,
    kSdkKeyRight = 13,
    kSdkKeyDown = 14,
    kSdkKeyPageUp = 15,
    kSdkKeyPageDown = 16,
    kSdkKeyEnter = 19,
    kSdkKeyDelete = 22,
};
enum SdkKeyModifier : int16
{
    kSdkShift = 1 << 0,
    kSdkAlternate = 1 << 1,
    kSdkCommand = 1 << 2,
    kSdkControl = 1 << 3,
};

// Only the listed SDK codes map to a virtual key; any other code leaves code.virt as constructed
// and keeps the character.
gui::VstKeyCode toKeyCode(char16 key, int16 keyCode, int16 modifiers)
{
    gui::VstKeyCode code;
    code.character = key;
    switch (keyCode)
    {
        case kSdkKeyBack: code.virt = gui::VKEY_BACK; break;
        case kSdkKeyTab: code.virt = gui::VKEY_TAB; break;
        case kSdkKeyReturn: code.virt = gui::VKEY_RETURN; break;
        case kSdkKeyEscape: code.virt = gui::VKEY_ESCAPE; break;
        case kSdkKeySpace: code.virt = gui::VKEY_SPACE; break;
        case kSdkKeyEnd: code.virt = gui::VKEY_END; break;
        case kSdkKeyHome: code.virt = gui::VKEY_HOME; break;
        case kSdkKeyLeft: code.virt = gui::VKEY_LEFT; break;
        case kSdkKeyUp: code.virt = gui::VKEY_UP; break;
        case kSdkKeyRight: code.virt = gui::VKEY_RIGHT; break;
        case kSdkKeyDown: code.virt = gui::VKEY_DOWN; break;
        case kSdkKeyPageUp: code.virt = gui::VKEY_PAGEUP; break;
        case kSdkKeyPageDown: code.virt = gui::VKEY_PAGEDOWN; break;
        case kSdkKeyEnter: code.virt = gui::VKEY_ENTER; break;
        case kSdkKeyDelete: code.virt = gui::VKEY_DELETE; break;
        default: break;
    }
    // A recognised key carries no character, so views see either a virtual key or a character.
    if (code.virt != gui::VKEY_NONE)
        code.character = 0;
    if (modifiers & kSdkShift)
        code.modifier |= gui::MODIFIER_SHIFT;
    if (modifiers & kSdkAlternate)
        code.modifier |= gui::MODIFIER_ALTERNATE;
    if (modifiers & kSdkCommand)
        code.modifier |= gui::MODIFIER_COMMAND;
    if (modifiers & kSdkControl)
        code.modifier |= gui::MODIFIER_CONTROL;
    return code;
}
} // namespace

VSTGUIEditor::VSTGUIEditor(void* controller, ViewRect* size)
: CPluginView(size), controller(static_cast<EditController*>(controller))
{
}

VSTGUIEditor::~VSTGUIEditor()
{
    withdrawRunLoop();
}

Linux::IRunLoop* VSTGUIEditor::getRunLoop() const
{
    // The plug frame's run loop wins; without one, whatever run loop the tick service currently
    // has active is used, which may be null.
    return frameRunLoop ? frameRunLoop.get() : TickService::instance().activeRunLoop();
}

const gui::PlatformFrameConfig* VSTGUIEditor::getPlatformFrameConfig() const
{
    // Refreshed on every call so the returned pointer, which points at a member, reflects the
    // current run loop and scale.
    platformConfig.runLoop = getRunLoop();
    platformConfig.contentScaleFactor = contentScale;
    return &platformConfig;
}

void VSTGUIEditor::offerRunLoop()
{
    // Nothing to do when the same loop, or null in both, is already offered; otherwise the old
    // loop is removed before the new one is added.
    if (offeredRunLoop == frameRunLoop)
        return;
    withdrawRunLoop();
    if (frameRunLoop)
    {
        offeredRunLoop = frameRunLoop;
        TickService::instance().addRunLoop(offeredRunLoop, RunLoopSource::EditorFrame);
    }
}

void VSTGUIEditor::withdrawRunLoop()
{
    if (offeredRunLoop)
    {
        TickService::instance().removeRunLoop(offeredRunLoop);
        offeredRunLoop = nullptr;
    }
}

tresult PLUGIN_API VSTGUIEditor::setFrame(IPlugFrame* newFrame)
{
    // Cleared first so a null frame, or one without IRunLoop, falls back to the tick service's
    // loop.
    frameRunLoop = nullptr;
    if (newFrame)
    {
        Linux::IRunLoop* runLoop = nullptr;
        // The IPtr is built without adding a reference, adopting the one that queryInterface
        // returned.
        if (newFrame->queryInterface(Linux::IRunLoop::iid, reinterpret_cast<void**>(&runLoop)) == kResultOk && runLoop)
            frameRunLoop = IPtr<Linux::IRunLoop>(runLoop, false);
    }
    if (isAttached())
        offerRunLoop();
    else
        withdrawRunLoop();
    // A new frame after attach may bring another run loop: the open window moves to it.
    if (frame)
        if (gui::IPlatformFrame* window = frame->getPlatformFrame())
            window->setRunLoop(getRunLoop());
    // The base class is told last, after the run loop has moved.
    return CPluginView::setFrame(newFrame);
}

void VSTGUIEditor::beginEdit(int32_t index)
{
    if (controller)
        controller->beginEdit(static_cast<ParamID>(index));
}

void VSTGUIEditor::endEdit(int32_t index)
{
    if (controller)
        controller->endEdit(static_cast<ParamID>(index));
}

tresult VSTGUIEditor::performEdit(ParamID index, ParamValue valueNormalized)
{
    return controller ? controller->performEdit(index, valueNormalized) : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::isPlatformTypeSupported(FIDString type)
{
    return type && std::strcmp(type, kPlatformTypeX11EmbedWindowID) == 0 ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::attached(void* parent, FIDString type)
{
    // A second attach is refused, as is any platform type other than an X11 embed window id.
    if (isPlatformTypeSupported(type) != kResultTrue || isAttached())
        return kResultFalse;
    // Offered before open: the frame's timers tick from it as soon as the window exists.
    offerRunLoop();
    if (!open(parent, PlatformType::kX11EmbedWindowID))
    {
        // A failed open must not leave the run loop registered with the tick service.
        withdrawRunLoop();
        return kResultFalse;
    }
    return CPluginView::attached(parent, type);
}

tresult PLUGIN_API VSTGUIEditor::removed()
{
    // The frame is closed while its run loop is still offered; only then is the loop withdrawn.
    close();
    withdrawRunLoop();
    return CPluginView::removed();
}

ViewRect VSTGUIEditor::scaled(const ViewRect& r, double factor) const
{
    // Each edge is rounded on its own, half away from zero: (0, 0, 401, 300) at 1.5 gives (0, 0,
    // 602, 450).
    auto scale = [factor](int32 v) { return static_cast<int32>(std::lround(v * factor)); };
    return ViewRect(scale(r.left), scale(r.top), scale(r.right), scale(r.bottom));
}

tresult PLUGIN_API VSTGUIEditor::getSize(ViewRect* size)
{
    if (!size)
        return kInvalidArgument;
    *size = scaled(rect, contentScale);
    return kResultTrue;
}

tresult PLUGIN_API VSTGUIEditor::onSize(ViewRect* newSize)
{
    if (!newSize)
        return kInvalidArgument;
    // While the frame is resized, requestViewSize refuses, so a resize caused by this call does
    // not ask the host again.
    insideOnSize = true;
    // Host size to frame units: 1200 × 900 at scale 2 becomes a 600 × 450 frame.
    const ViewRect frameRect = scaled(*newSize, 1 / contentScale);
    if (frame)
        frame->setSize(frameRect.getWidth(), frameRect.getHeight());
    // rect is stored after the frame has taken the new size.
    rect = frameRect;
    insideOnSize = false;
    return kResultTrue;
}

tresult VSTGUIEditor::requestViewSize(int32 width, int32 height)
{
    if (insideOnSize || !plugFrame || width <= 0 || height <= 0)
        return kResultFalse;
    // The caller's frame units become host units, e.g. 600 × 450 at scale 2 asks for 1200 × 900.
    ViewRect wanted = scaled(ViewRect(0, 0, width, height), contentScale);
    return plugFrame->resizeView(this, &wanted);
}

tresult PLUGIN_API VSTGUIEditor::setContentScaleFactor(ScaleFactor factor)
{
    // !(factor > 0) also rejects NaN; isfinite rejects infinity.
    if (!(factor > 0) || !std::isfinite(factor))
        return kInvalidArgument;
    // An unchanged factor returns before any window update or resize request.
    if (factor == contentScale)
        return kResultTrue;
    contentScale = factor;
    if (frame)
        if (gui::IPlatformFrame* window = frame->getPlatformFrame())
            window->setContentScaleFactor(contentScale);
    // The host learns the new size of the same frame, and answers with onSize.
    if (isAttached())
        requestViewSize(rect.getWidth(), rect.getHeight());
    return kResultTrue;
}

tresult PLUGIN_API VSTGUIEditor::onKeyDown(char16 key, int16 keyCode, int16 modifiers)
{
    if (!frame)
        return kResultFalse;
    gui::VstKeyCode code = toKeyCode(key, keyCode, modifiers);
    return frame->platformOnKeyDown(code) == gui::kKeyHandled ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onKeyUp(char16 key, int16 keyCode, int16 modifiers)
{
    if (!frame)
        return kResultFalse;
    gui::VstKeyCode code = toKeyCode(key, keyCode, modifiers);
    return frame->platformOnKeyUp(code) == gui::kKeyHandled ? kResultTrue : kResultFalse;
}

tresult PLUGIN_API VSTGUIEditor::onWheel(float distance)
{
    // With no tracked mouse views there is no target, and the wheel is reported as unhandled.
    if (!frame || frame->getMouseViews().empty())
        return kResultFalse;
    // The wheel goes to the view under the mouse: the innermost of the tracked views.
    gui::CView* view = frame->getMouseViews().back();
    // The SDK call carries no position, so the centre of that view's rectangle is used as the
    // point.
    const gui::CPoint where = view->getFrameRect().getCenter();
    return frame->onWheel(where, distance, gui::CButtonState()) ? kResultTrue : kResultFalse;
}

gui::CMessageResult VSTGUIEditor::notify(gui::CBaseObject* /*sender*/, gui::IdStringPtr message)
{
    // Only the timer message is acknowledged; every other message is reported unknown.
    return message == gui::CVSTGUITimer::kMsgTimer ? gui::kMessageNotified : gui::kMessageUnknown;
}

} // namespace Steinberg::Vst
