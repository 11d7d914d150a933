/*
 * Converts a block of signed bytes to float samples and draws them as a stroked waveform, then
 * fills the same closed path in a darker, translucent shade. setData scales and stores the samples
 * and invalidates the view. draw maps each pixel column to a sample index, so the whole block is
 * stretched or squeezed across the width. When the latest block is empty, draw reuses the last
 * non-empty count, so the previous waveform is redrawn from the samples still stored.
 */
#include "editor/meters/Oscilloscope.h"

#include "viewkit/CDrawContext.h"
#include "viewkit/CGraphicsPath.h"

#include <algorithm>

namespace scorchwire {

using namespace gui;

namespace {
constexpr float kViewAlpha = 0.86f;
// Maps a byte to about -1 ... 1: 127 becomes 1.0, and -128 becomes about -1.008.
constexpr float kSampleScale = 1.0f / 127.0f;
constexpr CCoord kLineWidth = 2;
constexpr float kFillShade = 0.75f;
constexpr uint8_t kFillAlpha = 172;

uint8_t shade(uint8_t channel)
{
    // For example, 255 * 0.75 = 191.25, which truncates to 191.
    return static_cast<uint8_t>(channel * kFillShade);
}
} // namespace

Oscilloscope::Oscilloscope(const CRect& size) : CView(size)
{
    setAlphaValue(kViewAlpha);
}

void Oscilloscope::setData(const int8_t* bytes, int32_t count)
{
    // A negative count becomes 0 and a count above kCapacity becomes 16384. Null bytes give an
    // empty block. Slots past sampleCount keep their older values.
    sampleCount = bytes ? std::clamp(count, 0, kCapacity) : 0;
    for (int32_t i = 0; i < sampleCount; ++i)
        samples[i] = bytes[i] * kSampleScale;
    invalid();
}

void Oscilloscope::draw(CDrawContext* context)
{
    CView::draw(context);
    const CRect& view = getViewSize();
    const auto left = static_cast<int32_t>(view.left);
    const auto top = static_cast<int32_t>(view.top);
    const auto width = static_cast<int32_t>(view.getWidth());
    const auto height = static_cast<int32_t>(view.getHeight());

    if (sampleCount != 0)
        lastSampleCount = sampleCount;
    // If no block has ever been non-empty, blockLength is 0, and every column reads samples[0].
    const int64_t blockLength = sampleCount != 0 ? sampleCount : lastSampleCount;

    context->setDrawMode(kAntiAliasing);
    SharedPointer<CGraphicsPath> path(context->createGraphicsPath(), false);
    path->beginSubpath(CPoint(left, top + height * 0.5));
    const float halfHeight = height * 0.5f;
    const auto middle = static_cast<float>(height / 2);
    for (int32_t column = 0; column < width; ++column)
    {
        // The product is taken in 64 bits. With width 200 and blockLength 1024, column 100 reads
        // index 100*1024/200 = 512. Because column < width, the index stays below blockLength.
        const auto index = static_cast<int32_t>(column * blockLength / width);
        // With height 100, a sample of 1.0 gives 1.0*50 + 50 = 100, the view's last row.
        const float y = samples[index] * halfHeight + middle;
        path->addLine(CPoint(left + column, top + y));
    }
    context->setLineWidth(kLineWidth);
    context->setFrameColor(lineColour);
    context->drawGraphicsPath(path.get(), kPathStroked);

    // The path is closed only after the stroke, so the outline has no closing segment. The fill
    // runs back along a straight line from the last point to the start.
    path->closeSubpath();
    context->setFillColor(CColor(shade(lineColour.red), shade(lineColour.green), shade(lineColour.blue), kFillAlpha));
    context->drawGraphicsPath(path.get(), kPathFilled);
    setDirty(false);
}

} // namespace scorchwire
