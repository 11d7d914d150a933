/*
 * Holds the latest peak from setLevel and, on each draw, moves the shown value toward it: up at
 * once, or down by the release factor. It converts the shown value to whole decibels and fills the
 * lit length of the bar. A repeating timer made in the constructor makes notify invalidate the
 * view, so draw runs and the value decays even when no new level arrives. The destructor stops
 * that timer.
 */
#include "editor/meters/Vumeter.h"

#include "viewkit/CDrawContext.h"

#include <algorithm>
#include <cmath>

namespace scorchwire {

using namespace gui;

namespace {
const CColor kDividerColour(34, 34, 34, 255);
// Multiplying a natural log by 20/ln 10 gives decibels.
constexpr double kDbPerNeper = 8.685889638065035;
// Below this the falling value snaps to silence instead of creeping through denormals.
constexpr float kSilence = 1e-30f;
// Peaks above +60 dB are shown as +60 dB: an infinite peak would never fall again.
constexpr float kMaxLevel = 1000.0f;
constexpr CCoord kLineWidth = 1;
} // namespace

Vumeter::Vumeter(const CRect& size)
: CView(size),
  horizontal(static_cast<int32_t>(size.getWidth()) > static_cast<int32_t>(size.getHeight())),
  redrawTimer(makeOwned<CVSTGUITimer>(static_cast<CBaseObject*>(this), kRedrawPeriodMs, true))
{
}

Vumeter::~Vumeter()
{
    redrawTimer->stop();
}

void Vumeter::setLevel(float value)
{
    // NaN becomes 0 and infinity becomes 1000.
    level = std::isnan(value) ? 0.0f : std::min(value, kMaxLevel);
    invalid();
}

CMessageResult Vumeter::notify(CBaseObject* sender, IdStringPtr message)
{
    if (message == CVSTGUITimer::kMsgTimer && sender == redrawTimer.get())
        invalid();
    // Returns kMessageUnknown even after a timer message has been handled.
    return kMessageUnknown;
}

void Vumeter::draw(CDrawContext* context)
{
    if (shown <= level)
        shown = level;
    else
    {
        // From 1.0 with release 0.7, three redraws (about 90 ms) give 0.7, 0.49, 0.343.
        shown *= release;
        if (shown < kSilence)
            shown = 0;
    }

    // For example, a shown value of 0.1 gives -20 dB. A value of 0 gives negative infinity, which
    // the next test catches.
    double db = std::log(static_cast<double>(shown)) * kDbPerNeper;
    if (db < -rangeDb)
        db = -(rangeDb + 1);
    // Truncates toward zero: -20.7 becomes -20.
    levelDb = static_cast<int32_t>(db);

    context->setDrawMode(kAliasing);
    context->setLineWidth(kLineWidth);

    const CRect& view = getViewSize();
    const auto left = static_cast<int32_t>(view.left);
    const auto top = static_cast<int32_t>(view.top);
    const auto width = static_cast<int32_t>(view.getWidth());
    const auto height = static_cast<int32_t>(view.getHeight());
    // A horizontal bar grows from the left, a vertical one from the bottom.
    const int32_t length = horizontal ? width : height;
    const double exactLength = horizontal ? view.getWidth() : view.getHeight();
    auto span = [&](int32_t from, int32_t to) {
        return horizontal ? CRect(left + from, top, left + to, top + height)
                          : CRect(left, top + height - to, left + width, top + height - from);
    };

    // With length 120, levelDb -10 and rangeDb 30, unlit = 120*10/30 = 40, so 80 pixels are lit. A
    // positive levelDb makes unlit negative, and the min below caps lit at length.
    const auto unlit = static_cast<int32_t>(exactLength * -levelDb / rangeDb);
    const int32_t lit = std::min(length - unlit, length);
    // With length 120, split is 90. A lit length of 100 is drawn as two rectangles, 0-90 and
    // 90-100, in the same colour.
    const int32_t split = 3 * (length / 4);
    context->setFillColor(colour);
    if (lit > split)
    {
        context->drawRect(span(0, split), kDrawFilled);
        context->drawRect(span(split, lit), kDrawFilled);
    }
    else if (lit > 0)
        context->drawRect(span(0, lit), kDrawFilled);

    if (dividerPitch > 0)
    {
        context->setFrameColor(kDividerColour);
        context->drawRect(span(0, length), kDrawStroked);
        // Each divider is a one-pixel stroked rectangle at x+1. With pitch 3, they fall at 1, 4,
        // 7, and so on.
        for (int32_t x = 0; x < length; x += dividerPitch)
            context->drawRect(span(x + 1, x + 2), kDrawStroked);
    }
    setDirty(false);
}

} // namespace scorchwire
