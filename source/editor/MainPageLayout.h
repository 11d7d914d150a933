#pragma once

#include "model/AlgorithmTable.h"
#include "model/FilterType.h"
#include "model/ParameterIds.h"
#include "viewkit/CFontDesc.h"
#include "viewkit/COptionMenu.h"
#include "viewkit/CRect.h"

#include <cstdint>

namespace scorchwire {

// The editor's main page as data: every view, its rectangle (unzoomed editor units), its
// parameter, its font and its text, in the order of creation (later rows lie above earlier
// ones). The editor builds the page from these tables at every open; nothing is laid out at run
// time.

// The fonts of the page, by the part they play.
enum class FontRole : int32_t { title, section, driveTitle, caption, presetName };
constexpr int32_t kNumFontRoles = 5;

struct FontFace {
    const char* family;
    gui::CCoord size;
    int32_t style;
};
constexpr FontFace kFontFaces[kNumFontRoles] = {
    {"Cubano", 32, gui::kNormalFace},         // title
    {"Monologue DEMO", 18, gui::kNormalFace}, // section
    {"Monologue DEMO", 28, gui::kNormalFace}, // driveTitle
    {"Tahoma", 10, gui::kNormalFace},         // caption
    {"Tahoma", 13, gui::kBoldFace},           // presetName
};

// What a row makes.
enum class PageItem : int32_t {
    scope,          // the waveform display
    presetBar,      // the preset bar, laid out by kPresetBar
    parameterMenu,  // a box, the menu of the parameter's entries and the menu's triangle
    leftMeter,
    rightMeter,
    settingsButton, // shows the settings page
    label,          // a caption in its font, fitted to its width
    knob,
    algorithmLabel, // the second knob's caption, named by the selected algorithm
    bandPanel,      // the Quadrafuzz band knobs (kBandPanel), shown only for that algorithm
};

struct PageRow {
    PageItem item;
    gui::CRect rect;
    int32_t tag;                // the parameter of a knob or menu; -1 for other views
    const char* text;           // a label's text
    FontRole font;              // a label's font
    const char* const* entries; // a menu's entries
    int32_t entryCount;
    int32_t menuStyle;
};

constexpr PageRow view(PageItem item, const gui::CRect& rect)
{
    return {item, rect, -1, nullptr, FontRole::caption, nullptr, 0, 0};
}
constexpr PageRow knob(const gui::CRect& rect, int32_t tag)
{
    return {PageItem::knob, rect, tag, nullptr, FontRole::caption, nullptr, 0, 0};
}
constexpr PageRow label(const gui::CRect& rect, const char* text, FontRole font)
{
    return {PageItem::label, rect, -1, text, font, nullptr, 0, 0};
}
constexpr PageRow parameterMenu(const gui::CRect& rect, int32_t tag, const char* const* entries, int32_t count,
                                int32_t style)
{
    return {PageItem::parameterMenu, rect, tag, nullptr, FontRole::caption, entries, count, style};
}

// The preset bar's views, in the main page's coordinates.
struct PresetBarLayout {
    gui::CRect box;
    gui::CRect nameDisplay;
    gui::CRect previousArrow;
    gui::CRect nextArrow;
    gui::CRect menuArrow;  // the preset menu lies over it
    gui::CRect actionMenu; // moved to the mouse when it pops up
    gui::CRect actionArea; // right clicks here pop up the load/save menu
};
constexpr PresetBarLayout kPresetBar = {
    {300, 38, 500, 73}, {326, 38, 484, 73}, {300, 41, 312, 71}, {312, 41, 324, 71},
    {481, 42, 499, 68}, {0, 0, 200, 0},     {300, 38, 320, 73},
};

constexpr PageRow kMainPage[] = {
    view(PageItem::scope, {40, 415, 760, 480}),
    view(PageItem::presetBar, kPresetBar.box),
    parameterMenu({345, 155, 455, 175}, kDistoSelect, kAlgorithmNames.data(), kNumAlgorithms,
                  gui::COptionMenu::kCheckStyle),
    view(PageItem::leftMeter, {41, 384, 757, 390}),
    view(PageItem::rightMeter, {41, 392, 757, 398}),
    view(PageItem::settingsButton, {714, 40, 744, 70}),
    label({22, 36, 322, 72}, "SCORCHWIRE", FontRole::title),
    label({361, 120, 441, 156}, "DISTORTION", FontRole::section),
    label({365, 325, 435, 361}, "DRIVE", FontRole::driveTitle),
    label({107, 120, 177, 156}, "PRE-FILTER", FontRole::section),
    label({68, 223, 138, 259}, "CUTOFF", FontRole::caption),
    label({148, 223, 218, 259}, "RES", FontRole::caption),
    label({106, 280, 176, 316}, "ENV", FontRole::caption),
    label({590, 120, 740, 156}, "DISTORTION PARAMETERS", FontRole::section),
    knob({320, 176, 480, 336}, kDistoParam1),
    knob({555, 180, 615, 240}, kDistoParam2),
    view(PageItem::algorithmLabel, {550, 223, 620, 259}),
    knob({630, 180, 690, 240}, kPunch),
    label({625, 223, 695, 259}, "PUNCH", FontRole::caption),
    knob({705, 180, 765, 240}, kAbsorption),
    label({700, 223, 770, 259}, "FILTER", FontRole::caption),
    view(PageItem::bandPanel, {550, 260, 770, 340}),
    knob({72, 180, 132, 240}, kCutoff),
    knob({152, 180, 212, 240}, kResonance),
    knob({118, 250, 166, 298}, kEnvelope),
    parameterMenu({86, 155, 196, 175}, kFilterType, kFilterTypeNames, kNumFilterTypes, 0),
};

// The band panel's views, in the panel's coordinates: each caption lies under its knob.
constexpr PageRow kBandPanel[] = {
    knob({10, 10, 58, 58}, kQuadLowDrive),
    knob({60, 10, 108, 58}, kQuadLowMidDrive),
    knob({110, 10, 158, 58}, kQuadHighMidDrive),
    knob({160, 10, 208, 58}, kQuadHighDrive),
    label({10, 52, 58, 70}, "LOW", FontRole::caption),
    label({60, 52, 108, 70}, "LO MID", FontRole::caption),
    label({110, 52, 158, 70}, "HI MID", FontRole::caption),
    label({160, 52, 208, 70}, "HI", FontRole::caption),
};

// The triangle that marks a menu: 16 x 16 at the menu's top right corner.
constexpr gui::CRect menuTriangleRect(const gui::CRect& menu)
{
    return {menu.right - 15, menu.top + 2, menu.right + 1, menu.top + 18};
}

} // namespace scorchwire
