/*
 * Runs Openbox as a child process on a test display and ends it again. The constructor spawns it
 * with the installed configuration, DISPLAY replaced by the given display and its output silenced.
 * It then polls until showsNewWindows sees the screen managed, the child exits, or the ten-second
 * start timeout passes. In the last two cases pid becomes -1, so isRunning reports false and the
 * destructor, which sends SIGTERM and reaps, does nothing. isInstalled needs both the program and
 * a readable configuration file.
 */
#include "WindowManager.h"

#include "x11/ChildProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace scorchwire::x11test {

namespace {
constexpr int kStartTimeoutMs = 10000;
// The configuration that the package installs, so that no user's own one changes the rules.
const char* const kConfigFile = "/etc/xdg/openbox/rc.xml";

// Returns XCB_NONE when the server gives no reply; the reply is allocated by xcb and must be freed
// by the caller, as here.
xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    xcb_atom_t atom = XCB_NONE;
    auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    if (xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr))
    {
        atom = reply->atom;
        std::free(reply);
    }
    return atom;
}

// Viewable means the window and all its ancestors are mapped. Without a reply the window counts as
// not shown.
bool isViewable(xcb_connection_t* connection, xcb_window_t window)
{
    bool viewable = false;
    auto cookie = xcb_get_window_attributes(connection, window);
    if (xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(connection, cookie, nullptr))
    {
        viewable = reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
    }
    return viewable;
}

/** Whether a window manager runs and shows new windows: one that maps while it still starts
    may stay hidden, so a probe window has to show within a while. */
bool showsNewWindows(const std::string& display)
{
    // Each call spends at most this long waiting for its probe window, so one poll of the
    // constructor stays short.
    constexpr int kProbeMs = 300;
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    bool shown = false;
    if (!xcb_connection_has_error(connection))
    {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
        // An EWMH window manager puts its check window on the root under this atom. A 4-byte
        // value, one 32-bit window ID, counts as managed; an absent property has length 0.
        const xcb_atom_t check = internAtom(connection, "_NET_SUPPORTING_WM_CHECK");
        auto cookie = xcb_get_property(connection, 0, screen->root, check, XCB_ATOM_WINDOW, 0, 1);
        bool managed = false;
        if (xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr))
        {
            managed = xcb_get_property_value_length(reply) == 4;
            std::free(reply);
        }
        if (managed)
        {
            const xcb_window_t probe = xcb_generate_id(connection);
            xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 10, 10, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
            xcb_map_window(connection, probe);
            xcb_flush(connection);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kProbeMs);
            while (!shown && std::chrono::steady_clock::now() < deadline)
            {
                shown = isViewable(connection, probe);
                if (!shown)
                    usleep(10000);
            }
            // The probe is destroyed whether or not it showed, because the constructor may call
            // this many times during start-up.
            xcb_destroy_window(connection, probe);
        }
    }
    // Called even after a failed connect, since xcb_connect returns an error connection object
    // that still has to be freed.
    xcb_disconnect(connection);
    return shown;
}
} // namespace

bool WindowManager::isInstalled()
{
    return !gui::x11::ChildProcess::findProgram("openbox").empty() && access(kConfigFile, R_OK) == 0;
}

WindowManager::WindowManager(const std::string& display)
{
    const std::string path = gui::x11::ChildProcess::findProgram("openbox");
    if (path.empty())
        return;
    // argv points into these strings, so args has to outlive posix_spawn; the same holds for
    // variables and envp.
    std::vector<std::string> args = {"openbox", "--sm-disable", "--config-file", kConfigFile};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The given DISPLAY goes first and any inherited DISPLAY is skipped, so the child cannot end
    // up on the parent's display.
    std::vector<std::string> variables = {"DISPLAY=" + display};
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "DISPLAY=", 8) != 0)
            variables.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Openbox's output is sent to /dev/null so it does not mix into the test output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawn reports failure through its return value rather than errno, and pid is only
    // meaningful when it returns 0.
    const int error = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0)
    {
        pid = -1;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (showsNewWindows(display))
            return;
        // A child that exits during start-up is reaped here, leaving no zombie, and is marked not
        // running.
        if (waitpid(pid, nullptr, WNOHANG) == pid)
        {
            pid = -1;
            return;
        }
        usleep(20000);
    }
    // The timeout ran out: SIGKILL followed by a blocking wait removes the child before pid is
    // cleared.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    pid = -1;
}

WindowManager::~WindowManager()
{
    // pid stays positive only when the start succeeded, so a failed start never sends a signal.
    if (pid > 0)
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
}

} // namespace scorchwire::x11test
