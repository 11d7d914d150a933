// The editor's preset side as a user drives it: the preset menu and its marks, the arrows, the
// load and save dialogs, and the settings page's buttons and colour chooser. The controller runs
// in this process, connected to the processor of the built bundle, so loads reach both.
#include "../presets/PresetTestSupport.h"
#include "ComponentHandler.h"
#include "FakePrograms.h"

#include "editor/MyMenuItem.h"
#include "editor/ScorchwireEditor.h"
#include "editor/SettingsView2.h"
#include "editor/controls/Knob.h"
#include "editor/controls/PushButton.h"
#include "editor/controls/TabView.h"
#include "editor/controls/TouchDisplay.h"
#include "editor/meters/Oscilloscope.h"
#include "editor/meters/Vumeter.h"
#include "model/ParameterIds.h"
#include "model/PluginIdentity.h"
#include "presets/VstPresetFormat.h"
#include "viewkit/OptionMenuPopup.h"
#include "viewkit/vstgui.h"

#include <filesystem>
#include <memory>

namespace scorchwire::editortest {
namespace {

using namespace gui;
using presettest::ConnectedPlugin;
using presettest::readFile;
using presettest::stateValue;
using presettest::stateWith;
using presettest::writeFile;
namespace fs = std::filesystem;

// Every preset file of these tests differs in Disto Param1 (exact in float), so the drive tells
// which one was loaded.
struct PresetSpec {
    // Path below the user's preset folder; each sub-folder in it becomes a sub-menu.
    const char* relativePath;
    // The normalized Disto Param1 stored in the file; values such as 0.125 and 0.375 are exact in
    // both float and double.
    double drive;
};
// Only three of these are expected in the scan (see kScanOrder). The hidden file, the upper-case
// suffix and the text file are all left out, so they can share drive 0.5 without blurring which
// file was loaded.
const PresetSpec kFolder[] = {
    {"b.vstpreset", 0.25}, {"A.fxp", 0.125}, {"Bass/x.vstpreset", 0.375}, {".hidden.vstpreset", 0.5},
    {"Lead.VSTPRESET", 0.5}, {"notes.txt", 0.5},
};
// presetPaths of kFolder, in scan order.
const char* const kScanOrder[] = {"A.fxp", "b.vstpreset", "Bass/x.vstpreset"};

// Every parameter is 0.5 except the drive, and the state carries the name "Stored".
std::vector<uint8_t> stateWithDrive(double drive)
{
    std::vector<double> values(kNumParameters, 0.5);
    values[kDistoParam1] = drive;
    return stateWith(values, "Stored");
}

// Builds a program file: a 60-byte header, zero except for three four-character tags and the chunk
// size, followed by the state as its chunk.
std::vector<uint8_t> fxpWithDrive(double drive)
{
    const std::vector<uint8_t> chunk = stateWithDrive(drive);
    std::vector<uint8_t> file(60 + chunk.size(), 0);
    std::memcpy(file.data(), "CcnK", 4);
    std::memcpy(file.data() + 8, "FPCh", 4);
    std::memcpy(file.data() + 16, "scwr", 4);
    const uint32_t size = uint32_t(chunk.size());
    // The size is written big-endian into bytes 56 to 59; a 300-byte chunk gives 00 00 01 2C.
    for (int i = 0; i < 4; ++i)
        file[size_t(56 + i)] = uint8_t(size >> (24 - 8 * i));
    std::copy(chunk.begin(), chunk.end(), file.begin() + 60);
    return file;
}

std::vector<uint8_t> presetBytes(const std::string& name, double drive)
{
    // Only a lower-case ".fxp" suffix after at least one character makes a program file. Every
    // other name, including "notes.txt" and "Lead.VSTPRESET", gets a vstpreset container, so the
    // scan must leave those out by their names alone.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".fxp") == 0)
        return fxpWithDrive(drive);
    const std::vector<uint8_t> state = stateWithDrive(drive);
    return buildVstPreset(state.data(), state.size());
}

// The menu as text: titles separated by spaces, a sub-menu's entries in brackets, a separator "-".
std::string describe(const COptionMenu* menu)
{
    std::string text;
    for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
        const CMenuItem* item = menu->getEntry(i);
        text += (text.empty() ? "" : " ") + (item->isSeparator() ? "-" : item->getTitle());
        if (const COptionMenu* sub = item->getSubmenu())
            text += "[" + describe(sub) + "]";
    }
    return text;
}

// Every entry that the open list would show with a check mark, as title paths ("Bass/x").
void collectMarks(const COptionMenu* menu, const std::string& prefix, std::vector<std::string>& marks)
{
    for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
        const CMenuItem* item = menu->getEntry(i);
        if (const COptionMenu* sub = item->getSubmenu())
            collectMarks(sub, prefix + item->getTitle() + "/", marks);
        else if (item->isChecked()
                 || ((menu->getStyle() & COptionMenu::kCheckStyle) && menu->getCurrentIndex(true) == i))
            marks.push_back(prefix + item->getTitle());
    }
}

std::vector<std::string> marksOf(const COptionMenu* menu)
{
    std::vector<std::string> marks;
    collectMarks(menu, "", marks);
    return marks;
}

// A file dialog that finishes when the test says so.
class FakeFileSelector : public CNewFileSelector {
public:
    FakeFileSelector(CFrame* frame, Style style) : CNewFileSelector(frame, style) {}
    // Hands the files to the selector's own finish path, as a platform dialog would when answered;
    // an empty list stands for a cancelled dialog.
    void choose(std::vector<std::string> files) { finished(std::move(files)); }
    bool running = false;

protected:
    // Returning true makes the run count as started without blocking; the dialog then waits for
    // choose.
    bool runInternal() override { return running = true; }
    void cancelInternal() override { running = false; }
};

class EditorPresetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        presettest::bundle();
        char folder[] = "/tmp/scorchwire-editor-presets-XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dataHome = folder;
        // XDG_DATA_HOME points at the scratch folder before the plugin is made; presets is the
        // folder under it that the tests fill.
        setenv("XDG_DATA_HOME", folder, 1);
        plugin = std::make_unique<ConnectedPlugin>();
        plugin->controller->setComponentHandler(&handler);
        presets = dataHome + "/Hexafonics/Scorchwire/Presets";
        fs::create_directories(presets);
        // The editor finds the shipped presets in its resources folder; here, a scratch one that
        // holds none unless a test adds them.
        previousResources = getResourceBasePath();
        setResourceBasePath(dataHome + "/bundle/Resources");
        shipped = dataHome + "/bundle/Resources/Presets";
        // Every file dialog the editor asks for becomes a FakeFileSelector. dialogs holds a
        // reference to each one, so a test can still answer a dialog after the editor has closed.
        CNewFileSelector::setPlatformFactory([this](CFrame* frame, CNewFileSelector::Style style) {
            auto* dialog = new FakeFileSelector(frame, style);
            dialogs.emplace_back(dialog);
            return dialog;
        });
    }
    void TearDown() override
    {
        // The editor goes first, while the controller and the dialog factory it may use still
        // exist; the resource path is restored only after the plugin is gone.
        closeEditor();
        CNewFileSelector::setPlatformFactory({});
        dialogs.clear();
        plugin->controller->setComponentHandler(nullptr);
        plugin.reset();
        setResourceBasePath(previousResources);
        // Owner rights are added back before removal, so that remove_all can enter and delete
        // every folder.
        fs::permissions(dataHome, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dataHome);
    }

    void addPreset(const std::string& relativePath, double drive)
    {
        const fs::path path = fs::path(presets) / relativePath;
        fs::create_directories(path.parent_path());
        // The file's content follows the suffix of its name (see presetBytes).
        writeFile(path.string(), presetBytes(path.filename().string(), drive));
    }
    void addFolder()
    {
        for (const PresetSpec& file : kFolder)
            addPreset(file.relativePath, file.drive);
    }
    void addShippedPreset(const std::string& relativePath, double drive)
    {
        const fs::path path = fs::path(shipped) / relativePath;
        fs::create_directories(path.parent_path());
        writeFile(path.string(), presetBytes(path.filename().string(), drive));
    }
    // A new editor object (it scans the preset folder), opened offscreen.
    void openEditor()
    {
        closeEditor();
        editor = new ScorchwireEditor(plugin->controller.get());
        ASSERT_TRUE(editor->open(nullptr));
    }
    void closeEditor()
    {
        if (!editor)
            return;
        editor->close();
        editor->release();
        editor = nullptr;
    }

    void click(const CPoint& where)
    {
        // The down event gets a copy, and the point is reset before the up event, because both
        // handlers take it by reference; the up then lands where the down did.
        CPoint at = where;
        editor->getFrame()->onMouseDown(at, CButtonState(kLButton));
        at = where;
        editor->getFrame()->onMouseUp(at, CButtonState(kLButton));
    }
    // Opens the menu's list and clicks the entries with these titles, one list after the other.
    void pick(COptionMenu* menu, const std::vector<std::string>& titles)
    {
        if (!menu->isPopupOpen()) {
            ASSERT_TRUE(menu->popup());
        }
        // Level 0 is the menu itself. Clicking a sub-menu's title opens the next level, whose
        // entry is then looked up by title and clicked at its centre.
        auto* list = dynamic_cast<OptionMenuPopup*>(menu->getPopupView());
        ASSERT_NE(list, nullptr);
        for (size_t level = 0; level < titles.size(); ++level) {
            ASSERT_GT(list->getLists().size(), level);
            const COptionMenu* shown = list->getLists()[level].menu;
            int32_t index = 0;
            while (index < shown->getNbEntries() && shown->getEntry(index)->getTitle() != titles[level])
                ++index;
            ASSERT_LT(index, shown->getNbEntries()) << titles[level];
            click(list->getItemRect(level, index).getCenter());
        }
        // The last click, on a leaf entry, must have closed the whole list.
        EXPECT_FALSE(menu->isPopupOpen());
    }

    double controllerDrive() const { return plugin->controller->getParamNormalized(kDistoParam1); }
    double processorDrive() const { return stateValue(plugin->processorState(), kDistoParam1); }
    FakeFileSelector* lastDialog() const { return dialogs.empty() ? nullptr : dialogs.back().get(); }
    std::string presetPath(const std::string& relativePath) const { return presets + "/" + relativePath; }
    std::string shippedPath(const std::string& relativePath) const { return shipped + "/" + relativePath; }

    std::unique_ptr<ConnectedPlugin> plugin;
    std::string dataHome;
    std::string presets;
    std::string shipped;
    std::string previousResources;
    ScorchwireEditor* editor = nullptr;
    // Shared pointers keep each dialog alive after the editor releases it.
    std::vector<SharedPointer<FakeFileSelector>> dialogs;
    host::ComponentHandler handler;
};

TEST_F(EditorPresetsTest, MenuHasASubMenuPerFolderAndDropsALoneDefault)
{
    // Each case starts from an emptied folder. Hidden files, text files, .fxb files and upper-case
    // suffixes are left out. A folder named Default or MyDefault, nested too, is dropped when
    // other folders hold presets, so Keys, holding only a Default folder, disappears. Default
    // stays when it is the only folder with presets. A file named Default and a folder named
    // Default Set both stay, the folder first because a space sorts before '.'.
    const struct {
        std::vector<const char*> files;
        const char* menu;
    } cases[] = {
        {{"b.vstpreset", "A.fxp", ".hidden.vstpreset", "notes.txt", "c.fxb", "Lead.VSTPRESET", "Bass/x.vstpreset"},
         "A b Bass[x]"},
        {{"Default/one.vstpreset", "MyDefault/one.vstpreset", "Rock/one.vstpreset"}, "Rock[one]"},
        {{"Default/one.vstpreset", "Default/two.fxp", "Empty/notes.txt"}, "Default[one two]"},
        {{"Pads/Default/one.vstpreset", "Pads/soft.vstpreset", "Keys/Default/one.vstpreset"}, "Pads[soft]"},
        {{"Default.vstpreset", "Default Set/one.vstpreset"}, "Default Set[one] Default"},
    };
    for (const auto& c : cases) {
        fs::remove_all(presets);
        for (const char* file : c.files)
            addPreset(file, 0.5);
        openEditor();
        COptionMenu* menu = editor->getPresetMenu();
        EXPECT_EQ(describe(menu), c.menu) << c.files.front();
        // The top menu's style is the same value for every layout.
        EXPECT_EQ(menu->getStyle(), 0x248) << c.files.front();
        EXPECT_EQ(menu->getTag(), ScorchwireEditor::kPresetMenuTag);
    }
}

TEST_F(EditorPresetsTest, MenuEntriesCarryTheirFilesPathsInScanOrder)
{
    addFolder();
    openEditor();
    std::vector<std::string> entryPaths;
    // Every leaf is a MyMenuItem carrying its file's full path, and a depth-first walk gives the
    // same order as presetPaths.
    std::function<void(const COptionMenu*)> walk = [&](const COptionMenu* menu) {
        for (int32_t i = 0; i < menu->getNbEntries(); ++i) {
            if (const COptionMenu* sub = menu->getEntry(i)->getSubmenu()) {
                EXPECT_EQ(sub->getStyle(), COptionMenu::kCheckStyle);
                walk(sub);
            } else {
                auto* file = dynamic_cast<const MyMenuItem*>(menu->getEntry(i));
                ASSERT_NE(file, nullptr) << menu->getEntry(i)->getTitle();
                entryPaths.push_back(file->path);
            }
        }
    };
    walk(editor->getPresetMenu());
    std::vector<std::string> expected;
    for (const char* file : kScanOrder)
        expected.push_back(presetPath(file));
    EXPECT_EQ(entryPaths, expected);
    EXPECT_EQ(editor->presetManager().presetPaths(), expected);
}

TEST_F(EditorPresetsTest, PickedEntryLoadsBecomesCurrentAndIsTheOnlyMark)
{
    addFolder();
    openEditor();
    // A fresh processor keeps index 0: the first entry of the top level is current at opening.
    EXPECT_EQ(editor->presetManager().currentPresetIndex(), 0);
    EXPECT_EQ(marksOf(editor->getPresetMenu()), std::vector<std::string>{"A"});

    // The cases run in order and build on each other. The last one picks the program file A, which
    // loads its drive and marks A but keeps the name "x" from the pick before it, so the
    // processor's stored name is not checked there.
    const struct {
        std::vector<std::string> titles;
        double drive;
        int32_t index;
        const char* name;
        bool renames;
    } cases[] = {
        {{"Bass", "x"}, 0.375, 2, "x", true},
        {{"b"}, 0.25, 1, "b", true},
        {{"Bass", "x"}, 0.375, 2, "x", true},
        {{"A"}, 0.125, 0, "x", false}, // a program file does not rename the preset
    };
    for (const auto& c : cases) {
        pick(editor->getPresetMenu(), c.titles);
        const std::string entry = c.titles.size() == 1 ? c.titles[0] : c.titles[0] + "/" + c.titles[1];
        EXPECT_EQ(controllerDrive(), c.drive) << entry;
        EXPECT_EQ(processorDrive(), c.drive) << entry;
        EXPECT_EQ(editor->presetManager().currentPresetIndex(), c.index) << entry;
        EXPECT_EQ(editor->getPresetName(), c.name) << entry;
        if (c.renames) {
            EXPECT_EQ(presettest::stateName(plugin->processorState()), c.name) << entry;
        }
        EXPECT_EQ(editor->getPresetNameDisplay()->getText(), c.name) << entry;
        EXPECT_EQ(marksOf(editor->getPresetMenu()), std::vector<std::string>{entry}) << entry;
    }
}

TEST_F(EditorPresetsTest, ArrowButtonsStepThroughTheScannedFiles)
{
    addFolder();
    openEditor();
    // The left and right arrow buttons of the preset bar.
    const CPoint previous(306, 56), next(318, 56);
    const char* const entries[] = {"A", "b", "Bass/x"};
    const double drives[] = {0.125, 0.25, 0.375};
    // With three files, next wraps from 2 to 0 and previous wraps from 0 to 2. An index outside 0
    // to 2, such as -5, 7 or 9, makes next go to the first file and previous go to the last.
    const struct {
        int32_t from;
        bool forward;
        int32_t to;
    } cases[] = {
        {-1, true, 0}, {0, true, 1}, {1, true, 2}, {2, true, 0}, {7, true, 0}, {-5, true, 0},
        {-1, false, 2}, {0, false, 2}, {2, false, 1}, {1, false, 0}, {3, false, 2}, {9, false, 2},
    };
    for (const auto& c : cases) {
        // This sets only the index; the click must load the file, and the drive in both controller
        // and processor proves that it did.
        editor->setCurrentPresetIndex(c.from);
        click(c.forward ? next : previous);
        const std::string label = std::to_string(c.from) + (c.forward ? " next" : " previous");
        EXPECT_EQ(editor->presetManager().currentPresetIndex(), c.to) << label;
        EXPECT_EQ(controllerDrive(), drives[c.to]) << label;
        EXPECT_EQ(processorDrive(), drives[c.to]) << label;
        EXPECT_EQ(marksOf(editor->getPresetMenu()), std::vector<std::string>{entries[c.to]}) << label;
    }
}

TEST_F(EditorPresetsTest, ArrowsWithoutPresetFilesDoNothing)
{
    openEditor();
    const double before = processorDrive();
    click(CPoint(306, 56));
    click(CPoint(318, 56));
    EXPECT_EQ(editor->presetManager().currentPresetIndex(), 0);
    EXPECT_EQ(processorDrive(), before);
}

TEST_F(EditorPresetsTest, LoadDialogLoadsOnlyAChosenVstpreset)
{
    addFolder();
    addPreset("Other.fxp", 0.875);
    openEditor();
    // Only an exact lower-case .vstpreset suffix loads. The upper-case one, the program file and a
    // cancel all leave the drive at 0.0625, and of two chosen files only the first counts (Bass/x,
    // 0.375).
    const struct {
        std::vector<std::string> chosen;
        double drive;
    } cases[] = {
        {{presetPath("b.vstpreset")}, 0.25},
        {{presetPath("Lead.VSTPRESET")}, 0.0625},
        {{presetPath("Other.fxp")}, 0.0625},
        {{}, 0.0625},
        {{presetPath("Bass/x.vstpreset"), presetPath("b.vstpreset")}, 0.375},
    };
    for (const auto& c : cases) {
        // Setting the drive to 0.0625, a value no file holds, before each case means an unchanged
        // drive proves nothing loaded. Setting the index to 1 lets the check below show that a
        // dialog load leaves the index alone.
        plugin->controller->setParamNormalized(kDistoParam1, 0.0625);
        editor->setCurrentPresetIndex(1);
        // A right click on the left end of the preset bar offers "Load preset".
        ASSERT_EQ(editor->onMouseDown(editor->getFrame(), CPoint(305, 50), CButtonState(kRButton)), kMouseEventHandled);
        pick(editor->getPresetActionMenu(), {"Load preset"});
        FakeFileSelector* dialog = lastDialog();
        ASSERT_NE(dialog, nullptr);
        // "Load preset" in the action menu starts a single-file dialog over the editor's frame,
        // filtered to the vstpreset extension.
        ASSERT_TRUE(dialog->running);
        EXPECT_EQ(dialog->getStyle(), CNewFileSelector::kSelectFile);
        EXPECT_EQ(dialog->getFrame(), editor->getFrame());
        EXPECT_EQ(dialog->getTitle(), "Load preset");
        EXPECT_FALSE(dialog->getAllowMultiFileSelection());
        ASSERT_EQ(dialog->getFileExtensions().size(), 1u);
        EXPECT_EQ(dialog->getFileExtensions()[0].getDescription(), "Scorchwire preset");
        EXPECT_EQ(dialog->getFileExtensions()[0].getExtension(), "vstpreset");

        dialog->choose(c.chosen);
        const std::string label = c.chosen.empty() ? "cancelled" : c.chosen.front();
        EXPECT_EQ(controllerDrive(), c.drive) << label;
        EXPECT_EQ(editor->presetManager().currentPresetIndex(), 1) << label;
        // Unlike the save dialog, the load dialog stays recorded in the editor after it has been
        // answered.
        EXPECT_EQ(editor->getLoadSelector(), dialog) << label;
    }
}

TEST_F(EditorPresetsTest, SaveDialogWritesTheProcessorStateWithTheVstpresetSuffix)
{
    openEditor();
    // The written bytes must be the processor's current state wrapped as a vstpreset, so the state
    // is set first.
    plugin->setState(stateWithDrive(0.75));
    const std::vector<uint8_t> state = plugin->processorState();
    const std::vector<uint8_t> expected = buildVstPreset(state.data(), state.size());
    const std::string folder = dataHome + "/saved";
    fs::create_directories(folder);
    writeFile(folder + "/Taken.vstpreset", {1, 2, 3});

    // An exact ".vstpreset" suffix is kept as chosen, a name without it gets it appended, and the
    // upper-case form counts as no suffix, which gives "Loud.VSTPRESET.vstpreset".
    const struct {
        std::vector<std::string> chosen;
        std::string written; // empty: nothing written
    } cases[] = {
        {{folder + "/Lead.vstpreset"}, folder + "/Lead.vstpreset"},
        {{folder + "/Crunch"}, folder + "/Crunch.vstpreset"},
        {{folder + "/Loud.VSTPRESET"}, folder + "/Loud.VSTPRESET.vstpreset"},
        // The dialog confirmed this name; the file with the suffix is not overwritten unasked.
        {{folder + "/Taken"}, folder + "/Taken"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        // Counting the folder's entries before and after each case proves that exactly one file,
        // or none, was written.
        const auto before = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
        ASSERT_EQ(editor->onMouseDown(editor->getFrame(), CPoint(315, 70), CButtonState(kRButton)), kMouseEventHandled);
        pick(editor->getPresetActionMenu(), {"Save preset as"});
        FakeFileSelector* dialog = lastDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getStyle(), CNewFileSelector::kSelectSaveFile);
        EXPECT_EQ(dialog->getTitle(), "Save preset as");
        EXPECT_FALSE(dialog->getAllowMultiFileSelection());
        ASSERT_EQ(dialog->getFileExtensions().size(), 1u);
        EXPECT_EQ(dialog->getFileExtensions()[0].getDescription(), "Scorchwire preset file");
        EXPECT_EQ(dialog->getFileExtensions()[0].getExtension(), "vstpreset");
        EXPECT_EQ(dialog->getDefaultSaveName(), editor->getPresetName().empty() ? "Default.vstpreset"
                                                                                : editor->getPresetName() + ".vstpreset");
        ASSERT_EQ(editor->getSaveSelector(), dialog);

        dialog->choose(c.chosen);
        const std::string label = c.chosen.empty() ? "cancelled" : c.chosen.front();
        // The editor lets go of the save dialog once it is answered, and a cancel counts as an
        // answer.
        EXPECT_EQ(editor->getSaveSelector(), nullptr) << label;
        const auto after = std::distance(fs::directory_iterator(folder), fs::directory_iterator());
        EXPECT_EQ(after, before + (c.written.empty() ? 0 : 1)) << label;
        if (!c.written.empty()) {
            EXPECT_EQ(readFile(c.written), expected) << label;
        }
    }
    // Choosing "Taken" wrote a new file of exactly that name, and the existing Taken.vstpreset
    // keeps its three bytes.
    EXPECT_EQ(readFile(folder + "/Taken.vstpreset"), std::vector<uint8_t>({1, 2, 3}));
}

TEST_F(EditorPresetsTest, SaveProposesThePresetNameOrDefault)
{
    openEditor();
    const struct { const char* name; const char* proposed; } cases[] = {
        {"", "Default.vstpreset"}, {"Crunch", "Crunch.vstpreset"}, {"My Lead", "My Lead.vstpreset"},
    };
    for (const auto& c : cases) {
        // Sets the shown name directly. Each dialog is cancelled before the next one opens, so
        // only one is ever pending.
        editor->showPresetName(c.name);
        editor->openSaveDialog();
        ASSERT_NE(lastDialog(), nullptr);
        EXPECT_EQ(lastDialog()->getDefaultSaveName(), c.proposed);
        lastDialog()->choose({});
    }
}

TEST_F(EditorPresetsTest, ClosingTheEditorEndsARunningDialogWithoutAnAnswer)
{
    openEditor();
    editor->openSaveDialog();
    FakeFileSelector* dialog = lastDialog();
    ASSERT_NE(dialog, nullptr);
    closeEditor();
    EXPECT_FALSE(dialog->running);
    // Closing the editor cancelled the dialog, and an answer that arrives afterwards writes
    // nothing.
    dialog->choose({dataHome + "/late.vstpreset"});
    EXPECT_FALSE(fs::exists(dataHome + "/late.vstpreset"));
}

// The factory presets shipped in the bundle follow the user's own entries under a heading, laid
// out by the same rules; a preset that the user's folder holds a copy of shows only there.
TEST_F(EditorPresetsTest, MenuShowsTheShippedPresetsAfterTheUsersOwnUnderAHeading)
{
    // Shipped presets follow a separator and a "Factory presets" heading, laid out like the
    // user's. A shipped file with a user copy at the same relative path is listed only in the
    // user's part. If every shipped file is copied, or none qualifies (a Default folder, a text
    // file), or there are none, the menu has neither heading nor separator. With no user presets,
    // the heading comes first and has no separator.
    const struct {
        std::vector<const char*> user;
        std::vector<const char*> shipped;
        const char* menu;
    } cases[] = {
        {{"b.vstpreset", "Bass/x.vstpreset"}, {"Drive/Warm.vstpreset", "Drive/Hot.vstpreset", "Solo.fxp"},
         "b Bass[x] - Factory presets Drive[Hot Warm] Solo"},
        {{}, {"Drive/Warm.vstpreset", "Fuzz/Wall.vstpreset"}, "Factory presets Drive[Warm] Fuzz[Wall]"},
        {{"Drive/Warm.vstpreset", "Drive/Mine.vstpreset"}, {"Drive/Warm.vstpreset", "Drive/Hot.vstpreset"},
         "Drive[Mine Warm] - Factory presets Drive[Hot]"},
        {{"Drive/Warm.vstpreset"}, {"Drive/Warm.vstpreset"}, "Drive[Warm]"},
        {{"b.vstpreset"}, {"Default/one.vstpreset", "notes.txt"}, "b"},
        {{"b.vstpreset"}, {}, "b"},
    };
    for (const auto& c : cases) {
        fs::remove_all(presets);
        fs::remove_all(shipped);
        fs::create_directories(presets);
        for (const char* file : c.user)
            addPreset(file, 0.5);
        for (const char* file : c.shipped)
            addShippedPreset(file, 0.5);
        openEditor();
        COptionMenu* menu = editor->getPresetMenu();
        EXPECT_EQ(describe(menu), c.menu) << c.menu;
        EXPECT_EQ(menu->getStyle(), 0x248) << c.menu;
        // The heading is a title entry that cannot be chosen.
        for (int32_t i = 0; i < menu->getNbEntries(); ++i)
            if (menu->getEntry(i)->getTitle() == "Factory presets") {
                EXPECT_TRUE(menu->getEntry(i)->isTitle());
                EXPECT_FALSE(menu->getEntry(i)->isSelectable());
            }
    }

    // A shipped folder that is missing or not a folder adds no section.
    fs::remove_all(shipped);
    // A plain file stands where the shipped folder would be, so the scan lists only the user's b
    // left from the last case.
    fs::create_directories(fs::path(shipped).parent_path());
    writeFile(shipped, {1});
    openEditor();
    EXPECT_EQ(describe(editor->getPresetMenu()), "b");
    EXPECT_EQ(editor->presetManager().presetPaths(), std::vector<std::string>{presetPath("b.vstpreset")});
}

TEST_F(EditorPresetsTest, ArrowsAndMenuGoThroughTheUsersPresetsThenTheShippedOnes)
{
    addFolder();
    addShippedPreset("Drive/Hot.vstpreset", 0.625);
    addShippedPreset("Drive/Warm.vstpreset", 0.75);
    openEditor();
    const std::vector<std::string> paths = {presetPath("A.fxp"), presetPath("b.vstpreset"),
                                            presetPath("Bass/x.vstpreset"), shippedPath("Drive/Hot.vstpreset"),
                                            shippedPath("Drive/Warm.vstpreset")};
    // User presets come first and the shipped ones follow; userPresetCount marks where the shipped
    // part begins.
    EXPECT_EQ(editor->presetManager().presetPaths(), paths);
    EXPECT_EQ(editor->presetManager().userPresetCount(), 3u);

    // describePresetMenu writes one line per entry. A leaf is its title path, a tab and its file
    // path; the separator is "-", and the heading is its title alone.
    const std::string listed = "A\t" + paths[0] + "\nb\t" + paths[1] + "\nBass/x\t" + paths[2]
                             + "\n-\nFactory presets\nDrive/Hot\t" + paths[3] + "\nDrive/Warm\t" + paths[4] + "\n";
    std::vector<char> text(4096);
    ASSERT_EQ(editor->describePresetMenu(text.data(), int32_t(text.size())), Steinberg::kResultOk);
    EXPECT_EQ(std::string(text.data()), listed);
    // A buffer exactly as long as the text leaves no room for the terminating zero, so the call
    // fails.
    EXPECT_EQ(editor->describePresetMenu(text.data(), int32_t(listed.size())), Steinberg::kResultFalse);

    const CPoint previous(306, 56), next(318, 56);
    const char* const entries[] = {"A", "b", "Bass/x", "Drive/Hot", "Drive/Warm"};
    const double drives[] = {0.125, 0.25, 0.375, 0.625, 0.75};
    // The arrows run over both parts as one list of five: next from the last shipped preset wraps
    // to A, and previous from A wraps to Drive/Warm.
    const struct {
        int32_t from;
        bool forward;
        int32_t to;
    } cases[] = {
        {2, true, 3}, {3, true, 4}, {4, true, 0}, {0, false, 4}, {3, false, 2}, {-1, false, 4},
    };
    for (const auto& c : cases) {
        editor->setCurrentPresetIndex(c.from);
        click(c.forward ? next : previous);
        const std::string label = std::to_string(c.from) + (c.forward ? " next" : " previous");
        EXPECT_EQ(editor->presetManager().currentPresetIndex(), c.to) << label;
        EXPECT_EQ(processorDrive(), drives[c.to]) << label;
        EXPECT_EQ(marksOf(editor->getPresetMenu()), std::vector<std::string>{entries[c.to]}) << label;
    }

    pick(editor->getPresetMenu(), {"Drive", "Warm"});
    EXPECT_EQ(controllerDrive(), 0.75);
    EXPECT_EQ(processorDrive(), 0.75);
    EXPECT_EQ(editor->presetManager().currentPresetIndex(), 4);
    EXPECT_EQ(editor->getPresetNameDisplay()->getText(), "Warm");
    EXPECT_EQ(presettest::stateName(plugin->processorState()), "Warm");
    EXPECT_EQ(marksOf(editor->getPresetMenu()), std::vector<std::string>{"Drive/Warm"});

    closeEditor();
    // An editor that was made but never opened fails describePresetMenu, yet still writes a zero
    // at the start of the buffer.
    editor = new ScorchwireEditor(plugin->controller.get());
    std::vector<char> closed(16, 'x');
    EXPECT_EQ(editor->describePresetMenu(closed.data(), int32_t(closed.size())), Steinberg::kResultFalse);
    EXPECT_EQ(closed[0], '\0');
}

// The processor keeps the index across editor openings; the entry of that preset is the current
// one when the editor opens again, in a sub-menu or in the shipped section too. An index kept
// before presets shipped (into the user's presets) still names the same preset.
TEST_F(EditorPresetsTest, KeptIndexMarksItsPresetWhenTheEditorOpens)
{
    addFolder();
    addShippedPreset("Drive/Hot.vstpreset", 0.625);
    // Four presets give indexes 0 to 3, and index 3 is the shipped Drive/Hot; 4 and -1 are kept as
    // they are but mark no entry.
    const struct {
        int32_t kept;
        std::vector<std::string> marks;
    } cases[] = {
        {0, {"A"}}, {1, {"b"}}, {2, {"Bass/x"}}, {3, {"Drive/Hot"}}, {4, {}}, {-1, {}},
    };
    // Closing an editor hands the processor its own index: each index is kept with none open.
    auto keep = [&](int32_t index) {
        closeEditor();
        plugin->presets.setCurrentPresetIndex(index);
        plugin->presets.saveCurrentPresetIndex();
    };
    for (const auto& c : cases) {
        keep(c.kept);
        openEditor();
        EXPECT_EQ(editor->presetManager().currentPresetIndex(), c.kept) << c.kept;
        EXPECT_EQ(marksOf(editor->getPresetMenu()), c.marks) << c.kept;
    }

    keep(1);
    openEditor();
    // Index 1 still names b once a preset is shipped, because shipped presets are numbered after
    // the user's.
    click(CPoint(318, 56));
    EXPECT_EQ(processorDrive(), 0.375) << "the next of b is Bass/x";
}

// A package install leaves no preset folder: the save dialog starts in the user's folder (made
// for it), and a save aimed at a shipped preset writes the user's own copy, which then shows in
// the user's part of the menu instead of the shipped one.
TEST_F(EditorPresetsTest, SavingUnderAShippedPresetsNameWritesTheUsersCopy)
{
    fs::remove_all(presets);
    addShippedPreset("Drive/Warm.vstpreset", 0.375);
    addShippedPreset("Drive/Hot.vstpreset", 0.625);
    addShippedPreset("Fuzz/Wall.vstpreset", 0.75);
    const auto shippedBefore = readFile(shippedPath("Drive/Warm.vstpreset"));
    openEditor();
    pick(editor->getPresetMenu(), {"Drive", "Warm"});
    ASSERT_EQ(editor->getPresetName(), "Warm");
    const std::vector<uint8_t> state = plugin->processorState();
    const std::vector<uint8_t> expected = buildVstPreset(state.data(), state.size());

    // A path inside the shipped folder is redirected to the same relative path under the user's
    // folder, with the suffix added when it is missing; a path in the user's folder is written as
    // chosen.
    const struct {
        std::string chosen;
        std::string written;
    } cases[] = {
        {presetPath("Warm.vstpreset"), presetPath("Warm.vstpreset")},
        {shippedPath("Drive/Warm.vstpreset"), presetPath("Drive/Warm.vstpreset")},
        {shippedPath("Fuzz/Loud"), presetPath("Fuzz/Loud.vstpreset")},
    };
    for (const auto& c : cases) {
        editor->openSaveDialog();
        FakeFileSelector* dialog = lastDialog();
        ASSERT_NE(dialog, nullptr);
        // The dialog starts in the user's folder even though Warm was loaded from the shipped one.
        EXPECT_EQ(dialog->getInitialDirectory(), presets);
        EXPECT_TRUE(fs::is_directory(presets));
        EXPECT_EQ(dialog->getDefaultSaveName(), "Warm.vstpreset");
        dialog->choose({c.chosen});
        EXPECT_EQ(readFile(c.written), expected) << c.chosen;
    }
    EXPECT_EQ(readFile(shippedPath("Drive/Warm.vstpreset")), shippedBefore);
    EXPECT_FALSE(fs::exists(shippedPath("Fuzz/Loud.vstpreset")));
    EXPECT_FALSE(fs::exists(shippedPath("Fuzz/Loud")));

    openEditor();
    // The user's Drive/Warm now hides the shipped one, so the shipped Drive keeps only Hot; the
    // loose Warm and Fuzz/Loud are new user entries.
    EXPECT_EQ(describe(editor->getPresetMenu()), "Drive[Warm] Fuzz[Loud] Warm - Factory presets Drive[Hot] Fuzz[Wall]");
}

TEST_F(EditorPresetsTest, SettingsPageCloseAndHelpButtons)
{
    x11test::FakePrograms programs;
    // Registers an xdg-open program that only exits with 0; programs.args later returns what it
    // was called with.
    programs.add("xdg-open", "exit 0");
    openEditor();
    SettingsView2* page = editor->getSettingsView();
    editor->showSettings();
    ASSERT_TRUE(page->isVisible());

    click(CPoint(20, 15)); // "?"
    // Polls for up to 2 seconds (200 × 10 ms) until the program has been called.
    for (int i = 0; i < 200 && programs.args("xdg-open").empty(); ++i)
        usleep(10000);
    EXPECT_EQ(programs.args("xdg-open"),
              std::string(kVendorUrl) + "/downloads/manuals/Scorchwire_User_Manual.pdf\n");
    EXPECT_TRUE(page->isVisible());

    const CRect closeRect = page->getCloseButton()->getViewSize();
    // The close button's top-left corner is at (764, 6), 36 pixels in from x 800.
    EXPECT_EQ(closeRect.left, 800 - 36);
    EXPECT_EQ(closeRect.top, 6);
    click(closeRect.getCenter());
    EXPECT_FALSE(page->isVisible());
}

TEST_F(EditorPresetsTest, ChosenColourReachesEveryThemedViewAndResetRestoresIt)
{
    openEditor();
    SettingsView2* page = editor->getSettingsView();
    CColorChooser* chooser = page->getColorChooser();
    // Gathers the theme-driven colour of both meters, the scope, the tab view and the chooser,
    // plus the arc and pointer of every knob in the main container and the band panel.
    auto themedColours = [&] {
        std::vector<CColor> colours = {editor->getMeterLeft()->getColour(), editor->getMeterRight()->getColour(),
                                       editor->getScope()->getLineColour(), page->getTabView()->getAccentColour(),
                                       chooser->getColor()};
        for (CViewContainer* container : {editor->getMainContainer(), editor->getBandPanel()})
            for (uint32_t i = 0; i < container->getNbViews(); ++i)
                if (auto* knob = dynamic_cast<Knob*>(container->getView(i))) {
                    colours.push_back(knob->getArcColour());
                    colours.push_back(knob->getPointerColour());
                }
        return colours;
    };
    // Eleven knobs with two colours each, plus the five single colours, make 27 in all.
    const size_t knobColours = 2 * 11;
    ASSERT_EQ(themedColours().size(), 5 + knobColours);

    // The user types a colour into the chooser's field.
    const CColor chosen(0, 128, 255, 255);
    chooser->getHexField()->setText("#0080ffff");
    // valueChanged hands the typed text to the chooser, as the user's edit would.
    chooser->valueChanged(chooser->getHexField());
    EXPECT_EQ(editor->getThemeColour(), chosen);
    EXPECT_EQ(themedColours(), std::vector<CColor>(5 + knobColours, chosen));

    editor->showSettings();
    // Tab 0 is the GRAPHICS page, where the reset button is.
    ASSERT_EQ(page->getTabView()->getCurrentTab(), 0);
    // "RESET COLOR": (375, 380, 525, 412) on the GRAPHICS page, below the title band and the tabs.
    click(CPoint(450, 396 + 32 + 20));
    const CColor standard(190, 150, 30, 255);
    EXPECT_EQ(editor->getThemeColour(), standard);
    EXPECT_EQ(themedColours(), std::vector<CColor>(5 + knobColours, standard));
}

// What the user changes in the editor without a parameter edit still changes the state that the
// host saves: the host is told (setDirty), so that it offers to save the project before closing.
// Looking, saving a file and changes that do not happen tell it nothing.
TEST_F(EditorPresetsTest, ChangesOfTheSavedStateWithoutAParameterEditTellTheHost)
{
    addFolder();
    // A six-byte file with the preset suffix that cannot load as a preset.
    writeFile(presetPath("Damaged.vstpreset"), {'V', 'S', 'T', '3', 0, 0});
    openEditor();
    EXPECT_TRUE(handler.dirtyStates.empty()) << "opening";

    // Drops the path as a file onto the editor at (10, 10).
    auto drop = [&](const std::string& path) {
        CDropSource data;
        data.add(path, IDataPackage::kFilePath);
        editor->onDrop(DragEventData{&data, CPoint(10, 10), CButtonState()});
    };
    auto loadWithDialog = [&](const std::vector<std::string>& chosen) {
        ASSERT_EQ(editor->onMouseDown(editor->getFrame(), CPoint(305, 50), CButtonState(kRButton)), kMouseEventHandled);
        pick(editor->getPresetActionMenu(), {"Load preset"});
        ASSERT_NE(lastDialog(), nullptr);
        lastDialog()->choose(chosen);
    };
    // A double click on the preset name opens the rename field; taking focus away ends the edit
    // and applies the text.
    auto rename = [&](const std::string& name) {
        ASSERT_EQ(editor->onMouseDown(editor->getFrame(), CPoint(330, 50), CButtonState(kLButton | kDoubleClick)),
                  kMouseEventHandled);
        ASSERT_NE(editor->getRenameField(), nullptr);
        editor->getRenameField()->setText(name);
        editor->getFrame()->setFocusView(nullptr);
    };
    // The cases run in order on one editor, so "rename to the same name" follows "rename" and
    // finds Renamed already set. A dropped program file and a dropped damaged file tell the host
    // nothing, while a program file picked in the menu does.
    const struct {
        const char* action;
        std::function<void()> act;
        bool tellsTheHost;
    } cases[] = {
        {"preset picked in the menu", [&] { pick(editor->getPresetMenu(), {"Bass", "x"}); }, true},
        {"program file picked in the menu", [&] { pick(editor->getPresetMenu(), {"A"}); }, true},
        {"next arrow", [&] { click(CPoint(318, 56)); }, true},
        {"previous arrow", [&] { click(CPoint(306, 56)); }, true},
        {"dropped preset", [&] { drop(presetPath("b.vstpreset")); }, true},
        {"dropped file of another kind", [&] { drop(presetPath("A.fxp")); }, false},
        {"dropped damaged preset", [&] { drop(presetPath("Damaged.vstpreset")); }, false},
        {"preset chosen in the load dialog", [&] { loadWithDialog({presetPath("Bass/x.vstpreset")}); }, true},
        {"load dialog cancelled", [&] { loadWithDialog({}); }, false},
        {"state saved as a file", [&] { editor->openSaveDialog(); lastDialog()->choose({dataHome + "/saved.vstpreset"}); }, false},
        {"rename", [&] { rename("Renamed"); }, true},
        {"rename to the same name", [&] { rename("Renamed"); }, false},
        {"rename to nothing", [&] { rename(""); }, false},
    };
    for (const auto& c : cases) {
        handler.dirtyStates.clear();
        c.act();
        // Each change is reported once, as dirty = true; any other action must leave the list
        // empty.
        EXPECT_EQ(handler.dirtyStates, std::vector<bool>(c.tellsTheHost ? 1 : 0, true)) << c.action;
    }
    // The name stays Renamed after the last case, so an empty name is not applied.
    EXPECT_EQ(editor->getPresetName(), "Renamed");
    EXPECT_EQ(presettest::stateName(plugin->processorState()), "Renamed");

    handler.dirtyStates.clear();
    // Closing hands the processor its index but must not mark the project as changed.
    closeEditor();
    EXPECT_TRUE(handler.dirtyStates.empty()) << "closing";
}

} // namespace
} // namespace scorchwire::editortest
