/*
 * Draws a horizontal slider whose track is painted in 24 bands coloured by the trackColor
 * function, with a white thumb at the current normalized value. A left-button press starts an edit
 * gesture and sets the value from the pointer's x. Moves change it only while that drag lasts and
 * the left button is held, and the release ends the gesture. setFromX is the one place that
 * changes the value, redraws and reports the change.
 */
#include "viewkit/ColorChannelSlider.h"

#include "viewkit/CDrawContext.h"

#include <algorithm>

namespace scorchwire::gui {

namespace {
constexpr int kTrackSegments = 24;
constexpr CCoord kThumbWidth = 4;
constexpr CColor kTrackFrame(90, 90, 90, 255);
} // namespace

ColorChannelSlider::ColorChannelSlider(const CRect& size, IControlListener* listener, int32_t tag,
                                       std::function<CColor(float)> trackColor)
: CControl(size, listener, tag), trackColor(std::move(trackColor))
{
}

void ColorChannelSlider::draw(CDrawContext* context)
{
    CRect track = viewSize;
    // Insetting by half a thumb keeps a thumb at 0 or 1 inside the view. The track's left edge
    // then matches the left that setFromX measures from, so the thumb centre follows the pointer.
    track.inset(kThumbWidth / 2, 2);
    const CCoord step = track.getWidth() / kTrackSegments;
    for (int i = 0; i < kTrackSegments; ++i)
    {
        // Each band takes the colour at its centre: band 0 of 24 samples 0.5 / 24 ≈ 0.021, and the
        // last band samples 23.5 / 24 ≈ 0.979.
        context->setFillColor(trackColor((i + 0.5f) / kTrackSegments));
        context->drawRect(CRect(track.left + i * step, track.top, track.left + (i + 1) * step, track.bottom), kDrawFilled);
    }
    context->setFrameColor(kTrackFrame);
    context->setLineWidth(1);
    context->drawRect(track, kDrawStroked);
    const CCoord x = track.left + getValueNormalized() * track.getWidth();
    const CRect thumb(x - kThumbWidth / 2, viewSize.top, x + kThumbWidth / 2, viewSize.bottom);
    context->setFillColor(kWhiteCColor);
    context->setFrameColor(kBlackCColor);
    context->drawRect(thumb, kDrawFilledAndStroked);
    setDirty(false);
}

void ColorChannelSlider::setFromX(CCoord x)
{
    const CCoord left = viewSize.left + kThumbWidth / 2;
    const CCoord width = viewSize.getWidth() - kThumbWidth;
    // With a view from 0 to 104: left = 2 and width = 100, so x = 52 gives 0.5, and x = 150 clamps
    // to 1. A view no wider than the thumb always gives 0.
    const float v = width > 0 ? static_cast<float>(std::clamp((x - left) / width, 0.0, 1.0)) : 0;
    // An unchanged value returns early, so dragging within one position neither redraws nor
    // notifies.
    if (v == value)
        return;
    value = v;
    invalid();
    valueChanged();
}

CMouseEventResult ColorChannelSlider::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    if (!buttons.isLeftButton())
        return kMouseEventNotHandled;
    dragging = true;
    beginEdit();
    setFromX(where.x);
    return kMouseEventHandled;
}

CMouseEventResult ColorChannelSlider::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // A move without the left button changes nothing but is still reported as handled.
    if (dragging && buttons.isLeftButton())
        setFromX(where.x);
    return kMouseEventHandled;
}

CMouseEventResult ColorChannelSlider::onMouseUp(CPoint&, const CButtonState&)
{
    if (dragging)
    {
        dragging = false;
        endEdit();
    }
    return kMouseEventHandled;
}

} // namespace scorchwire::gui
