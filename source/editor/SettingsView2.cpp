/*
 * Builds the settings page as a container with a title band (close and help buttons) above a tab
 * view holding a graphics page and an about page. Every button and the colour chooser report back
 * to the editor, which hides the page, opens the manual and applies or resets the theme colour.
 * The view size menu reports to the editor's view size listener rather than to this page.
 * setThemeColour writes through the tabView and colorChooser pointers, so it needs the constructor
 * to have finished.
 */
#include "editor/SettingsView2.h"

#include "controller/ZuruveRizController.h"
#include "editor/ScorchwireEditor.h"
#include "editor/controls/MyBitmap.h"
#include "editor/controls/PushButton.h"
#include "editor/controls/TabView.h"
#include "model/PluginIdentity.h"
#include "viewkit/COptionMenu.h"
#include "viewkit/CTextLabel.h"

#include <cmath>

namespace scorchwire {

using namespace gui;

namespace {

const CColor kPageColour{0, 0, 0, 255};
constexpr float kPageAlpha = 0.92f;
const CColor kTitleColour{127, 127, 127, 255};
constexpr float kTitleAlpha = 0.4f;
const CColor kButtonTextColour{200, 200, 200, 255};
const CColor kTabBackColour{48, 48, 48, 255};
constexpr float kTabViewAlpha = 0.9f;
const CColor kTabFrameColour{255, 255, 255, 255};
const CColor kTabTitleColour{164, 164, 164, 255};
constexpr double kTabRowHeight = 20;
// Entries in menu index order; makeGraphicsPage sets the selection from hidden parameter 0, so
// this order decides which size a stored value picks.
constexpr const char* kViewSizeEntries[] = {"75%", "100%", "125%", "150%", "175%", "200%"};

// Returns a new transparent label; the caller adds it to a page.
CTextLabel* makeLabel(const CRect& rect, const std::string& text, CFontRef font, const CColor& colour,
                      CHoriTxtAlign align = kCenterText)
{
    auto* label = new CTextLabel(rect, text);
    label->setTransparency(true);
    label->setFont(font);
    label->setFontColor(colour);
    label->setHoriAlign(align);
    return label;
}

} // namespace

SettingsView2::SettingsView2(const CRect& size, ScorchwireEditor* editor) : CViewContainer(size), editor(editor)
{
    setBackgroundColor(kPageColour);
    setAlphaValue(kPageAlpha);
    addTitleBand();

    const CRect tabRect(0, titleHeight, getWidth(), getHeight());
    // The tab view gets the editor as its edit sink together with kTabParameter, so picking a tab
    // reaches the editor as a parameter change.
    tabView = new TabView(tabRect, editor, kTabParameter);
    tabView->setBackgroundColor(kTabBackColour);
    tabView->setAlphaValue(kTabViewAlpha);
    tabView->setPlacement(TabView::kTabsTop);
    tabView->setFrameColour(kTabFrameColour);
    tabView->setAccentColour(editor->getThemeColour());
    tabView->setTitleColour(kTabTitleColour);
    tabView->setFont(makeOwned<CFontDesc>("Tahoma", 12).get());
    // Pages start kTabRowHeight below the tab view's top, leaving the row where the tab titles
    // sit.
    const CRect pageRect(0, kTabRowHeight, tabRect.getWidth(), tabRect.getHeight());
    tabView->addTab(makeGraphicsPage(pageRect), "GRAPHICS");
    tabView->addTab(makeAboutPage(pageRect), "ABOUT");
    addView(tabView);

    // Restores the selected tab by scaling the normalized tab parameter to the index range and
    // rounding. With two tabs, 0.6 gives round(0.6 * 1) = 1, ABOUT, and 0.4 gives 0, GRAPHICS.
    // Without a controller the first tab is selected.
    const double tab = std::round(editor->getZuruveRizController()
                                      ? editor->getController()->getParamNormalized(kTabParameter) * (tabView->getNumTabs() - 1)
                                      : 0.0);
    tabView->selectTab(int32_t(tab));
}

void SettingsView2::addTitleBand()
{
    auto* title = makeLabel(CRect(0, 0, getWidth(), 34), "SETTINGS", makeOwned<CFontDesc>("Tahoma", 23, kBoldFace).get(),
                            kTitleColour);
    title->setAlphaValue(kTitleAlpha);
    addView(title);

    auto quit = makeOwned<MyBitmap>(CResourceDescription("quit.png"));
    auto quitPressed = makeOwned<MyBitmap>(CResourceDescription("quit_pressed.png"));
    // A zero width means quit.png did not load; then no resolution variants are added, and the
    // close button becomes a text X in the same corner.
    if (quit->getWidth() > 0) {
        quit->addResolutionVariant("quit_1.5x.png");
        quit->addResolutionVariant("quit_2x.png");
        quitPressed->addResolutionVariant("quit_pressed_1.5x.png");
        quitPressed->addResolutionVariant("quit_pressed_2x.png");
        closeButton = new PushButton(CRect(CPoint(getWidth() - 36, 6), quit->getSize()), 0);
        closeButton->setBitmap(quit.get());
        // The pressed image is set only when it loaded.
        if (quitPressed->getWidth() > 0)
            closeButton->setPressedBitmap(quitPressed.get());
    } else {
        closeButton = new PushButton(CRect(getWidth() - 36, 6, getWidth() - 12, 30), 0);
        closeButton->setText("X");
        closeButton->setTextColour(kButtonTextColour);
    }
    // The lambda captures this page and asks its editor to hide the settings.
    closeButton->setClickAction([this] { this->editor->hideSettings(); });
    addView(closeButton);

    auto* help = new PushButton(CRect(12, 6, 36, 30), 0);
    help->setText("?");
    help->setTextColour(kButtonTextColour);
    help->setClickAction([this] { this->editor->openManual(); });
    addView(help);
}

CView* SettingsView2::makeGraphicsPage(const CRect& pageRect)
{
    auto* page = new CViewContainer(pageRect);
    page->setTransparency(true);
    auto labelFont = makeOwned<CFontDesc>("Tahoma", 16);
    const CColor white = kWhiteCColor;
    page->addView(makeLabel(CRect(200, 20, 330, 44), "VIEW SIZE:", labelFont.get(), white, kLeftText));

    // The listener is the editor's view size listener, not this page, whose valueChanged does
    // nothing; the selection comes from hidden parameter 0 only when a controller exists.
    viewSizeMenu = new COptionMenu(CRect(300, 20, 360, 44), editor->getViewSizeListener(), kViewSizeMenuTag);
    for (const char* entry : kViewSizeEntries)
        viewSizeMenu->addEntry(entry);
    viewSizeMenu->setFont(labelFont.get());
    viewSizeMenu->setFontColor(white);
    viewSizeMenu->setBackColor(CColor(30, 30, 30, 255));
    viewSizeMenu->setFrameColor(CColor(90, 90, 90, 255));
    if (auto* controller = editor->getZuruveRizController())
        viewSizeMenu->setValueNormalized(float(controller->getHiddenParam(0)));
    page->addView(viewSizeMenu);

    page->addView(makeLabel(CRect(200, 180, 330, 204), "SET COLOR:", labelFont.get(), white, kLeftText));
    CColorChooserUISettings settings;
    settings.fontColor = kWhiteCColor;
    settings.margin = CPoint(5, 5);
    // This page is the chooser's delegate, so each pick reaches colorChanged and then the editor;
    // the chooser starts at the editor's current theme colour.
    colorChooser = new CColorChooser(this, editor->getThemeColour(), settings);
    colorChooser->setViewSize(CRect(300, 180, 600, 360));
    page->addView(colorChooser);

    auto* reset = new PushButton(CRect(375, 380, 525, 412), 0);
    reset->setText("RESET COLOR");
    reset->setTextColour(kButtonTextColour);
    // Reset goes through the editor, so the default colour takes the same path as a picked one.
    reset->setClickAction([this] { this->editor->resetThemeColour(); });
    page->addView(reset);
    return page;
}

CView* SettingsView2::makeAboutPage(const CRect& pageRect)
{
    auto* page = new CViewContainer(pageRect);
    page->setTransparency(true);
    auto labelFont = makeOwned<CFontDesc>("Tahoma", 20, kBoldFace);
    page->addView(makeLabel(CRect(20, 220, 240, 260), "Online Manual:", labelFont.get(), kWhiteCColor, kLeftText));

    auto* manual = new PushButton(CRect(20, 270, 160, 310), 0);
    manual->setText("OPEN MANUAL");
    manual->setTextColour(CColor(255, 255, 255, 255));
    manual->setClickAction([this] { this->editor->openManual(); });
    page->addView(manual);

    page->addView(makeLabel(CRect(620, 394, 800, 434), std::string("Scorchwire v") + kVersionString, labelFont.get(),
                            CColor(255, 255, 255, 255)));
    return page;
}

void SettingsView2::colorChanged(CColorChooser*, const CColor& color)
{
    // Forwards each chooser change to the editor, which keeps the theme colour; this page's own
    // accent changes only through setThemeColour.
    editor->applyThemeColour(color);
}

void SettingsView2::setThemeColour(const CColor& colour)
{
    tabView->setAccentColour(colour);
    colorChooser->setColor(colour);
}

} // namespace scorchwire
