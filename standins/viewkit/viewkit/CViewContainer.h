#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CView.h"

#include <vector>

namespace scorchwire::gui {

/** A view that owns and draws child views. Children's rectangles are relative to the
    container's top-left corner; later children lie above earlier ones. */
class CViewContainer : public CView
{
public:
    explicit CViewContainer(const CRect& size);
    ~CViewContainer() override;

    /** Takes over the caller's reference; before (a child) places the view under it. */
    virtual bool addView(CView* view, CView* before = nullptr);
    virtual bool removeView(CView* view, bool withForget = true);
    virtual bool removeAll(bool withForget = true);
    bool isChild(const CView* view, bool deep = false) const;
    uint32_t getNbViews() const { return static_cast<uint32_t>(children.size()); }
    CView* getView(uint32_t index) const { return index < children.size() ? children[index] : nullptr; }
    bool changeViewZOrder(CView* view, uint32_t newIndex);

    void setBackgroundColor(const CColor& color);
    CColor getBackgroundColor() const { return backgroundColor; }
    virtual void drawBackgroundRect(CDrawContext* context, const CRect& updateRect);

    void draw(CDrawContext* context) override;
    void drawRect(CDrawContext* context, const CRect& updateRect) override;

    /** The topmost visible child under where (this container's parent coordinates), or with
        deep the innermost view; null when none. */
    CView* getViewAt(const CPoint& where, bool deep = false, bool mustBeMouseEnabled = false) const;

    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseCancel() override;
    /** Both pass the step to the topmost child under where that handles it. */
    bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons) override;
    bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                 const CButtonState& buttons) override;
    /** The child that took the last press and receives moves and the release (capture). */
    CView* getMouseDownView() const { return mouseDownView; }

    void invalid() override;
    /** rect in this container's own (children's) coordinates. */
    void invalidRect(const CRect& rect) override;

    /** Container-local points (the children's coordinates) to frame coordinates and back. */
    CPoint& localToFrame(CPoint& point) const override;
    CPoint& frameToLocal(CPoint& point) const override;

    bool attached(CView* parent) override;
    bool removed(CView* parent) override;

    void setDropTarget(IDropTarget* target) { dropTarget = target; }
    IDropTarget* getDropTarget() override { return dropTarget; }

protected:
    // Draws the background and the children inside `area`, the container's rectangle in the
    // units the context draws in (a zoomed frame draws in its unzoomed units).
    void drawWithin(CDrawContext* context, const CRect& updateRect, const CRect& area);
    std::vector<CView*> children;
    CView* mouseDownView = nullptr;

private:
    CColor backgroundColor = kBlackCColor;
    IDropTarget* dropTarget = nullptr;
};

} // namespace scorchwire::gui
