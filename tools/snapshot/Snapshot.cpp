/*
 * Renders the whole frame, after zooming it, into an offscreen context of the frame's view size,
 * then writes that context's cairo surface to a PNG file.
 */
#include "Snapshot.h"

#include "viewkit/CDrawContext.h"

#include <cairo.h>

namespace scorchwire::snapshot {

bool renderToPNG(gui::CFrame* frame, double zoom, const std::string& path)
{
    // A null frame or a rejected zoom returns false before any context is made.
    if (!frame || !frame->setZoom(zoom))
        return false;
    auto context = gui::COffscreenContext::create(frame->getViewSize().getSize());
    if (!context)
        return false;
    context->beginDraw();
    frame->render(context.get());
    context->endDraw();
    return cairo_surface_write_to_png(context->getPlatformBitmap()->getSurface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace scorchwire::snapshot
