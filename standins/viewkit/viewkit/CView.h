#pragma once

#include "viewkit/CBaseObject.h"
#include "viewkit/CBitmap.h"
#include "viewkit/CButtonState.h"
#include "viewkit/CRect.h"

namespace scorchwire::gui {

class CDrawContext;
class CFrame;
class CViewContainer;
class IDropTarget;
class VSTGUIEditorInterface;

/** The direction a mouse wheel turns: up and down (Y), or sideways (X, tilting wheels and
    touch pads). */
enum CMouseWheelAxis
{
    kMouseWheelAxisX,
    kMouseWheelAxisY
};

/** The base of everything drawn in a frame. A view's rectangle is in its parent's
    coordinates, and so are the points of its mouse events. */
class CView : public CBaseObject
{
public:
    explicit CView(const CRect& size);
    ~CView() override;

    virtual void draw(CDrawContext* context);
    /** Draws the part of the view inside updateRect (parent coordinates). */
    virtual void drawRect(CDrawContext* context, const CRect& updateRect);
    virtual bool checkUpdate(const CRect& updateRect) const { return updateRect.rectOverlap(viewSize); }

    virtual CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseCancel();
    virtual CMouseEventResult onMouseEntered(CPoint& where, const CButtonState& buttons);
    virtual CMouseEventResult onMouseExited(CPoint& where, const CButtonState& buttons);
    /** A vertical wheel step: positive up. */
    virtual bool onWheel(const CPoint& where, const float& distance, const CButtonState& buttons);
    /** A wheel step along axis (X: positive to the right). By default a vertical step goes to
        the vertical onWheel and a horizontal one is not handled. */
    virtual bool onWheel(const CPoint& where, const CMouseWheelAxis& axis, const float& distance,
                         const CButtonState& buttons);
    /** Answer kKeyHandled or kKeyNotHandled. */
    virtual int32_t onKeyDown(VstKeyCode& keyCode);
    virtual int32_t onKeyUp(VstKeyCode& keyCode);
    virtual bool hitTest(const CPoint& where, const CButtonState& buttons = CButtonState());

    virtual void takeFocus() {}
    virtual void looseFocus() {}
    bool wantsFocus() const { return focusWanted; }
    void setWantsFocus(bool state) { focusWanted = state; }

    /** Asks for a redraw of the whole view. */
    virtual void invalid();
    /** Asks for a redraw of rect (parent coordinates). */
    virtual void invalidRect(const CRect& rect);
    /** true asks for a redraw; false marks the view as drawn. */
    virtual void setDirty(bool state = true);
    bool isDirty() const { return dirty; }

    const CRect& getViewSize() const { return viewSize; }
    virtual void setViewSize(const CRect& rect, bool invalidate = true);
    CCoord getWidth() const { return viewSize.getWidth(); }
    CCoord getHeight() const { return viewSize.getHeight(); }
    const CRect& getMouseableArea() const { return mouseableArea; }
    void setMouseableArea(const CRect& rect) { mouseableArea = rect; }
    /** Converts a point of this view's parent coordinates to frame coordinates and back. */
    virtual CPoint& localToFrame(CPoint& point) const;
    virtual CPoint& frameToLocal(CPoint& point) const;
    /** The view's rectangle in frame coordinates. */
    CRect getFrameRect() const;

    virtual void setVisible(bool state);
    bool isVisible() const { return visible && alphaValue > 0; }
    virtual void setAlphaValue(float alpha);
    float getAlphaValue() const { return alphaValue; }
    virtual void setTransparency(bool state);
    bool getTransparency() const { return transparent; }
    virtual void setMouseEnabled(bool state) { mouseEnabled = state; }
    bool getMouseEnabled() const { return mouseEnabled; }

    virtual void setBackground(CBitmap* bitmap);
    CBitmap* getBackground() const { return background.get(); }

    CView* getParentView() const { return parentView; }
    CFrame* getFrame() const { return frame; }
    VSTGUIEditorInterface* getEditor() const;
    /** true while the view is part of a frame's hierarchy. */
    bool isAttached() const { return frame != nullptr; }
    /** Called when the view joins a frame's hierarchy under parent, and when it leaves it. */
    virtual bool attached(CView* parent);
    virtual bool removed(CView* parent);

    virtual IDropTarget* getDropTarget() { return nullptr; }

protected:
    CRect viewSize;
    CRect mouseableArea;

private:
    friend class CViewContainer;
    friend class CFrame;

    CView* parentView = nullptr;
    CFrame* frame = nullptr;
    SharedPointer<CBitmap> background;
    float alphaValue = 1;
    bool visible = true;
    bool transparent = false;
    bool mouseEnabled = true;
    bool focusWanted = false;
    bool dirty = false;
};

} // namespace scorchwire::gui
