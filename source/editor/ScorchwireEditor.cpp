/*
 * Builds the editor's main page from the kMainPage rows at every open, colours it from the theme
 * read out of the settings file, and at close forgets every raw view pointer once the frame has
 * closed. A turned control reaches the controller through valueChanged and then the host through
 * performEdit; values coming back arrive in updateControl, which also renames the second knob's
 * caption and shows the band panel only for Quadrafuzz. The zoom follows the controller's hidden
 * view-size value, and getSize and onSize treat self-sizing hosts apart. The same object answers
 * IEditorSnapshot, so a window can be opened offscreen, rendered to PNG or have its preset menu
 * read as text.
 */
#include "editor/ScorchwireEditor.h"

#include "controller/ZuruveRizController.h"
#include "editor/EditorZoom.h"
#include "editor/HostDetection.h"
#include "editor/SettingsView2.h"
#include "editor/controls/BurgerButton.h"
#include "editor/controls/Knob.h"
#include "editor/controls/UnitContainer.h"
#include "editor/meters/Oscilloscope.h"
#include "editor/meters/Vumeter.h"
#include "model/PluginIdentity.h"
#include "model/Selector.h"
#include "settings/AppSupportFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "viewkit/FrameSnapshot.h"
#include "viewkit/IPlatformFrame.h"

#include <cstring>

namespace scorchwire {

using namespace gui;
using Steinberg::ViewRect;
using Steinberg::tresult;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

DEF_CLASS_IID(IEditorSnapshot)

namespace {
constexpr const char* kManualPath = "/downloads/manuals/Scorchwire_User_Manual.pdf";
}

ScorchwireEditor::ScorchwireEditor(Steinberg::Vst::ZuruveRizController* controller)
: VSTGUIEditor(controller), zuruveRiz(controller), parameterListener(Steinberg::owned(new ParameterListener)),
  controllerPort(*controller), presetBar(controllerPort), viewSizeListener(controller)
{
    ViewRect initial(0, 0, int32_t(kEditorWidth), int32_t(kEditorHeight));
    rect = initial;
    // The zoom starts from the controller's hidden view-size value, so a reopened editor asks for
    // the size it last had; requestResize applies it once a frame exists.
    zoom = zoomForViewSize(controller->getHiddenParam(HiddenParamStore::kViewSize));
}

ScorchwireEditor::~ScorchwireEditor()
{
    close();
}

bool PLUGIN_API ScorchwireEditor::open(void* parent, const PlatformType& platformType)
{
    // A second open keeps the first window and builds nothing.
    if (windowOpen)
        return true;
    // Only the theme colour key of the plug-in UI section is read here; the stored view size comes
    // from readStoredViewSize further down.
    IniFile settings;
    settings.load(settingsFilePath());
    zuruveRiz->setEditor(this);
    appearance.load();
    if (const IniSection* ui = settings.find(kSettingsPluginUiSection))
        if (const std::string* text = ui->find(kSettingsColorKey))
            appearance.readThemeColour(*text);

    // The frame keeps the layout's units; its zoom makes it as large as the view rectangle.
    frame = new CFrame(baseRect, this);
    // The frame keeps layout units and only scales: a view rectangle 1.5 times kEditorWidth wide
    // gives zoom 1.5.
    frame->setZoom(double(getRect().getWidth()) / kEditorWidth);
    mainContainer = new CViewContainer(baseRect);
    mainContainer->setBackgroundColor(EditorAppearance::kPageBackground);
    // Drops on the page reach onDrop, which hands them to the preset bar.
    mainContainer->setDropTarget(this);
    frame->addView(mainContainer);
    // The frame reports presses to onMouseDown before its views see them.
    frame->registerMouseObserver(this);
    if (auto background = appearance.background())
        mainContainer->setBackground(background.get());

    // Rows are made in table order, so later rows lie above earlier ones; the presetBar row needs
    // frame set already, because the bar keeps it for its dialogs and rename session.
    for (const PageRow& row : kMainPage)
        addView(mainContainer, row);

    double viewSize = 0;
    // applyHiddenParam returns false and leaves the zoom alone while windowOpen is still false, so
    // this only updates the controller's value.
    if (readStoredViewSize(viewSize))
        zuruveRiz->setHiddenParam(HiddenParamStore::kViewSize, viewSize);

    // Added after the main container, so the settings page lies over the whole page; it stays
    // hidden until the burger button shows it.
    settingsView = new SettingsView2(baseRect, this);
    frame->addView(settingsView);
    settingsView->setVisible(false);
    settingsView->setThemeColour(appearance.themeColour());

    parameterListener->setTarget(this);
    // The listener is attached only while a window is open; close detaches it and clears its
    // target.
    parameterListener->attach(*zuruveRiz);

    frame->open(parent, platformType);
    // windowOpen becomes true only after the frame is open, and requestResize does nothing without
    // a frame.
    windowOpen = true;
    requestResize();

    presetBar.windowShown();
    // The caption and band panel were built for the overdrive entry, so they are set here to the
    // algorithm actually selected.
    relabelAlgorithmControls(getController()->getParamNormalized(kDistoSelect));
    return true;
}

void ScorchwireEditor::addView(CViewContainer* parent, const PageRow& row)
{
    switch (row.item) {
    case PageItem::scope:
        scope = new Oscilloscope(row.rect);
        scope->setLineColour(appearance.themeColour());
        parent->addView(scope);
        break;
    case PageItem::presetBar:
        presetBar.build(*parent, *frame, appearance);
        break;
    case PageItem::parameterMenu:
        addParameterMenu(parent, row);
        break;
    case PageItem::leftMeter:
        meterLeft = addMeter(parent, row.rect);
        break;
    case PageItem::rightMeter:
        meterRight = addMeter(parent, row.rect);
        break;
    case PageItem::settingsButton: {
        auto* burger = new BurgerButton(row.rect);
        burger->setAction([this] { showSettings(); });
        parent->addView(burger);
        break;
    }
    case PageItem::label:
        parent->addView(appearance.makeCaption(row.rect, row.text, row.font));
        break;
    case PageItem::knob:
        addKnob(parent, row.rect, row.tag);
        break;
    case PageItem::algorithmLabel:
        // The starting text is the overdrive entry's caption; relabelAlgorithmControls replaces
        // it.
        param2Label = appearance.makeChangingCaption(row.rect, kAlgorithmTable[kOverdrive].param2Label, row.font);
        parent->addView(param2Label);
        break;
    case PageItem::bandPanel:
        addBandPanel(parent, row.rect);
        break;
    }
}

void ScorchwireEditor::addKnob(CViewContainer* parent, const CRect& rect, int32_t tag)
{
    auto* knob = new Knob(rect, this, tag);
    knob->setValue(float(getController()->getParamNormalized(tag)));
    knob->setArcColour(appearance.themeColour());
    knob->setPointerColour(appearance.themeColour());
    parent->addView(knob);
    // The tag indexes controls directly, so updateControl finds the view of a parameter by its id.
    controls[size_t(tag)] = knob;
}

void ScorchwireEditor::addParameterMenu(CViewContainer* parent, const PageRow& row)
{
    parent->addView(appearance.makeBox(row.rect));

    auto* menu = new COptionMenu(row.rect, this, row.tag, nullptr, nullptr, row.menuStyle);
    menu->setBackColor(EditorAppearance::kMenuBackColour);
    menu->setFontColor(EditorAppearance::kMenuFontColour);
    menu->setHoriAlign(kCenterText);
    // The box made by makeBox behind the menu is its frame, so the menu's own frame is turned off
    // on top of the row's style.
    menu->setStyle(menu->getStyle() | CParamDisplay::kNoFrame);
    for (int32_t i = 0; i < row.entryCount; ++i)
        menu->addEntry(row.entries[i]);
    // Set after the entries are added, since the normalized value is spread over the entry count.
    menu->setValueNormalized(float(getController()->getParamNormalized(row.tag)));
    parent->addView(menu);
    controls[size_t(row.tag)] = menu;

    auto* icon = new CTextLabel(menuTriangleRect(row.rect), "", appearance.menuTriangle());
    icon->setTransparency(true);
    parent->addView(icon);
}

Vumeter* ScorchwireEditor::addMeter(CViewContainer* parent, const CRect& rect)
{
    auto* meter = new Vumeter(rect);
    meter->setDividerPitch(EditorAppearance::kMeterDividerPitch);
    meter->setColour(appearance.themeColour());
    parent->addView(meter);
    return meter;
}

void ScorchwireEditor::addBandPanel(CViewContainer* parent, const CRect& rect)
{
    bandPanel = new CViewContainer(rect);
    bandPanel->setTransparency(true);
    bandPanel->setBackgroundColor(CColor(0, 0, 0, 0));
    for (const PageRow& row : kBandPanel)
        addView(bandPanel, row);
    bandPanel->setVisible(false);
    parent->addView(bandPanel);
}

void PLUGIN_API ScorchwireEditor::close()
{
    if (!windowOpen)
        return;
    windowOpen = false;
    // Reading and clearing in one step: a window opened by openOffscreen writes no settings, and
    // the next normal open will.
    if (!std::exchange(offscreenOnly, false))
        storeEditorSettings(zuruveRiz->getHiddenParam(HiddenParamStore::kViewSize), appearance.themeColourText());
    presetBar.windowClosing();
    if (frame) {
        frame->unregisterMouseObserver(this);
        // The member is nulled before the frame closes, so nothing reaches a closing frame through
        // it.
        std::exchange(frame, nullptr)->close();
    }
    // The views belonged to the closed frame; only the pointers to them are dropped here.
    forgetViews();
    parameterListener->detach(*zuruveRiz);
    parameterListener->setTarget(nullptr);
    zuruveRiz->setEditor(nullptr);
}

void ScorchwireEditor::forgetViews()
{
    controls.fill(nullptr);
    mainContainer = nullptr;
    settingsView = nullptr;
    scope = nullptr;
    meterLeft = meterRight = nullptr;
    param2Label = nullptr;
    bandPanel = nullptr;
    presetBar.forgetViews();
    appearance.release();
}

tresult PLUGIN_API ScorchwireEditor::getSize(ViewRect* size)
{
    if (size && isSelfSizingHost(hostName(zuruveRiz))) {
        // Self-sizing hosts get the size straight from the zoom, e.g. zoom 1.5 gives 1.5 times
        // kEditorWidth by 1.5 times kEditorHeight, not the base class's rectangle.
        size->right = int32_t(kEditorWidth * zoom);
        size->bottom = int32_t(kEditorHeight * zoom);
        return kResultOk;
    }
    return VSTGUIEditor::getSize(size);
}

tresult PLUGIN_API ScorchwireEditor::onSize(ViewRect* newSize)
{
    if (!frame)
        return VSTGUIEditor::onSize(newSize);
    if (!newSize)
        return kResultFalse;
    const double width = newSize->right - newSize->left;
    // The host's pixel width is divided by the content scale factor: 2400 pixels at scale 2 is
    // 1200 units, so zoom 1200 / kEditorWidth.
    const double newZoom = width / kEditorWidth / getContentScaleFactor();
    // For other hosts a width equal to the frame's present width in pixels is refused with
    // kResultFalse and leaves the zoom alone.
    if (!isSelfSizingHost(hostName(zuruveRiz)) &&
        int32_t(width) == int32_t(frame->getViewSize().getWidth() * getContentScaleFactor()))
        return kResultFalse;
    if (frame->getZoom() != newZoom)
        frame->setZoom(newZoom);
    return VSTGUIEditor::onSize(newSize);
}

void ScorchwireEditor::requestResize()
{
    if (!frame)
        return;
    const EditorPixelSize size = windowSizeForZoom(zoom);
    requestViewSize(size.width, size.height);
}

bool ScorchwireEditor::applyHiddenParam(int32_t index, double value)
{
    if (!windowOpen)
        return false;
    if (index == HiddenParamStore::kViewSize) {
        // The window is resized to the new zoom; onSize then sets the frame's zoom when the host
        // answers.
        zoom = zoomForViewSize(value);
        requestResize();
    }
    return true;
}

void ScorchwireEditor::valueChanged(CControl* control)
{
    if (!control)
        return;
    const int32_t tag = control->getTag();
    const double value = control->getValueNormalized();
    // Only parameter tags reach the controller; the host hears of the edit only when the
    // controller did not refuse it.
    if (tag >= 0 && tag < kNumParameters) {
        if (getController()->setParamNormalized(Steinberg::Vst::ParamID(tag), value) != kResultFalse)
            VSTGUIEditor::performEdit(Steinberg::Vst::ParamID(tag), value);
    }
}

void ScorchwireEditor::updateControl(int32_t id, double value)
{
    // Ignored while closed, for ids outside the parameters, and for ids without a view on the
    // page.
    if (id < 0 || id >= kNumParameters || !windowOpen || !controls[size_t(id)])
        return;
    controls[size_t(id)]->setValueNormalized(float(value));
    if (id == kDistoSelect)
        relabelAlgorithmControls(value);
    // The two menus are repainted explicitly after their value changes.
    if (id == kFilterType || id == kDistoSelect)
        controls[size_t(id)]->invalid();
}

void ScorchwireEditor::relabelAlgorithmControls(double value)
{
    // The normalized value is turned into an algorithm index between 0 and kNumAlgorithms - 1.
    const int32_t algorithm = clampedSelectorIndex(float(value), kNumAlgorithms - 1);
    if (param2Label) {
        param2Label->setText(kAlgorithmTable[algorithm].param2Label);
        param2Label->invalid();
    }
    if (!bandPanel)
        return;
    if (algorithm == kQuadrafuzz) {
        bandPanel->setVisible(true);
        bandPanel->invalid();
    } else if (bandPanel->isVisible()) {
        bandPanel->setVisible(false);
        // A hidden view does not repaint itself, so the main container repaints the area the panel
        // covered.
        mainContainer->invalidRect(bandPanel->getViewSize());
    }
}

void ScorchwireEditor::setScopeData(const int8_t* samples, int32_t count)
{
    if (windowOpen && scope) {
        scope->setData(samples, count);
        scope->invalid();
    }
}

void ScorchwireEditor::setMeterLevels(float left, float right)
{
    if (windowOpen && meterLeft && meterRight) {
        meterLeft->setLevel(left);
        meterRight->setLevel(right);
    }
}

bool ScorchwireEditor::setParamNormalized(int32_t id, double value)
{
    return getController()->setParamNormalized(Steinberg::Vst::ParamID(id), value) != kResultFalse;
}

void ScorchwireEditor::performEdit(int32_t id, double value)
{
    VSTGUIEditor::performEdit(Steinberg::Vst::ParamID(id), value);
}

void ScorchwireEditor::showSettings()
{
    if (windowOpen && settingsView) {
        settingsView->setVisible(true);
        settingsView->invalid();
    }
}

void ScorchwireEditor::hideSettings()
{
    if (windowOpen && settingsView) {
        settingsView->setVisible(false);
        if (frame)
            frame->invalid();
    }
}

void ScorchwireEditor::applyThemeColour(const CColor& colour)
{
    appearance.setThemeColour(colour);
    if (meterLeft)
        meterLeft->setColour(colour);
    if (meterRight)
        meterRight->setColour(colour);
    if (scope)
        scope->setLineColour(colour);
    // The band panel's knobs are its own children, not the main container's, so both containers
    // are searched.
    for (CViewContainer* container : {mainContainer, bandPanel}) {
        if (!container)
            continue;
        for (uint32_t i = 0; i < container->getNbViews(); ++i) {
            if (auto* knob = dynamic_cast<Knob*>(container->getView(i))) {
                knob->setArcColour(colour);
                knob->setPointerColour(colour);
            }
        }
    }
    if (settingsView)
        settingsView->setThemeColour(colour);
}

void ScorchwireEditor::openManual()
{
    openUrl(std::string(kVendorUrl) + kManualPath, frame);
}

CMouseEventResult ScorchwireEditor::onMouseDown(CFrame*, const CPoint& where, const CButtonState& buttons)
{
    // A press on a closed window is consumed and reaches nothing.
    if (!windowOpen)
        return kMouseEventHandled;
    // Renaming is allowed only while the settings page is hidden.
    const bool settingsHidden = settingsView && !settingsView->isVisible();
    return presetBar.onMouseDown(where, buttons, settingsHidden);
}

bool ScorchwireEditor::onDrop(DragEventData data)
{
    if (data.drag)
        presetBar.loadDroppedFiles(*data.drag);
    return true;
}

tresult PLUGIN_API ScorchwireEditor::openOffscreen()
{
    if (windowOpen)
        return kResultOk;
    offscreenOnly = true;
    return open(nullptr) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API ScorchwireEditor::renderToPNG(const char* path, double renderZoom)
{
    // The zoom must lie above 0 and at most 4; a NaN fails the first test too.
    if (!frame || !path || !(renderZoom > 0) || renderZoom > 4)
        return Steinberg::kInvalidArgument;
    return writeFramePNG(frame, renderZoom, path) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API ScorchwireEditor::describePresetMenu(char* text, Steinberg::int32 capacity)
{
    if (!text || capacity <= 0)
        return Steinberg::kInvalidArgument;
    // The caller gets an empty string whenever the call fails after this point.
    text[0] = '\0';
    if (!windowOpen)
        return kResultFalse;
    const std::string menu = presetBar.describePresetMenu();
    // One byte is kept for the terminator, so text exactly capacity bytes long is refused.
    if (menu.size() >= size_t(capacity))
        return kResultFalse;
    std::memcpy(text, menu.c_str(), menu.size() + 1);
    return kResultOk;
}

tresult PLUGIN_API ScorchwireEditor::queryInterface(const Steinberg::TUID iid, void** obj)
{
    // QUERY_INTERFACE returns at once when iid matches; every other interface falls to the base
    // class.
    QUERY_INTERFACE(iid, obj, IEditorSnapshot::iid, IEditorSnapshot)
    return VSTGUIEditor::queryInterface(iid, obj);
}

Steinberg::IPlugView* createEditorView(Steinberg::Vst::ZuruveRizController& controller)
{
    return new ScorchwireEditor(&controller);
}

} // namespace scorchwire
