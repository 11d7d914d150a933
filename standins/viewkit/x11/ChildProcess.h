#pragma once

#include "x11/RunLoopHandler.h"

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace scorchwire::gui::x11 {

/** A helper program (file dialog, browser launcher) run as a child process from an argument
    vector, never through a shell, and watched through the host's run loop: its standard output
    arrives through a pipe registered with the loop, its end through a periodic non-blocking
    waitpid. Nothing here waits. */
class ChildProcess
{
public:
    /** exitCode: the program's exit status, or -1 when it was killed or its status is unknown.
        The callback may destroy this object. */
    using Finished = std::function<void(int exitCode, const std::string& output)>;

    /** Output beyond this many bytes is dropped and the output reported empty. */
    static constexpr size_t kMaxOutputBytes = 64 * 1024;
    /** How often a running child is checked for its end. */
    static constexpr uint32_t kExitPollMs = 50;

    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    /** Ends a child that still runs (without calling back). */
    ~ChildProcess();

    /** Starts program (a path, or a name looked up in PATH) with args (argv[1]...). Standard
        input reads nothing; standard output is captured when captureOutput. False when the
        program cannot be started or runLoop is null. */
    bool start(Steinberg::Linux::IRunLoop* runLoop, const std::string& program, const std::vector<std::string>& args,
               bool captureOutput, Finished onFinished);
    /** Ends the child without calling back. */
    void terminate();
    /** Stops watching and calling back, leaving the child running; it is reaped later without
        waiting (when another child starts or ends, or reapFinished is called). */
    void abandon();
    /** Collects the ends of ended or abandoned children, without waiting. */
    static void reapFinished();
    bool isRunning() const { return pid > 0; }
    pid_t getPid() const { return pid; }

    /** The executable file that PATH gives for name (name itself when it holds a '/'); empty
        when there is none. */
    static std::string findProgram(const std::string& name);
    /** Starts a program whose end nobody awaits; it is reaped later without waiting. */
    static bool startUnwatched(const std::string& program, const std::vector<std::string>& args);

private:
    void readOutput();
    void checkExit();
    void closePipe();
    void finish(int exitCode);

    pid_t pid = -1;
    int pipeFd = -1;
    bool outputOverflow = false;
    std::string output;
    Finished onFinished;
    RunLoopRegistration pipeWatch;
    RunLoopRegistration exitPoll;
};

} // namespace scorchwire::gui::x11
