/*
 * Checks the static main-page layout tables rather than a live editor. Every parameter id below
 * kProgramChange must own exactly one control across kMainPage and kBandPanel, and no other id may
 * own one. Every rect must fit its container: the editor page, the preset bar box, or the band
 * panel. Band panel rows are checked in the panel's local coordinates, with the panel's size taken
 * from its own row in kMainPage.
 */
#include "editor/EditorZoom.h"
#include "editor/MainPageLayout.h"

#include <gtest/gtest.h>

#include <map>

namespace scorchwire::editortest {
namespace {

// Edges are inclusive, so a rect that touches the container's border still counts as inside.
bool inside(const gui::CRect& inner, const gui::CRect& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

const gui::CRect& bandPanelRect()
{
    for (const PageRow& row : kMainPage)
        if (row.item == PageItem::bandPanel)
            return row.rect;
    // A default-constructed rect is returned when no band panel row exists, and the band panel
    // checks are then measured against it.
    static const gui::CRect none;
    return none;
}

TEST(MainPageLayoutTest, EveryParameterBelowTheProgramHasOneControlAndNoOtherHasAny)
{
    // controls[id] inside the loop below inserts a zero entry for every id from 0 to
    // kNumParameters-1. The size check can therefore fail only when some row's tag is
    // kNumParameters or higher.
    std::map<int32_t, int> controls;
    for (const PageRow& row : kMainPage)
        if (row.tag >= 0)
            ++controls[row.tag];
    for (const PageRow& row : kBandPanel)
        if (row.tag >= 0)
            ++controls[row.tag];
    for (int32_t id = 0; id < kNumParameters; ++id)
        EXPECT_EQ(controls[id], id < kProgramChange ? 1 : 0) << id;
    EXPECT_EQ(controls.size(), size_t(kNumParameters));
}

TEST(MainPageLayoutTest, ViewsLieInsideTheirPageOrPanel)
{
    const gui::CRect page(0, 0, kEditorWidth, kEditorHeight);
    for (const PageRow& row : kMainPage) {
        EXPECT_TRUE(inside(row.rect, page)) << int(row.item) << " at " << row.rect.left << "," << row.rect.top;
        if (row.item == PageItem::parameterMenu) {
            EXPECT_TRUE(inside(menuTriangleRect(row.rect), page));
            EXPECT_GT(row.entryCount, 1);
        }
        if (row.item == PageItem::label) {
            EXPECT_NE(row.text, nullptr);
        }
    }
    const gui::CRect panel = bandPanelRect();
    for (const PageRow& row : kBandPanel)
        EXPECT_TRUE(inside(row.rect, gui::CRect(0, 0, panel.getWidth(), panel.getHeight()))) << row.tag;
    for (const gui::CRect& rect : {kPresetBar.nameDisplay, kPresetBar.previousArrow, kPresetBar.nextArrow,
                                   kPresetBar.menuArrow, kPresetBar.actionArea})
        EXPECT_TRUE(inside(rect, kPresetBar.box)) << rect.left << "," << rect.top;
}

} // namespace
} // namespace scorchwire::editortest
