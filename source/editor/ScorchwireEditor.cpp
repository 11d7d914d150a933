#include "editor/ScorchwireEditor.h"

#include "model/ParameterIds.h"
#include "model/AlgorithmTable.h"
#include "model/FilterType.h"
#include "model/ParameterTable.h"
#include "model/Selector.h"
#include "controller/ZuruveRizController.h"
#include "editor/EditorZoom.h"
#include "editor/HostDetection.h"
#include "editor/MyMenuItem.h"
#include "editor/SettingsView2.h"
#include "editor/controls/ArrowButton.h"
#include "editor/controls/BurgerButton.h"
#include "editor/controls/Knob.h"
#include "editor/controls/MyBitmap.h"
#include "editor/controls/TouchDisplay.h"
#include "editor/controls/UnitContainer.h"
#include "editor/meters/Oscilloscope.h"
#include "editor/meters/Vumeter.h"
#include "presets/PresetFolder.h"
#include "presets/PresetNames.h"
#include "settings/AppSupportFolder.h"
#include "settings/IniFile.h"
#include "settings/SettingsFile.h"
#include "shell/PluginIds.h"
#include "viewkit/FrameSnapshot.h"
#include "viewkit/IPlatformFrame.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <sys/stat.h>

namespace scorchwire {

using namespace gui;
using Steinberg::ViewRect;
using Steinberg::tresult;
using Steinberg::kResultFalse;
using Steinberg::kResultOk;

const CColor ScorchwireEditor::kDefaultThemeColour{190, 150, 30, 255};
DEF_CLASS_IID(IEditorSnapshot)

namespace {

const CColor kMainBackground{55, 55, 55, 255};
const CColor kLabelColour{192, 196, 193, 255};
const CColor kBoxColour{25, 25, 25, 255};
constexpr double kBoxCornerRadius = 4;
const CColor kPresetNameColour{172, 174, 176, 255};
const CColor kMenuBackColour{255, 255, 255, 0};
const CColor kMenuFontColour{200, 200, 200, 255};
const CColor kTriangleColour{180, 180, 180, 255};
constexpr int32_t kMeterDividerPitch = 6;
constexpr int32_t kPresetMenuStyle = COptionMenu::kCheckStyle | CParamDisplay::kNoFrame | CParamDisplay::kNoTextStyle;
constexpr const char* kLoadPresetEntry = "Load preset";
constexpr const char* kSavePresetEntry = "Save preset as";
constexpr const char* kPresetExtension = "vstpreset";
constexpr const char* kManualPath = "/downloads/manuals/Scorchwire_User_Manual.pdf";
// Right clicks in this part of the preset bar open the load/save menu.
const CRect kPresetActionArea{300, 38, 320, 73};

enum FontIndex { kF1, kF2, kF3, kF4, kF5 };

bool insideHalfOpen(const CRect& rect, const CPoint& where)
{
    return where.x >= rect.left && where.x < rect.right && where.y >= rect.top && where.y < rect.bottom;
}

// The "Resources" folder of the bundle that holds this code (…/Contents/<arch>/x.so ->
// …/Contents/Resources); empty when the code is not in a loaded module.
std::string bundleResourcesFolder()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&bundleResourcesFolder), &info) || !info.dli_fname)
        return {};
    std::string path = info.dli_fname;
    for (int level = 0; level < 2; ++level) {
        const auto slash = path.find_last_of('/');
        if (slash == std::string::npos)
            return {};
        path.erase(slash);
    }
    return path + "/Resources";
}

// Cuts a text to at most maxBytes without splitting a UTF-8 sequence.
std::string cutToBytes(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// A saved preset should be a file that the preset menu, the load dialog and drops take again: a
// name chosen without the suffix gets it, unless that would replace an entry that the dialog did
// not ask the user about.
std::string savePathWithSuffix(const std::string& chosen)
{
    if (hasVstPresetExtension(chosen))
        return chosen;
    const std::string suffixed = chosen + "." + kPresetExtension;
    struct stat info {};
    return ::lstat(suffixed.c_str(), &info) == 0 ? chosen : suffixed;
}

std::string colourText(const CColor& colour)
{
    char text[10];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", colour.red, colour.green, colour.blue, colour.alpha);
    return text;
}

// Clears the check style of the menu and of every sub-menu, and gives it back only to the menu
// that holds the first entry for path, with that entry current: a mark left in a sub-menu after
// the found entry would show a second current preset.
void markInMenu(COptionMenu* menu, const std::string& path, bool& found)
{
    menu->setStyle(menu->getStyle() & ~COptionMenu::kCheckStyle);
    for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
        CMenuItem* item = menu->getEntry(i);
        if (!item || item->isSeparator())
            continue;
        if (COptionMenu* sub = item->getSubmenu()) {
            markInMenu(sub, path, found);
            continue;
        }
        auto* file = dynamic_cast<MyMenuItem*>(item);
        if (!found && file && file->path == path) {
            menu->setStyle(menu->getStyle() | COptionMenu::kCheckStyle);
            menu->setCurrent(i);
            found = true;
        }
    }
}

void fillPresetMenu(const std::string& folder, COptionMenu* menu, int depth)
{
    if (depth > kMaxFolderDepth)
        return;
    for (const PresetFolderEntry& entry : listPresetFolder(folder)) {
        const std::string path = folder + "/" + entry.name;
        if (entry.isFolder) {
            auto* sub = new COptionMenu(CRect(), nullptr, 0, nullptr, nullptr, COptionMenu::kCheckStyle);
            fillPresetMenu(path, sub, depth + 1);
            const bool lonelyDefault = sub->getNbEntries() == 1 && endsWith(path, "Default");
            if (sub->getNbEntries() == 0 || lonelyDefault)
                sub->forget();
            else
                menu->addEntry(sub, entry.name);
        } else if (isPresetFileName(entry.name)) {
            menu->addEntry(new MyMenuItem(presetBaseName(entry.name), path));
        }
    }
}

} // namespace

ScorchwireEditor::ScorchwireEditor(Steinberg::Vst::ZuruveRizController* controller)
: VSTGUIEditor(controller), zuruveRiz(controller), parameterListener(Steinberg::owned(new ParameterListener)),
  controllerPort(*controller), presets(controllerPort), viewSizeListener(controller)
{
    ViewRect initial(0, 0, int32_t(kEditorWidth), int32_t(kEditorHeight));
    rect = initial;
    std::srand(static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
    presets.collectPresetFiles(presetFolder());
    zoom = zoomForViewSize(controller->getHiddenParam(HiddenParamStore::kViewSize));
}

ScorchwireEditor::~ScorchwireEditor()
{
    close();
    for (auto* selector : {loadSelector.get(), saveSelector.get()})
        if (selector)
            selector->cancel();
}

const char* ScorchwireEditor::param2LabelFor(int32_t algorithm)
{
    return kAlgorithmTable[std::max(0, std::min(algorithm, kNumAlgorithms - 1))].param2Label;
}

bool PLUGIN_API ScorchwireEditor::open(void* parent, const PlatformType& platformType)
{
    if (windowOpen)
        return true;
    IniFile settings;
    settings.load(settingsFilePath());
    zuruveRiz->setEditor(this);
    presets.setDisplay(this);
    if (getResourceBasePath().empty())
        setResourceBasePath(bundleResourcesFolder());

    // The frame keeps the layout's units; its zoom makes it as large as the view rectangle.
    frame = new CFrame(baseRect, this);
    frame->setZoom(double(getRect().getWidth()) / kEditorWidth);
    mainContainer = new CViewContainer(baseRect);
    mainContainer->setBackgroundColor(kMainBackground);
    mainContainer->setDropTarget(this);
    frame->addView(mainContainer);
    frame->registerMouseObserver(this);

    auto background = makeOwned<MyBitmap>(CResourceDescription("background.png"));
    if (background->isLoaded()) {
        background->addResolutionVariant("backgroundx2.png");
        mainContainer->setBackground(background.get());
    }

    fonts[kF1] = makeOwned<CFontDesc>("Cubano", 32);
    fonts[kF2] = makeOwned<CFontDesc>("Monologue DEMO", 18);
    fonts[kF3] = makeOwned<CFontDesc>("Monologue DEMO", 28);
    fonts[kF4] = makeOwned<CFontDesc>("Tahoma", 10);
    fonts[kF5] = makeOwned<CFontDesc>("Tahoma", 13, kBoldFace);

    if (const IniSection* ui = settings.find(kSettingsPluginUiSection))
        if (const std::string* text = ui->find(kSettingsColorKey))
            readThemeColour(*text);

    buildMainPage();

    double viewSize = 0;
    if (readStoredViewSize(viewSize))
        zuruveRiz->setHiddenParam(HiddenParamStore::kViewSize, viewSize);

    settingsView = new SettingsView2(baseRect, this);
    frame->addView(settingsView);
    settingsView->setVisible(false);
    settingsView->setThemeColour(themeColour);

    parameterListener->setTarget(this);
    parameterListener->attach(*zuruveRiz);

    frame->open(parent, platformType);
    windowOpen = true;
    requestResize();

    const int32_t index = presets.requestCurrentPresetIndex();
    if (index >= 0 && presetMenu)
        presetMenu->setCurrent(index, true);
    relabelAlgorithmControls(getController()->getParamNormalized(kDistoSelect));
    return true;
}

void ScorchwireEditor::readThemeColour(const std::string& text)
{
    if (text.size() != 9 || text[0] != '#')
        return;
    auto byteAt = [&text](size_t offset) {
        return static_cast<uint8_t>(std::strtol(text.substr(offset, 2).c_str(), nullptr, 16));
    };
    themeColour = CColor(byteAt(1), byteAt(3), byteAt(5), byteAt(7));
}

void ScorchwireEditor::addKnob(CViewContainer* parent, const CRect& rect, int32_t tag)
{
    auto* knob = new Knob(rect, this, tag);
    knob->setValue(float(getController()->getParamNormalized(tag)));
    knob->setArcColour(themeColour);
    knob->setPointerColour(themeColour);
    parent->addView(knob);
    controls[size_t(tag)] = knob;
}

// The font, or a smaller one of its family when the text would not fit the width (a substituted
// display face may be wider than the one the layout was drawn for).
SharedPointer<CFontDesc> ScorchwireEditor::fittedFont(CFontRef font, const std::string& text, double width)
{
    SharedPointer<CFontDesc> fitted(font);
    if (!measuring)
        measuring = COffscreenContext::create(CPoint(1, 1), 1);
    if (!measuring || !font)
        return fitted;
    measuring->setFont(font);
    const double textWidth = measuring->getStringWidth(text);
    if (textWidth > width) {
        fitted = makeOwned<CFontDesc>(*font);
        fitted->setSize(std::floor(font->getSize() * width / textWidth));
    }
    return fitted;
}

void ScorchwireEditor::addLabel(CViewContainer* parent, const CRect& rect, const std::string& text, CFontRef font)
{
    auto* label = new CTextLabel(rect, text);
    label->setTransparency(true);
    label->setFont(fittedFont(font, text, rect.getWidth()).get());
    label->setFontColor(kLabelColour);
    label->setHoriAlign(kCenterText);
    parent->addView(label);
}

void ScorchwireEditor::addParameterMenu(const CRect& rect, int32_t tag, const char* const* entries, int32_t count,
                                        int32_t style)
{
    auto* box = new UnitContainer(rect);
    box->setCornerRadius(kBoxCornerRadius);
    box->setBoxColour(kBoxColour);
    mainContainer->addView(box);

    auto* menu = new COptionMenu(rect, this, tag, nullptr, nullptr, style);
    menu->setBackColor(kMenuBackColour);
    menu->setFontColor(kMenuFontColour);
    menu->setHoriAlign(kCenterText);
    menu->setStyle(menu->getStyle() | CParamDisplay::kNoFrame);
    for (int32_t i = 0; i < count; ++i)
        menu->addEntry(entries[i]);
    menu->setValueNormalized(float(getController()->getParamNormalized(tag)));
    mainContainer->addView(menu);
    controls[size_t(tag)] = menu;

    auto* icon = new CTextLabel(CRect(rect.right - 15, rect.top + 2, rect.right + 1, rect.top + 18), "", triangle.get());
    icon->setTransparency(true);
    mainContainer->addView(icon);
}

void ScorchwireEditor::buildMainPage()
{
    auto offscreen = COffscreenContext::create(CPoint(16, 16), 1);
    offscreen->beginDraw();
    offscreen->clearRect(CRect(0, 0, 16, 16));
    offscreen->setDrawMode(kAntiAliasing);
    offscreen->setFillColor(kTriangleColour);
    offscreen->drawPolygon({CPoint(3, 6), CPoint(8, 10), CPoint(13, 6), CPoint(3, 6)}, kDrawFilled);
    offscreen->endDraw();
    triangle = offscreen->getBitmap();

    scope = new Oscilloscope(CRect(40, 415, 760, 480));
    scope->setLineColour(themeColour);
    mainContainer->addView(scope);

    presets.requestPresetName();

    auto* presetBox = new UnitContainer(CRect(300, 38, 500, 73));
    presetBox->setCornerRadius(kBoxCornerRadius);
    presetBox->setBoxColour(kBoxColour);
    mainContainer->addView(presetBox);

    presetNameDisplay = new TouchDisplay(CRect(326, 38, 484, 73), this);
    presetNameDisplay->setFont(fonts[kF5].get());
    presetNameDisplay->setFontColour(kPresetNameColour);
    presetNameDisplay->setText(presets.presetName());
    mainContainer->addView(presetNameDisplay);

    auto* left = new ArrowButton(CRect(300, 41, 312, 71));
    left->setDirection(ArrowButton::kLeft);
    left->setAction([this] { previousPreset(); });
    mainContainer->addView(left);
    auto* right = new ArrowButton(CRect(312, 41, 324, 71));
    right->setDirection(ArrowButton::kRight);
    right->setAction([this] { nextPreset(); });
    mainContainer->addView(right);
    const CRect menuArrow(481, 42, 499, 68);
    auto* down = new ArrowButton(menuArrow);
    down->setDirection(ArrowButton::kDown);
    mainContainer->addView(down);

    presetMenu = new COptionMenu(menuArrow, this, kPresetMenuTag, nullptr, nullptr, kPresetMenuStyle);
    presetMenu->setTransparency(true);
    mainContainer->addView(presetMenu);
    buildPresetMenu(presetFolder(), presetMenu);

    presetActionMenu = new COptionMenu(CRect(0, 0, 200, 0), this, kPresetActionMenuTag, nullptr, nullptr,
                                       CParamDisplay::kNoTextStyle | CParamDisplay::kNoFrame);
    presetActionMenu->setTransparency(true);
    presetActionMenu->addEntry(kLoadPresetEntry);
    presetActionMenu->addEntry(kSavePresetEntry);
    presetActionMenu->setVisible(false);
    mainContainer->addView(presetActionMenu);

    addParameterMenu(CRect(345, 155, 455, 175), kDistoSelect, kAlgorithmNames.data(), kNumAlgorithms, COptionMenu::kCheckStyle);

    meterLeft = new Vumeter(CRect(41, 384, 757, 390));
    meterRight = new Vumeter(CRect(41, 392, 757, 398));
    for (Vumeter* meter : {meterLeft, meterRight}) {
        meter->setDividerPitch(kMeterDividerPitch);
        meter->setColour(themeColour);
        mainContainer->addView(meter);
    }

    auto* burger = new BurgerButton(CRect(714, 40, 744, 70));
    burger->setAction([this] { showSettings(); });
    mainContainer->addView(burger);

    addLabel(mainContainer, CRect(22, 36, 322, 72), "SCORCHWIRE", fonts[kF1].get());
    addLabel(mainContainer, CRect(361, 120, 441, 156), "DISTORTION", fonts[kF2].get());
    addLabel(mainContainer, CRect(365, 325, 435, 361), "DRIVE", fonts[kF3].get());
    addLabel(mainContainer, CRect(107, 120, 177, 156), "PRE-FILTER", fonts[kF2].get());
    addLabel(mainContainer, CRect(68, 223, 138, 259), "CUTOFF", fonts[kF4].get());
    addLabel(mainContainer, CRect(148, 223, 218, 259), "RES", fonts[kF4].get());
    addLabel(mainContainer, CRect(106, 280, 176, 316), "ENV", fonts[kF4].get());
    addLabel(mainContainer, CRect(590, 120, 740, 156), "DISTORTION PARAMETERS", fonts[kF2].get());

    addKnob(mainContainer, CRect(320, 176, 480, 336), kDistoParam1);
    addKnob(mainContainer, CRect(555, 180, 615, 240), kDistoParam2);
    param2Label = new CTextLabel(CRect(550, 223, 620, 259), param2LabelFor(kOverdrive));
    param2Label->setTransparency(true);
    param2Label->setFont(fonts[kF4].get());
    param2Label->setFontColor(kLabelColour);
    mainContainer->addView(param2Label);
    addKnob(mainContainer, CRect(630, 180, 690, 240), kPunch);
    addLabel(mainContainer, CRect(625, 223, 695, 259), "PUNCH", fonts[kF4].get());
    addKnob(mainContainer, CRect(705, 180, 765, 240), kAbsorption);
    addLabel(mainContainer, CRect(700, 223, 770, 259), "FILTER", fonts[kF4].get());

    bandPanel = new CViewContainer(CRect(550, 260, 770, 340));
    bandPanel->setTransparency(true);
    bandPanel->setBackgroundColor(CColor(0, 0, 0, 0));
    const int32_t bandTags[] = {kQuadLowDrive, kQuadLowMidDrive, kQuadHighMidDrive, kQuadHighDrive};
    const char* const bandNames[] = {"LOW", "LO MID", "HI MID", "HI"};
    for (int32_t band = 0; band < 4; ++band)
        addKnob(bandPanel, CRect(10 + 50 * band, 10, 58 + 50 * band, 58), bandTags[band]);
    for (int32_t band = 0; band < 4; ++band)
        addLabel(bandPanel, CRect(10 + 50 * band, 52, 58 + 50 * band, 70), bandNames[band], fonts[kF4].get());
    bandPanel->setVisible(false);
    mainContainer->addView(bandPanel);

    addKnob(mainContainer, CRect(72, 180, 132, 240), kCutoff);
    addKnob(mainContainer, CRect(152, 180, 212, 240), kResonance);
    addKnob(mainContainer, CRect(118, 250, 166, 298), kEnvelope);
    addParameterMenu(CRect(86, 155, 196, 175), kFilterType, kFilterTypeNames, kNumFilterTypes, 0);
}

void ScorchwireEditor::buildPresetMenu(const std::string& folder, COptionMenu* menu)
{
    fillPresetMenu(folder, menu, 0);
}

void PLUGIN_API ScorchwireEditor::close()
{
    if (!windowOpen)
        return;
    windowOpen = false;
    if (!std::exchange(offscreenOnly, false))
        saveEditorSettings();
    presets.saveCurrentPresetIndex();
    for (auto* selector : {loadSelector.get(), saveSelector.get()})
        if (selector)
            selector->cancel();
    if (frame) {
        frame->unregisterMouseObserver(this);
        std::exchange(frame, nullptr)->close();
    }
    forgetViews();
    parameterListener->detach(*zuruveRiz);
    parameterListener->setTarget(nullptr);
    presets.setDisplay(nullptr);
    zuruveRiz->setEditor(nullptr);
}

void ScorchwireEditor::forgetViews()
{
    controls.fill(nullptr);
    mainContainer = nullptr;
    settingsView = nullptr;
    scope = nullptr;
    meterLeft = meterRight = nullptr;
    presetMenu = presetActionMenu = nullptr;
    presetNameDisplay = nullptr;
    param2Label = nullptr;
    bandPanel = nullptr;
    renameField = nullptr;
    renameSession = 0;
    triangle.reset();
    measuring.reset();
}

void ScorchwireEditor::saveEditorSettings()
{
    storeEditorSettings(zuruveRiz->getHiddenParam(HiddenParamStore::kViewSize), colourText(themeColour));
}

tresult PLUGIN_API ScorchwireEditor::getSize(ViewRect* size)
{
    if (size && isSelfSizingHost(hostName(zuruveRiz))) {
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
    const double newZoom = width / kEditorWidth / getContentScaleFactor();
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
    if (tag >= 0 && tag < kNumParameters) {
        if (getController()->setParamNormalized(Steinberg::Vst::ParamID(tag), value) != kResultFalse)
            VSTGUIEditor::performEdit(Steinberg::Vst::ParamID(tag), value);
    } else if (tag == kPresetActionMenuTag && presetActionMenu) {
        CMenuItem* item = presetActionMenu->getCurrent();
        if (item && item->getTitle() == kLoadPresetEntry)
            openLoadDialog();
        else if (item && item->getTitle() == kSavePresetEntry)
            openSaveDialog();
    } else if (tag == kPresetMenuTag) {
        presetMenuPicked();
    }
}

void ScorchwireEditor::updateControl(int32_t id, double value)
{
    if (id < 0 || id >= kNumParameters || !windowOpen || !controls[size_t(id)])
        return;
    controls[size_t(id)]->setValueNormalized(float(value));
    if (id == kDistoSelect)
        relabelAlgorithmControls(value);
    if (id == kFilterType || id == kDistoSelect)
        controls[size_t(id)]->invalid();
}

void ScorchwireEditor::relabelAlgorithmControls(double value)
{
    const int32_t algorithm = clampedSelectorIndex(float(value), kNumAlgorithms - 1);
    if (param2Label) {
        param2Label->setText(param2LabelFor(algorithm));
        param2Label->invalid();
    }
    if (!bandPanel)
        return;
    if (algorithm == kQuadrafuzz) {
        bandPanel->setVisible(true);
        bandPanel->invalid();
    } else if (bandPanel->isVisible()) {
        bandPanel->setVisible(false);
        mainContainer->invalidRect(bandPanel->getViewSize());
    }
}

bool ScorchwireEditor::showPresetName(const std::string& name)
{
    return presets.showPresetName(name);
}

bool ScorchwireEditor::displayPresetName(const std::string& name)
{
    if (!windowOpen || !presetNameDisplay)
        return false;
    presetNameDisplay->setText(name);
    presetNameDisplay->invalid();
    return true;
}

void ScorchwireEditor::markCurrentPreset(const std::string& path)
{
    bool found = false;
    if (presetMenu)
        markInMenu(presetMenu, path, found);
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
    themeColour = colour;
    if (meterLeft)
        meterLeft->setColour(colour);
    if (meterRight)
        meterRight->setColour(colour);
    if (scope)
        scope->setLineColour(colour);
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
    if (!windowOpen)
        return kMouseEventHandled;
    if (presetNameDisplay && insideHalfOpen(presetNameDisplay->getViewSize(), where) &&
        buttons.isDoubleClick() && settingsView && !settingsView->isVisible() && !renameField) {
        openRenameField();
        return kMouseEventHandled;
    }
    if (buttons.getButtonState() != kRButton)
        return kMouseEventNotHandled;
    if (presetActionMenu && insideHalfOpen(kPresetActionArea, where)) {
        CRect moved = presetActionMenu->getViewSize();
        moved.moveTo(where);
        presetActionMenu->setViewSize(moved, false);
        presetActionMenu->popup(frame, where);
        return kMouseEventHandled;
    }
    return kMouseEventNotHandled;
}

void ScorchwireEditor::openRenameField()
{
    CRect fieldRect = presetNameDisplay->getViewSize();
    fieldRect.top += 2;
    fieldRect.right -= 2;
    renameField = new CTextEdit(fieldRect, nullptr, 0, presets.presetName());
    renameField->registerTextEditListener(this);
    renameField->setWantsFocus(true);
    renameSession = frame->beginModalViewSession(renameField);
    if (renameSession == 0)
        renameField = nullptr;
}

void ScorchwireEditor::onTextEditPlatformControlLostFocus(CTextEdit* edit)
{
    if (!edit || edit != renameField)
        return;
    std::string name = sanitizePresetName(edit->getText());
    if (name.empty() && presetNameDisplay)
        name = presetNameDisplay->getText();
    name = cutToBytes(name, size_t(kMaxPresetNameBytes));
    // The field is still running this call: keep it alive until the next rename or close.
    retiredRenameField = renameField;
    renameField = nullptr;
    if (frame && renameSession)
        frame->endModalViewSession(std::exchange(renameSession, 0));
    if (name != presets.presetName())
        presets.renamePreset(name);
}

bool ScorchwireEditor::onDrop(DragEventData data)
{
    if (!data.drag)
        return true;
    for (uint32_t i = 0; i < data.drag->getCount(); ++i) {
        const void* bytes = nullptr;
        IDataPackage::Type type = IDataPackage::kError;
        const uint32_t size = data.drag->getData(i, bytes, type);
        if (type != IDataPackage::kFilePath || !bytes)
            continue;
        const std::string path(static_cast<const char*>(bytes), size);
        if (hasVstPresetExtension(path))
            presets.loadVstPreset(path);
    }
    return true;
}

void ScorchwireEditor::presetMenuPicked()
{
    if (!presetMenu)
        return;
    int32_t index = -1;
    COptionMenu* menu = presetMenu->getLastItemMenu(index);
    auto* item = menu ? dynamic_cast<MyMenuItem*>(menu->getEntry(index)) : nullptr;
    if (!item || item->path.empty())
        return;
    const std::string path = item->path;
    presets.loadPickedPreset(path);
}

void ScorchwireEditor::openLoadDialog()
{
    auto selector = SharedPointer<CNewFileSelector>(CNewFileSelector::create(frame, CNewFileSelector::kSelectFile), false);
    if (!selector)
        return;
    loadSelector = selector;
    selector->setAllowMultiFileSelection(false);
    selector->setTitle(kLoadPresetEntry);
    selector->addFileExtension(CFileExtension("Scorchwire preset", kPresetExtension));
    selector->run(this);
}

void ScorchwireEditor::openSaveDialog()
{
    auto selector = SharedPointer<CNewFileSelector>(CNewFileSelector::create(frame, CNewFileSelector::kSelectSaveFile), false);
    if (!selector)
        return;
    saveSelector = selector;
    selector->setAllowMultiFileSelection(false);
    selector->setTitle(kSavePresetEntry);
    selector->addFileExtension(CFileExtension("Scorchwire preset file", kPresetExtension));
    selector->setDefaultSaveName(presets.defaultSaveFileName());
    selector->run(this);
}

void ScorchwireEditor::fileDialogFinished(CNewFileSelector* selector)
{
    if (!selector)
        return;
    if (selector == loadSelector.get()) {
        if (selector->getNumSelectedFiles() == 1 && hasVstPresetExtension(selector->getSelectedFile(0)))
            presets.loadVstPreset(selector->getSelectedFile(0));
    } else if (selector == saveSelector.get()) {
        if (selector->getNumSelectedFiles() == 1)
            presets.writeVstPreset(savePathWithSuffix(selector->getSelectedFile(0)));
        saveSelector.reset();
    }
}

CMessageResult ScorchwireEditor::notify(CBaseObject* sender, IdStringPtr message)
{
    if (message == CNewFileSelector::kSelectEndMessage) {
        fileDialogFinished(dynamic_cast<CNewFileSelector*>(sender));
        return kMessageNotified;
    }
    return VSTGUIEditor::notify(sender, message);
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
    if (!frame || !path || !(renderZoom > 0) || renderZoom > 4)
        return Steinberg::kInvalidArgument;
    return writeFramePNG(frame, renderZoom, path) ? kResultOk : kResultFalse;
}

tresult PLUGIN_API ScorchwireEditor::queryInterface(const Steinberg::TUID iid, void** obj)
{
    QUERY_INTERFACE(iid, obj, IEditorSnapshot::iid, IEditorSnapshot)
    return VSTGUIEditor::queryInterface(iid, obj);
}

Steinberg::IPlugView* createEditorView(Steinberg::Vst::ZuruveRizController& controller)
{
    return new ScorchwireEditor(&controller);
}

} // namespace scorchwire
