/*
 * Starts a program and polls every 20 ms for its end until a deadline, killing it after that;
 * ended decodes the wait status, and pointers builds the null-terminated arrays that posix_spawn
 * takes.
 */
#include "ChildProcess.h"

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace scorchwire::test {

namespace {
// The pointers borrow each string's buffer, so the strings must outlive the result.
std::vector<char*> pointers(const std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (const std::string& s : strings)
        result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

ProcessEnd ended(int status)
{
    ProcessEnd end;
    end.exited = WIFEXITED(status);
    // A child killed by a signal gets exitStatus -1 and its signal number; one that exited gets
    // signal 0.
    end.exitStatus = end.exited ? WEXITSTATUS(status) : -1;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return end;
}
} // namespace

ProcessEnd runProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                      const std::string& logPath, std::chrono::seconds timeout)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in order, so stderr is copied from stdout only after stdout has been opened
    // on the log.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    std::vector<char*> argv = pointers(arguments);
    std::vector<char*> envp = pointers(environment);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // A failed spawn returns the defaults: not exited, status -1, no signal, not timed out.
    if (error != 0)
        return {};

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The blocking wait reaps the killed child, whose status then reports SIGKILL.
            waitpid(pid, &status, 0);
            ProcessEnd end = ended(status);
            end.timedOut = true;
            return end;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ended(status);
}

} // namespace scorchwire::test
