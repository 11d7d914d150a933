#pragma once

#include "viewkit/CFrame.h"

#include <string>

namespace scorchwire::gui {

/** Renders the whole frame offscreen at the zoom and writes it as a PNG of the zoomed size; the
    frame keeps its own zoom. Answers false when the zoom is refused or the image cannot be made
    or written. */
bool writeFramePNG(CFrame* frame, double zoom, const std::string& path);

} // namespace scorchwire::gui
