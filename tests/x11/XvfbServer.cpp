/*
 * Launches Xvfb as a child with posix_spawn and learns its display from a pipe the server writes
 * to, then retries xcb connections until one succeeds; both waits share a single ten-second
 * deadline. Any failure on the way leaves pid at -1 or goes through kill(), which also clears the
 * display, so isRunning then reports false. The destructor ends a live server with SIGTERM, kill()
 * with SIGKILL, and both reap the child with waitpid.
 */
#include "XvfbServer.h"

#include "x11/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace scorchwire::x11test {

namespace {
constexpr int kStartTimeoutMs = 10000;
}

bool XvfbServer::isInstalled()
{
    return !gui::x11::ChildProcess::findProgram("Xvfb").empty();
}

XvfbServer::XvfbServer()
{
    const std::string path = gui::x11::ChildProcess::findProgram("Xvfb");
    if (path.empty())
        return;
    int fds[2];
    // O_CLOEXEC keeps both pipe ends out of the child under their own numbers; the child sees the
    // write end only through the dup2 onto descriptor 3 below.
    if (pipe2(fds, O_CLOEXEC) != 0)
        return;
    // The server writes the display number it chose to file descriptor 3.
    std::vector<std::string> args = {"Xvfb", "-displayfd", "3", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                                     // Without this the server resets whenever its last client leaves,
                                     // refusing the next test's connection meanwhile.
                                     "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 3);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copy of the write end at once, so that once the server exits read
    // returns 0 and the loop below ends instead of polling until the deadline.
    close(fds[1]);
    if (error != 0)
    {
        pid = -1;
        close(fds[0]);
        return;
    }
    std::string number;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    // Collects text until a newline ends it: "1\n" yields the display ":1". Polling in 100 ms
    // slices lets the deadline be checked while nothing arrives.
    while (std::chrono::steady_clock::now() < deadline && number.find('\n') == std::string::npos)
    {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char buffer[16];
        const ssize_t count = read(fds[0], buffer, sizeof buffer);
        if (count <= 0)
            break;
        number.append(buffer, static_cast<size_t>(count));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos)
    {
        kill();
        return;
    }
    display = ":" + number.substr(0, number.find('\n'));
    // Ready to accept once a client gets in.
    while (std::chrono::steady_clock::now() < deadline)
    {
        // xcb_connect hands back a connection object even when it fails, so each attempt tests it
        // for an error and disconnects it either way.
        xcb_connection_t* c = xcb_connect(display.c_str(), nullptr);
        const bool ok = !xcb_connection_has_error(c);
        xcb_disconnect(c);
        if (ok)
            return;
        usleep(20000);
    }
    kill();
}

XvfbServer::~XvfbServer()
{
    if (pid > 0)
    {
        ::kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

void XvfbServer::kill()
{
    if (pid > 0)
    {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
    display.clear();
}

} // namespace scorchwire::x11test
