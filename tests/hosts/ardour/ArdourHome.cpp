#include "ArdourHome.h"

#include "ChildProcess.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace scorchwire::test {

namespace {
// A run that takes longer has hung (a normal one takes a few seconds).
constexpr std::chrono::seconds kRunTimeout{120};

std::string readFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<Record> parseRecords(const std::string& log)
{
    std::vector<Record> records;
    std::istringstream lines(log);
    std::string line;
    while (std::getline(lines, line)) {
        Record fields;
        std::istringstream parts(line);
        std::string field;
        while (std::getline(parts, field, '\t'))
            fields.push_back(field);
        if (!fields.empty())
            records.push_back(fields);
    }
    return records;
}

// Ardour reuses a scanner cache entry only when the module is older than the cache by a whole
// second; a bundle copied just now would be taken as changed and ignored.
void dateBack(const fs::path& folder)
{
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        fs::last_write_time(entry.path(), past);
    fs::last_write_time(folder, past);
}

std::string describeAbort(const ProcessEnd& end, const std::string& log)
{
    std::string lastLine;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            lastLine = line;
    const std::string how = end.timedOut ? "hung and was killed" : "died of signal " + std::to_string(end.signal);
    return how + " after \"" + lastLine + "\"";
}
} // namespace

std::vector<Record> ScriptRun::all(const std::string& kind) const
{
    std::vector<Record> found;
    for (const Record& record : records)
        if (record.front() == kind)
            found.push_back(record);
    return found;
}

bool ArdourHome::installed()
{
    return access(kLuaTool, X_OK) == 0 && access(kScanner, X_OK) == 0;
}

ArdourHome::ArdourHome(const std::string& rootFolder, const std::string& bundle, const std::string& lv2Bundle,
                       const std::string& configTemplate)
    : root(rootFolder)
{
    // Ardour's tools look for VST 3 bundles only in their default folders, ~/.vst3 first.
    const fs::path plugins = fs::path(root) / "home/.vst3";
    fs::create_directories(plugins);
    fs::create_directories(dataHome());
    fs::create_directories(fs::path(root) / "cache");
    fs::copy(configTemplate, fs::path(root) / "config", fs::copy_options::recursive);
    const fs::path copy = plugins / fs::path(bundle).filename();
    fs::copy(bundle, copy, fs::copy_options::recursive);
    dateBack(copy);

    // The headless tool reads only the cache that this scanner writes. It exits with 0 even
    // when it fails, so callers read its "[ERROR]" lines.
    std::vector<std::string> env = environment();
    env.push_back("LD_LIBRARY_PATH=/usr/lib/ardour7");
    const std::string log = root + "/scan.log";
    runProcess({kScanner, "-f", copy.string()}, env, log, kRunTimeout);
    scanLog = readFile(log);

    // LV2 plug-ins need no scan: Ardour reads their Turtle when it starts.
    const fs::path lv2Plugins = fs::path(root) / "home/.lv2";
    fs::create_directories(lv2Plugins);
    fs::copy(lv2Bundle, lv2Plugins / fs::path(lv2Bundle).filename(), fs::copy_options::recursive);
}

std::vector<std::string> ArdourHome::environment() const
{
    std::vector<std::string> env;
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "HOME" && name.rfind("XDG_", 0) != 0 && name != "LD_LIBRARY_PATH" && name != "LV2_PATH")
            env.push_back(entry);
    }
    env.push_back("HOME=" + root + "/home");
    // Only this build's LV2 bundle: a Scorchwire.lv2 installed on the machine has the same URIs.
    env.push_back("LV2_PATH=" + root + "/home/.lv2");
    env.push_back("XDG_CONFIG_HOME=" + root + "/config");
    env.push_back("XDG_CACHE_HOME=" + root + "/cache");
    env.push_back("XDG_DATA_HOME=" + dataHome());
    return env;
}

ScriptRun ArdourHome::runOnce(const std::string& script, const std::vector<std::string>& args) const
{
    std::vector<std::string> arguments{kLuaTool, script};
    arguments.insert(arguments.end(), args.begin(), args.end());
    const std::string log = root + "/script.log";
    const ProcessEnd end = runProcess(arguments, environment(), log, kRunTimeout);
    ScriptRun run;
    run.hostAborted = end.timedOut || end.signal != 0;
    run.exitStatus = end.exitStatus;
    run.log = readFile(log);
    run.records = parseRecords(run.log);
    if (run.hostAborted)
        run.aborts.push_back(describeAbort(end, run.log));
    return run;
}

ScriptRun ArdourHome::runScript(const std::string& script, const std::vector<std::string>& args,
                                const std::string& folder, int maxTries) const
{
    const fs::path before = fs::path(root) / "before-run";
    fs::remove_all(before);
    if (fs::exists(folder))
        fs::copy(folder, before, fs::copy_options::recursive);
    ScriptRun run = runOnce(script, args);
    std::vector<std::string> aborts = run.aborts;
    for (int attempt = 2; run.hostAborted && attempt <= maxTries; ++attempt) {
        fs::remove_all(folder);
        if (fs::exists(before))
            fs::copy(before, folder, fs::copy_options::recursive);
        run = runOnce(script, args);
        aborts.insert(aborts.end(), run.aborts.begin(), run.aborts.end());
    }
    run.aborts = aborts;
    fs::remove_all(before);
    return run;
}

} // namespace scorchwire::test
