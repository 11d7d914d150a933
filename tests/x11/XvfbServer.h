#pragma once

#include <string>
#include <sys/types.h>

namespace scorchwire::x11test {

/** A private X server (Xvfb) for one test program: it picks a free display number itself
    (-displayfd), and is ended when the object goes. */
class XvfbServer
{
public:
    static bool isInstalled();

    /** Starts the server and waits (bounded) until it takes connections. */
    XvfbServer();
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool isRunning() const { return pid > 0 && !display.empty(); }
    /** ":N" */
    const std::string& name() const { return display; }
    /** Ends the server at once, as a crashing display would. */
    void kill();

private:
    pid_t pid = -1;
    std::string display;
};

} // namespace scorchwire::x11test
