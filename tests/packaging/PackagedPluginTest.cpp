// The release artefacts that scripts/package.sh writes into out/, unpacked as dpkg and a user
// unpack them: the packaged bundle loads through the host library, the packaged tool finds it
// and renders exactly as the development build does, and the factory presets are where the
// package puts them. Without the artefacts the tests skip; `scripts/package.sh --test` makes
// them and runs these tests.

#include "ForeignHosts.h"
#include "PackageTestSupport.h"

#include "lv2/Lv2Description.h"
#include "presets/PresetFolder.h"

#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace packagetest;

namespace {

// kArchive uses this name as its root, so the tarball's entries are expected below a folder of the
// same name.
const std::string kArchiveName = std::string("Scorchwire-") + scorchwire::kVersionString + "-linux-x86_64";
const std::string kDebPath = std::string(SCORCHWIRE_PACKAGE_DIR) + "/scorchwire_"
                           + scorchwire::kVersionString + "_amd64.deb";
const std::string kArchivePath = std::string(SCORCHWIRE_PACKAGE_DIR) + "/" + kArchiveName + ".tar.gz";
const std::string kSkipReason = " is missing: scripts/package.sh --test builds the packages and runs these tests";

// Where each artefact puts things, relative to the folder it was unpacked into.
struct Layout {
    // Used as the parameter's name in test names and printed messages.
    const char* name;
    // Only the path constant's address is stored; it is read when SetUp checks for the artefact
    // and when Unpacked unpacks it.
    const std::string* artefact;
    std::string (*unpackCommand)(const std::string& artefact, const std::string& folder);
    // The folder below the unpack folder that holds the package's content; it is empty for the
    // .deb, whose paths start where an installed system's would.
    std::string root;
    // This path and the three after it are relative to root: the .deb keeps the installed layout
    // below usr/, and the archive keeps everything at its top.
    std::string bundle;
    std::string tool;
    std::string presets;
    std::string lv2Bundle;
};

// dpkg-deb -x unpacks the package's files without installing them or running its scripts.
std::string dpkgExtract(const std::string& artefact, const std::string& folder)
{
    return "dpkg-deb -x " + shellQuoted(artefact) + " " + shellQuoted(folder);
}

// -C makes tar change into the folder before unpacking, so the folder must already exist.
std::string tarExtract(const std::string& artefact, const std::string& folder)
{
    return "tar -xzf " + shellQuoted(artefact) + " -C " + shellQuoted(folder);
}

const Layout kDeb{"Deb", &kDebPath, dpkgExtract, "",
                  "usr/lib/vst3/Scorchwire.vst3", "usr/bin/scorchwire-render",
                  "usr/lib/vst3/Scorchwire.vst3/Contents/Resources/Presets", "usr/lib/lv2/Scorchwire.lv2"};
const Layout kArchive{"Archive", &kArchivePath, tarExtract, kArchiveName,
                      "Scorchwire.vst3", "scorchwire-render", "presets", "Scorchwire.lv2"};

// gtest calls this to show a parameter; printing the name keeps failure messages readable instead
// of dumping the struct's bytes.
void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

// An artefact unpacked into a scratch folder, beside a scratch home for the user who runs it.
class Unpacked {
public:
    // The unpack runs in the constructor. A failed unpack is reported but the object still exists,
    // so the test goes on and fails on the files it cannot find.
    Unpacked(const Layout& layout) : layout(layout)
    {
        const std::string command = layout.unpackCommand(*layout.artefact, unpacked());
        // Both folders are created before the command runs: tar needs the unpack folder to exist,
        // and tools run through asUser need a home.
        fs::create_directories(unpacked());
        fs::create_directories(home());
        const auto result = run(command);
        EXPECT_EQ(result.status, 0) << command << ": " << result.output;
    }

    // Every path is derived from the scratch folder, so all of it, including files a test writes
    // into work(), is removed with the object.
    std::string unpacked() const { return scratch.path() + "/unpacked"; }
    std::string root() const { return unpacked() + "/" + layout.root; }
    std::string bundle() const { return root() + "/" + layout.bundle; }
    std::string tool() const { return root() + "/" + layout.tool; }
    std::string presets() const { return root() + "/" + layout.presets; }
    std::string lv2Bundle() const { return root() + "/" + layout.lv2Bundle; }
    std::string home() const { return scratch.path() + "/home"; }
    std::string work() const { return scratch.path(); }

private:
    // Held by reference, so the Layout passed to the constructor must outlive the object.
    const Layout& layout;
    ScratchFolder scratch;
};

class PackagedPlugin : public ::testing::TestWithParam<Layout> {
protected:
    void SetUp() override
    {
        // A missing artefact skips the test rather than failing it, so the suite also runs in
        // builds that made no packages.
        if (!exists(*GetParam().artefact))
            GTEST_SKIP() << *GetParam().artefact << kSkipReason;
        files = std::make_unique<Unpacked>(GetParam());
        // Points this process's data folder, and so that of the child process that
        // editorPresetMenu forks, at the empty scratch home, so the editor finds none of the
        // caller's presets. Shell commands get their own environment through asUser.
        setenv("XDG_DATA_HOME", files->home().c_str(), 1);
    }

    std::unique_ptr<Unpacked> files;
};

} // namespace

TEST_P(PackagedPlugin, BundleLoadsThroughTheHostLibraryWithItsParametersAndVersion)
{
    expectBundleAsHostsSeeIt(files->bundle());
}

TEST_P(PackagedPlugin, ToolFindsTheBundleItShipsWithAndNamesTheVersion)
{
    // With HOME at the scratch home, any bundle the tool finds can only be the one unpacked beside
    // it.
    const auto listed = run(asUser(files->home()) + shellQuoted(files->tool()) + " --list-params");
    ASSERT_EQ(listed.status, 0) << listed.output;
    // listedParameters counts the unindented lines, one per parameter.
    EXPECT_EQ(listedParameters(listed.output), kParameterCount) << listed.output;

    // --version needs no bundle, so it runs in the caller's environment; the whole output,
    // including the trailing newline, must match.
    const auto version = run(shellQuoted(files->tool()) + " --version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.output, std::string("scorchwire-render ") + scorchwire::kVersionString + "\n");
}

TEST_P(PackagedPlugin, ToolRendersEveryAlgorithmAsTheDevelopmentBuildDoes)
{
    expectRendersLikeTheBuild(asUser(files->home()), files->tool(), files->work());
}

TEST_P(PackagedPlugin, FactoryPresetsAreShippedReadOnlyAndLoad)
{
    const std::string source = std::string(SCORCHWIRE_SOURCE_DIR) + "/resources/presets";
    std::vector<std::string> shipped;
    // collectPresetFiles gives full paths, and the two lists are compared index by index, so both
    // folders must yield the same files in the same order.
    scorchwire::collectPresetFiles(files->presets(), shipped);
    std::vector<std::string> expected;
    scorchwire::collectPresetFiles(source, expected);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(shipped.size(), expected.size());
    for (size_t i = 0; i < shipped.size(); ++i) {
        // Stripping each folder's own prefix leaves the path below it, which must be the same on
        // both sides.
        EXPECT_EQ(shipped[i].substr(files->presets().size()), expected[i].substr(source.size()));
        EXPECT_TRUE(readFile(shipped[i]) == readFile(expected[i])) << shipped[i];
        struct stat info{};
        ASSERT_EQ(stat(shipped[i].c_str(), &info), 0);
        // 0022 are the group and other write bits; both must be clear.
        EXPECT_EQ(info.st_mode & 0022, 0u) << shipped[i] << " is writable by others";
    }

    const std::string output = files->work() + "/preset.wav";
    const std::string input = files->work() + "/in.wav";
    writeTestInput(input);
    // shipped is not empty here: it has as many entries as expected, which was asserted to be
    // non-empty.
    const auto result = run(asUser(files->home()) + shellQuoted(files->tool()) + " --quiet --preset "
                            + shellQuoted(shipped.front()) + " " + shellQuoted(input) + " " + shellQuoted(output));
    EXPECT_EQ(result.status, 0) << result.output;
}

// The packaged LV2 bundle as LV2 hosts find it, rendering as the build's bundle does.
TEST_P(PackagedPlugin, Lv2BundleOffersBothPluginsWithPresetsAndRendersAsTheBuildDoes)
{
    // LV2_PATH sets the folders that lv2ls, lv2info and lv2file search, so they see only the
    // folder holding the unpacked bundle.
    const std::string path = "LV2_PATH=" + shellQuoted(fs::path(files->lv2Bundle()).parent_path().string()) + " ";
    const auto listed = run(path + "lv2ls");
    for (const auto& variant : scorchwire::lv2::kVariants)
        EXPECT_NE(listed.output.find(variant.uri), std::string::npos) << listed.output;
    const std::string stereo = scorchwire::lv2::kVariants[0].uri;
    EXPECT_NE(run(path + "lv2info " + stereo).output.find("Warm Edge"), std::string::npos);

    const std::string input = files->work() + "/in.wav";
    writeTestInput(input);
    // Each -p sets a control port by symbol; both renders get the same settings and input.
    const std::string settings = " -p distortion:0.75 -p drive:0.7 -p param2:0.6 -i " + shellQuoted(input) + " -o ";
    const std::string packaged = files->work() + "/packaged-lv2.wav";
    const std::string built = files->work() + "/built-lv2.wav";
    // The same search path setting, pointed at the folder holding the development build's LV2
    // bundle.
    const std::string buildPath =
        "LV2_PATH=" + shellQuoted(fs::path(SCORCHWIRE_LV2_BUNDLE_PATH).parent_path().string()) + " ";
    ASSERT_EQ(run(path + "lv2file --ignore-clipping" + settings + shellQuoted(packaged) + " " + stereo).status, 0);
    // The packaged render has already run and had to succeed; with sanitized build bundles only
    // the comparison with the build's render is skipped.
    if (scorchwire::test::kBundlesAreSanitized)
        GTEST_SKIP() << scorchwire::test::kSanitizedBundleNote;
    ASSERT_EQ(run(buildPath + "lv2file --ignore-clipping" + settings + shellQuoted(built) + " " + stereo).status, 0);
    // The two renders must be equal sample for sample, with no tolerance.
    EXPECT_TRUE(readSamples(packaged) == readSamples(built));
}

// Every user of a package gets the factory presets in the preset menu (and so on the arrows)
// without copying anything: the packaged bundle's editor finds them in its own Resources.
TEST_P(PackagedPlugin, EditorOffersTheShippedFactoryPresetsToAUserWithoutPresets)
{
    // The child process that describes the menu inherits the XDG_DATA_HOME that SetUp set to the
    // empty scratch home.
    const std::string menu = editorPresetMenu(files->bundle());
    // rfind(text, 0) == 0 is a prefix test: the menu's first line must be the factory heading, so
    // no user entries come before it.
    EXPECT_EQ(menu.rfind("Factory presets\n", 0), 0u) << "the user's own section is empty:\n" << menu;
    // The shipped entries must be exactly the source tree's presets, in the same order.
    EXPECT_EQ(shippedPresetsOffered(menu, files->bundle()), factoryPresets()) << menu;
    EXPECT_FALSE(exists(files->home() + "/Hexafonics/Scorchwire/Presets")) << "nothing is copied for the user";
}

// The name generator returns each Layout's name, so the instantiated test names end in /Deb and
// /Archive.
INSTANTIATE_TEST_SUITE_P(Artefacts, PackagedPlugin, ::testing::Values(kDeb, kArchive),
                         [](const ::testing::TestParamInfo<Layout>& info) {
                             return std::string(info.param.name);
                         });

namespace {

class DebianPackage : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!exists(kDebPath))
            GTEST_SKIP() << kDebPath << kSkipReason;
    }

    static std::string field(const std::string& name)
    {
        // dpkg-deb -f prints the named control field. Trailing newlines are dropped so the value
        // compares as a plain string, and since run merges standard error, an error message would
        // become the value and fail the comparison.
        auto value = run("dpkg-deb -f " + shellQuoted(kDebPath) + " " + name).output;
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }
};

// The library files `binary` links, by their names (readelf's NEEDED entries).
std::vector<std::string> neededLibraries(const std::string& binary)
{
    // readelf -d lists the dynamic section, and each NEEDED entry reads "Shared library: [name]";
    // for example, "Shared library: [libm.so.6]" gives libm.so.6.
    std::istringstream lines(run("readelf -d " + shellQuoted(binary)).output);
    std::vector<std::string> names;
    const std::string mark = "Shared library: [";
    for (std::string line; std::getline(lines, line);)
        if (const size_t at = line.find(mark); at != std::string::npos)
            names.push_back(line.substr(at + mark.size(), line.find(']', at) - at - mark.size()));
    return names;
}

// The installed Debian package that holds the system's copy of each library, by the library's
// name, found by dpkg in one look-up (a dpkg query is slow).
std::map<std::string, std::string> packagesOfLibraries(const std::vector<std::string>& names)
{
    // One dpkg -S call covers every name, each tried in both multiarch library folders; a name
    // found in neither folder gets no entry in the map.
    std::string command = "dpkg -S";
    for (const auto& name : names)
        for (const char* folder : {"/lib/x86_64-linux-gnu/", "/usr/lib/x86_64-linux-gnu/"})
            command += std::string(" ") + folder + name;
    std::istringstream lines(run(command + " 2>/dev/null").output);
    std::map<std::string, std::string> packages;
    for (std::string line; std::getline(lines, line);)
        if (const size_t path = line.find(": /"); path != std::string::npos)
            packages[line.substr(line.rfind('/') + 1)] = line.substr(0, line.find_first_of(":,"));
    return packages;
}

} // namespace

TEST_F(DebianPackage, ControlNamesTheVersionAndDependsOnEveryLibraryLinked)
{
    EXPECT_EQ(field("Package"), "scorchwire");
    EXPECT_EQ(field("Version"), scorchwire::kVersionString);
    EXPECT_EQ(field("Architecture"), "amd64");

    // Wrapping Depends in ", " and "," makes every entry start with ", ", so a package is matched
    // only as a whole name. For "libc6 (>= 2.34), libx11-6" the text is ", libc6 (>= 2.34),
    // libx11-6,": ", libc6 " is found there, but a search for libc would find neither ", libc "
    // nor ", libc,".
    const std::string depends = ", " + field("Depends") + ",";
    Unpacked files(kDeb);
    std::vector<std::string> libraries;
    // The package's three binaries: the VST3 module, the LV2 module and the tool.
    for (const std::string& binary : {files.bundle() + "/Contents/x86_64-linux/Scorchwire.so",
                                      files.lv2Bundle() + "/Scorchwire.so", files.tool()}) {
        const auto linked = neededLibraries(binary);
        // An empty list would mean readelf failed or found no dynamic section, and the loop below
        // would then check nothing.
        EXPECT_FALSE(linked.empty()) << binary;
        libraries.insert(libraries.end(), linked.begin(), linked.end());
    }
    const auto packages = packagesOfLibraries(libraries);
    for (const auto& library : libraries) {
        const auto found = packages.find(library);
        ASSERT_NE(found, packages.end()) << "no installed package holds " << library;
        const std::string& package = found->second;
        // After a whole package name comes either a version constraint (a space) or the end of the
        // entry (a comma).
        EXPECT_TRUE(depends.find(", " + package + " ") != std::string::npos
                    || depends.find(", " + package + ",") != std::string::npos)
            << library << " (" << package << ") missing from Depends: " << depends;
    }
}

TEST_F(DebianPackage, InstallsOnlyBelowUsrWithManualPageCopyrightAndChangelog)
{
    // dpkg-deb -c lists the entries in the manner of tar, and each path starts with "./".
    const auto listing = run("dpkg-deb -c " + shellQuoted(kDebPath));
    ASSERT_EQ(listing.status, 0);
    std::istringstream lines(listing.output);
    for (std::string line; std::getline(lines, line);) {
        const std::string path = line.substr(line.find("./"));
        // Only the root entry and entries below ./usr/ are allowed.
        EXPECT_TRUE(path == "./" || path.rfind("./usr/", 0) == 0) << path;
    }

    Unpacked files(kDeb);
    const std::string doc = files.root() + "/usr/share/doc/scorchwire/";
    EXPECT_NE(readFile(doc + "copyright").find("Upstream-Name: Scorchwire"), std::string::npos);
    const auto changelog = run("zcat " + shellQuoted(doc + "changelog.gz"));
    // The changelog's first line must begin with "scorchwire (", the version and ") ".
    EXPECT_EQ(changelog.output.rfind(std::string("scorchwire (") + scorchwire::kVersionString + ") ", 0), 0u)
        << changelog.output;
    const auto manual = run("zcat " + shellQuoted(files.root() + "/usr/share/man/man1/scorchwire-render.1.gz"));
    EXPECT_NE(manual.output.find(std::string("\"Scorchwire ") + scorchwire::kVersionString + "\""),
              std::string::npos);

    // Stripped: neither debug information nor a symbol table travels in the package.
    for (const std::string& binary : {files.bundle() + "/Contents/x86_64-linux/Scorchwire.so",
                                      files.lv2Bundle() + "/Scorchwire.so", files.tool()}) {
        // -W keeps section names whole instead of cutting them to fit the column.
        const std::string sections = run("readelf -S -W " + shellQuoted(binary)).output;
        EXPECT_EQ(sections.find(".debug_"), std::string::npos) << binary;
        EXPECT_EQ(sections.find(".symtab"), std::string::npos) << binary;
    }
}

namespace {

class PortableArchive : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!exists(kArchivePath))
            GTEST_SKIP() << kArchivePath << kSkipReason;
    }
};

} // namespace

TEST_F(PortableArchive, HoldsTheReadmeTheInstallScriptAndTheManualPage)
{
    Unpacked files(kArchive);
    EXPECT_NE(readFile(files.root() + "/README").find(scorchwire::kVersionString), std::string::npos);
    // access with X_OK checks that this process may execute the script.
    EXPECT_EQ(access((files.root() + "/install.sh").c_str(), X_OK), 0);
    for (const char* name : {"COPYRIGHT", "CHANGELOG.md", "scorchwire-render.1"})
        EXPECT_TRUE(exists(files.root() + "/" + name)) << name;
}

// The install script as a user runs it: everything goes below that user's home, nothing into the
// data folder that $XDG_DATA_HOME names (the factory presets stay in the bundle, whose editor
// offers them), and the installed tool renders with the installed bundle.
TEST_F(PortableArchive, InstallScriptInstallsForTheUserWhoRunsIt)
{
    // The install runs twice: once with XDG_DATA_HOME unset, where the data folder defaults to
    // home/.local/share, and once with it naming a folder outside the home.
    for (const bool ownDataFolder : {false, true}) {
        SCOPED_TRACE(ownDataFolder ? "with XDG_DATA_HOME" : "without XDG_DATA_HOME");
        Unpacked files(kArchive);
        const std::string home = files.home();
        const std::string data = ownDataFolder ? files.work() + "/data" : home + "/.local/share";
        // asUser unsets XDG_DATA_HOME and sets HOME, and the second pass then sets XDG_DATA_HOME
        // again after it.
        const std::string environment =
            asUser(home) + (ownDataFolder ? "XDG_DATA_HOME=" + shellQuoted(data) + " " : "");
        const auto result = run(environment + shellQuoted(files.root() + "/install.sh"));
        ASSERT_EQ(result.status, 0) << result.output;

        // The installed bundles must match the unpacked ones file for file and byte for byte.
        expectSameTree(files.bundle(), home + "/.vst3/Scorchwire.vst3");
        expectSameTree(files.lv2Bundle(), home + "/.lv2/Scorchwire.lv2");
        EXPECT_TRUE(readFile(files.tool()) == readFile(home + "/.local/bin/scorchwire-render"));
        // The manual page is expected under home/.local/share in both passes, whatever
        // XDG_DATA_HOME names.
        EXPECT_TRUE(exists(home + "/.local/share/man/man1/scorchwire-render.1"));
        EXPECT_FALSE(exists(data + "/Hexafonics")) << "no per-user copy of the factory presets";
        // The editor's child process inherits this, so it looks for user presets in the data
        // folder the install used; it must still offer the presets shipped in the installed
        // bundle.
        setenv("XDG_DATA_HOME", data.c_str(), 1);
        const std::string installed = home + "/.vst3/Scorchwire.vst3";
        EXPECT_EQ(shippedPresetsOffered(editorPresetMenu(installed), installed), factoryPresets());

        // The installed tool must find the installed bundle, with HOME at the scratch home.
        const auto listed = run(asUser(home) + shellQuoted(home + "/.local/bin/scorchwire-render") + " --list-params");
        EXPECT_EQ(listedParameters(listed.output), kParameterCount) << listed.output;
    }
}
