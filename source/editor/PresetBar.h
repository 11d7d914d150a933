#pragma once

#include "presets/PresetDisplay.h"
#include "presets/PresetManager.h"
#include "viewkit/vstgui.h"

#include <cstdint>
#include <string>

namespace scorchwire {

class EditorAppearance;
class TouchDisplay;

// The preset bar of the main page: the current preset's name (a double click renames it in
// place), the arrows that step through the user's presets and then the factory presets shipped in
// the bundle, the preset menu over the down arrow (the user's preset folder, then a "Factory
// presets" section), and the right-click menu whose "Load preset" and "Save preset as" run file
// dialogs; dropped .vstpreset files load here too. It owns the editor object's preset bookkeeping
// (PresetManager), which outlives the window; its views exist while the window is open.
class PresetBar : public gui::CBaseObject,
                  public gui::IControlListener,
                  public gui::ITextEditListener,
                  public PresetDisplay {
public:
    static constexpr int32_t kPresetMenuTag = 16384;
    static constexpr int32_t kPresetActionMenuTag = 16385;
    static constexpr int32_t kMaxPresetNameBytes = 24;

    explicit PresetBar(PresetControllerPort& controller);
    ~PresetBar() override;

    // Window opening: asks the processor for the preset name, then adds the bar's views to the
    // page; once the window shows, asks for the current preset index and marks it in the menu.
    void build(gui::CViewContainer& page, gui::CFrame& frame, const EditorAppearance& appearance);
    void windowShown();
    // Window closing: the processor keeps the current index and running dialogs end without an
    // answer; the views are forgotten once the frame has closed.
    void windowClosing();
    void forgetViews();

    // The presses that the frame's mouse observer sees first: a double click on the name opens
    // the rename field (when renaming is allowed now), a right click at the bar's left end pops
    // up the load/save menu there.
    gui::CMouseEventResult onMouseDown(const gui::CPoint& where, const gui::CButtonState& buttons, bool mayRename);
    // Loads every dropped file path whose text after the last '.' is exactly "vstpreset".
    void loadDroppedFiles(gui::IDataPackage& drag);

    void openLoadDialog();
    // Starts in the user's preset folder.
    void openSaveDialog();

    // The open window's preset menu as text, one line per entry (see IEditorSnapshot).
    std::string describePresetMenu() const;

    PresetManager& presets() { return manager; }
    const PresetManager& presets() const { return manager; }

    // Views of the open window (null while closed).
    gui::COptionMenu* getPresetMenu() const { return presetMenu; }
    gui::COptionMenu* getPresetActionMenu() const { return presetActionMenu; }
    TouchDisplay* getPresetNameDisplay() const { return presetNameDisplay; }
    gui::CTextEdit* getRenameField() const { return renameField; }
    gui::CNewFileSelector* getLoadSelector() const { return loadSelector.get(); }
    gui::CNewFileSelector* getSaveSelector() const { return saveSelector.get(); }

    // IControlListener: the preset menu and the load/save menu.
    void valueChanged(gui::CControl* control) override;
    // ITextEditListener: the rename field.
    void onTextEditPlatformControlTookFocus(gui::CTextEdit*) override {}
    void onTextEditPlatformControlLostFocus(gui::CTextEdit* edit) override;
    // PresetDisplay
    bool displayPresetName(const std::string& name) override;
    void markCurrentPreset(const std::string& path) override;
    // CBaseObject: the end of a file dialog.
    gui::CMessageResult notify(gui::CBaseObject* sender, gui::IdStringPtr message) override;

private:
    void presetMenuPicked();
    // Runs a dialog for one .vstpreset file, kept in slot, with this bar as its delegate.
    void runDialog(gui::SharedPointer<gui::CNewFileSelector>& slot, gui::CNewFileSelector::Style style,
                   const char* title, const char* fileType, const std::string& defaultSaveName,
                   const std::string& initialDirectory);
    void fileDialogFinished(gui::CNewFileSelector* selector);
    void cancelDialogs();
    void openRenameField();

    PresetManager manager;
    gui::CFrame* frame = nullptr;
    gui::COptionMenu* presetMenu = nullptr;
    gui::COptionMenu* presetActionMenu = nullptr;
    TouchDisplay* presetNameDisplay = nullptr;
    gui::CTextEdit* renameField = nullptr;
    gui::SharedPointer<gui::CTextEdit> retiredRenameField;
    gui::ModalViewSessionID renameSession = 0;
    gui::SharedPointer<gui::CNewFileSelector> loadSelector;
    gui::SharedPointer<gui::CNewFileSelector> saveSelector;
};

} // namespace scorchwire
