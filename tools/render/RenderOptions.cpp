/*
 * Turns the command line into RenderOptions. Each option and its value are checked as they are
 * read, the first bad one stops parsing with a one-line error, and bare words are collected as
 * INPUT and OUTPUT. --set and --algorithm only record text requests, whose values are checked
 * later against the plug-in using parseNormalised. usageText holds the help printed for --help and
 * after a parse error.
 */
#include "RenderOptions.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace scorchwire::render {

const char* usageText()
{
    return "usage: scorchwire-render [options] INPUT OUTPUT\n"
           "       scorchwire-render [--plugin PATH] --list-params\n"
           "options:\n"
           "  --set ID=VALUE | --set TITLE=VALUE  set a parameter (normalised 0...1), repeatable\n"
           "  --algorithm NAME    choose a \"Disto Select\" entry, e.g. \"Hot Valve\"\n"
           "  --preset FILE       load a .vstpreset, .fxp or .fxb file before the first block\n"
           "  --save-preset FILE.vstpreset  save the state after the --set values as a preset\n"
           "  --editor-png FILE   also picture the editor as it shows the file's last moments (PNG);\n"
           "                      OUTPUT is then optional\n"
           "  --zoom Z            zoom of the editor picture, 0.5 ... 4 (default 1)\n"
           "  --block N           host block size (default 512)\n"
           "  --plugin PATH       a VST 3 bundle (default: Scorchwire.vst3 beside this tool, else in\n"
           "                      ../lib/vst3 from this tool's folder, else in ~/.vst3)\n"
           "  --list-params       list the plug-in's parameters and exit\n"
           "  --bench             process the file in memory several times, write nothing\n"
           "  --quiet             no progress or summary output\n"
           "  --version           print this tool's version and exit\n";
}

bool parseNormalised(const std::string& text, double& value)
{
    // Empty text must be refused here: strtod would read nothing, leave end on the terminating
    // NUL, and the value would pass as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // Trailing characters as in "0.5x", NaN, infinities and values outside 0...1 are refused;
    // "1e-1" passes as 0.1.
    if (!end || *end != '\0' || !std::isfinite(v) || v < 0.0 || v > 1.0)
        return false;
    value = v;
    return true;
}

bool parseOptions(int argc, const char* const* argv, RenderOptions& options, std::string& error)
{
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // needValue consumes the next argument by advancing the loop's i, so "--block 256" uses up
        // both words; at the last argument it sets error and returns null.
        auto needValue = [&](const char* name) -> const char* {
            if (i + 1 >= argc) {
                error = std::string(name) + " needs a value";
                return nullptr;
            }
            return argv[++i];
        };
        if (arg == "--set") {
            const char* v = needValue("--set");
            if (!v)
                return false;
            const std::string setting = v;
            // Splits at the last '=', so a title holding '=' still works: "A=B=0.5" gives key
            // "A=B" and value "0.5". A leading '=' means an empty key and is refused; an empty
            // value passes here and fails later in parseNormalised.
            const size_t eq = setting.rfind('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--set takes ID=VALUE or TITLE=VALUE, not \"" + setting + "\"";
                return false;
            }
            options.requests.push_back({setting.substr(0, eq), setting.substr(eq + 1), false});
        } else if (arg == "--algorithm") {
            const char* v = needValue("--algorithm");
            if (!v)
                return false;
            // The entry name becomes the key with an empty value; isAlgorithm tells the resolver
            // to look it up among the "Disto Select" entries.
            options.requests.push_back({v, "", true});
        } else if (arg == "--preset") {
            const char* v = needValue("--preset");
            if (!v)
                return false;
            options.presetFile = v;
        } else if (arg == "--save-preset") {
            const char* v = needValue("--save-preset");
            if (!v)
                return false;
            const std::string path = v;
            const std::string extension = ".vstpreset";
            // At least one character must come before ".vstpreset", so the bare name ".vstpreset"
            // is refused; the comparison is case-sensitive.
            if (path.size() <= extension.size()
                || path.compare(path.size() - extension.size(), extension.size(), extension) != 0) {
                error = "--save-preset needs a file name ending in .vstpreset, not \"" + path + "\"";
                return false;
            }
            options.savePresetFile = path;
        } else if (arg == "--editor-png") {
            const char* v = needValue("--editor-png");
            if (!v)
                return false;
            options.editorPng = v;
        } else if (arg == "--zoom") {
            const char* v = needValue("--zoom");
            if (!v)
                return false;
            char* end = nullptr;
            const double zoom = std::strtod(v, &end);
            // Written as a negated range test so that NaN, which fails every comparison, is
            // refused too.
            if (!end || *end != '\0' || !(zoom >= 0.5 && zoom <= 4.0)) {
                error = std::string("--zoom takes a number from 0.5 to 4, not \"") + v + "\"";
                return false;
            }
            options.editorZoom = zoom;
        } else if (arg == "--block") {
            const char* v = needValue("--block");
            if (!v)
                return false;
            char* end = nullptr;
            const long n = std::strtol(v, &end, 10);
            // Base-10 whole numbers from 1 to 65536 only: "0", "70000" and "256k" all fail.
            if (!end || *end != '\0' || n < 1 || n > 65536) {
                error = std::string("--block takes a whole number from 1 to 65536, not \"") + v + "\"";
                return false;
            }
            options.blockSize = static_cast<int>(n);
        } else if (arg == "--plugin") {
            const char* v = needValue("--plugin");
            if (!v)
                return false;
            options.plugin = v;
        } else if (arg == "--list-params") {
            options.listParams = true;
        } else if (arg == "--bench") {
            options.bench = true;
        } else if (arg == "--quiet") {
            options.quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else {
            positional.push_back(arg);
        }
    }
    // These actions need no files, so the INPUT and OUTPUT checks are skipped.
    if (options.help || options.version || options.listParams)
        return true;
    // Bench and picture runs need just INPUT, other runs need INPUT and OUTPUT, and more than two
    // bare words are always an error; "--editor-png e.png in.wav" leaves output empty.
    const size_t wanted = options.bench || !options.editorPng.empty() ? 1 : 2;
    if (positional.size() < wanted || positional.size() > 2) {
        error = options.bench ? "--bench needs an INPUT file" : "needs an INPUT and an OUTPUT file";
        return false;
    }
    options.input = positional[0];
    if (positional.size() > 1)
        options.output = positional[1];
    return true;
}

} // namespace scorchwire::render
