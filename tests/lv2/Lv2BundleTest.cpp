// The bundle as LV2's own tools see it: lv2ls lists both plug-ins, lv2info shows their ports,
// presets and state support, and every Turtle file validates against the LV2 schemas.

#include "lv2/Lv2Description.h"
#include "model/ParameterLabels.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <sys/wait.h>

namespace lv2 = scorchwire::lv2;

namespace {

// The tool's standard output and error together, and its exit code; status stays -1 when the pipe
// cannot be opened or the tool did not exit normally.
struct Output {
    std::string text;
    int status = -1;
};

// Runs the command through the shell with stderr folded into stdout, so error messages appear in
// the assertion text. It reads 4096-byte chunks until end of file, and pclose then waits for the
// process.
Output capture(const std::string& command)
{
    Output out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return out;
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        out.text.append(buffer.data(), n);
    const int status = pclose(pipe);
    // A process killed by a signal gives -1, which never equals the 0 the tests expect.
    out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

// The assignment before the command sets LV2_PATH for that one tool, so it sees only the built
// bundle folder.
std::string withPath(const std::string& command)
{
    return "LV2_PATH='" + std::string(SCORCHWIRE_LV2_FOLDER) + "' " + command;
}

} // namespace

TEST(Lv2Bundle, Lv2lsListsBothVariants)
{
    const Output out = capture(withPath("lv2ls"));
    ASSERT_EQ(out.status, 0) << out.text;
    for (const lv2::Variant& variant : lv2::kVariants)
        EXPECT_NE(out.text.find(variant.uri), std::string::npos) << out.text;
}

TEST(Lv2Bundle, Lv2infoShowsPortsPresetsAndStateWithoutLatency)
{
    for (const lv2::Variant& variant : lv2::kVariants) {
        const Output out = capture(withPath(std::string("lv2info ") + variant.uri));
        ASSERT_EQ(out.status, 0) << out.text;
        // The padding follows lv2info's column layout, so label and value must sit on one line.
        EXPECT_NE(out.text.find(std::string("Name:              ") + variant.name), std::string::npos) << out.text;
        EXPECT_NE(out.text.find("Has latency:       no"), std::string::npos);
        EXPECT_NE(out.text.find("http://lv2plug.in/ns/ext/state#interface"), std::string::npos);
        EXPECT_NE(out.text.find("http://lv2plug.in/ns/lv2core#hardRTCapable"), std::string::npos);
        EXPECT_NE(out.text.find("Warm Edge"), std::string::npos) << "a factory preset";
        EXPECT_NE(out.text.find("Fizzy Top Bands"), std::string::npos) << "a factory preset";
        for (const lv2::ControlPort& port : lv2::kControlPorts)
            EXPECT_NE(out.text.find(std::string("Symbol:      ") + port.symbol), std::string::npos) << port.symbol;
        EXPECT_NE(out.text.find("Name:        Drive"), std::string::npos);
        EXPECT_NE(out.text.find("http://lv2plug.in/ns/lv2core#enabled"), std::string::npos);
        EXPECT_NE(out.text.find("Clip Inferno"), std::string::npos) << "the algorithms' scale points";
        EXPECT_NE(out.text.find("Lowpass2"), std::string::npos) << "the filter types' scale points";
        // Stereo has an in_r port; the mono port is matched as "in" followed by a newline, so
        // "in_l" or "in_r" cannot satisfy it.
        const std::string audioSymbol = variant.channels == 2 ? "Symbol:      in_r" : "Symbol:      in\n";
        EXPECT_NE(out.text.find(audioSymbol), std::string::npos) << out.text;
    }
}

// The LV2 schemas come with lv2-dev, with the validation script that hands them and the given
// files to sord_validate.
TEST(Lv2Bundle, TurtleValidatesAgainstTheLv2Schemas)
{
    std::string command = "lv2_validate";
    const std::string bundle = std::string(SCORCHWIRE_LV2_FOLDER) + "/" + lv2::kBundleName + "/";
    // The manifest and both Turtle files, each path single-quoted for the shell.
    for (const char* file : {"manifest.ttl", lv2::kPluginTurtle, lv2::kPresetTurtle})
        command += " '" + bundle + file + "'";
    const Output out = capture(command);
    EXPECT_EQ(out.status, 0) << out.text;
    // Both the zero-error summary and the absence of any "error:" or "warning:" line are required,
    // so a warning also fails the test.
    EXPECT_NE(out.text.find("Found 0 errors"), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("error:"), std::string::npos) << out.text;
    EXPECT_EQ(out.text.find("warning:"), std::string::npos) << out.text;
}
