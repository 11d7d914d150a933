#pragma once

#include "WindowManager.h"
#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace scorchwire::x11test {

/** The test program's own X server, started on first use and made the process's DISPLAY. */
inline XvfbServer* sharedDisplay()
{
    static std::unique_ptr<XvfbServer> server;
    if (!server && XvfbServer::isInstalled())
    {
        server = std::make_unique<XvfbServer>();
        if (server->isRunning())
            setenv("DISPLAY", server->name().c_str(), 1);
    }
    return server && server->isRunning() ? server.get() : nullptr;
}

/** A second X server of the test program with a click-to-focus window manager, started on
    first use. Views open on the process's DISPLAY: see UseDisplay. */
inline XvfbServer* managedDisplay()
{
    struct Managed
    {
        XvfbServer server;
        std::unique_ptr<WindowManager> manager;
    };
    static std::unique_ptr<Managed> display;
    if (!display && XvfbServer::isInstalled() && WindowManager::isInstalled())
    {
        display = std::make_unique<Managed>();
        if (display->server.isRunning())
            display->manager = std::make_unique<WindowManager>(display->server.name());
    }
    return display && display->manager && display->manager->isRunning() ? &display->server : nullptr;
}

/** Makes a display the process's DISPLAY (where views open their windows) for a scope. */
class UseDisplay
{
public:
    explicit UseDisplay(const std::string& name)
    {
        if (const char* current = std::getenv("DISPLAY"))
            previous = current;
        setenv("DISPLAY", name.c_str(), 1);
    }
    ~UseDisplay()
    {
        if (previous.empty())
            unsetenv("DISPLAY");
        else
            setenv("DISPLAY", previous.c_str(), 1);
    }
    UseDisplay(const UseDisplay&) = delete;
    UseDisplay& operator=(const UseDisplay&) = delete;

private:
    std::string previous;
};

/** Skips the test when no X server can be had. */
#define SCORCHWIRE_REQUIRE_DISPLAY()                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        if (!::scorchwire::x11test::XvfbServer::isInstalled())                                               \
            GTEST_SKIP() << "Xvfb is not installed";                                                         \
        ASSERT_NE(::scorchwire::x11test::sharedDisplay(), nullptr) << "Xvfb did not start";                 \
    } while (0)

/** Skips the test when no X server or window manager can be had (scripts/setup.sh installs both). */
#define SCORCHWIRE_REQUIRE_MANAGED_DISPLAY()                                                                \
    do                                                                                                       \
    {                                                                                                        \
        if (!::scorchwire::x11test::XvfbServer::isInstalled()                                                \
            || !::scorchwire::x11test::WindowManager::isInstalled())                                         \
            GTEST_SKIP() << "Xvfb or openbox is not installed";                                              \
        ASSERT_NE(::scorchwire::x11test::managedDisplay(), nullptr) << "Xvfb with openbox did not start";    \
    } while (0)

} // namespace scorchwire::x11test
