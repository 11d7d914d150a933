#pragma once

#include "viewkit/CButtonState.h"
#include "viewkit/CRect.h"

namespace scorchwire::gui {

class CFrame;
class CView;

/** Sees the frame's mouse events before its views do. Points are frame coordinates. */
class IMouseObserver
{
public:
    virtual ~IMouseObserver() = default;
    virtual void onMouseEntered(CView* view, CFrame* frame) = 0;
    virtual void onMouseExited(CView* view, CFrame* frame) = 0;
    virtual CMouseEventResult onMouseMoved(CFrame* /*frame*/, const CPoint& /*where*/, const CButtonState& /*buttons*/)
    {
        return kMouseEventNotHandled;
    }
    /** Answer kMouseEventHandled to keep the press from the views. */
    virtual CMouseEventResult onMouseDown(CFrame* /*frame*/, const CPoint& /*where*/, const CButtonState& /*buttons*/)
    {
        return kMouseEventNotHandled;
    }
};

} // namespace scorchwire::gui
