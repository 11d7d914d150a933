/*
 * A view that holds child views in z-order: the front of children is drawn first and the back lies
 * on top. It routes drawing, mouse and wheel events, invalidation and coordinate conversion
 * between its parent and its children. Child rectangles are in the container's local coordinates
 * with its top-left as origin, so incoming points have viewSize's top-left subtracted and
 * invalidRect adds it back. mouseDownView is the child that took the last handled mouse-down, and
 * later moves, ups and cancels go to it. The destructor removes and forgets every child.
 */
#include "viewkit/CViewContainer.h"

#include "viewkit/CDrawContext.h"

#include <algorithm>

namespace scorchwire::gui {

CViewContainer::CViewContainer(const CRect& size) : CView(size) {}

CViewContainer::~CViewContainer()
{
    removeAll(true);
}

bool CViewContainer::addView(CView* view, CView* before)
{
    // Null and views that already have a parent are rejected, so a view sits in one container at
    // most.
    if (!view || view->parentView)
        return false;
    // A before that is null or not a child yields end, and the view goes on top.
    auto position = std::find(children.begin(), children.end(), before);
    children.insert(position, view);
    view->parentView = this;
    // A detached container attaches its children later, when it is attached itself.
    if (isAttached())
        view->attached(this);
    return true;
}

bool CViewContainer::removeView(CView* view, bool withForget)
{
    auto it = std::find(children.begin(), children.end(), view);
    if (it == children.end())
        return false;
    // Cleared so later mouse events never reach the removed view.
    if (mouseDownView == view)
        mouseDownView = nullptr;
    // Done before parentView is cleared, so the child's final invalidation can still climb through
    // this container.
    if (view->isAttached())
        view->removed(this);
    children.erase(it);
    view->parentView = nullptr;
    // Forget comes last because it may destroy the view.
    if (withForget)
        view->forget();
    return true;
}

bool CViewContainer::removeAll(bool withForget)
{
    // Removes from the back, the topmost view first.
    while (!children.empty())
        removeView(children.back(), withForget);
    return true;
}

bool CViewContainer::isChild(const CView* view, bool deep) const
{
    for (CView* child : children)
    {
        if (child == view)
            return true;
        if (deep)
            if (auto* container = dynamic_cast<const CViewContainer*>(child); container && container->isChild(view, true))
                return true;
    }
    return false;
}

bool CViewContainer::changeViewZOrder(CView* view, uint32_t newIndex)
{
    auto it = std::find(children.begin(), children.end(), view);
    // newIndex must be an existing position; with 3 children, index 2 moves the view to the top.
    if (it == children.end() || newIndex >= children.size())
        return false;
    children.erase(it);
    children.insert(children.begin() + newIndex, view);
    invalid();
    return true;
}

void CViewContainer::setBackgroundColor(const CColor& color)
{
    backgroundColor = color;
    invalid();
}

void CViewContainer::drawBackgroundRect(CDrawContext* context, const CRect& updateRect)
{
    // As in VSTGUI: the picture replaces the colour (a picture that failed to load leaves it).
    if (getBackground() && getBackground()->isLoaded())
        context->drawBitmap(getBackground(), viewSize);
    else if (!getTransparency())
    {
        context->setFillColor(backgroundColor);
        CRect r = updateRect;
        // The fill covers only the part of the update rectangle inside the container.
        context->drawRect(r.bound(viewSize), kDrawFilled);
    }
}

void CViewContainer::draw(CDrawContext* context)
{
    drawRect(context, viewSize);
}

void CViewContainer::drawRect(CDrawContext* context, const CRect& updateRect)
{
    drawWithin(context, updateRect, viewSize);
}

void CViewContainer::drawWithin(CDrawContext* context, const CRect& updateRect, const CRect& area)
{
    CRect clip;
    context->getClipRect(clip);
    // The drawn area is the current clip, the update rectangle and the area intersected; if it is
    // empty, nothing is drawn and the context state is untouched.
    clip.bound(updateRect).bound(area);
    if (clip.isEmpty())
        return;
    context->saveGlobalState();
    context->setClipRect(clip);
    drawBackgroundRect(context, clip);

    const float alpha = context->getGlobalAlpha();
    CGraphicsTransform offset;
    // Children draw in local coordinates: with area.left 100, a clip spanning x 120 to 150 becomes
    // 20 to 50.
    offset.translate(area.left, area.top);
    CDrawContextTransform transform(context, offset);
    CRect local = clip;
    local.offset(-area.left, -area.top);
    for (CView* child : children)
    {
        if (!child->isVisible() || !child->checkUpdate(local))
            continue;
        CRect childClip = child->getViewSize();
        childClip.bound(local);
        context->saveGlobalState();
        context->setClipRect(childClip);
        // Alpha compounds down the tree: a 0.5 child inside a 0.5 context draws at 0.25.
        context->setGlobalAlpha(alpha * child->getAlphaValue());
        child->drawRect(context, childClip);
        // Each child's clip and alpha are restored so they never leak to its siblings.
        context->restoreGlobalState();
    }
    context->restoreGlobalState();
    setDirty(false);
}

CView* CViewContainer::getViewAt(const CPoint& where, bool deep, bool mustBeMouseEnabled) const
{
    CPoint local = where - viewSize.getTopLeft();
    // Reverse order tests the topmost child first; containers hit are searched with the converted
    // point.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
    {
        CView* child = *it;
        if (!child->isVisible() || (mustBeMouseEnabled && !child->getMouseEnabled()))
            continue;
        if (!child->getViewSize().pointInside(local))
            continue;
        if (deep)
            if (auto* container = dynamic_cast<CViewContainer*>(child))
                if (CView* inner = container->getViewAt(local, true, mustBeMouseEnabled))
                    return inner;
        return child;
    }
    return nullptr;
}

CMouseEventResult CViewContainer::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    const CPoint local = where - viewSize.getTopLeft();
    // Iterate over a snapshot: a handler may add or remove views.
    std::vector<SharedPointer<CView>> snapshot(children.rbegin(), children.rend());
    // Children are tried topmost first; each holds a reference, so a handler may remove views
    // without invalidating the loop.
    for (const auto& child : snapshot)
    {
        if (!child->isVisible() || !child->getMouseEnabled() || !child->hitTest(local, buttons))
            continue;
        CPoint p = local;
        const CMouseEventResult result = child->onMouseDown(p, buttons);
        // A declined click falls through to the next child underneath.
        if (result == kMouseEventNotHandled || result == kMouseEventNotImplemented)
            continue;
        // Tracked only if the child asked for follow-up events and is still in this container
        // after its handler ran.
        if (result == kMouseEventHandled && child->parentView == this)
            mouseDownView = child.get();
        return result == kMouseEventHandled ? kMouseEventHandled : kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    // The reference keeps the target alive during onMouseUp; tracking is cleared before the call,
    // so the up is delivered once.
    SharedPointer<CView> target(mouseDownView);
    mouseDownView = nullptr;
    CPoint p = where - viewSize.getTopLeft();
    target->onMouseUp(p, buttons);
    return kMouseEventHandled;
}

CMouseEventResult CViewContainer::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    CPoint p = where - viewSize.getTopLeft();
    if (mouseDownView)
    {
        SharedPointer<CView> target(mouseDownView);
        const CMouseEventResult result = target->onMouseMoved(p, buttons);
        // Tracking stops when the pressed child declines further moves.
        if (result == kMouseMoveEventHandledButDontNeedMoreEvents || result == kMouseEventNotHandled)
            mouseDownView = nullptr;
        return result == kMouseEventNotImplemented ? kMouseEventHandled : result;
    }
    // Without a pressed child, hover moves go to the topmost visible, mouse-enabled child under
    // the point; getViewAt takes the point in parent coordinates.
    if (CView* child = getViewAt(where, false, true))
    {
        SharedPointer<CView> target(child);
        return target->onMouseMoved(p, buttons);
    }
    return kMouseEventNotHandled;
}

CMouseEventResult CViewContainer::onMouseCancel()
{
    if (!mouseDownView)
        return kMouseEventNotHandled;
    SharedPointer<CView> target(mouseDownView);
    mouseDownView = nullptr;
    target->onMouseCancel();
    return kMouseEventHandled;
}

bool CViewContainer::onWheel(const CPoint& where, const float& distance, const CButtonState& buttons)
{
    // Vertical steps go through the axis variant, so both kinds share the same hit testing.
    return onWheel(where, kMouseWheelAxisY, distance, buttons);
}

bool CViewContainer::onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                             const CButtonState& buttons)
{
    const CPoint local = where - viewSize.getTopLeft();
    std::vector<SharedPointer<CView>> snapshot(children.rbegin(), children.rend());
    for (const auto& child : snapshot)
        if (child->isVisible() && child->getMouseEnabled() && child->hitTest(local, buttons)
            && child->onWheel(local, axis, distance, buttons))
            return true;
    return false;
}

void CViewContainer::invalid()
{
    // invalidRect expects local coordinates, so the whole container is its own size placed at the
    // origin.
    invalidRect(CRect(viewSize).originize());
}

void CViewContainer::invalidRect(const CRect& rect)
{
    CRect r = rect;
    // Local to parent coordinates, then clipped. With viewSize (100,50,200,150), rect
    // (-10,0,20,20) becomes (90,50,120,70) and is bounded to (100,50,120,70).
    r.offset(viewSize.left, viewSize.top).bound(viewSize);
    if (!r.isEmpty())
        CView::invalidRect(r);
}

CPoint& CViewContainer::localToFrame(CPoint& point) const
{
    point.offset(viewSize.left, viewSize.top);
    return CView::localToFrame(point);
}

CPoint& CViewContainer::frameToLocal(CPoint& point) const
{
    CView::frameToLocal(point);
    // The reverse of localToFrame: ancestors' offsets are removed first, then this container's own
    // origin.
    return point.offset(-viewSize.left, -viewSize.top);
}

bool CViewContainer::attached(CView* parent)
{
    if (!CView::attached(parent))
        return false;
    // The container takes its frame first, because each child copies it from this container's
    // getFrame.
    for (CView* child : children)
        child->attached(this);
    return true;
}

bool CViewContainer::removed(CView* parent)
{
    if (!isAttached())
        return false;
    // Children are removed while this container still has its frame, so their invalidation can
    // climb through it.
    mouseDownView = nullptr;
    for (CView* child : children)
        child->removed(this);
    return CView::removed(parent);
}

} // namespace scorchwire::gui
