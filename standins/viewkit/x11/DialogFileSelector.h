#pragma once

#include "viewkit/CNewFileSelector.h"

#include "x11/ChildProcess.h"

#include <string>
#include <vector>

namespace scorchwire::gui::x11 {

/** The file dialog of Linux desktops: `zenity --file-selection`, or `kdialog` where zenity is
    missing, run as a child process watched through the host's run loop. The chosen paths are
    read from the program's output; cancelling, a failing program, or no dialog program at all
    end the dialog with no file. The end is always reported later from the run loop, never from
    inside run(), unless there is no run loop at all. */
class DialogFileSelector : public CNewFileSelector
{
public:
    DialogFileSelector(CFrame* frame, Style style) : CNewFileSelector(frame, style) {}

    /** The program and arguments that would show this dialog (empty program: none found). */
    struct Command
    {
        std::string program;
        std::vector<std::string> args;
    };
    Command buildCommand() const;
    /** The chosen paths in a dialog program's output (one per line). */
    static std::vector<std::string> parseOutput(const std::string& output);

protected:
    bool runInternal() override;
    void cancelInternal() override;

private:
    void endWithNoFile(Steinberg::Linux::IRunLoop* runLoop);

    ChildProcess child;
    RunLoopRegistration deferredEnd;
};

} // namespace scorchwire::gui::x11
