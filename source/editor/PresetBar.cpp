#include "editor/PresetBar.h"

#include "editor/BundleResources.h"
#include "editor/EditorAppearance.h"
#include "editor/MainPageLayout.h"
#include "editor/MyMenuItem.h"
#include "editor/controls/ArrowButton.h"
#include "editor/controls/TouchDisplay.h"
#include "editor/controls/UnitContainer.h"
#include "presets/PresetFolder.h"
#include "presets/PresetNames.h"
#include "settings/AppSupportFolder.h"

#include <filesystem>
#include <set>
#include <sys/stat.h>

namespace scorchwire {

using namespace gui;

namespace {

constexpr int32_t kPresetMenuStyle = COptionMenu::kCheckStyle | CParamDisplay::kNoFrame | CParamDisplay::kNoTextStyle;
constexpr const char* kLoadPresetEntry = "Load preset";
constexpr const char* kSavePresetEntry = "Save preset as";
constexpr const char* kPresetExtension = "vstpreset";
constexpr const char* kShippedPresetsHeading = "Factory presets";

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
// name chosen without the suffix gets it, unless that would replace an entry (where the save
// writes) that the dialog did not ask the user about.
std::string savePathWithSuffix(const std::string& chosen, const PresetManager& presets)
{
    if (hasVstPresetExtension(chosen))
        return chosen;
    const std::string suffixed = chosen + "." + kPresetExtension;
    struct stat info {};
    return ::lstat(presets.savePathFor(suffixed).c_str(), &info) == 0 ? chosen : suffixed;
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

// The menu that holds the entry for path and the entry's index in it, or null.
COptionMenu* findPresetEntry(COptionMenu* menu, const std::string& path, int32_t& index)
{
    for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
        CMenuItem* item = menu->getEntry(i);
        if (!item || item->isSeparator())
            continue;
        if (COptionMenu* sub = item->getSubmenu()) {
            if (COptionMenu* holder = findPresetEntry(sub, path, index))
                return holder;
        } else if (auto* file = dynamic_cast<MyMenuItem*>(item); file && file->path == path) {
            index = i;
            return menu;
        }
    }
    return nullptr;
}

// The preset files that a part of the menu shows (fillPresetMenu without a set shows every one).
using ShownPresets = std::set<std::string>;

// One entry per preset file and one sub-menu per folder, in the folder scan's order; a folder
// without presets, or one whose path ends in "Default" and holds a single entry, is left out.
void fillPresetMenu(const std::string& folder, COptionMenu* menu, int depth, const ShownPresets* shown)
{
    if (depth > kMaxFolderDepth)
        return;
    for (const PresetFolderEntry& entry : listPresetFolder(folder)) {
        const std::string path = folder + "/" + entry.name;
        if (entry.isFolder) {
            auto* sub = new COptionMenu(CRect(), nullptr, 0, nullptr, nullptr, COptionMenu::kCheckStyle);
            fillPresetMenu(path, sub, depth + 1, shown);
            const bool lonelyDefault = sub->getNbEntries() == 1 && endsWith(path, "Default");
            if (sub->getNbEntries() == 0 || lonelyDefault)
                sub->forget();
            else
                menu->addEntry(sub, entry.name);
        } else if (isPresetFileName(entry.name) && (!shown || shown->count(path) != 0)) {
            menu->addEntry(new MyMenuItem(presetBaseName(entry.name), path));
        }
    }
}

// The shipped presets below the user's own entries, after a separator and a heading, laid out by
// the same rules; those that the user's folder holds a copy of are left out. Nothing is added
// when no shipped preset remains.
void addShippedSection(COptionMenu* menu, const std::string& userFolder, const std::string& shippedFolder)
{
    std::vector<std::string> userPresets;
    collectPresetFiles(userFolder, userPresets);
    const std::vector<std::string> offered = collectShippedPresetFiles(shippedFolder, userFolder, userPresets);
    if (offered.empty())
        return;
    const ShownPresets shown(offered.begin(), offered.end());
    SharedPointer<COptionMenu> section = makeOwned<COptionMenu>();
    fillPresetMenu(shippedFolder, section.get(), 0, &shown);
    if (section->getNbEntries() == 0)
        return;
    if (menu->getNbEntries() > 0)
        menu->addSeparator();
    menu->addEntry(kShippedPresetsHeading, -1, CMenuItem::kTitle);
    for (const SharedPointer<CMenuItem>& item : section->getItems()) {
        item->remember();
        menu->addEntry(item.get());
    }
}

// The preset menu as text, one line per entry: the titles of the sub-menus that hold it and its
// own joined by "/", and for a preset file a tab and the file's path; a separator is "-".
void describeMenu(const COptionMenu* menu, const std::string& prefix, std::string& text)
{
    for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
        const CMenuItem* item = menu->getEntry(i);
        if (item->isSeparator()) {
            text += "-\n";
        } else if (const COptionMenu* sub = item->getSubmenu()) {
            describeMenu(sub, prefix + item->getTitle() + "/", text);
        } else {
            text += prefix + item->getTitle();
            if (const auto* file = dynamic_cast<const MyMenuItem*>(item))
                text += "\t" + file->path;
            text += "\n";
        }
    }
}

} // namespace

PresetBar::PresetBar(PresetControllerPort& controller) : manager(controller)
{
    manager.collectPresetFiles(presetFolder(), shippedPresetFolder());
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
    fillPresetMenu(manager.userFolder(), presetMenu, 0, nullptr);
    addShippedSection(presetMenu, manager.userFolder(), manager.shippedFolder());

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
    // The index counts presetPaths, not the menu's top level: its file's entry becomes current
    // wherever it sits. The menu was just built, so no other entry is current.
    const int32_t index = manager.requestCurrentPresetIndex();
    const std::vector<std::string>& paths = manager.presetPaths();
    if (!presetMenu || index < 0 || size_t(index) >= paths.size())
        return;
    int32_t entry = -1;
    if (COptionMenu* holder = findPresetEntry(presetMenu, paths[size_t(index)], entry))
        holder->setCurrent(entry, true);
}

std::string PresetBar::describePresetMenu() const
{
    std::string text;
    if (presetMenu)
        describeMenu(presetMenu, "", text);
    return text;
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
    runDialog(loadSelector, CNewFileSelector::kSelectFile, kLoadPresetEntry, "Scorchwire preset", {}, {});
}

void PresetBar::openSaveDialog()
{
    // Presets are saved into the user's folder, where the menu finds them: the dialog starts
    // there, made first when no install made it.
    std::error_code ignored;
    std::filesystem::create_directories(manager.userFolder(), ignored);
    runDialog(saveSelector, CNewFileSelector::kSelectSaveFile, kSavePresetEntry, "Scorchwire preset file",
              manager.defaultSaveFileName(), manager.userFolder());
}

void PresetBar::runDialog(SharedPointer<CNewFileSelector>& slot, CNewFileSelector::Style style, const char* title,
                          const char* fileType, const std::string& defaultSaveName,
                          const std::string& initialDirectory)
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
    if (!initialDirectory.empty())
        selector->setInitialDirectory(initialDirectory);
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
            manager.writeVstPreset(savePathWithSuffix(selector->getSelectedFile(0), manager));
        saveSelector.reset();
    }
}

} // namespace scorchwire
