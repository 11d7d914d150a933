/*
 * Maps a view size to one of the zoom steps, and a zoom to a window size.
 */
#include "editor/EditorZoom.h"

#include <algorithm>
#include <cmath>

namespace scorchwire {

double zoomForViewSize(double viewSize)
{
    const double steps = double(kZoomSteps.size() - 1);
    const double held = std::isnan(viewSize) ? 0.0 : std::clamp(viewSize, 0.0, 1.0);
    // Example: 0.5 gives round(2.5) = 3, which is zoom 1.5.
    return kZoomSteps[size_t(std::round(held * steps))];
}

EditorPixelSize windowSizeForZoom(double zoom)
{
    return {int32_t(std::round(std::trunc(kEditorWidth) * zoom)), int32_t(std::round(std::trunc(kEditorHeight) * zoom))};
}

} // namespace scorchwire
