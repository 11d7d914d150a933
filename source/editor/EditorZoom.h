#pragma once

#include <array>
#include <cstdint>

namespace scorchwire {

// The editor's unzoomed size; every layout rectangle is given in these units.
constexpr double kEditorWidth = 800;
constexpr double kEditorHeight = 494;

// The zoom factors that the view size (0 ... 1) selects, in steps of 0.2.
constexpr std::array<double, 6> kZoomSteps = {0.75, 1.0, 1.25, 1.5, 1.75, 2.0};

// The zoom factor of a view size: the step round(5 x viewSize), halves away from zero; values
// outside 0 ... 1 (and NaN) are held to the nearest end.
double zoomForViewSize(double viewSize);

// The window size that a zoom factor asks the host for: the unzoomed size times the zoom,
// rounded to the nearest integer with halves away from zero.
struct EditorPixelSize {
    int32_t width;
    int32_t height;
};
EditorPixelSize windowSizeForZoom(double zoom);

} // namespace scorchwire
