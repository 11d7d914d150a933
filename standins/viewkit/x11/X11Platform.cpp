// The Linux back end of the view layer's platform functions (viewkit/IPlatformFrame.h).
#include "viewkit/IPlatformFrame.h"

#include "x11/ChildProcess.h"
#include "x11/DialogFileSelector.h"
#include "x11/X11Frame.h"

#include "viewkit/CFrame.h"

#include <cstdint>

namespace scorchwire::gui {

IPlatformFrame* createPlatformFrame(CFrame* frame, void* parent, PlatformType /*type*/, const PlatformFrameConfig& config)
{
    // Both the default and the X11 embedding type are X11 window ids here.
    const auto window = static_cast<xcb_window_t>(reinterpret_cast<uintptr_t>(parent));
    return x11::X11Frame::create(frame, window, config);
}

CNewFileSelector* createPlatformFileSelector(CFrame* frame, CNewFileSelector::Style style)
{
    return new x11::DialogFileSelector(frame, style);
}

bool openUrl(const std::string& url, CFrame* frame)
{
    // Never let the address pass for an option of the opener, nor carry control characters.
    if (url.empty() || url[0] == '-')
        return false;
    for (const char c : url)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    if (frame)
        if (auto* window = dynamic_cast<x11::X11Frame*>(frame->getPlatformFrame()))
            return window->launchHelper("xdg-open", {url});
    return x11::ChildProcess::startUnwatched("xdg-open", {url});
}

} // namespace scorchwire::gui
