#pragma once

#include "viewkit/CNewFileSelector.h"
#include "viewkit/CRect.h"

#include <string>

namespace Steinberg::Linux {
class IRunLoop;
}

namespace scorchwire::gui {

class CFrame;
enum class PlatformType;

/** What a frame's window needs from the editor that opens it. The run loop is the host's
    main-thread loop (Linux hosts offer it through their plug frame); the content scale is the
    host's screen factor, applied below the user's zoom. */
struct PlatformFrameConfig
{
    Steinberg::Linux::IRunLoop* runLoop = nullptr;
    double contentScaleFactor = 1;
};

/** The native window under an open frame, made by the platform's back end. The frame calls it;
    the window calls the frame's platformOn… entry points and draws its dirty rectangles. */
class IPlatformFrame
{
public:
    virtual ~IPlatformFrame() = default;
    /** The frame has new dirty rectangles: draw them soon, several requests giving one redraw. */
    virtual void invalidate() = 0;
    /** The frame's device size (zoom applied, content scale not) changed. */
    virtual void setSize(const CRect& frameDeviceSize) = 0;
    /** The host's screen factor changed: the window becomes frame size × factor. */
    virtual void setContentScaleFactor(double factor) = 0;
    /** The frame's focus view (the view that takes typing) changed. */
    virtual void focusViewChanged() = 0;
    /** The host handed another run loop after the window opened (a new plug frame): everything
        the window watches or times moves to it; with null it waits for the next one. */
    virtual void setRunLoop(Steinberg::Linux::IRunLoop* runLoop) = 0;
    /** Whether the native window still exists and takes events (false after the host destroyed
        it or the display connection broke; the frame then goes on offscreen). */
    virtual bool isAlive() const = 0;
};

// Implemented once per platform (x11/ on Linux).

/** Makes the native window of frame inside parent; null when that is impossible (no display,
    no such parent window, no run loop), and the frame then stays offscreen. */
IPlatformFrame* createPlatformFrame(CFrame* frame, void* parent, PlatformType type, const PlatformFrameConfig& config);

/** The platform's file dialog, the default of CNewFileSelector::create. */
CNewFileSelector* createPlatformFileSelector(CFrame* frame, CNewFileSelector::Style style);

/** Opens a web address in the user's browser without waiting for it. frame (optional) tells
    which window's run loop reaps the helper process. False when the address is refused (empty,
    starting with '-', control characters) or no helper could be started. */
bool openUrl(const std::string& url, CFrame* frame = nullptr);

} // namespace scorchwire::gui
