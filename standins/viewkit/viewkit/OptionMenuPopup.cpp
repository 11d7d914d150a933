/*
 * Shows a COptionMenu as a cascade of lists, one list per open level, and reports the outcome
 * through the menu's popupClosed. lists holds the open levels with the root first. openList
 * measures and places a list and appends it. openSubmenuOf drops the deeper levels and then opens
 * the highlighted item's submenu, and findItem hit-tests from the deepest level down. Mouse and
 * keys move highlights and either descend or finish. finish and removed both check finished, so
 * popupClosed is called at most once.
 */
#include "viewkit/OptionMenuPopup.h"

#include "viewkit/CDrawContext.h"
#include "viewkit/COptionMenu.h"
#include "viewkit/TextLayout.h"

#include <algorithm>

namespace scorchwire::gui {

namespace {
constexpr CCoord kItemPadding = 8;
constexpr CCoord kCheckColumn = 18;
constexpr CCoord kArrowColumn = 16;
constexpr CCoord kSeparatorHeight = 7;
constexpr CColor kListColor(38, 40, 44, 250);
constexpr CColor kBorderColor(96, 98, 104, 255);
constexpr CColor kHighlightColor(70, 110, 170, 255);
constexpr CColor kTextColor(232, 232, 232, 255);
constexpr CColor kDisabledTextColor(128, 128, 128, 255);

CFontRef listFont()
{
    return kNormalFont;
}

bool hasCheck(const COptionMenu* menu, int32_t index)
{
    const CMenuItem* item = menu->getEntry(index);
    // An entry shows a tick when it is checked itself or, under kCheckStyle, when it is the menu's
    // current entry.
    return item->isChecked() || ((menu->getStyle() & COptionMenu::kCheckStyle) && menu->getCurrentIndex(true) == index);
}
} // namespace

OptionMenuPopup::OptionMenuPopup(const CRect& frameRect, COptionMenu* menu, const CPoint& where)
: CView(frameRect), menu(menu), itemHeight(listFont()->getSize() + 8)
{
    setWantsFocus(true);
    // The root list opens at where. If it is too wide, it flips so that its right edge sits at
    // where.x.
    openList(menu, where, where.x);
}

CRect OptionMenuPopup::getItemRect(size_t level, int32_t index) const
{
    const List& list = lists[level];
    CCoord top = list.rect.top + 1;
    // Sums the heights of the entries above index, after the 1-unit border. With itemHeight 20 and
    // a separator at entry 1, entry 2 starts at rect.top + 1 + 20 + 7.
    for (int32_t i = 0; i < index; ++i)
        top += list.menu->getEntry(i)->isSeparator() ? kSeparatorHeight : itemHeight;
    const bool separator = list.menu->getEntry(index)->isSeparator();
    return CRect(list.rect.left + 1, top, list.rect.right - 1, top + (separator ? kSeparatorHeight : itemHeight));
}

void OptionMenuPopup::openList(COptionMenu* listMenu, const CPoint& where, CCoord alternativeRight)
{
    CCoord width = 0;
    CCoord height = 2;
    for (int32_t i = 0; i < listMenu->getNbEntries(); ++i)
    {
        const CMenuItem* item = listMenu->getEntry(i);
        height += item->isSeparator() ? kSeparatorHeight : itemHeight;
        width = std::max(width, TextLayout(*listFont(), item->getTitle()).getSize().x);
    }
    // The text width grows by the tick column, the arrow column and the padding on both sides: 18
    // + 16 + 16 = 50.
    width += kCheckColumn + kArrowColumn + 2 * kItemPadding;
    if (listMenu == menu)
        width = std::max(width, menu->getWidth());
    // Keep the list inside the frame: flip to the other side, then shift.
    CRect r(where, CPoint(width, height));
    // A list that overflows on the right is moved so its right edge is alternativeRight. For a
    // submenu that value is the parent's left edge + 2, so the submenu opens to the parent's left.
    // The later checks only shift the list back inside the frame.
    if (r.right > viewSize.right)
        r.offset(alternativeRight - width - r.left, 0);
    if (r.left < viewSize.left)
        r.offset(viewSize.left - r.left, 0);
    if (r.bottom > viewSize.bottom)
        r.offset(0, viewSize.bottom - r.bottom);
    if (r.top < viewSize.top)
        r.offset(0, viewSize.top - r.top);
    lists.push_back({listMenu, r, -1});
    invalid();
}

void OptionMenuPopup::openSubmenuOf(size_t level)
{
    // Closes every level deeper than this one before a new submenu can be appended.
    lists.resize(level + 1);
    const List& list = lists[level];
    if (list.highlighted < 0)
        return;
    COptionMenu* submenu = list.menu->getSubMenu(list.highlighted);
    if (!submenu || submenu->getNbEntries() == 0)
        return;
    const CRect item = getItemRect(level, list.highlighted);
    // The submenu overlaps the parent's right border by 2. It starts 1 above the item, so its
    // first entry, which sits 1 below its top, lines up with the item.
    openList(submenu, CPoint(list.rect.right - 2, item.top - 1), list.rect.left + 2);
}

bool OptionMenuPopup::findItem(const CPoint& where, size_t& level, int32_t& index) const
{
    // Searches from the deepest level down, because later lists are drawn over earlier ones.
    for (size_t l = lists.size(); l-- > 0;)
    {
        if (!lists[l].rect.pointInside(where))
            continue;
        level = l;
        index = -1;
        for (int32_t i = 0; i < lists[l].menu->getNbEntries(); ++i)
            if (getItemRect(l, i).pointInside(where))
                index = i;
        return true;
    }
    return false;
}

void OptionMenuPopup::draw(CDrawContext* context)
{
    context->setFont(listFont());
    for (size_t level = 0; level < lists.size(); ++level)
    {
        const List& list = lists[level];
        context->setFillColor(kListColor);
        context->setFrameColor(kBorderColor);
        context->setLineWidth(1);
        context->drawRect(list.rect, kDrawFilledAndStroked);
        for (int32_t i = 0; i < list.menu->getNbEntries(); ++i)
        {
            const CMenuItem* item = list.menu->getEntry(i);
            const CRect r = getItemRect(level, i);
            if (item->isSeparator())
            {
                context->setFrameColor(kBorderColor);
                const CCoord y = r.top + kSeparatorHeight / 2 - 0.5;
                context->drawLine(CPoint(r.left + 4, y), CPoint(r.right - 4, y));
                continue;
            }
            if (i == list.highlighted && item->isSelectable())
            {
                context->setFillColor(kHighlightColor);
                context->drawRect(r, kDrawFilled);
            }
            context->setDrawMode(kAntiAliasing);
            context->setFontColor(item->isSelectable() ? kTextColor : kDisabledTextColor);
            CRect text(r.left + kCheckColumn + kItemPadding / 2, r.top, r.right - kArrowColumn, r.bottom);
            context->drawString(item->getTitle(), text, kLeftText);
            context->setFrameColor(kTextColor);
            context->setFillColor(kTextColor);
            const CPoint c(r.left + kCheckColumn / 2 + 2, r.top + r.getHeight() / 2);
            if (hasCheck(list.menu, i))
            {
                context->setLineWidth(2);
                auto* path = context->createGraphicsPath();
                path->beginSubpath(CPoint(c.x - 4, c.y));
                path->addLine(CPoint(c.x - 1, c.y + 3));
                path->addLine(CPoint(c.x + 4, c.y - 4));
                context->drawGraphicsPath(path, kPathStroked);
                path->forget();
                context->setLineWidth(1);
            }
            if (item->getSubmenu())
            {
                const CCoord x = r.right - kArrowColumn / 2;
                context->drawPolygon({CPoint(x - 3, c.y - 4), CPoint(x + 2, c.y), CPoint(x - 3, c.y + 4)}, kDrawFilled);
            }
            context->setDrawMode(kAliasing);
        }
    }
    setDirty(false);
}

CMouseEventResult OptionMenuPopup::onMouseDown(CPoint& where, const CButtonState& /*buttons*/)
{
    size_t level = 0;
    int32_t index = -1;
    if (!findItem(where, level, index))
    {
        // A press outside every list closes the popup with no choice.
        finish(nullptr, -1);
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    }
    // Presses on borders and unselectable entries are swallowed without closing the popup.
    if (index < 0)
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    const CMenuItem* item = lists[level].menu->getEntry(index);
    if (!item->isSelectable())
        return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
    lists[level].highlighted = index;
    if (item->getSubmenu())
        openSubmenuOf(level);
    else
        finish(lists[level].menu, index);
    return kMouseDownEventHandledButDontNeedMovedOrUpEvents;
}

CMouseEventResult OptionMenuPopup::onMouseMoved(CPoint& where, const CButtonState& /*buttons*/)
{
    size_t level = 0;
    int32_t index = -1;
    if (!findItem(where, level, index))
        return kMouseEventHandled;
    if (lists[level].highlighted != index)
    {
        // Hovering an entry with a selectable submenu opens that submenu. Any other entry closes
        // the levels below this one.
        lists[level].highlighted = index;
        const CMenuItem* item = lists[level].menu->getEntry(index);
        if (item && item->getSubmenu() && item->isSelectable())
            openSubmenuOf(level);
        else
            lists.resize(level + 1);
        invalid();
    }
    return kMouseEventHandled;
}

CMouseEventResult OptionMenuPopup::onMouseUp(CPoint&, const CButtonState&)
{
    // Choices are made on press, so a release has nothing to do.
    return kMouseEventHandled;
}

void OptionMenuPopup::moveHighlight(int32_t direction)
{
    List& list = lists.back();
    const int32_t count = list.menu->getNbEntries();
    int32_t index = list.highlighted;
    for (int32_t step = 0; step < count; ++step)
    {
        // Stepping wraps around: with 5 entries, index 4 plus 1 gives 0. With no highlight, down
        // starts at 0 and up at count - 1. After count tries with no selectable entry, the
        // highlight stays as it was.
        index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
        if (list.menu->getEntry(index)->isSelectable())
        {
            list.highlighted = index;
            break;
        }
    }
    invalid();
}

int32_t OptionMenuPopup::onKeyDown(VstKeyCode& key)
{
    switch (key.virt)
    {
        case VKEY_DOWN: moveHighlight(1); return kKeyHandled;
        case VKEY_UP: moveHighlight(-1); return kKeyHandled;
        case VKEY_RIGHT:
        {
            const size_t level = lists.size() - 1;
            if (lists[level].highlighted >= 0 && lists[level].menu->getSubMenu(lists[level].highlighted))
            {
                openSubmenuOf(level);
                // The first entry is highlighted only when a submenu was actually opened; an empty
                // submenu adds no level.
                if (lists.size() > level + 1)
                    moveHighlight(1);
            }
            return kKeyHandled;
        }
        case VKEY_LEFT:
            // Left closes the deepest level but never the root list.
            if (lists.size() > 1)
            {
                lists.pop_back();
                invalid();
            }
            return kKeyHandled;
        case VKEY_RETURN:
        case VKEY_ENTER:
        {
            const List& list = lists.back();
            if (list.highlighted < 0)
                return kKeyHandled;
            if (list.menu->getSubMenu(list.highlighted))
            {
                // Return on an entry with a submenu acts like the right arrow.
                VstKeyCode right;
                right.virt = VKEY_RIGHT;
                return onKeyDown(right);
            }
            finish(list.menu, list.highlighted);
            return kKeyHandled;
        }
        case VKEY_ESCAPE: finish(nullptr, -1); return kKeyHandled;
        // Every other key is reported as handled too, so keys are not passed on while the popup is
        // open.
        default: return kKeyHandled;
    }
}

void OptionMenuPopup::finish(COptionMenu* usedMenu, int32_t index)
{
    if (finished)
        return;
    finished = true;
    // keep holds a reference to this view until popupClosed returns, so the popup outlives
    // anything that call does to it.
    SharedPointer<CView> keep(this);
    menu->popupClosed(usedMenu, index);
}

bool OptionMenuPopup::removed(CView* parent)
{
    const bool result = CView::removed(parent);
    // A popup taken down before any choice still reports a cancel, once.
    if (!finished)
    {
        finished = true;
        menu->popupClosed(nullptr, -1);
    }
    return result;
}

} // namespace scorchwire::gui
