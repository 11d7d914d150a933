/*
 * Base view behaviour. A view draws its background bitmap, and its default event handlers report
 * not implemented or not handled. Redraw requests climb the parent chain, but only while the view
 * has a parent and a frame and is visible. attached copies the parent's frame, and removed reports
 * the view to frame->onViewRemoved before clearing it.
 */
#include "viewkit/CView.h"

#include "viewkit/CDrawContext.h"
#include "viewkit/CFrame.h"

namespace scorchwire::gui {

CView::CView(const CRect& size) : viewSize(size), mouseableArea(size) {}

CView::~CView() = default;

void CView::draw(CDrawContext* context)
{
    if (background)
        context->drawBitmap(background.get(), viewSize);
    setDirty(false);
}

void CView::drawRect(CDrawContext* context, const CRect& /*updateRect*/)
{
    draw(context);
}

CMouseEventResult CView::onMouseDown(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseUp(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseMoved(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseCancel()
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseEntered(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

CMouseEventResult CView::onMouseExited(CPoint&, const CButtonState&)
{
    return kMouseEventNotImplemented;
}

bool CView::onWheel(const CPoint&, const float&, const CButtonState&)
{
    return false;
}

bool CView::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                    const CButtonState& buttons)
{
    // Only vertical steps are forwarded; horizontal ones return false.
    return axis == kMouseWheelAxisY && onWheel(where, distance, buttons);
}

int32_t CView::onKeyDown(VstKeyCode&)
{
    return kKeyNotHandled;
}

int32_t CView::onKeyUp(VstKeyCode&)
{
    return kKeyNotHandled;
}

bool CView::hitTest(const CPoint& where, const CButtonState&)
{
    // Uses mouseableArea, which setMouseableArea can make differ from viewSize.
    return mouseableArea.pointInside(where);
}

void CView::invalid()
{
    invalidRect(viewSize);
}

void CView::invalidRect(const CRect& rect)
{
    if (parentView && frame && isVisible())
        parentView->invalidRect(rect);
}

void CView::setDirty(bool state)
{
    dirty = state;
    if (state)
        invalid();
}

void CView::setViewSize(const CRect& rect, bool invalidate)
{
    // Invalidated before and after, so both the old and the new area get redrawn.
    if (invalidate)
        invalid();
    // The area moves with the view and then takes the view's size. For view (0,0,10,10) with area
    // (2,2,8,8) moved to (20,0,30,10), the area becomes (22,2,28,8) and then (22,2,32,12).
    mouseableArea.offset(rect.left - viewSize.left, rect.top - viewSize.top);
    mouseableArea.setSize(rect.getSize());
    viewSize = rect;
    if (invalidate)
        invalid();
}

CPoint& CView::localToFrame(CPoint& point) const
{
    // A plain view adds no offset; containers add their own origin in their override.
    if (parentView)
        parentView->localToFrame(point);
    return point;
}

CPoint& CView::frameToLocal(CPoint& point) const
{
    if (parentView)
        parentView->frameToLocal(point);
    return point;
}

CRect CView::getFrameRect() const
{
    CPoint origin = viewSize.getTopLeft();
    localToFrame(origin);
    return CRect(origin, viewSize.getSize());
}

void CView::setVisible(bool state)
{
    if (visible == state)
        return;
    // Invalidated while still visible, because invalidRect does nothing once the view is hidden.
    if (!state)
        invalid();
    visible = state;
    if (state)
        invalid();
}

void CView::setAlphaValue(float alpha)
{
    if (alphaValue == alpha)
        return;
    // When alpha drops to zero, the view is invalidated first, since afterwards isVisible is false
    // and the second call does nothing.
    if (alpha <= 0)
        invalid();
    alphaValue = alpha;
    invalid();
}

void CView::setTransparency(bool state)
{
    transparent = state;
    invalid();
}

void CView::setBackground(CBitmap* bitmap)
{
    background = bitmap;
    invalid();
}

VSTGUIEditorInterface* CView::getEditor() const
{
    return frame ? frame->getEditor() : nullptr;
}

bool CView::attached(CView* parent)
{
    // An attached view refuses a second attach; the parent must already hold a frame, which the
    // view takes.
    if (frame)
        return false;
    frame = parent->getFrame();
    invalid();
    return true;
}

bool CView::removed(CView* /*parent*/)
{
    if (!frame)
        return false;
    // Invalidated while the frame is still set, since invalidRect needs it.
    invalid();
    frame->onViewRemoved(this);
    frame = nullptr;
    return true;
}

} // namespace scorchwire::gui
