// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace orv {

// What a later start asks of the running windowed program.
struct InstanceRequest {
    enum class Action { Activate, Capture };
    Action action = Action::Activate;
    std::string input; // Capture: "desktop", "active-window", "area", "object" or "snap"
    int delayMs = 0;   // Capture: waited before the capture starts
    bool operator==(const InstanceRequest&) const = default;
};

// One line of text on the socket: "activate", "capture desktop 500".
std::string FormatRequest(const InstanceRequest& request);
std::optional<InstanceRequest> ParseRequest(std::string_view line);

// Where the running program of this user on this display is found: a lock
// held for its whole run and a socket beside it, in XDG_RUNTIME_DIR (or a
// private folder under /tmp where there is none).
struct InstancePaths {
    std::string lock, socket;
};
// An Error when no private folder can be had.
InstancePaths DefaultInstancePaths();

// The running program's end: holds the lock and listens. The lock goes with
// the process, so a crashed program's socket never blocks the next start.
class InstanceServer {
public:
    // The server, or none when another process holds the lock. An Error when
    // the lock or the socket cannot be made at all.
    static std::unique_ptr<InstanceServer> TryStart(const InstancePaths& paths);
    // Stops serving.
    ~InstanceServer();
    InstanceServer(const InstanceServer&) = delete;
    InstanceServer& operator=(const InstanceServer&) = delete;

    // Serves the socket on a thread of its own from now on, whatever the
    // program's own thread is busy with: a request read from a process of the
    // same user is handed to `take` on that thread and answered "ok" when it
    // returns true. Each client has kClientDeadlineMs to send its line; at
    // most kMaxClients are heard at once, and the ones beyond are refused at
    // once (they try again).
    void Serve(std::function<bool(const InstanceRequest&)> take);

private:
    InstanceServer(InstancePaths paths, int lockFd, int listenFd, int wakeFd)
        : paths_(std::move(paths)), lockFd_(lockFd), listenFd_(listenFd), wakeFd_(wakeFd)
    {
    }
    void Run(const std::function<bool(const InstanceRequest&)>& take);
    InstancePaths paths_;
    int lockFd_;
    int listenFd_;
    int wakeFd_; // written to end the serving thread
    std::thread thread_;
};

constexpr int kMaxClients = 4;
constexpr int kClientDeadlineMs = 1000;

// How long a later start waits for the running program (which may still be
// starting) to answer.
constexpr int kHandOverTimeoutMs = 5000;

// Sends `request` to the running program; true once it answered that it took
// it. The whole exchange, the connection included, ends within `timeoutMs`.
bool SendRequest(const InstancePaths& paths, const InstanceRequest& request, int timeoutMs);

// True while some process holds the lock (a program runs or is starting).
bool InstanceRunning(const InstancePaths& paths);

// Sends `request` to a running program, waiting up to `timeoutMs` for one
// that is still starting; false when none runs or it does not take it.
bool HandToRunningInstance(const InstancePaths& paths, const InstanceRequest& request, int timeoutMs);

// Becomes the running program, or hands `request` to the one that is, waiting
// up to `timeoutMs` for one that is still starting. Neither (no server, not
// handed over) means the running program does not answer.
struct InstanceClaim {
    std::unique_ptr<InstanceServer> server;
    bool handedOver = false;
};
InstanceClaim ClaimInstance(const InstancePaths& paths, const InstanceRequest& request, int timeoutMs);

} // namespace orv
