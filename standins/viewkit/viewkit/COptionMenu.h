#pragma once

#include "viewkit/CMenuItem.h"
#include "viewkit/CParamDisplay.h"

#include <vector>

namespace scorchwire::gui {

class CFrame;
class OptionMenuPopup;

/** A pop-up menu control. Its value is the index of the current entry; a pick from the
    open list (drawn inside the frame) sets it and reports through valueChanged. */
class COptionMenu : public CParamDisplay
{
public:
    enum : int32_t
    {
        kPopupStyle = 1 << 8,
        kCheckStyle = 1 << 9,
        kMultipleCheckStyle = 1 << 10,
    };

    COptionMenu();
    COptionMenu(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background = nullptr,
                CBitmap* backgroundWhenClicked = nullptr, int32_t style = 0);
    ~COptionMenu() override;

    /** Takes over the caller's reference of item. index -1 appends. */
    CMenuItem* addEntry(CMenuItem* item, int32_t index = -1);
    /** Takes over the caller's reference of submenu. */
    CMenuItem* addEntry(COptionMenu* submenu, const std::string& title);
    /** The title "-" adds a separator. */
    CMenuItem* addEntry(const std::string& title, int32_t index = -1, int32_t itemFlags = CMenuItem::kNoFlags);
    CMenuItem* addSeparator(int32_t index = -1);
    CMenuItem* getCurrent() const;
    int32_t getCurrentIndex(bool countSeparator = false) const;
    CMenuItem* getEntry(int32_t index) const;
    int32_t getNbEntries() const { return static_cast<int32_t>(items.size()); }
    /** countSeparator false: index counts only entries that are not separators. */
    bool setCurrent(int32_t index, bool countSeparator = true);
    bool removeEntry(int32_t index);
    bool removeAllEntry();
    bool checkEntry(int32_t index, bool state);
    bool checkEntryAlone(int32_t index);
    bool isCheckEntry(int32_t index) const;
    COptionMenu* getSubMenu(int32_t index) const;
    const std::vector<SharedPointer<CMenuItem>>& getItems() const { return items; }

    /** The index of the last pick and the menu (this one or a sub-menu) it was made in. */
    int32_t getLastResult() const { return lastResult; }
    COptionMenu* getLastItemMenu(int32_t& indexInMenu) const;

    /** Opens the list below the menu; false when the menu is not in a frame. */
    bool popup();
    /** Opens the list with its top-left corner at where (frame coordinates). */
    bool popup(CFrame* frame, const CPoint& where);
    bool isPopupOpen() const { return popupView != nullptr; }
    /** The open list's view (mouse and key events go there), null when closed. */
    CView* getPopupView() const;

    /** Rounds to the nearest entry; values outside the entries are ignored. */
    void setValue(float value) override;
    float getMin() const override { return 0; }
    float getMax() const override { return items.empty() ? 0 : static_cast<float>(items.size() - 1); }

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;

    /** Called by the open list: an entry of usedMenu was picked (index -1: closed without). */
    void popupClosed(COptionMenu* usedMenu, int32_t index);

private:
    std::vector<SharedPointer<CMenuItem>> items;
    SharedPointer<CBitmap> backgroundWhenClicked;
    int32_t currentIndex = -1;
    int32_t lastResult = -1;
    COptionMenu* lastMenu = nullptr;
    OptionMenuPopup* popupView = nullptr;
    uint32_t popupSession = 0;
};

} // namespace scorchwire::gui
