#pragma once

#include "editor/MainPageLayout.h"
#include "viewkit/CBitmap.h"
#include "viewkit/CColor.h"
#include "viewkit/CDrawContext.h"
#include "viewkit/CFontDesc.h"
#include "viewkit/CTextLabel.h"

#include <array>
#include <string>

namespace scorchwire {

class UnitContainer;

// How the editor looks: the theme colour that the user picks (kept in the settings file as
// "#rrggbbaa"), the fonts of the layout, the background picture and the menu triangle from the
// bundle's resources, and the fixed colours of the main page. Fonts and pictures exist while the
// window is open (load ... release); the theme colour lives as long as the editor object.
class EditorAppearance {
public:
    static constexpr gui::CColor kDefaultThemeColour{190, 150, 30, 255};
    static constexpr gui::CColor kPageBackground{55, 55, 55, 255};
    static constexpr gui::CColor kPresetNameColour{172, 174, 176, 255};
    static constexpr gui::CColor kMenuBackColour{255, 255, 255, 0};
    static constexpr gui::CColor kMenuFontColour{200, 200, 200, 255};
    static constexpr int32_t kMeterDividerPitch = 6;

    const gui::CColor& themeColour() const { return theme; }
    void setThemeColour(const gui::CColor& colour) { theme = colour; }
    // Takes a stored colour: nine characters starting with '#', each further pair a hexadecimal
    // byte (a pair that is not hexadecimal gives 0); any other text leaves the colour as it is.
    void readThemeColour(const std::string& text);
    std::string themeColourText() const;

    // Window opening: finds the bundle's pictures and makes the fonts and the menu triangle.
    void load();
    void release();

    gui::CFontDesc* font(FontRole role) const { return fonts[size_t(role)].get(); }
    gui::CBitmap* menuTriangle() const { return triangle.get(); }
    // "background.png" with "backgroundx2.png" as its 2x variant; null when it cannot be loaded.
    gui::SharedPointer<gui::CBitmap> background() const;

    // A centred caption whose font shrinks, when needed, until the text fits the width.
    gui::CTextLabel* makeCaption(const gui::CRect& rect, const std::string& text, FontRole role);
    // A centred caption whose text changes later: it keeps the layout's font.
    gui::CTextLabel* makeChangingCaption(const gui::CRect& rect, const std::string& text, FontRole role) const;
    // The dark rounded box under menus and the preset name.
    UnitContainer* makeBox(const gui::CRect& rect) const;

private:
    gui::SharedPointer<gui::CFontDesc> fittedFont(FontRole role, const std::string& text, double width);

    gui::CColor theme = kDefaultThemeColour;
    std::array<gui::SharedPointer<gui::CFontDesc>, kNumFontRoles> fonts;
    gui::SharedPointer<gui::CBitmap> triangle;
    gui::SharedPointer<gui::COffscreenContext> measuring;
};

} // namespace scorchwire
