/*
 * Keeps an ordered list of shared menu items with a current index and opens the list as a modal
 * view in the frame. popup creates an OptionMenuPopup and takes an extra reference on this menu
 * while it is open; the popup calls popupClosed, which ends the session, drops that reference and,
 * on a pick, records it and reports it through beginEdit, valueChanged and endEdit.
 */
#include "viewkit/COptionMenu.h"

#include "viewkit/CFrame.h"
#include "viewkit/OptionMenuPopup.h"

#include <cmath>

namespace scorchwire::gui {

COptionMenu::COptionMenu() : COptionMenu(CRect(), nullptr, -1) {}

COptionMenu::COptionMenu(const CRect& size, IControlListener* listener, int32_t tag, CBitmap* background,
                         CBitmap* backgroundWhenClicked, int32_t style)
: CParamDisplay(size, background, style), backgroundWhenClicked(backgroundWhenClicked)
{
    setListener(listener);
    setTag(tag);
}

COptionMenu::~COptionMenu() = default;

CMenuItem* COptionMenu::addEntry(CMenuItem* item, int32_t index)
{
    if (!item)
        return nullptr;
    // false adopts the caller's reference instead of taking a new one, so the items vector becomes
    // the owner.
    SharedPointer<CMenuItem> owned(item, false);
    if (index < 0 || index >= getNbEntries())
        items.push_back(owned);
    else
    {
        items.insert(items.begin() + index, owned);
        // Inserting at or before the current entry shifts it; e.g. current 2 and an insert at 1
        // give 3, still the same item.
        if (currentIndex >= index)
            ++currentIndex;
    }
    return item;
}

CMenuItem* COptionMenu::addEntry(COptionMenu* submenu, const std::string& title)
{
    return addEntry(new CMenuItem(title, submenu));
}

CMenuItem* COptionMenu::addEntry(const std::string& title, int32_t index, int32_t itemFlags)
{
    if (title == "-")
        return addSeparator(index);
    return addEntry(new CMenuItem(title, itemFlags), index);
}

CMenuItem* COptionMenu::addSeparator(int32_t index)
{
    return addEntry(new CMenuItem("", CMenuItem::kSeparator), index);
}

CMenuItem* COptionMenu::getCurrent() const
{
    return getEntry(currentIndex);
}

int32_t COptionMenu::getCurrentIndex(bool countSeparator) const
{
    // With separators skipped, the result counts the non-separators before the current entry; e.g.
    // A, -, B with B current gives 1.
    if (countSeparator || currentIndex < 0)
        return currentIndex;
    int32_t index = 0;
    for (int32_t i = 0; i < currentIndex; ++i)
        if (!items[i]->isSeparator())
            ++index;
    return index;
}

CMenuItem* COptionMenu::getEntry(int32_t index) const
{
    return index >= 0 && index < getNbEntries() ? items[index].get() : nullptr;
}

bool COptionMenu::setCurrent(int32_t index, bool countSeparator)
{
    if (!countSeparator)
    {
        // Counts only non-separators until the count reaches index, then uses the raw position; if
        // it never does, index becomes -1 and the call fails. E.g. A, -, B with index 1 finds B at
        // 2.
        int32_t counted = -1;
        int32_t i = 0;
        for (; i < getNbEntries(); ++i)
            if (!items[i]->isSeparator() && ++counted == index)
                break;
        index = counted == index ? i : -1;
    }
    if (index < 0 || index >= getNbEntries())
        return false;
    currentIndex = index;
    // In multiple-check style each selection toggles that entry's check mark instead of moving a
    // single mark.
    if (style & kMultipleCheckStyle)
        items[index]->setChecked(!items[index]->isChecked());
    value = static_cast<float>(index);
    invalid();
    return true;
}

bool COptionMenu::removeEntry(int32_t index)
{
    if (index < 0 || index >= getNbEntries())
        return false;
    items.erase(items.begin() + index);
    // Removing the current entry clears the selection; removing one before it shifts the index
    // down to stay on the same item.
    if (currentIndex == index)
        currentIndex = -1;
    else if (currentIndex > index)
        --currentIndex;
    invalid();
    return true;
}

bool COptionMenu::removeAllEntry()
{
    items.clear();
    currentIndex = -1;
    invalid();
    return true;
}

bool COptionMenu::checkEntry(int32_t index, bool state)
{
    CMenuItem* item = getEntry(index);
    if (!item || item->isSeparator())
        return false;
    item->setChecked(state);
    return true;
}

bool COptionMenu::checkEntryAlone(int32_t index)
{
    if (!getEntry(index))
        return false;
    for (int32_t i = 0; i < getNbEntries(); ++i)
        items[i]->setChecked(i == index);
    return true;
}

bool COptionMenu::isCheckEntry(int32_t index) const
{
    CMenuItem* item = getEntry(index);
    return item && item->isChecked();
}

COptionMenu* COptionMenu::getSubMenu(int32_t index) const
{
    CMenuItem* item = getEntry(index);
    return item ? item->getSubmenu() : nullptr;
}

COptionMenu* COptionMenu::getLastItemMenu(int32_t& indexInMenu) const
{
    indexInMenu = lastMenu ? lastResult : -1;
    return lastMenu;
}

bool COptionMenu::popup()
{
    CFrame* frame = getFrame();
    if (!frame)
        return false;
    const CRect r = getFrameRect();
    return popup(frame, CPoint(r.left, r.bottom));
}

bool COptionMenu::popup(CFrame* frame, const CPoint& where)
{
    // Refused when already open or empty; a session id of 0 means the frame refused, and the view
    // made here is released.
    if (!frame || popupView || items.empty())
        return false;
    auto* view = new OptionMenuPopup(frame->getUnzoomedRect(), this, where);
    popupSession = frame->beginModalViewSession(view);
    if (popupSession == 0)
    {
        view->forget();
        return false;
    }
    popupView = view;
    // This reference keeps the menu alive while the list is open; popupClosed adopts it in its
    // local SharedPointer and drops it on return.
    remember();
    invalid();
    return true;
}

CView* COptionMenu::getPopupView() const
{
    return popupView;
}

void COptionMenu::popupClosed(COptionMenu* usedMenu, int32_t index)
{
    SharedPointer<COptionMenu> self(this, false);
    if (CFrame* frame = popupView ? popupView->getFrame() : nullptr)
        frame->endModalViewSession(popupSession);
    popupView = nullptr;
    popupSession = 0;
    invalid();
    // A close without a pick leaves the last result unchanged.
    if (!usedMenu || index < 0)
        return;
    lastMenu = usedMenu;
    lastResult = index;
    beginEdit();
    // A pick in this menu goes through setValue; a pick in a sub-menu sets that sub-menu's entry,
    // yet this menu's valueChanged reports it.
    if (usedMenu == this)
        setValue(static_cast<float>(index));
    else
        usedMenu->setCurrent(index);
    valueChanged();
    endEdit();
}

void COptionMenu::setValue(float newValue)
{
    if (std::isnan(newValue))
        return;
    // Rounds to the nearest entry: 1.6 selects entry 2. NaN and indices outside the list are
    // ignored.
    const long index = std::lround(newValue);
    if (index < 0 || index >= getNbEntries())
        return;
    setCurrent(static_cast<int32_t>(index));
}

void COptionMenu::draw(CDrawContext* context)
{
    if (!(style & kNoDrawStyle))
    {
        if (popupView && backgroundWhenClicked)
            context->drawBitmap(backgroundWhenClicked.get(), viewSize);
        else
            drawBack(context);
        if (!(style & kNoTextStyle))
            if (CMenuItem* item = getCurrent())
                drawText(context, item->getTitle());
    }
    setDirty(false);
}

CMouseEventResult COptionMenu::onMouseDown(CPoint& /*where*/, const CButtonState& buttons)
{
    if (!(buttons & (kLButton | kRButton)))
        return kMouseEventNotHandled;
    // A left or right press opens the list; later moves and releases go to the modal popup, not
    // here.
    popup();
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

} // namespace scorchwire::gui
