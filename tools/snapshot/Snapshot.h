#pragma once

#include "viewkit/CFrame.h"

#include <string>

namespace scorchwire::snapshot {

/** Sets the frame's zoom, renders all of it offscreen and writes a PNG of the zoomed size.
    Answers false when the image cannot be made or written. */
bool renderToPNG(gui::CFrame* frame, double zoom, const std::string& path);

} // namespace scorchwire::snapshot
