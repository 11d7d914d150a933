/*
 * Declares the colour picker, the delegate it reports to and the look settings it copies. The
 * chooser is a container that lays out its own child views and listens to them.
 */
#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CFontDesc.h"
#include "viewkit/CViewContainer.h"
#include "viewkit/IControlListener.h"

#include <array>

namespace scorchwire::gui {

class CColorChooser;
class CTextEdit;
class CTextLabel;
class ColorChannelSlider;

// colorChanged follows every change the user makes. The begin/end pair brackets a slider drag, so
// a delegate can group the changes made in between.
class IColorChooserDelegate
{
public:
    virtual ~IColorChooserDelegate() = default;
    virtual void colorChanged(CColorChooser* chooser, const CColor& color) = 0;
    virtual void onBeginColorChange(CColorChooser* /*chooser*/) {}
    virtual void onEndColorChange(CColorChooser* /*chooser*/) {}
};

struct CColorChooserUISettings
{
    CFontRef font = kNormalFontSmall;
    CColor fontColor = kWhiteCColor;
    CColor checkerBoardColor1 = kWhiteCColor;
    CColor checkerBoardColor2 = kBlackCColor;
    CPoint margin{5, 5};
    bool checkerBoardBack = true;
};

/** Picks a colour with red/green/blue/alpha and hue/saturation/value sliders and a
    hexadecimal field ("#rrggbbaa"). Lays itself out in whatever rectangle it is given. */
class CColorChooser : public CViewContainer, public IControlListener
{
public:
    // The order sets both the slider tags and the indices into the view arrays. kNumChannels is
    // the count and also the hex field's tag.
    enum Channel
    {
        kRed,
        kGreen,
        kBlue,
        kAlpha,
        kHue,
        kSaturation,
        kValue,
        kNumChannels,
    };

    explicit CColorChooser(IColorChooserDelegate* delegate = nullptr, const CColor& initialColor = kBlackCColor,
                           const CColorChooserUISettings& settings = {});

    /** Shows the colour without telling the delegate. */
    void setColor(const CColor& newColor);
    CColor getColor() const { return color; }
    void setDelegate(IColorChooserDelegate* newDelegate) { delegate = newDelegate; }

    void setViewSize(const CRect& rect, bool invalidate = true) override;

    void valueChanged(CControl* control) override;
    void controlBeginEdit(CControl* control) override;
    void controlEndEdit(CControl* control) override;

    // channel must be below kNumChannels, since the array is indexed directly.
    ColorChannelSlider* getSlider(Channel channel) const { return sliders[channel]; }
    CTextEdit* getHexField() const { return hexField; }

private:
    void layout();
    void showColor();
    void colourFromUser(const CColor& newColor);

    IColorChooserDelegate* delegate;
    CColorChooserUISettings settings;
    CColor color;
    // Kept apart from color so that hue survives greys and saturation survives black. setColor
    // updates them only where the new colour defines them.
    double hue = 0, saturation = 0, brightness = 0;
    std::array<ColorChannelSlider*, kNumChannels> sliders{};
    std::array<CTextLabel*, kNumChannels> valueLabels{};
    std::array<CTextLabel*, kNumChannels> nameLabels{};
    CView* swatch = nullptr;
    CTextEdit* hexField = nullptr;
};

} // namespace scorchwire::gui
