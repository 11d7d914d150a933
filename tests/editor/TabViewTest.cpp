/*
 * Tests TabView: where its tab buttons sit along the top or bottom edge, how a click on a tab
 * shows its page and writes a parameter through a ParameterEditSink, and what selection by code
 * does. EditLog records each set and perform call as a string and can refuse sets through accept.
 * Fixture builds a 300 × 200 view with pages between the tab rows; its click hit-tests a point on
 * the tab row and sends a press and release to the view found there.
 */
#include "editor/controls/TabView.h"

#include "editor/controls/ParameterEditSink.h"
#include "editor/controls/TabButton.h"

#include "PixelSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace scorchwire;
using namespace scorchwire::gui;
using scorchwire::test::drawView;

namespace {

// Appears as "16" in the recorded call strings.
constexpr int32_t kSettingsTabParameter = 16;

struct EditLog : ParameterEditSink
{
    bool setParamNormalized(int32_t id, double value) override
    {
        // std::to_string of a double prints six decimals, so 0.5 is recorded as "0.500000".
        calls.push_back("set " + std::to_string(id) + " " + std::to_string(value));
        // What is returned here decides whether performEdit follows, as RefusedValueIsNotPerformed
        // shows.
        return accept;
    }
    void performEdit(int32_t id, double value) override
    {
        calls.push_back("perform " + std::to_string(id) + " " + std::to_string(value));
    }

    std::vector<std::string> calls;
    bool accept = true;
};

// edits is declared before view, so it is constructed before the view is given its address and
// destroyed after the view.
struct Fixture
{
    explicit Fixture(int32_t placement, int tabCount = 3, int32_t paramId = kSettingsTabParameter)
    : view(makeOwned<TabView>(CRect(0, 0, 300, 200), &edits, paramId))
    {
        view->setPlacement(placement);
        for (int i = 0; i < tabCount; ++i)
            view->addTab(new CView(CRect(0, 20, 300, 180)), "Tab " + std::to_string(i));
    }

    /** Presses and releases the left button at x on the tab row; answers the view hit. */
    CView* click(CCoord x)
    {
        // y = 10 is the middle of the top row (0…20), and y = 190 the middle of the bottom row
        // (180…200).
        CPoint where(x, view->getPlacement() == TabView::kTabsTop ? 10 : 190);
        CView* hit = view->getViewAt(where);
        if (hit)
        {
            hit->onMouseDown(where, kLButton);
            hit->onMouseUp(where, kLButton);
        }
        return hit;
    }

    EditLog edits;
    SharedPointer<TabView> view;
};

} // namespace

TEST(TabView, PlacesOverlappingTabsAlongTheChosenEdge)
{
    struct PlacementCase
    {
        int32_t placement;
        CCoord top;
    };
    for (const auto& c : {PlacementCase{TabView::kTabsTop, 0}, PlacementCase{TabView::kTabsBottom, 180}})
    {
        Fixture f(c.placement);
        ASSERT_EQ(f.view->getNumTabs(), 3);
        // Tabs are 64 wide but step by 62, so neighbours overlap by 2 pixels: 0…64, 62…126,
        // 124…188.
        const CCoord lefts[] = {0, 62, 124};
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ(f.view->getTab(i)->getViewSize(), CRect(lefts[i], c.top, lefts[i] + 64, c.top + 20));
            EXPECT_EQ(f.view->getTab(i)->getTag(), i);
            EXPECT_EQ(f.view->getTab(i)->getTitle(), "Tab " + std::to_string(i));
        }
        // x = 63 lies inside both tab 0 and tab 1.
        EXPECT_EQ(f.click(63), f.view->getTab(1)) << "a later tab lies over the overlap";
    }
    EXPECT_EQ(Fixture(TabView::kTabsTop).view->getCurrentTab(), -1) << "no tab selected at first";
}

TEST(TabView, ClickingATabShowsItsPageAndWritesTheParameter)
{
    Fixture f(TabView::kTabsTop);
    struct ClickCase
    {
        CCoord x;
        int32_t tab;
        const char* value;
    };
    // The written value is index / (count − 1): 2 / 2 = 1, 0 / 2 = 0, 1 / 2 = 0.5. The x positions
    // 130, 5 and 100 each fall in a single tab.
    const ClickCase cases[] = {{130, 2, "1.000000"}, {5, 0, "0.000000"}, {100, 1, "0.500000"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tab);
        f.edits.calls.clear();
        EXPECT_EQ(f.click(c.x), f.view->getTab(c.tab));
        // The set call always comes before the perform call.
        EXPECT_EQ(f.edits.calls, (std::vector<std::string>{std::string("set 16 ") + c.value,
                                                            std::string("perform 16 ") + c.value}));
        EXPECT_EQ(f.view->getCurrentTab(), c.tab);
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_EQ(f.view->getPage(j)->isVisible(), j == c.tab);
            EXPECT_EQ(f.view->getTab(j)->getValue(), j == c.tab ? 1.0f : 0.0f);
        }
    }
}

TEST(TabView, SelectedTabIgnoresTheNextPress)
{
    Fixture f(TabView::kTabsTop);
    f.click(130);
    f.edits.calls.clear();
    CPoint where(130, 10);
    // The press goes straight to the already selected tab, which selectTab leaves locked.
    f.view->getTab(2)->onMouseDown(where, kLButton);
    EXPECT_TRUE(f.edits.calls.empty());
}

TEST(TabView, WritesNothingWithoutAParameterOrWithOneTab)
{
    // Both cases still select tab 0 on a click, but neither writes anything.
    for (auto [tabs, paramId] : {std::pair{3, TabView::kNoParameter}, std::pair{1, kSettingsTabParameter}})
    {
        Fixture f(TabView::kTabsTop, tabs, paramId);
        f.click(5);
        EXPECT_EQ(f.view->getCurrentTab(), 0);
        EXPECT_TRUE(f.edits.calls.empty());
    }
}

TEST(TabView, RefusedValueIsNotPerformed)
{
    Fixture f(TabView::kTabsTop);
    f.edits.accept = false;
    f.click(130);
    // The refused set is recorded, and no perform call follows it.
    EXPECT_EQ(f.edits.calls, std::vector<std::string>{"set 16 1.000000"});
}

TEST(TabView, SelectTabIgnoresIndicesOutOfRangeAndTheCurrentOne)
{
    Fixture f(TabView::kTabsTop);
    f.view->selectTab(1);
    EXPECT_EQ(f.view->getCurrentTab(), 1);
    EXPECT_TRUE(f.view->getTab(1)->isLocked());
    // 3 is one past the last tab, 7 and −1 are out of range, and 1 is the current tab.
    for (int32_t index : {3, 7, -1, 1})
    {
        f.view->selectTab(index);
        EXPECT_EQ(f.view->getCurrentTab(), 1) << index;
        EXPECT_TRUE(f.view->getPage(1)->isVisible());
    }
    EXPECT_TRUE(f.edits.calls.empty()) << "selecting by code writes no parameter";
}

TEST(TabView, AccentColourReachesExistingTabsStrongWhenSelected)
{
    Fixture f(TabView::kTabsTop);
    f.view->selectTab(0);
    // The accent is set after the tabs exist, so the view must pass it on to them.
    f.view->setAccentColour(CColor(200, 40, 10, 255));
    TabButton* selected = f.view->getTab(0);
    TabButton* idle = f.view->getTab(1);
    EXPECT_EQ(idle->getAccentColour(), CColor(200, 40, 10, 255));
    // Sample the plate in a corner, away from the title.
    EXPECT_EQ(drawView(*selected, 300, 40).pixel(3, 16), CColor(200, 40, 10, 255));
    // x = 65 is 3 pixels inside tab 1, which starts at 62; an idle tab shows the accent faintly,
    // at alpha 32.
    const CColor faint = drawView(*idle, 300, 40).pixel(65, 16);
    EXPECT_EQ(faint.alpha, 32);
    EXPECT_NEAR(faint.red, 200, 2) << "premultiplied storage rounds faint colours";
    // Tab 1's leftmost column lies outside the plate's inset, so it stays transparent.
    EXPECT_EQ(drawView(*idle, 300, 40).pixel(62, 16).alpha, 0) << "outside the plate inset";
}
