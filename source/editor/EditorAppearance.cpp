/*
 * Builds the editor's look: load() sets the view layer's resource folder to the bundle's when none
 * is set, makes one font per role and draws the menu triangle, and release() drops the triangle
 * and the measuring context. Captions, boxes and the background picture are made on demand from
 * these fonts and the fixed colours. makeCaption shrinks its font by measuring the text in a
 * one-pixel offscreen context. The theme colour is read from and written as "#rrggbbaa" text.
 */
#include "editor/EditorAppearance.h"

#include "editor/BundleResources.h"
#include "editor/controls/MyBitmap.h"
#include "editor/controls/UnitContainer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace scorchwire {

using namespace gui;

namespace {

const CColor kCaptionColour{192, 196, 193, 255};
const CColor kBoxColour{25, 25, 25, 255};
constexpr double kBoxCornerRadius = 4;
const CColor kTriangleColour{180, 180, 180, 255};

// A downward triangle, 16 x 16 at scale 1, on a cleared background.
SharedPointer<CBitmap> drawMenuTriangle()
{
    auto offscreen = COffscreenContext::create(CPoint(16, 16), 1);
    offscreen->beginDraw();
    offscreen->clearRect(CRect(0, 0, 16, 16));
    offscreen->setDrawMode(kAntiAliasing);
    offscreen->setFillColor(kTriangleColour);
    // The last point repeats the first, which closes the outline.
    offscreen->drawPolygon({CPoint(3, 6), CPoint(8, 10), CPoint(13, 6), CPoint(3, 6)}, kDrawFilled);
    offscreen->endDraw();
    return offscreen->getBitmap();
}

} // namespace

void EditorAppearance::readThemeColour(const std::string& text)
{
    // Example: "#ff8000c0" gives red 255, green 128, blue 0 and alpha 192; offsets 1, 3, 5 and 7
    // each read two characters.
    if (text.size() != 9 || text[0] != '#')
        return;
    auto byteAt = [&text](size_t offset) {
        return static_cast<uint8_t>(std::strtol(text.substr(offset, 2).c_str(), nullptr, 16));
    };
    theme = CColor(byteAt(1), byteAt(3), byteAt(5), byteAt(7));
}

std::string EditorAppearance::themeColourText() const
{
    // Nine characters plus the terminator; %02x keeps each byte at two digits.
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", theme.red, theme.green, theme.blue, theme.alpha);
    return text;
}

void EditorAppearance::load()
{
    // A folder that was set earlier, by a tool or a test, is kept.
    if (getResourceBasePath().empty())
        setResourceBasePath(bundleResourcesFolder());
    for (int32_t role = 0; role < kNumFontRoles; ++role) {
        const FontFace& face = kFontFaces[role];
        fonts[size_t(role)] = makeOwned<CFontDesc>(face.family, face.size, face.style);
    }
    triangle = drawMenuTriangle();
}

void EditorAppearance::release()
{
    triangle.reset();
    measuring.reset();
}

SharedPointer<CBitmap> EditorAppearance::background() const
{
    auto picture = makeOwned<MyBitmap>(CResourceDescription("background.png"));
    if (!picture->isLoaded())
        return {};
    picture->addResolutionVariant("backgroundx2.png");
    return picture;
}

// The font, or a smaller one of its family when the text would not fit the width (a substituted
// display face may be wider than the one the layout was drawn for).
SharedPointer<CFontDesc> EditorAppearance::fittedFont(FontRole role, const std::string& text, double width)
{
    CFontDesc* font = this->font(role);
    SharedPointer<CFontDesc> fitted(font);
    // The measuring context is made once and kept until release().
    if (!measuring)
        measuring = COffscreenContext::create(CPoint(1, 1), 1);
    if (!measuring || !font)
        return fitted;
    measuring->setFont(font);
    const double textWidth = measuring->getStringWidth(text);
    if (textWidth > width) {
        fitted = makeOwned<CFontDesc>(*font);
        // Scaled by the width ratio and floored: a 12-point font that measures 150 for a width of
        // 100 becomes floor(8) = 8 points.
        fitted->setSize(std::floor(font->getSize() * width / textWidth));
    }
    return fitted;
}

CTextLabel* EditorAppearance::makeCaption(const CRect& rect, const std::string& text, FontRole role)
{
    CTextLabel* caption = makeChangingCaption(rect, text, role);
    // Replaces the layout font that makeChangingCaption set.
    caption->setFont(fittedFont(role, text, rect.getWidth()).get());
    return caption;
}

CTextLabel* EditorAppearance::makeChangingCaption(const CRect& rect, const std::string& text, FontRole role) const
{
    auto* caption = new CTextLabel(rect, text);
    caption->setTransparency(true);
    caption->setFont(font(role));
    caption->setFontColor(kCaptionColour);
    caption->setHoriAlign(kCenterText);
    return caption;
}

UnitContainer* EditorAppearance::makeBox(const CRect& rect) const
{
    auto* box = new UnitContainer(rect);
    box->setCornerRadius(kBoxCornerRadius);
    box->setBoxColour(kBoxColour);
    return box;
}

} // namespace scorchwire
