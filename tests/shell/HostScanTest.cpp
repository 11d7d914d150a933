#include "TempFolders.h"
#include "ForeignHosts.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

// Real hosts scan a bundle out of process before they load it. Debian's Ardour ships its scanner;
// when it is installed the bundle must scan without error there.
TEST(HostScan, ArdourScannerFindsThePluginWithoutErrors)
{
    const char* scanner = "/usr/lib/ardour7/ardour-vst3-scanner";
    if (access(scanner, X_OK) != 0)
        GTEST_SKIP() << "Ardour's scanner is not installed (Debian package ardour)";
    if (scorchwire::test::kBundlesAreSanitized)
        GTEST_SKIP() << scorchwire::test::kSanitizedBundleNote;
    char cache[] = "/tmp/scorchwire-scan-XXXXXX";
    const std::string home = mkdtemp(cache);
    const std::string command = "HOME=" + home + " XDG_CACHE_HOME=" + home
                              + " LD_LIBRARY_PATH=/usr/lib/ardour7 " + scanner + " -f '"
                              + SCORCHWIRE_BUNDLE_PATH + "' 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof(buffer), pipe))
        output.append(buffer, n);
    pclose(pipe);
    scorchwire::test::removeFolder(home);
    EXPECT_EQ(output.find("[ERROR]"), std::string::npos) << output;
    EXPECT_NE(output.find("Found Plugin: Scorchwire"), std::string::npos) << output;
}
