#pragma once

#include "viewkit/CColor.h"
#include "viewkit/CFontDesc.h"
#include "viewkit/CViewContainer.h"
#include "viewkit/IControlListener.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scorchwire {

class ParameterEditSink;
class TabButton;

/** A container of pages with a row of tabs along its top or bottom edge; one page is shown
    at a time. When it has a parameter, selecting a tab by mouse writes tab / (tabs - 1) to it. */
class TabView : public gui::CViewContainer, public gui::IControlListener
{
public:
    enum Placement : int32_t
    {
        kTabsTop = 0,
        kTabsBottom = 1,
    };
    static constexpr int32_t kNoParameter = -1;

    /** editor receives the parameter writes (may be null); paramId kNoParameter for none. */
    TabView(const gui::CRect& size, ParameterEditSink* editor, int32_t paramId);

    /** Adds a tab titled title and its page (the page keeps its own rectangle). The view
        takes over the caller's reference of page. */
    void addTab(gui::CView* page, const std::string& title);
    /** Shows page index and selects its tab; ignored for an index out of range or the current one. */
    void selectTab(int32_t index);
    int32_t getCurrentTab() const { return currentTab; }
    int32_t getNumTabs() const { return static_cast<int32_t>(tabs.size()); }
    TabButton* getTab(int32_t index) const;
    gui::CView* getPage(int32_t index) const;

    void valueChanged(gui::CControl* control) override;

    /** A new, empty tab view with this one's rectangle, parameter and look (no parent). */
    TabView* newCopy() const;

    /** Also recolours the existing tabs. */
    void setAccentColour(const gui::CColor& colour);
    const gui::CColor& getAccentColour() const { return accentColour; }
    /** For tabs added afterwards. */
    void setTitleColour(const gui::CColor& colour) { titleColour = colour; }
    /** For tabs added afterwards. */
    void setFrameColour(const gui::CColor& colour) { frameColour = colour; }
    /** Also changes the existing tabs. */
    void setFont(gui::CFontRef newFont);
    void setPlacement(int32_t newPlacement) { placement = newPlacement; }
    int32_t getPlacement() const { return placement; }

private:
    int32_t paramId;
    double tabWidth = 64;
    double tabHeight = 20;
    std::vector<TabButton*> tabs;
    std::vector<gui::CView*> pages;
    int32_t currentTab = -1;
    int32_t placement = kTabsBottom;
    gui::CColor frameColour{176, 176, 176, 255};
    gui::CColor accentColour{0, 143, 214, 254};
    gui::CColor titleColour{255, 255, 255, 255};
    gui::SharedPointer<gui::CFontDesc> font;
    ParameterEditSink* editor;
};

} // namespace scorchwire
