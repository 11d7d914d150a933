#pragma once

#include <string>
#include <sys/types.h>

namespace scorchwire::x11test {

/** The window manager of most desktops' rules, Openbox, on a test display, with its default
    configuration: click to focus (each press in a window gives that window's toplevel the
    keyboard, through WM_TAKE_FOCUS where the toplevel asks for it) and new windows focused.
    Ended when the object goes. */
class WindowManager
{
public:
    static bool isInstalled();

    /** Starts it on display and waits (bounded) until it manages the screen. */
    explicit WindowManager(const std::string& display);
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

    bool isRunning() const { return pid > 0; }

private:
    pid_t pid = -1;
};

} // namespace scorchwire::x11test
