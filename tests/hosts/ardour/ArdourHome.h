#pragma once

#include <string>
#include <vector>

namespace scorchwire::test {

// One line that a session script reports: tab-separated fields, the first names the record.
using Record = std::vector<std::string>;

// How one run of Ardour's headless tool ended.
struct ScriptRun {
    // The tool died of a signal (a glibc heap abort in Ardour) or hung: it gave no verdict on
    // the plug-in, and the run may be tried again.
    bool hostAborted = false;
    int exitStatus = -1;             // when it ended by itself
    std::vector<std::string> aborts; // how each try that the tool did not survive ended
    std::string log;                 // standard output and error of the last try
    std::vector<Record> records;

    bool finished() const { return !hostAborted && exitStatus == 0; }
    std::vector<Record> all(const std::string& kind) const;
    bool has(const std::string& kind) const { return !all(kind).empty(); }
};

// A private Ardour user for the tests: its own HOME (with the bundle under test in ~/.vst3,
// scanned by Ardour's own scanner, and the LV2 bundle in ~/.lv2, the one LV2 folder Ardour is
// shown), configuration and cache, so that Ardour sees this build's plug-ins and nothing of the
// real user's set-up is read or changed.
class ArdourHome {
public:
    // Debian's ardour package provides both.
    static constexpr const char* kLuaTool = "/usr/bin/ardour7-lua";
    static constexpr const char* kScanner = "/usr/lib/ardour7/ardour-vst3-scanner";
    static bool installed();

    // Makes root/home, root/config (a copy of configTemplate) and root/cache, copies the bundle
    // into root/home/.vst3 and scans it, and the LV2 bundle into root/home/.lv2.
    ArdourHome(const std::string& root, const std::string& bundle, const std::string& lv2Bundle,
               const std::string& configTemplate);

    const std::string& scanOutput() const { return scanLog; }
    // Where the plug-in keeps its settings for this user.
    std::string dataHome() const { return root + "/home/.local/share"; }
    // The environment of a program run as this user.
    std::vector<std::string> environment() const;

    // Runs script with args. A try that the host tool does not survive is tried again, at most
    // maxTries times in all, each time on folder as it was before the first try.
    ScriptRun runScript(const std::string& script, const std::vector<std::string>& args,
                        const std::string& folder, int maxTries) const;

private:
    ScriptRun runOnce(const std::string& script, const std::vector<std::string>& args) const;

    std::string root;
    std::string scanLog;
};

} // namespace scorchwire::test
