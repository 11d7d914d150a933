#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CControl.h"

#include <functional>

namespace scorchwire::gui {

/** A horizontal slider of the colour chooser whose track shows the colours it selects. */
class ColorChannelSlider : public CControl
{
public:
    /** trackColor maps a slider position 0 … 1 to the colour shown there. */
    ColorChannelSlider(const CRect& size, IControlListener* listener, int32_t tag,
                       std::function<CColor(float)> trackColor);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;

private:
    void setFromX(CCoord x);

    std::function<CColor(float)> trackColor;
    bool dragging = false;
};

} // namespace scorchwire::gui
