/*
 * Acts as the root container of a view tree hosted in a platform window. Platform mouse, wheel,
 * key and drag events are converted with toFrame and routed through the tree. The most recent
 * modal session takes precedence over everything else. The frame tracks the focus view, the chain
 * of hovered views and the current drag target. baseRect is the unzoomed size, viewSize is
 * baseRect scaled by zoom, and drawing scales the unzoomed content by zoom. Invalidations collect
 * merged dirty rectangles in unzoomed coordinates until render or renderDirty drains them.
 */
#include "viewkit/CFrame.h"

#include "viewkit/CDrawContext.h"
#include "viewkit/IMouseObserver.h"
#include "viewkit/IPlatformFrame.h"
#include "viewkit/VSTGUIEditorInterface.h"

#include <algorithm>
#include <cmath>

namespace scorchwire::gui {

namespace {
// Beyond this many separate dirty rectangles one bounding rectangle is cheaper to draw.
constexpr size_t kMaxDirtyRects = 16;

// Removes every occurrence of value, not just the first.
template <typename T>
void eraseValue(std::vector<T>& values, const T& value)
{
    values.erase(std::remove(values.begin(), values.end(), value), values.end());
}
} // namespace

// The frame's own rectangle starts at origin 0,0, and baseRect starts equal to it because zoom has
// not yet been applied.
CFrame::CFrame(const CRect& size, VSTGUIEditorInterface* editor)
: CViewContainer(CRect(0, 0, size.getWidth(), size.getHeight())), editor(editor), baseRect(viewSize)
{
    // The frame is its own frame, so code that walks up to the frame stops here.
    CView::frame = this;
}

CFrame::~CFrame()
{
    closePlatformFrame();
}

bool CFrame::open(void* parent, PlatformType type, const PlatformFrameConfig* config)
{
    // Any earlier platform frame is deleted first, so reopening does not leave the old one alive.
    closePlatformFrame();
    parentWindow = parent;
    opened = true;
    // An explicit config wins over the editor's config, which in turn wins over a
    // default-constructed PlatformFrameConfig.
    if (!config && editor)
        config = editor->getPlatformFrameConfig();
    // Without a parent window no platform frame is created. The frame still counts as opened and
    // returns true.
    if (parent)
        platformFrame = createPlatformFrame(this, parent, type, config ? *config : PlatformFrameConfig());
    invalid();
    return true;
}

void CFrame::closePlatformFrame()
{
    // The member is nulled before the delete, so nothing reached during deletion can see the old
    // pointer.
    delete std::exchange(platformFrame, nullptr);
}

void CFrame::close()
{
    closePlatformFrame();
    // Sessions and children go before forget(), the final step, so nothing touches members after
    // the reference is released.
    modalSessions.clear();
    removeAll(true);
    mouseObservers.clear();
    opened = false;
    editor = nullptr;
    forget();
}

bool CFrame::setZoom(double newZoom)
{
    // The negated test rejects zero, negative values and NaN.
    if (!(newZoom > 0))
        return false;
    zoom = newZoom;
    // For example, a baseRect of 400×300 at zoom 1.5 gives a viewSize of 600×450.
    viewSize = CRect(0, 0, baseRect.getWidth() * zoom, baseRect.getHeight() * zoom);
    mouseableArea = viewSize;
    if (platformFrame)
        platformFrame->setSize(viewSize);
    invalid();
    return true;
}

// The width and height are zoomed sizes, and baseRect is derived from them. For example, 600×450
// at zoom 1.5 gives a baseRect of 400×300.
bool CFrame::setSize(CCoord width, CCoord height)
{
    if (width <= 0 || height <= 0)
        return false;
    viewSize = CRect(0, 0, width, height);
    mouseableArea = viewSize;
    baseRect = CRect(0, 0, width / zoom, height / zoom);
    if (platformFrame)
        platformFrame->setSize(viewSize);
    invalid();
    return true;
}

void CFrame::registerMouseObserver(IMouseObserver* observer)
{
    // Null observers and observers already registered are ignored.
    if (observer && std::find(mouseObservers.begin(), mouseObservers.end(), observer) == mouseObservers.end())
        mouseObservers.push_back(observer);
}

void CFrame::unregisterMouseObserver(IMouseObserver* observer)
{
    eraseValue(mouseObservers, observer);
}

ModalViewSessionID CFrame::beginModalViewSession(CView* view)
{
    // The view must have no parent and must be accepted by addView. Failure returns 0 and opens no
    // session.
    if (!view || view->getParentView() || !addView(view))
        return 0;
    const ModalViewSessionID id = nextSessionId++;
    modalSessions.push_back({id, view});
    // A press captured by another view is cancelled, so a drag under the new modal view ends. The
    // SharedPointer keeps that view alive through onMouseCancel.
    if (mouseDownView)
    {
        SharedPointer<CView> captured(mouseDownView);
        mouseDownView = nullptr;
        if (captured.get() != view)
            captured->onMouseCancel();
    }
    if (view->wantsFocus())
        setFocusView(view);
    return id;
}

// An unknown id returns false. Otherwise the session is erased before its view is removed with
// forget set to true.
bool CFrame::endModalViewSession(ModalViewSessionID session)
{
    auto it = std::find_if(modalSessions.begin(), modalSessions.end(), [&](const ModalSession& s) { return s.id == session; });
    if (it == modalSessions.end())
        return false;
    CView* view = it->view;
    modalSessions.erase(it);
    removeView(view, true);
    return true;
}

CView* CFrame::getModalView() const
{
    // The most recently begun session that is still open is the modal one.
    return modalSessions.empty() ? nullptr : modalSessions.back().view;
}

// References to both the old and the new focus view keep them alive while looseFocus and takeFocus
// run.
void CFrame::setFocusView(CView* view)
{
    if (view == focusView)
        return;
    SharedPointer<CView> oldFocus(focusView);
    SharedPointer<CView> newFocus(view);
    focusView = view;
    if (oldFocus)
        oldFocus->looseFocus();
    // The focusView check skips takeFocus when looseFocus on the old view has already moved focus
    // elsewhere.
    if (view && focusView == view)
        view->takeFocus();
    if (platformFrame)
        platformFrame->focusViewChanged();
}

// Drops every reference the frame holds to a view being removed: focus, the hover chain and any
// modal session showing it.
void CFrame::onViewRemoved(CView* view)
{
    if (focusView == view)
    {
        focusView = nullptr;
        if (platformFrame)
            platformFrame->focusViewChanged();
    }
    eraseValue(mouseViews, view);
    modalSessions.erase(std::remove_if(modalSessions.begin(), modalSessions.end(),
                                       [&](const ModalSession& s) { return s.view == view; }),
                        modalSessions.end());
}

CMouseEventResult CFrame::platformOnMouseDown(const CPoint& where, const CButtonState& buttons)
{
    CPoint p = toFrame(where);
    return onMouseDown(p, buttons);
}

CMouseEventResult CFrame::platformOnMouseMoved(const CPoint& where, const CButtonState& buttons)
{
    CPoint p = toFrame(where);
    return onMouseMoved(p, buttons);
}

CMouseEventResult CFrame::platformOnMouseUp(const CPoint& where, const CButtonState& buttons)
{
    CPoint p = toFrame(where);
    return onMouseUp(p, buttons);
}

// mouseViews is copied reversed and cleared before any callback, so views exit from innermost to
// outermost and callbacks see an empty hover chain.
void CFrame::platformOnMouseExited()
{
    SharedPointer<CFrame> guard(this);
    const std::vector<CView*> left(mouseViews.rbegin(), mouseViews.rend());
    mouseViews.clear();
    for (CView* view : left)
    {
        SharedPointer<CView> keep(view);
        CPoint p;
        view->onMouseExited(p, CButtonState());
        // The observer list is copied, so an observer may unregister during the callback without
        // breaking the loop.
        for (auto* observer : std::vector<IMouseObserver*>(mouseObservers))
            observer->onMouseExited(view, this);
    }
}

bool CFrame::platformOnMouseWheel(const CPoint& where, const CMouseWheelAxis& axis, float distance,
                                  const CButtonState& buttons)
{
    SharedPointer<CFrame> guard(this);
    const CPoint p = toFrame(where);
    // When a modal view is open, the wheel goes only to it, and only when the point hits it. Views
    // under it never receive the wheel.
    if (CView* modal = getModalView())
    {
        SharedPointer<CView> keep(modal);
        return modal->hitTest(p, buttons) && modal->onWheel(p, axis, distance, buttons);
    }
    return onWheel(p, axis, distance, buttons);
}

int32_t CFrame::platformOnKeyDown(VstKeyCode& key)
{
    SharedPointer<CFrame> guard(this);
    // The focus view handles the key first. The modal view gets the key only when focus is
    // elsewhere or unhandled, and the modal's result is then returned as is.
    if (focusView)
    {
        SharedPointer<CView> keep(focusView);
        if (keep->onKeyDown(key) == kKeyHandled)
            return kKeyHandled;
    }
    CView* modal = getModalView();
    if (modal && modal != focusView)
    {
        SharedPointer<CView> keep(modal);
        return keep->onKeyDown(key);
    }
    return kKeyNotHandled;
}

int32_t CFrame::platformOnKeyUp(VstKeyCode& key)
{
    SharedPointer<CFrame> guard(this);
    // Key-up goes to exactly one view: the focus view, or else the modal view.
    CView* target = focusView ? focusView : getModalView();
    if (!target)
        return kKeyNotHandled;
    SharedPointer<CView> keep(target);
    return keep->onKeyUp(key);
}

// Walks from the frame down to the deepest view at the point, collecting each view hit. The
// deepest view with a drop target wins, and the frame's own drop target is the fallback.
IDropTarget* CFrame::dropTargetAt(const CPoint& where) const
{
    std::vector<CView*> chain;
    const CViewContainer* container = this;
    CPoint p = where;
    while (container)
    {
        CView* child = container->getViewAt(p);
        if (!child)
            break;
        chain.push_back(child);
        p = p - container->getViewSize().getTopLeft();
        container = dynamic_cast<CViewContainer*>(child);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (IDropTarget* target = (*it)->getDropTarget())
            return target;
    return const_cast<CFrame*>(this)->getDropTarget();
}

DragOperation CFrame::platformOnDragEnter(IDataPackage* data, const CPoint& where, const CButtonState& modifiers)
{
    const CPoint p = toFrame(where);
    dragTarget = dropTargetAt(p);
    return dragTarget ? dragTarget->onDragEnter({data, p, modifiers}) : DragOperation::None;
}

// When the view under the pointer changes, the old target gets onDragLeave and the new one gets
// onDragEnter instead of a move.
DragOperation CFrame::platformOnDragMove(IDataPackage* data, const CPoint& where, const CButtonState& modifiers)
{
    const CPoint p = toFrame(where);
    IDropTarget* target = dropTargetAt(p);
    if (target != dragTarget)
    {
        if (dragTarget)
            dragTarget->onDragLeave({data, p, modifiers});
        dragTarget = target;
        return target ? target->onDragEnter({data, p, modifiers}) : DragOperation::None;
    }
    return target ? target->onDragMove({data, p, modifiers}) : DragOperation::None;
}

void CFrame::platformOnDragLeave(IDataPackage* data, const CPoint& where, const CButtonState& modifiers)
{
    if (dragTarget)
        dragTarget->onDragLeave({data, toFrame(where), modifiers});
    dragTarget = nullptr;
}

// The drop target comes from a fresh hit test rather than the remembered dragTarget, which is
// cleared either way.
bool CFrame::platformOnDrop(IDataPackage* data, const CPoint& where, const CButtonState& modifiers)
{
    const CPoint p = toFrame(where);
    IDropTarget* target = dropTargetAt(p);
    dragTarget = nullptr;
    return target && target->onDrop({data, p, modifiers});
}

CMouseEventResult CFrame::onMouseDown(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> guard(this);
    // With a modal view, a press inside it goes only to that view. The view becomes the captured
    // mouseDownView only when it handled the press and is a direct child of the frame.
    if (CView* modal = getModalView())
    {
        SharedPointer<CView> keep(modal);
        if (modal->isVisible() && modal->hitTest(where, buttons))
        {
            CPoint p = where;
            const CMouseEventResult result = modal->onMouseDown(p, buttons);
            if (result == kMouseEventHandled && modal->getParentView() == this)
                mouseDownView = modal;
            return result;
        }
        // A press outside the modal view takes the keyboard focus away from it.
        if (focusView && (focusView == modal || (dynamic_cast<CViewContainer*>(modal)
                                                 && static_cast<CViewContainer*>(modal)->isChild(focusView, true))))
            setFocusView(nullptr);
        // A press outside the modal view is swallowed, so nothing beneath the modal view receives
        // it.
        return kMouseEventHandled;
    }
    // A registered observer that handles the press stops it from reaching the views.
    for (auto* observer : std::vector<IMouseObserver*>(mouseObservers))
        if (observer->onMouseDown(this, where, buttons) == kMouseEventHandled)
            return kMouseEventHandled;

    CView* target = getViewAt(where, true, true);
    // Focus moves to the pressed view when that view wants focus. Otherwise any focus held by a
    // different view is cleared.
    if (focusView && focusView != target)
        setFocusView(nullptr);
    if (target && target->wantsFocus())
        setFocusView(target);
    return CViewContainer::onMouseDown(where, buttons);
}

CMouseEventResult CFrame::onMouseMoved(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> guard(this);
    for (auto* observer : std::vector<IMouseObserver*>(mouseObservers))
        observer->onMouseMoved(this, where, buttons);
    // While a press is captured, the hover chain is frozen and not recomputed.
    if (mouseDownView)
        return CViewContainer::onMouseMoved(where, buttons);
    updateMouseViews(where, buttons);
    if (CView* modal = getModalView())
    {
        SharedPointer<CView> keep(modal);
        CPoint p = where;
        return modal->hitTest(where, buttons) ? modal->onMouseMoved(p, buttons) : kMouseEventNotHandled;
    }
    return CViewContainer::onMouseMoved(where, buttons);
}

CMouseEventResult CFrame::onMouseUp(CPoint& where, const CButtonState& buttons)
{
    SharedPointer<CFrame> guard(this);
    const CMouseEventResult result = CViewContainer::onMouseUp(where, buttons);
    // The hover chain is recomputed after the release with no buttons held, since it was frozen
    // during the press.
    updateMouseViews(where, CButtonState());
    return result;
}

void CFrame::updateMouseViews(const CPoint& where, const CButtonState& buttons)
{
    std::vector<CView*> chain;
    const CViewContainer* container = this;
    CPoint p = where;
    // With a modal view open, only the modal view's subtree can be hovered. When the pointer is
    // outside the modal view the chain stays empty, so every previously hovered view exits.
    if (CView* modal = getModalView())
    {
        container = nullptr;
        if (modal->isVisible() && modal->getViewSize().pointInside(where))
        {
            chain.push_back(modal);
            container = dynamic_cast<CViewContainer*>(modal);
        }
    }
    while (container)
    {
        CView* child = container->getViewAt(p, false, true);
        if (!child)
            break;
        chain.push_back(child);
        p = p - container->getViewSize().getTopLeft();
        container = dynamic_cast<CViewContainer*>(child);
    }

    const std::vector<CView*> previous = mouseViews;
    mouseViews = chain;
    // Holding references to every view in both the old and the new chains keeps them alive while
    // enter and exit callbacks run.
    std::vector<SharedPointer<CView>> keep(previous.begin(), previous.end());
    keep.insert(keep.end(), chain.begin(), chain.end());
    auto pointFor = [&](CView* view) {
        CPoint local = where;
        return view->frameToLocal(local);
    };
    // Views that left the chain exit from innermost to outermost. Newly hovered views then enter
    // from outermost to innermost.
    for (auto it = previous.rbegin(); it != previous.rend(); ++it)
    {
        if (std::find(chain.begin(), chain.end(), *it) != chain.end())
            continue;
        CPoint local = pointFor(*it);
        (*it)->onMouseExited(local, buttons);
        for (auto* observer : std::vector<IMouseObserver*>(mouseObservers))
            observer->onMouseExited(*it, this);
    }
    for (CView* view : chain)
    {
        if (std::find(previous.begin(), previous.end(), view) != previous.end())
            continue;
        CPoint local = pointFor(view);
        view->onMouseEntered(local, buttons);
        for (auto* observer : std::vector<IMouseObserver*>(mouseObservers))
            observer->onMouseEntered(view, this);
    }
}

// Rounds outward to whole device pixels. For example, left 1 and right 3.3 at zoom 1.5 become 1
// and ceil(4.95) = 5.
CRect CFrame::toDevice(const CRect& rect) const
{
    return CRect(std::floor(rect.left * zoom), std::floor(rect.top * zoom), std::ceil(rect.right * zoom),
                 std::ceil(rect.bottom * zoom));
}

void CFrame::drawUnzoomed(CDrawContext* context, const CRect& frameRect)
{
    CGraphicsTransform scale;
    scale.scale(zoom, zoom);
    // The transform is popped when the scope ends, so only this draw is scaled.
    CDrawContextTransform transform(context, scale);
    context->setGlobalAlpha(getAlphaValue());
    drawWithin(context, frameRect, baseRect);
}

void CFrame::render(CDrawContext* context)
{
    // The whole baseRect is drawn, so every pending dirty rectangle is cleared.
    dirtyRects.clear();
    context->saveGlobalState();
    drawUnzoomed(context, baseRect);
    context->restoreGlobalState();
}

std::vector<CRect> CFrame::renderDirty(CDrawContext* context)
{
    std::vector<CRect> drawn;
    // The dirty list is taken before drawing starts, so invalidations made while drawing are kept
    // for the next pass.
    const std::vector<CRect> rects = std::exchange(dirtyRects, {});
    for (const CRect& rect : rects)
    {
        const CRect device = toDevice(rect);
        context->saveGlobalState();
        context->setClipRect(device);
        // The redrawn area is the pixel-rounded rectangle mapped back to unzoomed coordinates. For
        // example, device 1..5 at zoom 1.5 becomes 0.667..3.333, so the edge pixels are covered.
        drawUnzoomed(context, CRect(device.left / zoom, device.top / zoom, device.right / zoom, device.bottom / zoom));
        context->restoreGlobalState();
        drawn.push_back(device);
    }
    return drawn;
}

std::vector<CRect> CFrame::getDirtyDeviceRects() const
{
    // Only reports the pending rectangles in device pixels and leaves the dirty list untouched.
    std::vector<CRect> rects;
    for (const CRect& rect : dirtyRects)
        rects.push_back(toDevice(rect));
    return rects;
}

void CFrame::invalid()
{
    invalidRect(baseRect);
}

void CFrame::invalidRect(const CRect& rect)
{
    CRect r = rect;
    // The rectangle is clipped to baseRect, and an empty result is dropped without notifying the
    // platform frame.
    r.bound(baseRect);
    if (r.isEmpty())
        return;
    // The pass restarts after each merge, because the grown rectangle may now overlap rectangles
    // it missed before.
    for (bool merged = true; merged;)
    {
        merged = false;
        for (auto it = dirtyRects.begin(); it != dirtyRects.end(); ++it)
        {
            if (it->rectOverlap(r) || (it->left <= r.left && it->top <= r.top && it->right >= r.right && it->bottom >= r.bottom))
            {
                r.unite(*it);
                dirtyRects.erase(it);
                merged = true;
                break;
            }
        }
    }
    dirtyRects.push_back(r);
    // Above kMaxDirtyRects entries, all pending rectangles collapse into one bounding rectangle.
    if (dirtyRects.size() > kMaxDirtyRects)
    {
        CRect all;
        for (const CRect& d : dirtyRects)
            all.unite(d);
        dirtyRects.assign(1, all);
    }
    if (platformFrame)
        platformFrame->invalidate();
}

} // namespace scorchwire::gui
