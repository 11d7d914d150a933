#pragma once

#include "viewkit/CFrame.h"

namespace scorchwire::snapshot {

/** An 800 × 494 frame that shows every class of the view layer: shapes, text, bitmaps with
    a high-resolution variant, controls, a container with alpha, a colour chooser, a text
    field in edit and an option menu popped up with a sub-menu open. The caller closes it. */
gui::CFrame* makeGalleryFrame();

} // namespace scorchwire::snapshot
