#pragma once

#include "viewkit/CView.h"

#include <vector>

namespace scorchwire::gui {

class COptionMenu;

/** The open list of a COptionMenu: a view over the whole frame (a modal session) that draws
    the list and its open sub-menu lists and handles mouse and key navigation. */
class OptionMenuPopup : public CView
{
public:
    OptionMenuPopup(const CRect& frameRect, COptionMenu* menu, const CPoint& where);

    void draw(CDrawContext* context) override;
    CMouseEventResult onMouseDown(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseMoved(CPoint& where, const CButtonState& buttons) override;
    CMouseEventResult onMouseUp(CPoint& where, const CButtonState& buttons) override;
    int32_t onKeyDown(VstKeyCode& key) override;
    bool removed(CView* parent) override;

    /** The open lists, outermost first, and their highlighted entries (-1: none). */
    struct List
    {
        COptionMenu* menu;
        CRect rect;
        int32_t highlighted;
    };
    const std::vector<List>& getLists() const { return lists; }
    /** The rectangle of entry index of list level (frame coordinates). */
    CRect getItemRect(size_t level, int32_t index) const;

private:
    void openList(COptionMenu* menu, const CPoint& where, CCoord alternativeRight);
    void openSubmenuOf(size_t level);
    bool findItem(const CPoint& where, size_t& level, int32_t& index) const;
    void moveHighlight(int32_t direction);
    void finish(COptionMenu* usedMenu, int32_t index);

    COptionMenu* menu;
    std::vector<List> lists;
    CCoord itemHeight;
    bool finished = false;
};

} // namespace scorchwire::gui
