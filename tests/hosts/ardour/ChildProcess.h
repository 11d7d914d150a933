#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace scorchwire::test {

// How a child process ended.
struct ProcessEnd {
    bool exited = false; // ended by itself, with exitStatus
    int exitStatus = -1;
    int signal = 0;      // killed by this signal
    bool timedOut = false;
};

// Runs arguments[0] (a path) with exactly the given environment, its standard output and error
// both written to logPath, and waits for it at most timeout; a child still running then is
// killed and reported as timed out.
ProcessEnd runProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                      const std::string& logPath, std::chrono::seconds timeout);

} // namespace scorchwire::test
