/*
 * Lays out a row of TabButtons, one per page, and keeps the tab and page lists in step by index.
 * Each tab's tag is its index and this view is its listener, so a press arrives at valueChanged,
 * which selects the tab and, when a parameter is set, writes the index scaled to 0..1 through the
 * sink.
 */
#include "editor/controls/TabView.h"

#include "editor/controls/ParameterEditSink.h"
#include "editor/controls/TabButton.h"

namespace scorchwire {

using namespace gui;

namespace {
// Neighbouring tabs overlap by this many pixels.
constexpr double kTabOverlap = 2;
} // namespace

TabView::TabView(const CRect& size, ParameterEditSink* editor, int32_t paramId)
: CViewContainer(size), paramId(paramId), font(kNormalFont), editor(editor)
{
}

void TabView::addTab(CView* page, const std::string& title)
{
    const auto index = static_cast<int32_t>(tabs.size());
    const double top = placement == kTabsTop ? 0 : getHeight() - tabHeight;
    // Tabs start at x = index × (tabWidth − 2); with width 64 the third tab starts at 124, so
    // neighbours overlap by two pixels.
    const CRect rect(CPoint(index * (tabWidth - kTabOverlap), top), CPoint(tabWidth, tabHeight));
    auto* tab = new TabButton(rect, this, index);
    tab->setFont(font.get());
    tab->setTitleColour(titleColour);
    tab->setFrameColour(frameColour);
    tab->setAccentColour(accentColour);
    tab->setTitle(title);
    tab->setDirty();
    addView(tab);
    tabs.push_back(tab);
    // A null or refused page stores nullptr, so pages stays as long as tabs and their indexes line
    // up.
    if (page && addView(page))
        pages.push_back(page);
    else
        pages.push_back(nullptr);
}

void TabView::selectTab(int32_t index)
{
    if (index < 0 || index >= getNumTabs() || index == currentTab)
        return;
    for (int32_t j = 0; j < getNumTabs(); ++j)
    {
        tabs[j]->setValue(j == index ? 1.0f : 0.0f);
        if (pages[j])
            pages[j]->setVisible(j == index);
    }
    currentTab = index;
}

TabButton* TabView::getTab(int32_t index) const
{
    return index >= 0 && index < getNumTabs() ? tabs[index] : nullptr;
}

CView* TabView::getPage(int32_t index) const
{
    return index >= 0 && index < getNumTabs() ? pages[index] : nullptr;
}

void TabView::valueChanged(CControl* control)
{
    const int32_t index = control ? control->getTag() : -1;
    // Ignores a control that isn't the tab at its tag's index, and any value other than exactly 1.
    if (!getTab(index) || getTab(index) != control || control->getValue() != 1)
        return;
    selectTab(index);
    if (paramId != kNoParameter && editor && getNumTabs() >= 2)
    {
        // With three tabs, index 1 gives 0.5 and index 2 gives 1.0; two or more tabs are needed so
        // that the divisor is not zero.
        const double normalized = static_cast<double>(index) / (getNumTabs() - 1);
        if (editor->setParamNormalized(paramId, normalized))
            editor->performEdit(paramId, normalized);
    }
    invalid();
}

TabView* TabView::newCopy() const
{
    auto* copy = new TabView(getViewSize(), editor, paramId);
    copy->tabWidth = tabWidth;
    copy->tabHeight = tabHeight;
    copy->placement = placement;
    copy->frameColour = frameColour;
    copy->accentColour = accentColour;
    copy->titleColour = titleColour;
    copy->font = font;
    return copy;
}

void TabView::setAccentColour(const CColor& colour)
{
    accentColour = colour;
    for (TabButton* tab : tabs)
        tab->setAccentColour(colour);
}

void TabView::setFont(CFontRef newFont)
{
    if (!newFont)
        return;
    font = newFont;
    for (TabButton* tab : tabs)
        tab->setFont(newFont);
}

} // namespace scorchwire
