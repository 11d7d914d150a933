#include "editor/PresetBar.h"

#include "editor/EditorAppearance.h"
#include "editor/MainPageLayout.h"
#include "editor/MyMenuItem.h"
#include "editor/controls/ArrowButton.h"
#include "editor/controls/TouchDisplay.h"
#include "editor/controls/UnitContainer.h"
#include "presets/PresetFolder.h"
#include "presets/PresetNames.h"
#include "settings/AppSupportFolder.h"

#include <sys/stat.h>

namespace scorchwire {

using namespace gui;

namespace {

constexpr int32_t kPresetMenuStyle = COptionMenu::kCheckStyle | CParamDisplay::kNoFrame | CParamDisplay::kNoTextStyle;
constexpr const char* kLoadPresetEntry = "Load preset";
constexpr const char* kSavePresetEntry = "Save preset as";
constexpr const char* kPresetExtension = "vstpreset";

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

// One entry per preset file and one sub-menu per folder, in the folder scan's order; a folder
// without presets, or one whose path ends in "Default" and holds a single entry, is left out.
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

PresetBar::PresetBar(PresetControllerPort& controller) : manager(controller)
{
    manager.collectPresetFiles(presetFolder());
}

PresetBar::~PresetBar()
{
    cancelDialogs();
}

void PresetBar::build(CViewContainer& page, CFrame& windowFrame, const EditorAppearance& appearance)
{
    frame = &windowFrame;
    manager.requestPresetName();

    page.addView(appearance.makeBox(kPresetBar.box));

    presetNameDisplay = new TouchDisplay(kPresetBar.nameDisplay, this);
    presetNameDisplay->setFont(appearance.font(FontRole::presetName));
    presetNameDisplay->setFontColour(EditorAppearance::kPresetNameColour);
    presetNameDisplay->setText(manager.presetName());
    page.addView(presetNameDisplay);

    auto* previous = new ArrowButton(kPresetBar.previousArrow);
    previous->setDirection(ArrowButton::kLeft);
    previous->setAction([this] { manager.previousPreset(); });
    page.addView(previous);
    auto* next = new ArrowButton(kPresetBar.nextArrow);
    next->setDirection(ArrowButton::kRight);
    next->setAction([this] { manager.nextPreset(); });
    page.addView(next);
    auto* down = new ArrowButton(kPresetBar.menuArrow);
    down->setDirection(ArrowButton::kDown);
    page.addView(down);

    presetMenu = new COptionMenu(kPresetBar.menuArrow, this, kPresetMenuTag, nullptr, nullptr, kPresetMenuStyle);
    presetMenu->setTransparency(true);
    page.addView(presetMenu);
    fillPresetMenu(presetFolder(), presetMenu, 0);

    presetActionMenu = new COptionMenu(kPresetBar.actionMenu, this, kPresetActionMenuTag, nullptr, nullptr,
                                       CParamDisplay::kNoTextStyle | CParamDisplay::kNoFrame);
    presetActionMenu->setTransparency(true);
    presetActionMenu->addEntry(kLoadPresetEntry);
    presetActionMenu->addEntry(kSavePresetEntry);
    presetActionMenu->setVisible(false);
    page.addView(presetActionMenu);
}

void PresetBar::windowShown()
{
    manager.setDisplay(this);
    const int32_t index = manager.requestCurrentPresetIndex();
    if (index >= 0 && presetMenu)
        presetMenu->setCurrent(index, true);
}

void PresetBar::windowClosing()
{
    manager.setDisplay(nullptr);
    manager.saveCurrentPresetIndex();
    cancelDialogs();
    frame = nullptr;
}

void PresetBar::forgetViews()
{
    presetMenu = presetActionMenu = nullptr;
    presetNameDisplay = nullptr;
    renameField = nullptr;
    renameSession = 0;
}

void PresetBar::cancelDialogs()
{
    for (auto* selector : {loadSelector.get(), saveSelector.get()})
        if (selector)
            selector->cancel();
}

CMouseEventResult PresetBar::onMouseDown(const CPoint& where, const CButtonState& buttons, bool mayRename)
{
    if (presetNameDisplay && presetNameDisplay->getViewSize().pointInside(where) && buttons.isDoubleClick() &&
        mayRename && !renameField) {
        openRenameField();
        return kMouseEventHandled;
    }
    if (buttons.getButtonState() != kRButton)
        return kMouseEventNotHandled;
    if (presetActionMenu && kPresetBar.actionArea.pointInside(where)) {
        CRect moved = presetActionMenu->getViewSize();
        moved.moveTo(where);
        presetActionMenu->setViewSize(moved, false);
        presetActionMenu->popup(frame, where);
        return kMouseEventHandled;
    }
    return kMouseEventNotHandled;
}

void PresetBar::openRenameField()
{
    CRect fieldRect = presetNameDisplay->getViewSize();
    fieldRect.top += 2;
    fieldRect.right -= 2;
    renameField = new CTextEdit(fieldRect, nullptr, 0, manager.presetName());
    renameField->registerTextEditListener(this);
    renameField->setWantsFocus(true);
    renameSession = frame ? frame->beginModalViewSession(renameField) : 0;
    if (renameSession == 0)
        renameField = nullptr;
}

void PresetBar::onTextEditPlatformControlLostFocus(CTextEdit* edit)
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
    if (name != manager.presetName())
        manager.renamePreset(name);
}

void PresetBar::loadDroppedFiles(IDataPackage& drag)
{
    for (uint32_t i = 0; i < drag.getCount(); ++i) {
        const void* bytes = nullptr;
        IDataPackage::Type type = IDataPackage::kError;
        const uint32_t size = drag.getData(i, bytes, type);
        if (type != IDataPackage::kFilePath || !bytes)
            continue;
        const std::string path(static_cast<const char*>(bytes), size);
        if (hasVstPresetExtension(path))
            manager.loadVstPreset(path);
    }
}

void PresetBar::valueChanged(CControl* control)
{
    if (!control)
        return;
    if (control->getTag() == kPresetActionMenuTag && presetActionMenu) {
        CMenuItem* item = presetActionMenu->getCurrent();
        if (item && item->getTitle() == kLoadPresetEntry)
            openLoadDialog();
        else if (item && item->getTitle() == kSavePresetEntry)
            openSaveDialog();
    } else if (control->getTag() == kPresetMenuTag) {
        presetMenuPicked();
    }
}

void PresetBar::presetMenuPicked()
{
    if (!presetMenu)
        return;
    int32_t index = -1;
    COptionMenu* menu = presetMenu->getLastItemMenu(index);
    auto* item = menu ? dynamic_cast<MyMenuItem*>(menu->getEntry(index)) : nullptr;
    if (!item || item->path.empty())
        return;
    const std::string path = item->path;
    manager.loadPickedPreset(path);
}

bool PresetBar::displayPresetName(const std::string& name)
{
    if (!presetNameDisplay)
        return false;
    presetNameDisplay->setText(name);
    presetNameDisplay->invalid();
    return true;
}

void PresetBar::markCurrentPreset(const std::string& path)
{
    bool found = false;
    if (presetMenu)
        markInMenu(presetMenu, path, found);
}

void PresetBar::openLoadDialog()
{
    runDialog(loadSelector, CNewFileSelector::kSelectFile, kLoadPresetEntry, "Scorchwire preset", {});
}

void PresetBar::openSaveDialog()
{
    runDialog(saveSelector, CNewFileSelector::kSelectSaveFile, kSavePresetEntry, "Scorchwire preset file",
              manager.defaultSaveFileName());
}

void PresetBar::runDialog(SharedPointer<CNewFileSelector>& slot, CNewFileSelector::Style style, const char* title,
                          const char* fileType, const std::string& defaultSaveName)
{
    auto selector = SharedPointer<CNewFileSelector>(CNewFileSelector::create(frame, style), false);
    if (!selector)
        return;
    // Kept before it runs: a dialog may answer at once.
    slot = selector;
    selector->setAllowMultiFileSelection(false);
    selector->setTitle(title);
    selector->addFileExtension(CFileExtension(fileType, kPresetExtension));
    if (!defaultSaveName.empty())
        selector->setDefaultSaveName(defaultSaveName);
    selector->run(this);
}

CMessageResult PresetBar::notify(CBaseObject* sender, IdStringPtr message)
{
    if (message != CNewFileSelector::kSelectEndMessage)
        return kMessageUnknown;
    fileDialogFinished(dynamic_cast<CNewFileSelector*>(sender));
    return kMessageNotified;
}

void PresetBar::fileDialogFinished(CNewFileSelector* selector)
{
    if (!selector)
        return;
    if (selector == loadSelector.get()) {
        if (selector->getNumSelectedFiles() == 1 && hasVstPresetExtension(selector->getSelectedFile(0)))
            manager.loadVstPreset(selector->getSelectedFile(0));
    } else if (selector == saveSelector.get()) {
        if (selector->getNumSelectedFiles() == 1)
            manager.writeVstPreset(savePathWithSuffix(selector->getSelectedFile(0)));
        saveSelector.reset();
    }
}

} // namespace scorchwire
