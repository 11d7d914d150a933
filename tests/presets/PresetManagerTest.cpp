/*
 * Exercises PresetManager through a ConnectedPlugin, which pairs a controller with a processor,
 * and a RecordingDisplay that collects the names shown and the paths marked. Saving writes the
 * processor's state into a .vstpreset. Loading a .vstpreset, .fxp or .fxb pushes a state to both
 * sides. The preset list joins the user's folder with the shipped presets the user does not hold,
 * and the arrows step through it with wrap-around. Saving to a place inside the shipped folder
 * lands at the same relative place in the user's folder instead.
 */
#include "presets/PresetManager.h"
#include "presets/VstPresetFormat.h"

#include "PresetTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace presettest;

namespace {

// Every parameter away from its default; 4 is an algorithm index (6 of 8), 13 the program selector.
const std::vector<double> kSoundValues = {0.31, 0.42, 0.53, 0.5, 0.75, 0.66, 0.27, 0.38, 1.0,
                                          0.19, 0.29, 0.39, 0.49, 0.0, 0.0, 0.23, 0.87};

// Wraps a state of these values and this name into a complete .vstpreset file.
std::vector<uint8_t> presetOf(const std::vector<double>& values, const std::string& name = "Default")
{
    const auto state = stateWith(values, name);
    return scorchwire::buildVstPreset(state.data(), state.size());
}

std::vector<double> withDrive(double drive)
{
    // Only value 5 varies, so reading it back tells which file was loaded.
    auto values = kSoundValues;
    values[5] = drive;
    return values;
}

bool exists(const std::string& path)
{
    // True for any entry stat can reach, folders included.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

} // namespace

TEST(PresetManager, SavedFileHoldsTheProcessorStateAndLoadsBackEverywhere)
{
    TempFolder f;
    const std::string path = f / "Round Trip.vstpreset";
    {
        ConnectedPlugin source;
        source.setState(stateWith(kSoundValues, "Default"));
        ASSERT_TRUE(source.presets.writeVstPreset(path));
        const auto file = readFile(path);
        // 280 bytes: a 48-byte header, the 152-byte state from 48 to 200, and the chunk list,
        // which the eight-byte offset at byte 40 places at 232.
        ASSERT_EQ(file.size(), 280u);
        int64_t listOffset = 0;
        std::memcpy(&listOffset, file.data() + 40, 8);
        EXPECT_EQ(listOffset, 232);
        EXPECT_EQ(std::vector<uint8_t>(file.begin() + 48, file.begin() + 200), source.processorState());
    }

    ConnectedPlugin p;
    RecordingDisplay display;
    p.presets.setDisplay(&display);
    const auto selectorBefore = p.controller->getParamNormalized(13);
    ASSERT_TRUE(p.presets.loadVstPreset(path));

    const auto state = p.processorState();
    const auto values = p.controllerValues();
    for (int id = 0; id < 17; ++id) {
        // Each value comes back rounded to float, so 0.31 is compared as float 0.31 widened to
        // double.
        EXPECT_EQ(stateValue(state, id), static_cast<double>(static_cast<float>(kSoundValues[id]))) << id;
        // Parameter 13, the program selector, is left out because the load does not move it, as
        // checked below.
        if (id != 13) {
            EXPECT_EQ(values[id], stateValue(state, id)) << id;
        }
    }
    EXPECT_EQ(values[13], selectorBefore) << "the program selector is not taken from a preset";
    EXPECT_EQ(stateName(state), "Round Trip");
    EXPECT_EQ(p.presets.presetName(), "Round Trip");
    // The loaded preset takes its name from the file, and the display shows it exactly once.
    EXPECT_EQ(display.shownNames, std::vector<std::string>{"Round Trip"});
}

TEST(PresetManager, FileNameBecomesASanitisedPresetName)
{
    TempFolder f;
    const std::string path = f / "My:Preset?.vstpreset";
    writeFile(path, presetOf(kSoundValues));
    ConnectedPlugin p;
    ASSERT_TRUE(p.presets.loadVstPreset(path));
    // The colon and the question mark each become a space, and the name comes from the file, not
    // from the Default stored inside it.
    EXPECT_EQ(stateName(p.processorState()), "My Preset ");
    EXPECT_EQ(p.presets.presetName(), "My Preset ");
}

TEST(PresetManager, RefusedFilesChangeNothing)
{
    TempFolder f;
    auto good = presetOf(kSoundValues);
    auto foreign = good;
    // Each copy spoils the good preset in one way: a header byte, a byte in the chunk list, or an
    // end cut at 200, before the list begins.
    foreign[39] = '1';
    auto noComponent = good;
    noComponent[240] = 'X';
    auto truncated = std::vector<uint8_t>(good.begin(), good.begin() + 200);
    writeFile(f / "foreign.vstpreset", foreign);
    writeFile(f / "nocomp.vstpreset", noComponent);
    writeFile(f / "truncated.vstpreset", truncated);
    writeFile(f / "random.vstpreset", std::vector<uint8_t>(300, 0x5a));
    writeFile(f / "random.fxp", std::vector<uint8_t>(300, 0x5a));
    writeFile(f / "MyLead.VSTPRESET", good);
    ::mkfifo((f / "fifo.vstpreset").c_str(), 0644);

    ConnectedPlugin p;
    RecordingDisplay display;
    p.presets.setDisplay(&display);
    const auto state = p.processorState();
    const auto values = p.controllerValues();
    for (const char* name : {"foreign.vstpreset", "nocomp.vstpreset", "truncated.vstpreset", "random.vstpreset",
                             "missing.vstpreset", "fifo.vstpreset"})
        EXPECT_FALSE(p.presets.loadVstPreset(f / name)) << name;
    EXPECT_FALSE(p.presets.loadVstPreset(""));
    EXPECT_FALSE(p.presets.loadFxpChunk(f / "random.fxp"));
    // Its content is good, but a file with the upper-case ending is not loaded, and neither is an
    // empty path; both show only as no change below.
    p.presets.loadPresetFile(f / "MyLead.VSTPRESET");
    p.presets.loadPresetFile("");
    EXPECT_EQ(p.processorState(), state);
    EXPECT_EQ(p.controllerValues(), values);
    EXPECT_TRUE(display.shownNames.empty());
}

TEST(PresetManager, FxpAndFxbChunksReachControllerAndProcessor)
{
    TempFolder f;
    for (const char* format : {"FPCh", "FBCh"}) {
        const auto state = stateWith(withDrive(0.875), "Chunky");
        std::vector<uint8_t> file = {'C', 'c', 'n', 'K', 0, 0, 0, 0};
        file.insert(file.end(), format, format + 4);
        file.insert(file.end(), {0, 0, 0, 1, 's', 'c', 'w', 'r', 0, 0, 0, 1, 0, 0, 0, 1});
        file.insert(file.end(), std::string(format) == "FBCh" ? 128 : 28, 0);
        // Only the low size byte is filled, which holds because the state size fits in one byte.
        file.insert(file.end(), {0, 0, 0, static_cast<uint8_t>(state.size())});
        file.insert(file.end(), state.begin(), state.end());
        const std::string path = f / (std::string(format) == "FBCh" ? "bank.fxb" : "program.fxp");
        writeFile(path, file);

        ConnectedPlugin p;
        // The index set before loading must survive, since loading a chunk leaves the index to the
        // callers.
        p.presets.setCurrentPresetIndex(3);
        p.presets.loadPresetFile(path);
        EXPECT_EQ(p.processorState(), state) << format;
        EXPECT_EQ(p.controller->getParamNormalized(5), static_cast<double>(0.875f)) << format;
        EXPECT_EQ(p.presets.currentPresetIndex(), 3) << "the callers set the index";
        EXPECT_EQ(p.presets.presetName(), "") << "no name is sent for a chunk";
    }
}

TEST(PresetManager, ArrowsStepAndWrapThroughTheFolder)
{
    TempFolder f;
    const double drives[] = {0.125, 0.25, 0.375};
    const char* names[] = {"a.vstpreset", "B.vstpreset", "c.vstpreset"};
    for (int i = 0; i < 3; ++i)
        writeFile(f / names[i], presetOf(withDrive(drives[i])));
    writeFile(f / "notes.txt", {1});

    ConnectedPlugin p;
    RecordingDisplay display;
    p.presets.setDisplay(&display);
    // notes.txt is not listed, and the case-blind order is a, B, c.
    p.presets.collectPresetFiles(f.path);
    ASSERT_EQ(p.presets.presetPaths().size(), 3u);
    auto drive = [&] { return stateValue(p.processorState(), 5); };

    // Next from -1 or from an out-of-range index starts at 0, and next from the last wraps to 0.
    // Previous from -1, from 0 or from past the end goes to the last, index 2.
    const struct {
        int32_t from;
        bool next;
        int32_t to;
    } steps[] = {
        {-1, true, 0}, {0, true, 1}, {2, true, 0}, {-7, true, 0}, {9, true, 0},
        {-1, false, 2}, {0, false, 2}, {1, false, 0}, {2, false, 1}, {3, false, 2}, {4, false, 2},
    };
    for (const auto& s : steps) {
        p.presets.setCurrentPresetIndex(s.from);
        display.marks.clear();
        if (s.next)
            p.presets.nextPreset();
        else
            p.presets.previousPreset();
        EXPECT_EQ(p.presets.currentPresetIndex(), s.to) << s.from << (s.next ? " next" : " previous");
        EXPECT_EQ(drive(), drives[s.to]) << s.from;
        // Each step marks exactly the one path it loaded.
        EXPECT_EQ(display.marks, std::vector<std::string>{f / names[s.to]});
    }
}

TEST(PresetManager, ArrowsDoNothingWithoutFiles)
{
    ConnectedPlugin p;
    RecordingDisplay display;
    p.presets.setDisplay(&display);
    p.presets.collectPresetFiles("/nonexistent/folder");
    const auto state = p.processorState();
    p.presets.nextPreset();
    p.presets.previousPreset();
    // With nothing listed the index stays at -1, and no file is loaded or marked.
    EXPECT_EQ(p.presets.currentPresetIndex(), -1);
    EXPECT_EQ(p.processorState(), state);
    EXPECT_TRUE(display.marks.empty());
}

TEST(PresetManager, PickedPresetBecomesCurrentOnlyWhenListed)
{
    TempFolder f;
    writeFile(f / "a.vstpreset", presetOf(withDrive(0.125)));
    writeFile(f / "b.vstpreset", presetOf(withDrive(0.25)));
    ConnectedPlugin p;
    p.presets.collectPresetFiles(f.path);
    // A listed pick moves the index to its place in the list, here 1.
    p.presets.loadPickedPreset(f / "b.vstpreset");
    EXPECT_EQ(p.presets.currentPresetIndex(), 1);

    TempFolder elsewhere;
    writeFile(elsewhere / "c.vstpreset", presetOf(withDrive(0.5)));
    // A pick from outside the list still loads, as value 5 of 0.5 shows, but the index stays at 1.
    p.presets.loadPickedPreset(elsewhere / "c.vstpreset");
    EXPECT_EQ(p.presets.currentPresetIndex(), 1);
    EXPECT_EQ(stateValue(p.processorState(), 5), 0.5);
}

TEST(PresetManager, NameAndIndexExchangeAtEditorOpenAndClose)
{
    ConnectedPlugin p;
    // Asks the processor for its name; a fresh processor answers Default.
    p.presets.requestPresetName();
    EXPECT_EQ(p.presets.presetName(), "Default");
    EXPECT_EQ(p.presets.requestCurrentPresetIndex(), 0) << "a fresh processor keeps index 0";

    p.presets.setCurrentPresetIndex(4);
    // Hands index 4 to the processor, so it comes back even after the manager's own index is set
    // to -1.
    p.presets.saveCurrentPresetIndex();
    p.presets.setCurrentPresetIndex(-1);
    EXPECT_EQ(p.presets.requestCurrentPresetIndex(), 4);

    // The bar becomes a space in the state, the name and the default file name alike.
    p.presets.renamePreset("Fat|Lead");
    EXPECT_EQ(stateName(p.processorState()), "Fat Lead");
    EXPECT_EQ(p.presets.presetName(), "Fat Lead");
    EXPECT_EQ(p.presets.defaultSaveFileName(), "Fat Lead.vstpreset");
}

TEST(PresetManager, ShowPresetNameReportsOnlyAChangeThatWasShown)
{
    ConnectedPlugin p;
    EXPECT_EQ(p.presets.defaultSaveFileName(), "Default.vstpreset");
    // Without a display the name is still kept, but false reports that it was not shown.
    EXPECT_FALSE(p.presets.showPresetName("Crunchy")) << "no display";
    EXPECT_EQ(p.presets.presetName(), "Crunchy");
    RecordingDisplay display;
    p.presets.setDisplay(&display);
    // Repeating the current name is no change, and nothing is shown.
    EXPECT_FALSE(p.presets.showPresetName("Crunchy")) << "same name";
    EXPECT_TRUE(p.presets.showPresetName("Warm"));
    EXPECT_EQ(display.shownNames, std::vector<std::string>{"Warm"});
}

TEST(PresetManager, NothingIsWrittenWithoutAnAnswerFromTheProcessor)
{
    TempFolder f;
    ConnectedPlugin p;
    ASSERT_TRUE(p.presets.writeVstPreset(f / "first.vstpreset"));
    // Once cut off from the processor, no state comes back, so the write fails and leaves no file.
    p.disconnect();
    EXPECT_FALSE(p.presets.writeVstPreset(f / "second.vstpreset"));
    EXPECT_FALSE(exists(f / "second.vstpreset")) << "no file from a stale or missing state";
    EXPECT_FALSE(p.presets.writeVstPreset(""));
    // For an ordinary path, a folder that does not exist is not made.
    EXPECT_FALSE(p.presets.writeVstPreset(f / "no/such/folder.vstpreset"));
}

TEST(PresetManager, HostileComponentChunkAnswersAreNotKept)
{
    ConnectedPlugin p;
    const uint8_t bytes[4] = {1, 2, 3, 4};
    p.presets.setComponentChunk(bytes, 4);
    EXPECT_EQ(p.presets.componentChunk().size(), 4u);
    // A size of 0xffffffff or a null pointer empties the kept chunk, rather than leaving the
    // earlier four bytes in place.
    p.presets.setComponentChunk(bytes, 0xffffffffu);
    EXPECT_TRUE(p.presets.componentChunk().empty());
    p.presets.setComponentChunk(nullptr, 4);
    EXPECT_TRUE(p.presets.componentChunk().empty());
}

namespace {

// A user's preset folder and a shipped one as an install leaves them, each preset a drive of its
// own (exact in float) so that the drive tells which file was loaded.
struct TwoFolders {
    TempFolder root;
    std::string user = root / "user";
    std::string shipped = root / "shipped";

    TwoFolders()
    {
        ::mkdir(user.c_str(), 0755);
        ::mkdir(shipped.c_str(), 0755);
    }
    // Makes only the file's immediate parent folder, so a relative path here may reach one folder
    // down; deeper paths need their parents made first.
    void add(const std::string& folder, const std::string& relativePath, double drive) const
    {
        const size_t slash = relativePath.rfind('/');
        if (slash != std::string::npos)
            ::mkdir((folder + "/" + relativePath.substr(0, slash)).c_str(), 0755);
        writeFile(folder + "/" + relativePath, presetOf(withDrive(drive)));
    }
};

} // namespace

TEST(PresetManager, UserPresetsComeFirstThenTheShippedOnesNotHeldByTheUser)
{
    TwoFolders f;
    f.add(f.user, "b.vstpreset", 0.125);
    f.add(f.user, "Mine/x.vstpreset", 0.25);
    f.add(f.user, "Drive/Warm.vstpreset", 0.375);
    f.add(f.shipped, "Drive/Warm.vstpreset", 0.5);
    f.add(f.shipped, "Drive/Hot.vstpreset", 0.625);
    f.add(f.shipped, "A.vstpreset", 0.75);

    ConnectedPlugin p;
    p.presets.collectPresetFiles(f.user);
    const std::vector<std::string> userOnly = p.presets.presetPaths();
    p.presets.collectPresetFiles(f.user, f.shipped);
    // User presets come first in scan order. The shipped Drive/Warm drops out because the user
    // holds that path, which leaves A and Drive/Hot.
    EXPECT_EQ(p.presets.presetPaths(),
              (std::vector<std::string>{f.user + "/b.vstpreset", f.user + "/Drive/Warm.vstpreset",
                                        f.user + "/Mine/x.vstpreset", f.shipped + "/A.vstpreset",
                                        f.shipped + "/Drive/Hot.vstpreset"}));
    // userPresetCount marks where the shipped part of the list begins.
    EXPECT_EQ(p.presets.userPresetCount(), 3u);
    EXPECT_EQ(std::vector<std::string>(p.presets.presetPaths().begin(), p.presets.presetPaths().begin() + 3), userOnly)
        << "an index into the user's presets means what it did before presets shipped";

    // A missing user folder leaves all three shipped presets and a count of 0; a missing shipped
    // folder leaves the user's list alone.
    p.presets.collectPresetFiles(f.root / "missing", f.shipped);
    EXPECT_EQ(p.presets.presetPaths().size(), 3u);
    EXPECT_EQ(p.presets.userPresetCount(), 0u);
    p.presets.collectPresetFiles(f.user, f.root / "missing");
    EXPECT_EQ(p.presets.presetPaths(), userOnly);
}

TEST(PresetManager, ArrowsStepFromTheUserPresetsIntoTheShippedOnesAndWrap)
{
    TwoFolders f;
    f.add(f.user, "a.vstpreset", 0.125);
    f.add(f.user, "b.vstpreset", 0.25);
    f.add(f.shipped, "Drive/c.vstpreset", 0.375);
    f.add(f.shipped, "Drive/d.vstpreset", 0.5);
    const std::string paths[] = {f.user + "/a.vstpreset", f.user + "/b.vstpreset", f.shipped + "/Drive/c.vstpreset",
                                 f.shipped + "/Drive/d.vstpreset"};
    const double drives[] = {0.125, 0.25, 0.375, 0.5};

    ConnectedPlugin p;
    RecordingDisplay display;
    p.presets.setDisplay(&display);
    p.presets.collectPresetFiles(f.user, f.shipped);
    // Steps cross from the last user preset, index 1, into the shipped ones. Next from 3 and
    // previous from 0 wrap over all four, and previous from past the end lands on the last.
    const struct {
        int32_t from;
        bool next;
        int32_t to;
    } steps[] = {
        {1, true, 2}, {2, true, 3}, {3, true, 0}, {-1, true, 0},
        {2, false, 1}, {0, false, 3}, {-1, false, 3}, {4, false, 3},
    };
    for (const auto& s : steps) {
        p.presets.setCurrentPresetIndex(s.from);
        display.marks.clear();
        s.next ? p.presets.nextPreset() : p.presets.previousPreset();
        const std::string label = std::to_string(s.from) + (s.next ? " next" : " previous");
        EXPECT_EQ(p.presets.currentPresetIndex(), s.to) << label;
        EXPECT_EQ(stateValue(p.processorState(), 5), drives[s.to]) << label;
        EXPECT_EQ(display.marks, std::vector<std::string>{paths[s.to]}) << label;
    }
}

TEST(PresetManager, ShippedPresetLoadsFromItsReadOnlyFolder)
{
    TwoFolders f;
    f.add(f.user, "a.vstpreset", 0.125);
    f.add(f.shipped, "Drive/Warm Edge.vstpreset", 0.375);
    // The file and its folder are then made read-only, so the load must succeed by reading alone.
    const std::string shippedPreset = f.shipped + "/Drive/Warm Edge.vstpreset";
    ::chmod(shippedPreset.c_str(), 0444);
    ::chmod((f.shipped + "/Drive").c_str(), 0555);

    ConnectedPlugin p;
    RecordingDisplay display;
    p.presets.setDisplay(&display);
    p.presets.collectPresetFiles(f.user, f.shipped);
    p.presets.loadPickedPreset(shippedPreset);
    // The shipped preset sits after the user's single preset, at index 1, and takes its name from
    // its file.
    EXPECT_EQ(p.presets.currentPresetIndex(), 1);
    EXPECT_EQ(stateValue(p.processorState(), 5), 0.375);
    EXPECT_EQ(p.controller->getParamNormalized(5), 0.375);
    EXPECT_EQ(stateName(p.processorState()), "Warm Edge");
    EXPECT_EQ(display.marks, std::vector<std::string>{shippedPreset});
    ::chmod((f.shipped + "/Drive").c_str(), 0755);
}

TEST(PresetManager, SavingIntoTheShippedFolderWritesTheUsersOwnCopy)
{
    TwoFolders f;
    f.add(f.shipped, "Drive/Warm.vstpreset", 0.375);
    const std::string shippedPreset = f.shipped + "/Drive/Warm.vstpreset";
    const auto shippedBytes = readFile(shippedPreset);
    ::symlink(f.shipped.c_str(), (f.root / "shipped-link").c_str());
    const std::string user = f.root / "home/Presets"; // no install made it

    ConnectedPlugin p;
    p.presets.collectPresetFiles(user, f.shipped);
    p.setState(stateWith(withDrive(0.875), "Tweaked"));
    const auto state = p.processorState();
    const auto expected = scorchwire::buildVstPreset(state.data(), state.size());

    // A chosen path inside the shipped folder, even one reached through the link with .. in it,
    // moves to the same place under the user folder. Paths outside the shipped folder are kept as
    // chosen.
    const struct {
        std::string chosen;
        std::string written;
    } cases[] = {
        {shippedPreset, user + "/Drive/Warm.vstpreset"},
        {f.shipped + "/New.vstpreset", user + "/New.vstpreset"},
        {f.root / "shipped-link/Fuzz/../Drive/Linked.vstpreset", user + "/Drive/Linked.vstpreset"},
        {f.root / "elsewhere.vstpreset", f.root / "elsewhere.vstpreset"},
        {user + "/Mine.vstpreset", user + "/Mine.vstpreset"},
    };
    // These writes succeed although the user folder did not exist, so redirected saves make the
    // folders they need.
    for (const auto& c : cases) {
        EXPECT_EQ(p.presets.savePathFor(c.chosen), c.written) << c.chosen;
        ASSERT_TRUE(p.presets.writeVstPreset(c.chosen)) << c.chosen;
        // The file written is byte for byte the preset built from the processor's state.
        EXPECT_EQ(readFile(c.written), expected) << c.chosen;
    }
    EXPECT_EQ(readFile(shippedPreset), shippedBytes);
    EXPECT_FALSE(exists(f.shipped + "/New.vstpreset"));
    EXPECT_FALSE(exists(f.shipped + "/Drive/Linked.vstpreset"));

    // The user's copy now stands in for the shipped preset.
    p.presets.collectPresetFiles(user, f.shipped);
    // The user's copy of Drive/Warm hides the shipped one, the only shipped preset, so the list
    // holds just the user's four files in case-blind order.
    EXPECT_EQ(p.presets.presetPaths(),
              (std::vector<std::string>{user + "/Drive/Linked.vstpreset", user + "/Drive/Warm.vstpreset",
                                        user + "/Mine.vstpreset", user + "/New.vstpreset"}));
}
