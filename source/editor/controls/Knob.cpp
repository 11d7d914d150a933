/*
 * Draws a rotary knob and turns vertical mouse drags into a value between 0 and 1. A drag moves a
 * double position from 0 to positionRange and derives the value from it, while setValue sets both
 * from outside. beginEdit on press and endEdit on release or cancel bracket each gesture, and
 * setValue ignores outside values while that gesture is open. Drawing reads only the value, so
 * position and value must be kept in step wherever either changes.
 */
#include "editor/controls/Knob.h"

#include "editor/controls/ButtonState.h"
#include "viewkit/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace scorchwire {

using namespace gui;

namespace {
const CColor kBodyColour(38, 41, 46, 255);
const CColor kRingColour(80, 80, 80, 255);
// A faint veil over arc and pointer softens them against the body.
const CColor kOverlayColour(38, 41, 46, 40);
constexpr CCoord kBodyInset = 10;
constexpr CCoord kRingInset = 3;
constexpr CCoord kOverlayInset = 2;
constexpr CCoord kRingWidth = 2;
// Arc and pointer widths scale with the knob's full width.
constexpr double kArcWidthPerSize = 0.04;
constexpr double kPointerWidthPerSize = 0.02;
// The sweep runs clockwise from lower left (145°) over the top to lower right (35°).
constexpr float kStartAngle = 145.0f;
constexpr float kSweepAngle = 250.0f;
constexpr float kRadiansPerDegree = 0.017453294f;
constexpr float kPointerInnerRadius = 0.75f;
constexpr double kFineModeFactor = 0.125;
} // namespace

Knob::Knob(const CRect& size, IControlListener* listener, int32_t tag) : CControl(size, listener, tag) {}

void Knob::draw(CDrawContext* context)
{
    // The body is the view inset by 10 on each side; radius is half the body's width and is used
    // only for the pointer.
    CRect body = getViewSize();
    body.inset(kBodyInset, kBodyInset);
    const float radius = static_cast<float>(body.right - body.left) / 2;
    const CPoint centre = body.getCenter();

    context->setDrawMode(kAntiAliasing);
    context->setFillColor(kBodyColour);
    context->drawEllipse(body, kDrawFilled);

    CRect ring = body;
    ring.inset(kRingInset, kRingInset);
    context->setFrameColor(kRingColour);
    context->setLineWidth(kRingWidth);
    context->drawEllipse(ring, kDrawStroked);

    // The angle grows clockwise on screen because y points down: value 0 gives 145° (lower left),
    // 0.5 gives 270° (straight up), and 1 gives 395°, the same as 35° (lower right).
    const float theta = kStartAngle + kSweepAngle * getValue();
    context->setLineWidth(kArcWidthPerSize * getWidth());
    context->setFrameColor(arcColour);
    context->drawArc(body, kStartAngle, theta, kDrawStroked);

    const float radians = theta * kRadiansPerDegree;
    const float cosine = std::cos(radians);
    const float sine = std::sin(radians);
    // The pointer runs along the arc's end angle, from three quarters of the radius to the rim,
    // both pushed out by one pixel.
    const float inner = kPointerInnerRadius * radius + 1;
    const float outer = radius + 1;
    context->setLineWidth(kPointerWidthPerSize * getWidth());
    context->setFrameColor(pointerColour);
    context->drawLine(CPoint(centre.x + inner * cosine, centre.y + inner * sine),
                      CPoint(centre.x + outer * cosine, centre.y + outer * sine));

    // The overlay is drawn last so that its translucent fill lies over both the arc and the
    // pointer.
    CRect overlay = body;
    overlay.inset(kOverlayInset, kOverlayInset);
    context->setFillColor(kOverlayColour);
    context->drawEllipse(overlay, kDrawFilled);
    setDirty(false);
}

CMouseEventResult Knob::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    // The gesture opens on every press, whatever the buttons, matching the unconditional endEdit
    // in onMouseUp.
    beginEdit();
    const bool leftOnly = isLeftButtonOnly(buttons);
    if (leftOnly)
        lastY = static_cast<int32_t>(where.y - getViewSize().top);
    // Reset path: the value goes to the default and position follows, e.g. a default of 0.5 gives
    // position 32 of 64. A double click resets whatever buttons are held.
    if ((leftOnly && buttons.getModifierState() == kControl) || buttons.isDoubleClick())
    {
        value = getDefaultValue();
        position = static_cast<float>(positionRange) * value;
        valueChanged();
        invalid();
    }
    // A drag reports relative to the value it starts from, which may have come from outside
    // since the last drag (host automation, a reset).
    if (leftOnly)
        lastReportedValue = value;
    return kMouseEventHandled;
}

CMouseEventResult Knob::onMouseUp(CPoint&, const CButtonState&)
{
    endEdit();
    return kMouseEventHandled;
}

CMouseEventResult Knob::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    // Only a pure left-button drag moves the knob; other moves are swallowed.
    if (!isLeftButtonOnly(buttons))
        return kMouseEventHandled;
    const int32_t y = static_cast<int32_t>(where.y - getViewSize().top);
    // Screen y grows downwards, so moving up is positive. Ten pixels up adds 10 × 0.5 = 5 to
    // position, raising the value by 5/64; with Shift it adds 0.625. The whole range takes 64 /
    // 0.5 = 128 pixels, or 1024 with Shift.
    double upwards = lastY - y;
    lastY = y;
    if (buttons.getModifierState() == kShift)
        upwards *= kFineModeFactor;
    position = std::clamp(position + upwards * sensitivity, 0.0, static_cast<double>(positionRange));
    value = static_cast<float>(position / positionRange);
    // The listener hears only real changes, so a drag held against either end sends nothing.
    if (value != lastReportedValue)
        valueChanged();
    lastReportedValue = value;
    invalid();
    return kMouseEventHandled;
}

CMouseEventResult Knob::onMouseCancel()
{
    // A drag taken away by the frame (a modal view) must not leave the edit gesture open:
    // the knob would ignore every outside value from then on.
    if (isEditing())
        endEdit();
    return kMouseEventHandled;
}

void Knob::setValue(float newValue)
{
    // Rejects NaN and values outside 0..1, skips an unchanged value, and keeps the drag's own
    // value while a gesture is open.
    if (std::isnan(newValue) || newValue < 0 || newValue > 1 || newValue == value || isEditing())
        return;
    value = newValue;
    // position follows so that a later drag continues from the new value.
    position = positionRange * static_cast<double>(newValue);
    invalid();
}

Knob* Knob::newCopy() const
{
    auto* copy = new Knob(getViewSize(), getListener(), getTag());
    copy->value = value;
    copy->defaultValue = defaultValue;
    copy->lastY = lastY;
    copy->sensitivity = sensitivity;
    copy->position = position;
    copy->positionRange = positionRange;
    copy->lastReportedValue = lastReportedValue;
    copy->arcColour = arcColour;
    copy->pointerColour = pointerColour;
    return copy;
}

void Knob::setArcColour(const CColor& colour)
{
    arcColour = colour;
}

void Knob::setPointerColour(const CColor& colour)
{
    pointerColour = colour;
}

} // namespace scorchwire
