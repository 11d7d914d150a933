/*
 * Shows the file dialog by running zenity or, failing that, kdialog as a child process, then reads
 * the chosen paths from what it prints. buildCommand turns the selector's style, title, start
 * folder, default save name and extensions into that program's arguments. runInternal starts the
 * program on the frame's run loop. Its exit callback hands parseOutput's paths to finished(), or
 * no paths on a non-zero exit code. Every way of ending without a dialog goes through
 * endWithNoFile, which defers the report with a one-shot timer; cancelInternal drops that timer
 * and stops the child.
 */
#include "x11/DialogFileSelector.h"

#include "x11/X11Frame.h"

#include "viewkit/CFrame.h"

#include "timer.h"

namespace scorchwire::gui::x11 {

namespace {
// Prefers the run loop of the frame's own X11 window and falls back to the tick service's active
// loop for frames without one; the result may still be null.
Steinberg::Linux::IRunLoop* runLoopOf(CFrame* frame)
{
    if (frame)
        if (auto* window = dynamic_cast<X11Frame*>(frame->getPlatformFrame()))
            return window->getRunLoop();
    return Steinberg::TickService::instance().activeRunLoop();
}

// Joins with exactly one slash: ("/tmp", "a.wav") and ("/tmp/", "a.wav") both give "/tmp/a.wav",
// while an empty folder gives the name alone.
std::string startPath(const std::string& folder, const std::string& name)
{
    if (folder.empty())
        return name;
    const bool slash = folder.back() == '/';
    return folder + (slash ? "" : "/") + name;
}
} // namespace

DialogFileSelector::Command DialogFileSelector::buildCommand() const
{
    Command command;
    const bool save = getStyle() == kSelectSaveFile;
    const bool directory = getStyle() == kSelectDirectory;
    // Several files are offered only when opening files; the save and directory styles ask for one
    // path.
    const bool multiple = getAllowMultiFileSelection() && getStyle() == kSelectFile;
    // Only the save style carries a file name into the start path; the other styles start from the
    // folder alone.
    const std::string start = startPath(getInitialDirectory(), save ? getDefaultSaveName() : std::string());

    if (!ChildProcess::findProgram("zenity").empty())
    {
        command.program = "zenity";
        auto& a = command.args;
        a.push_back("--file-selection");
        if (!getTitle().empty())
            a.push_back("--title=" + getTitle());
        if (save)
        {
            a.push_back("--save");
            a.push_back("--confirm-overwrite");
        }
        if (directory)
            a.push_back("--directory");
        if (multiple)
        {
            a.push_back("--multiple");
            // One path per line, the form parseOutput splits.
            a.push_back("--separator=\n");
        }
        if (!start.empty())
            a.push_back("--filename=" + start);
        for (const CFileExtension& extension : getFileExtensions())
            a.push_back("--file-filter=" + extension.getDescription() + " | *." + extension.getExtension());
        return command;
    }
    if (!ChildProcess::findProgram("kdialog").empty())
    {
        command.program = "kdialog";
        auto& a = command.args;
        if (!getTitle().empty())
        {
            a.push_back("--title");
            a.push_back(getTitle());
        }
        if (multiple)
        {
            a.push_back("--multiple");
            a.push_back("--separate-output");
        }
        a.push_back(save ? "--getsavefilename" : directory ? "--getexistingdirectory" : "--getopenfilename");
        std::string filter;
        // Filters are "*.ext|Description" entries joined by newlines, e.g.
        // "*.wav|Audio\n*.aif|Sound".
        for (const CFileExtension& extension : getFileExtensions())
            filter += (filter.empty() ? "" : "\n") + std::string("*.") + extension.getExtension() + "|"
                      + extension.getDescription();
        // kdialog takes the start path and the filter as positional arguments in that order, so
        // "." goes in front of a filter when there is no start path; directory selection gets no
        // filter.
        if (!start.empty() || (!filter.empty() && !directory))
            a.push_back(start.empty() ? "." : start);
        if (!filter.empty() && !directory)
            a.push_back(filter);
    }
    // Reached with an empty program when neither tool is found, which runInternal treats as ending
    // with no file.
    return command;
}

// Splits on newlines, drops one trailing carriage return per line, and skips empty lines and lines
// holding a zero byte. For example, "a\r\nb\n\n" gives {"a", "b"}, and a final newline adds no
// empty entry because begin then equals the size.
std::vector<std::string> DialogFileSelector::parseOutput(const std::string& output)
{
    std::vector<std::string> paths;
    size_t begin = 0;
    while (begin < output.size())
    {
        size_t end = output.find('\n', begin);
        if (end == std::string::npos)
            end = output.size();
        std::string line = output.substr(begin, end - begin);
        begin = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.find('\0') == std::string::npos)
            paths.push_back(line);
    }
    return paths;
}

bool DialogFileSelector::runInternal()
{
    Steinberg::Linux::IRunLoop* runLoop = runLoopOf(getFrame());
    const Command command = buildCommand();
    // run() still reports success here; the outcome arrives later as an empty selection.
    if (command.program.empty() || !runLoop)
    {
        endWithNoFile(runLoop);
        return true;
    }
    const bool started = child.start(runLoop, command.program, command.args, true,
                                     [this](int exitCode, const std::string& output) {
                                         // Any non-zero exit code reports no file, whatever the
                                         // program printed.
                                         finished(exitCode == 0 ? parseOutput(output) : std::vector<std::string>());
                                     });
    if (!started)
        endWithNoFile(runLoop);
    return true;
}

// Defers the empty result with a 1 ms timer so finished() runs from the run loop and not inside
// run(). The callback unregisters itself first, so the timer fires once. Without a run loop, or
// when the timer cannot be registered, the end is reported at once.
void DialogFileSelector::endWithNoFile(Steinberg::Linux::IRunLoop* runLoop)
{
    if (runLoop && deferredEnd.startTimer(runLoop, 1, [this] {
            deferredEnd.unregister();
            finished({});
        }))
        return;
    finished({});
}

void DialogFileSelector::cancelInternal()
{
    // Unregistering first keeps a pending deferred end from reporting after the cancel.
    deferredEnd.unregister();
    child.terminate();
}

} // namespace scorchwire::gui::x11
