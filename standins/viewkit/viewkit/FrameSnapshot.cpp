/*
 * Renders a frame offscreen at a requested zoom, writes the image as a PNG through cairo, and then
 * puts back the frame's previous zoom.
 */
#include "viewkit/FrameSnapshot.h"

#include "viewkit/CDrawContext.h"

#include <cairo.h>

namespace scorchwire::gui {

bool writeFramePNG(CFrame* frame, double zoom, const std::string& path)
{
    if (!frame)
        return false;
    const double previous = frame->getZoom();
    bool written = false;
    if (frame->setZoom(zoom)) {
        if (auto context = COffscreenContext::create(frame->getViewSize().getSize())) {
            context->beginDraw();
            frame->render(context.get());
            context->endDraw();
            cairo_surface_t* surface = context->getPlatformBitmap()->getSurface();
            written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
        }
    }
    // Restored on every path, including a refused zoom or a failed context, so the frame never
    // keeps the snapshot zoom.
    frame->setZoom(previous);
    return written;
}

} // namespace scorchwire::gui
