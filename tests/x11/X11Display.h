#pragma once

#include "XvfbServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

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

/** Skips the test when no X server can be had. */
#define SCORCHWIRE_REQUIRE_DISPLAY()                                                                        \
    do                                                                                                       \
    {                                                                                                        \
        if (!::scorchwire::x11test::XvfbServer::isInstalled())                                               \
            GTEST_SKIP() << "Xvfb is not installed";                                                         \
        ASSERT_NE(::scorchwire::x11test::sharedDisplay(), nullptr) << "Xvfb did not start";                 \
    } while (0)

} // namespace scorchwire::x11test
