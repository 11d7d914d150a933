/*
 * Runs helper programs with posix_spawn and watches them without blocking. start spawns the child,
 * registers the read end of an output pipe with the run loop and starts a timer that polls
 * waitpid; when the child's end is seen, any remaining output is read and finish hands the exit
 * code and output to the callback once. A process-wide list holds the pids of children that were
 * terminated, abandoned or started unwatched, and every start, finish or explicit reap retries
 * them with WNOHANG.
 */
#include "x11/ChildProcess.h"

#include <algorithm>
#include <utility>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace scorchwire::gui::x11 {

namespace {
// Children that were ended or left running unwatched; reaped whenever a child starts or ends,
// never by waiting.
std::vector<pid_t>& unreapedChildren()
{
    static std::vector<pid_t> pids;
    return pids;
}

void reapFinishedChildren()
{
    auto& pids = unreapedChildren();
    pids.erase(std::remove_if(pids.begin(), pids.end(),
                              [](pid_t pid) {
                                  const pid_t result = waitpid(pid, nullptr, WNOHANG);
                                  // A pid leaves the list once reaped, or on ECHILD when it is no
                                  // longer a child of this process, so the list cannot keep it
                                  // forever.
                                  return result == pid || (result < 0 && errno == ECHILD);
                              }),
               pids.end());
}

bool isExecutableFile(const std::string& path)
{
    struct stat info;
    // Directories also carry the execute bit, hence the regular-file check.
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

/** Spawns program; stdin from /dev/null, stdout to outFd when outFd >= 0. */
pid_t spawn(const std::string& program, const std::vector<std::string>& args, int outFd)
{
    const std::string path = ChildProcess::findProgram(program);
    if (path.empty())
        return -1;
    std::vector<std::string> strings;
    // argv[0] is the name as the caller gave it, not the resolved path.
    strings.push_back(program);
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    // The pipe was made O_CLOEXEC, so its original descriptors close in the child on exec while
    // the duplicated stdout stays open.
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    // The child must not inherit the host's signal mask or handlers' blocked state.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return error == 0 ? pid : -1;
}
} // namespace

ChildProcess::~ChildProcess()
{
    terminate();
}

std::string ChildProcess::findProgram(const std::string& name)
{
    if (name.empty())
        return {};
    if (name.find('/') != std::string::npos)
        return isExecutableFile(name) ? name : std::string();
    const char* pathVariable = std::getenv("PATH");
    const std::string searchPath = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
    size_t begin = 0;
    // Using <= visits a trailing empty entry: "/usr/bin:" tries "/usr/bin", then ".". An empty
    // PATH also gives one pass with ".".
    while (begin <= searchPath.size())
    {
        size_t end = searchPath.find(':', begin);
        if (end == std::string::npos)
            end = searchPath.size();
        std::string folder = searchPath.substr(begin, end - begin);
        if (folder.empty())
            folder = ".";
        const std::string candidate = folder + "/" + name;
        if (isExecutableFile(candidate))
            return candidate;
        begin = end + 1;
    }
    return {};
}

bool ChildProcess::start(Steinberg::Linux::IRunLoop* runLoop, const std::string& program,
                         const std::vector<std::string>& args, bool captureOutput, Finished finished)
{
    // Any previous child is ended without its callback before a new one starts.
    terminate();
    reapFinishedChildren();
    if (!runLoop)
        return false;
    int fds[2] = {-1, -1};
    // Without capture fds stays at -1, so spawn leaves stdout alone.
    if (captureOutput && pipe2(fds, O_CLOEXEC) != 0)
        return false;
    pid = spawn(program, args, fds[1]);
    // The parent drops its write end at once, so the read end sees end of file when the child
    // closes its output.
    if (fds[1] >= 0)
        close(fds[1]);
    if (pid <= 0)
    {
        pid = -1;
        if (fds[0] >= 0)
            close(fds[0]);
        return false;
    }
    pipeFd = fds[0];
    output.clear();
    outputOverflow = false;
    onFinished = std::move(finished);
    if (pipeFd >= 0)
    {
        // Non-blocking, so readOutput's loop stops at an empty pipe instead of stalling the run
        // loop.
        fcntl(pipeFd, F_SETFL, fcntl(pipeFd, F_GETFL) | O_NONBLOCK);
        pipeWatch.watchFd(runLoop, pipeFd, [this] { readOutput(); });
    }
    if (!exitPoll.startTimer(runLoop, kExitPollMs, [this] { checkExit(); }))
    {
        // A child that cannot be polled is killed rather than left unwatched.
        terminate();
        return false;
    }
    return true;
}

void ChildProcess::readOutput()
{
    char buffer[4096];
    for (;;)
    {
        const ssize_t count = read(pipeFd, buffer, sizeof buffer);
        if (count > 0)
        {
            // Reading continues after overflow so the pipe stays drained and the child does not
            // block on a full pipe; finish then reports empty output.
            if (output.size() + static_cast<size_t>(count) > kMaxOutputBytes)
                outputOverflow = true;
            else
                output.append(buffer, static_cast<size_t>(count));
            continue;
        }
        if (count < 0 && errno == EINTR)
            continue;
        if (count == 0)
            closePipe(); // end of output; the exit poll reports the end
        // Errors such as EAGAIN return with the watch kept, waiting for more data.
        return;
    }
}

void ChildProcess::closePipe()
{
    pipeWatch.unregister();
    if (pipeFd >= 0)
        close(std::exchange(pipeFd, -1));
}

void ChildProcess::checkExit()
{
    int status = 0;
    const pid_t result = waitpid(pid, &status, WNOHANG);
    // Zero means still running; an error result is treated as an end with unknown status.
    if (result == 0)
        return;
    int exitCode = -1;
    // A child killed by a signal reports -1.
    if (result == pid && WIFEXITED(status))
        exitCode = WEXITSTATUS(status);
    // The writer is gone: what is left in the pipe arrives now, without waiting.
    if (pipeFd >= 0)
        readOutput();
    pid = -1;
    finish(exitCode);
}

void ChildProcess::finish(int exitCode)
{
    closePipe();
    exitPoll.unregister();
    // The callback and output are moved into locals and state is cleared first, because the
    // callback may destroy this object or start a new child.
    Finished callback = std::move(onFinished);
    onFinished = nullptr;
    const std::string result = outputOverflow ? std::string() : std::move(output);
    output.clear();
    reapFinishedChildren();
    if (callback)
        callback(exitCode, result);
}

void ChildProcess::terminate()
{
    closePipe();
    exitPoll.unregister();
    onFinished = nullptr;
    if (pid > 0)
    {
        kill(pid, SIGTERM);
        // One non-blocking check only; a child not yet gone after SIGTERM joins the list to be
        // reaped later.
        if (waitpid(pid, nullptr, WNOHANG) != pid)
            unreapedChildren().push_back(pid);
        pid = -1;
    }
    reapFinishedChildren();
}

void ChildProcess::abandon()
{
    closePipe();
    exitPoll.unregister();
    onFinished = nullptr;
    if (pid > 0)
        unreapedChildren().push_back(std::exchange(pid, -1));
    reapFinishedChildren();
}

void ChildProcess::reapFinished()
{
    reapFinishedChildren();
}

bool ChildProcess::startUnwatched(const std::string& program, const std::vector<std::string>& args)
{
    reapFinishedChildren();
    const pid_t pid = spawn(program, args, -1);
    if (pid <= 0)
        return false;
    // The pid is listed at once, since no object watches this child.
    unreapedChildren().push_back(pid);
    return true;
}

} // namespace scorchwire::gui::x11
