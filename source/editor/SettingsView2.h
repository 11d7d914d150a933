#pragma once

#include "viewkit/CColorChooser.h"
#include "viewkit/COptionMenu.h"
#include "viewkit/CViewContainer.h"
#include "viewkit/IControlListener.h"

#include <cstdint>

namespace scorchwire {

class PushButton;
class ScorchwireEditor;
class TabView;

// The editor's settings page: a dark panel over the whole window with a title band (close and
// help buttons) and two tabs, "GRAPHICS" (view size, theme colour) and "ABOUT" (online manual,
// version). The selected tab is parameter 16.
class SettingsView2 : public gui::CViewContainer, public gui::IControlListener, public gui::IColorChooserDelegate {
public:
    static constexpr int32_t kTabParameter = 16;
    static constexpr int32_t kViewSizeMenuTag = 0;

    SettingsView2(const gui::CRect& size, ScorchwireEditor* editor);

    void valueChanged(gui::CControl*) override {}
    void colorChanged(gui::CColorChooser* chooser, const gui::CColor& color) override;

    // The theme colour for the tab view and the colour chooser.
    void setThemeColour(const gui::CColor& colour);

    TabView* getTabView() const { return tabView; }
    PushButton* getCloseButton() const { return closeButton; }
    gui::CColorChooser* getColorChooser() const { return colorChooser; }
    gui::COptionMenu* getViewSizeMenu() const { return viewSizeMenu; }

private:
    void addTitleBand();
    gui::CView* makeGraphicsPage(const gui::CRect& pageRect);
    gui::CView* makeAboutPage(const gui::CRect& pageRect);

    ScorchwireEditor* editor;
    TabView* tabView = nullptr;
    PushButton* closeButton = nullptr;
    int32_t titleHeight = 32;
    gui::CColorChooser* colorChooser = nullptr;
    gui::COptionMenu* viewSizeMenu = nullptr;
};

} // namespace scorchwire
