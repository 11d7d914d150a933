/*
 * Checks the option menu's entry list, its mapping between current index and value, and its popup
 * behaviour. The popup covers opening by click, hovering into a submenu, keyboard navigation,
 * Escape, and closing the frame while open. MenuFixture builds a five-entry menu: three items, a
 * "-" separator at index 2, and a submenu at index 4 with two entries. PickRecorder stores, for
 * each valueChanged, the menu that owned the picked item, its index and the top menu's normalized
 * value. popupView is valid only while the list is open.
 */
#include "RenderSupport.h"
#include "viewkit/OptionMenuPopup.h"

#include <gtest/gtest.h>

using namespace scorchwire::gui;
using namespace scorchwire::gui::test;

namespace {
class PickRecorder : public IControlListener
{
public:
    void valueChanged(CControl* control) override
    {
        auto* menu = static_cast<COptionMenu*>(control);
        int32_t index = -1;
        // For a pick inside a submenu, the menu filled in here is the submenu, not the control
        // that fired.
        COptionMenu* used = menu->getLastItemMenu(index);
        picks.push_back({used, index, menu->getValueNormalized()});
    }
    struct Pick { COptionMenu* menu; int32_t index; float normalized; };
    std::vector<Pick> picks;
};

VstKeyCode key(uint8_t virt)
{
    VstKeyCode code;
    code.virt = virt;
    return code;
}

struct MenuFixture : ::testing::Test
{
    void SetUp() override
    {
        frame = makeFrame(400, 300);
        menu = new COptionMenu(CRect(100, 20, 200, 40), &recorder, 4, nullptr, nullptr, COptionMenu::kCheckStyle);
        for (const char* title : {"Overdrive", "Clip Inferno", "-", "Hot Valve"})
            menu->addEntry(title);
        submenu = new COptionMenu();
        submenu->addEntry("Lead");
        submenu->addEntry("Bass");
        menu->addEntry(submenu, "Rock");
        frame->addView(menu);
    }
    void TearDown() override { frame->close(); }
    OptionMenuPopup* popupView() const { return static_cast<OptionMenuPopup*>(menu->getPopupView()); }
    // Level 0 is the top list and level 1 the opened submenu.
    CPoint centreOfItem(size_t level, int32_t index) const { return popupView()->getItemRect(level, index).getCenter(); }

    PickRecorder recorder;
    CFrame* frame = nullptr;
    COptionMenu* menu = nullptr;
    COptionMenu* submenu = nullptr;
};
} // namespace

TEST_F(MenuFixture, EntriesSeparatorsAndCurrentEntry)
{
    EXPECT_EQ(menu->getNbEntries(), 5);
    EXPECT_TRUE(menu->getEntry(2)->isSeparator());
    EXPECT_EQ(menu->getSubMenu(4), submenu);
    // With separators not counted, index 2 is "Hot Valve", real index 3. The bool of
    // getCurrentIndex selects which numbering is returned.
    EXPECT_TRUE(menu->setCurrent(2, false));
    EXPECT_EQ(menu->getCurrent()->getTitle(), "Hot Valve");
    EXPECT_EQ(menu->getCurrentIndex(true), 3);
    EXPECT_EQ(menu->getCurrentIndex(false), 2);
    // Normalized values map as index / (entries − 1): 0.25 × 4 = 1, and 3 / 4 = 0.75 for the third
    // item.
    menu->setValueNormalized(0.25f);
    EXPECT_EQ(menu->getCurrentIndex(true), 1);
    // The expectations show 0.6 landing on index 1, and 9, past the last index 4, leaving it
    // there.
    menu->setValue(0.6f);
    EXPECT_EQ(menu->getCurrentIndex(true), 1);
    menu->setValue(9);
    EXPECT_EQ(menu->getCurrentIndex(true), 1);
    EXPECT_TRUE(menu->checkEntryAlone(3));
    EXPECT_TRUE(menu->isCheckEntry(3));
    EXPECT_FALSE(menu->isCheckEntry(0));
    // Removing entry 0 shifts "Clip Inferno" down to index 0, and the current index follows it.
    EXPECT_TRUE(menu->removeEntry(0));
    EXPECT_EQ(menu->getCurrentIndex(true), 0);
}

TEST_F(MenuFixture, ClickOpensTheListAndAClickOnAnEntryPicksIt)
{
    frame->platformOnMouseDown(CPoint(150, 30), kLButton);
    frame->platformOnMouseUp(CPoint(150, 30), kLButton);
    ASSERT_TRUE(menu->isPopupOpen());
    EXPECT_EQ(frame->getModalView(), menu->getPopupView());
    const CRect first = popupView()->getItemRect(0, 0);
    // The list opens one pixel right of the menu's left edge (100) and one below its bottom (40).
    EXPECT_EQ(first.getTopLeft(), CPoint(101, 41));

    const CPoint target = centreOfItem(0, 3);
    frame->platformOnMouseMoved(target, 0);
    EXPECT_EQ(popupView()->getLists()[0].highlighted, 3);
    frame->platformOnMouseDown(target, kLButton);
    frame->platformOnMouseUp(target, kLButton);
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_EQ(frame->getModalView(), nullptr);
    ASSERT_EQ(recorder.picks.size(), 1u);
    EXPECT_EQ(recorder.picks[0].menu, menu);
    EXPECT_EQ(recorder.picks[0].index, 3);
    EXPECT_FLOAT_EQ(recorder.picks[0].normalized, 0.75f);
    EXPECT_EQ(menu->getCurrent()->getTitle(), "Hot Valve");
}

// A press on a separator leaves the list open. A press outside it closes the list without a pick.
TEST_F(MenuFixture, SeparatorsAndOutsideClicksPickNothing)
{
    menu->popup();
    frame->platformOnMouseDown(centreOfItem(0, 2), kLButton);
    EXPECT_TRUE(menu->isPopupOpen());
    frame->platformOnMouseDown(CPoint(390, 290), kLButton);
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_TRUE(recorder.picks.empty());
}

TEST_F(MenuFixture, HoverOpensASubMenuWhosePickIsReported)
{
    menu->setCurrent(1);
    ASSERT_TRUE(menu->popup(frame, CPoint(20, 100)));
    frame->platformOnMouseMoved(centreOfItem(0, 4), 0);
    ASSERT_EQ(popupView()->getLists().size(), 2u);
    EXPECT_EQ(popupView()->getLists()[1].menu, submenu);
    // The submenu opens to the right of its parent, overlapping by at most two pixels.
    EXPECT_GE(popupView()->getLists()[1].rect.left, popupView()->getLists()[0].rect.right - 2);
    const CPoint bass = centreOfItem(1, 1);
    frame->platformOnMouseMoved(bass, 0);
    // A press alone picks the entry. Picking in the submenu leaves the top menu's current index at
    // 1.
    frame->platformOnMouseDown(bass, kLButton);
    ASSERT_EQ(recorder.picks.size(), 1u);
    EXPECT_EQ(recorder.picks[0].menu, submenu);
    EXPECT_EQ(recorder.picks[0].index, 1);
    EXPECT_EQ(menu->getCurrentIndex(true), 1);
    EXPECT_EQ(submenu->getCurrent()->getTitle(), "Bass");
}

TEST_F(MenuFixture, KeyboardNavigatesSkipsSeparatorsAndEnters)
{
    menu->popup();
    VstKeyCode down = key(VKEY_DOWN), up = key(VKEY_UP), enter = key(VKEY_RETURN), right = key(VKEY_RIGHT),
               left = key(VKEY_LEFT);
    // Three steps down end on 3 because the separator at 2 is skipped. Going up from 0 wraps to
    // the last entry, 4.
    for (int i = 0; i < 3; ++i)
        frame->platformOnKeyDown(down);
    EXPECT_EQ(popupView()->getLists()[0].highlighted, 3);
    frame->platformOnKeyDown(up);
    EXPECT_EQ(popupView()->getLists()[0].highlighted, 1);
    frame->platformOnKeyDown(up);
    frame->platformOnKeyDown(up);
    EXPECT_EQ(popupView()->getLists()[0].highlighted, 4);
    frame->platformOnKeyDown(right);
    ASSERT_EQ(popupView()->getLists().size(), 2u);
    EXPECT_EQ(popupView()->getLists()[1].highlighted, 0);
    frame->platformOnKeyDown(left);
    EXPECT_EQ(popupView()->getLists().size(), 1u);
    // Enter on the submenu entry opens it rather than picking. The following Down and Enter then
    // pick "Bass".
    frame->platformOnKeyDown(enter);
    frame->platformOnKeyDown(down);
    frame->platformOnKeyDown(enter);
    ASSERT_EQ(recorder.picks.size(), 1u);
    EXPECT_EQ(recorder.picks[0].menu, submenu);
    EXPECT_EQ(recorder.picks[0].index, 1);
}

TEST_F(MenuFixture, EscapeClosesWithoutAPickAndTheListStaysInsideTheFrame)
{
    // Opened near the bottom right corner, the list is shifted so that it fits the 400 × 300
    // frame.
    ASSERT_TRUE(menu->popup(frame, CPoint(390, 290)));
    const CRect list = popupView()->getLists()[0].rect;
    EXPECT_LE(list.right, 400);
    EXPECT_LE(list.bottom, 300);
    VstKeyCode escape = key(VKEY_ESCAPE);
    frame->platformOnKeyDown(escape);
    EXPECT_FALSE(menu->isPopupOpen());
    EXPECT_TRUE(recorder.picks.empty());
}

TEST_F(MenuFixture, ClosingTheFrameWithAnOpenListIsSafe)
{
    menu->popup();
    // Keeps the menu alive past the frame's close so its state can still be read.
    SharedPointer<COptionMenu> keep(menu);
    frame->close();
    EXPECT_FALSE(keep->isPopupOpen());
    // TearDown closes frame again, so it needs a fresh one.
    frame = makeFrame(10, 10);
}
