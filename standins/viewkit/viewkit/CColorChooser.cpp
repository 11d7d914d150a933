/*
 * Builds the colour picker's child views and keeps them in step with one colour. A swatch and a
 * hex field fill the first row, and each channel gets a row with a name, a slider and a value
 * label. The chooser is the listener of its sliders and hex field: valueChanged turns their values
 * into a new colour, showColor pushes that colour back into every child, and the delegate is told
 * of changes the user makes. Hue, saturation and value are stored beside the RGBA colour so that
 * they survive colours that lack them.
 */
#include "viewkit/CColorChooser.h"

#include "viewkit/CDrawContext.h"
#include "viewkit/CTextEdit.h"
#include "viewkit/ColorChannelSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace scorchwire::gui {

namespace {
// One row for the swatch and hex field, plus one row per channel.
constexpr int kRows = 1 + CColorChooser::kNumChannels;
constexpr CCoord kNameWidth = 16;
constexpr CCoord kValueWidth = 38;
constexpr CCoord kCheckerSize = 6;
constexpr const char* kChannelNames[CColorChooser::kNumChannels] = {"R", "G", "B", "A", "H", "S", "V"};

uint8_t toByte(double unit)
{
    return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0, 1.0) * 255));
}

/** The chosen colour over a checkerboard, so that its transparency shows. */
class ColorSwatch : public CView
{
public:
    ColorSwatch(std::function<CColor()> color, const CColorChooserUISettings& settings)
    : CView(CRect()), color(std::move(color)), settings(settings)
    {
    }

    void draw(CDrawContext* context) override
    {
        if (settings.checkerBoardBack)
        {
            for (CCoord y = viewSize.top; y < viewSize.bottom; y += kCheckerSize)
                for (CCoord x = viewSize.left; x < viewSize.right; x += kCheckerSize)
                {
                    // The parity of the cell's column plus row picks the colour, so neighbouring
                    // cells alternate. For example, the cell 6 to the right of the corner has a
                    // sum of 1 and takes the second colour.
                    const bool odd = static_cast<int>((x - viewSize.left) / kCheckerSize + (y - viewSize.top) / kCheckerSize) % 2;
                    context->setFillColor(odd ? settings.checkerBoardColor2 : settings.checkerBoardColor1);
                    context->drawRect(CRect(x, y, std::min(x + kCheckerSize, viewSize.right),
                                            std::min(y + kCheckerSize, viewSize.bottom)),
                                      kDrawFilled);
                }
        }
        context->setFillColor(color());
        context->drawRect(viewSize, kDrawFilled);
        context->setFrameColor(settings.fontColor);
        context->setLineWidth(1);
        context->drawRect(viewSize, kDrawStroked);
        setDirty(false);
    }

private:
    std::function<CColor()> color;
    CColorChooserUISettings settings;
};

CTextLabel* makeLabel(const CColorChooserUISettings& settings, CHoriTxtAlign align)
{
    auto* label = new CTextLabel(CRect());
    label->setTransparency(true);
    label->setFont(settings.font);
    label->setFontColor(settings.fontColor);
    label->setHoriAlign(align);
    return label;
}
} // namespace

CColorChooser::CColorChooser(IColorChooserDelegate* delegate, const CColor& initialColor,
                             const CColorChooserUISettings& settings)
: CViewContainer(CRect()), delegate(delegate), settings(settings), color(initialColor)
{
    setTransparency(true);
    color.toHSV(hue, saturation, brightness);
    // The swatch reads the colour through this lambda at draw time, so it paints the chooser's
    // current colour without being updated itself.
    swatch = new ColorSwatch([this] { return color; }, settings);
    addView(swatch);
    // Tagged kNumChannels, which lies outside the slider tags 0 … 6; valueChanged recognises the
    // field by its pointer.
    hexField = new CTextEdit(CRect(), this, kNumChannels, colorToHexString(color));
    hexField->setFont(settings.font);
    hexField->setFontColor(settings.fontColor);
    hexField->setBackColor(CColor(0, 0, 0, 160));
    hexField->setFrameColor(CColor(110, 110, 110, 255));
    addView(hexField);

    // Each function gives the colour a slider's track shows at position v. The RGBA tracks vary
    // one channel of the current colour, and the hue track runs through fully saturated,
    // full-value hues. The saturation and value tracks vary one of the stored HSV values.
    const std::function<CColor(float)> tracks[kNumChannels] = {
        [this](float v) { return CColor(toByte(v), color.green, color.blue); },
        [this](float v) { return CColor(color.red, toByte(v), color.blue); },
        [this](float v) { return CColor(color.red, color.green, toByte(v)); },
        [this](float v) { return CColor(color.red, color.green, color.blue, toByte(v)); },
        [](float v) { CColor c; c.fromHSV(v * 360.0, 1, 1); return c; },
        [this](float v) { CColor c; c.fromHSV(hue, v, brightness); return c; },
        [this](float v) { CColor c; c.fromHSV(hue, saturation, v); return c; },
    };
    for (int channel = 0; channel < kNumChannels; ++channel)
    {
        nameLabels[channel] = makeLabel(settings, kLeftText);
        nameLabels[channel]->setText(kChannelNames[channel]);
        addView(nameLabels[channel]);
        // The channel index becomes the slider's tag, and valueChanged reads it back to find the
        // channel.
        sliders[channel] = new ColorChannelSlider(CRect(), this, channel, tracks[channel]);
        addView(sliders[channel]);
        valueLabels[channel] = makeLabel(settings, kRightText);
        addView(valueLabels[channel]);
    }
    showColor();
}

void CColorChooser::setViewSize(const CRect& rect, bool invalidate)
{
    CViewContainer::setViewSize(rect, invalidate);
    layout();
}

void CColorChooser::layout()
{
    const CPoint m = settings.margin;
    const CCoord width = getWidth() - 2 * m.x;
    // Example: a height of 170 with a margin of 5 gives rows of 160 / 8 = 20. A size too small for
    // any row leaves the children where they were.
    const CCoord rowHeight = (getHeight() - 2 * m.y) / kRows;
    if (width <= 0 || rowHeight <= 0)
        return;
    swatch->setViewSize(CRect(m.x, m.y, m.x + width * 0.4, m.y + rowHeight - 2));
    hexField->setViewSize(CRect(m.x + width * 0.45, m.y, m.x + width, m.y + rowHeight - 2));
    for (int channel = 0; channel < kNumChannels; ++channel)
    {
        const CCoord top = m.y + (channel + 1) * rowHeight;
        nameLabels[channel]->setViewSize(CRect(m.x, top, m.x + kNameWidth, top + rowHeight));
        sliders[channel]->setViewSize(CRect(m.x + kNameWidth, top + 3, m.x + width - kValueWidth - 2, top + rowHeight - 3));
        valueLabels[channel]->setViewSize(CRect(m.x + width - kValueWidth, top, m.x + width, top + rowHeight));
    }
    invalid();
}

void CColorChooser::setColor(const CColor& newColor)
{
    color = newColor;
    double h, s, v;
    color.toHSV(h, s, v);
    // Grey and black have no hue (and black no saturation): keep the previous ones.
    if (s > 0 && v > 0)
        hue = h;
    if (v > 0)
        saturation = s;
    brightness = v;
    showColor();
}

void CColorChooser::showColor()
{
    const double values[kNumChannels] = {color.normRed(), color.normGreen(), color.normBlue(), color.normAlpha(),
                                         hue / 360.0,     saturation,        brightness};
    for (int channel = 0; channel < kNumChannels; ++channel)
    {
        sliders[channel]->setValue(static_cast<float>(values[channel]));
        sliders[channel]->invalid();
        char text[16];
        if (channel < kHue)
            std::snprintf(text, sizeof(text), "%d", static_cast<int>(std::lround(values[channel] * 255)));
        else if (channel == kHue)
            std::snprintf(text, sizeof(text), "%d°", static_cast<int>(std::lround(hue)) % 360);
        else
            std::snprintf(text, sizeof(text), "%d%%", static_cast<int>(std::lround(values[channel] * 100)));
        valueLabels[channel]->setText(text);
    }
    // While the user is typing in the hex field, its text is left alone, so an update does not
    // overwrite a half-typed entry.
    if (!hexField->isInTextEdit())
        hexField->setText(colorToHexString(color));
    swatch->invalid();
}

void CColorChooser::colourFromUser(const CColor& newColor)
{
    setColor(newColor);
    if (delegate)
        delegate->colorChanged(this, color);
}

void CColorChooser::valueChanged(CControl* control)
{
    if (control == hexField)
    {
        // An entry that does not parse leaves parsed unused, and the field is reset to the current
        // colour's text.
        CColor parsed = color;
        if (parseHexColor(hexField->getText(), parsed))
            colourFromUser(parsed);
        else
            hexField->setText(colorToHexString(color));
        return;
    }
    const int channel = control->getTag();
    if (channel < 0 || channel >= kNumChannels)
        return;
    const float v = control->getValue();
    CColor next = color;
    switch (channel)
    {
        case kRed: next.red = toByte(v); break;
        case kGreen: next.green = toByte(v); break;
        case kBlue: next.blue = toByte(v); break;
        case kAlpha: next.alpha = toByte(v); break;
        // HSV channels bypass setColor. Going through the rounded RGB bytes again would recompute
        // hue and saturation and could lose them; dragging saturation to 0, for example, must not
        // forget the hue.
        default:
        {
            if (channel == kHue)
                hue = v * 360.0;
            else if (channel == kSaturation)
                saturation = v;
            else
                brightness = v;
            next.fromHSV(hue, saturation, brightness);
            color = next;
            showColor();
            if (delegate)
                delegate->colorChanged(this, color);
            return;
        }
    }
    colourFromUser(next);
}

void CColorChooser::controlBeginEdit(CControl* control)
{
    // Typing in the hex field is not a gesture, so only slider edits open and close a change on
    // the delegate.
    if (delegate && control != hexField)
        delegate->onBeginColorChange(this);
}

void CColorChooser::controlEndEdit(CControl* control)
{
    if (delegate && control != hexField)
        delegate->onEndColorChange(this);
}

} // namespace scorchwire::gui
