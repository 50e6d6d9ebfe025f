// SPDX-License-Identifier: MIT
#include "services/SingleInstance.h"
#include "base/Messages.h"

#include "base/Error.h"
#include "base/UniqueFd.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace orv {

namespace {

// Longest request line: ReadLine gives up, and Run answers "refused", once this many bytes arrive
// with no newline.
constexpr size_t kMaxRequest = 256;

const char* const kInputs[] = {"desktop", "active-window", "area", "object", "snap"};

bool KnownInput(std::string_view input)
{
    for (const char* k : kInputs)
        if (input == k)
            return true;
    return false;
}

// A folder only this user can enter.
bool PrivateFolder(const std::string& dir)
{
    struct stat st {};
    // lstat does not follow a symbolic link, so a link fails S_ISDIR; the folder must belong to
    // the effective user and grant nothing to group or others: mode 0700 passes, 0750 fails.
    return lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == geteuid() && (st.st_mode & 077) == 0;
}

// Each display gets its own lock and socket: DISPLAY, else WAYLAND_DISPLAY, else "none"; any
// character but a letter, digit, '.', '-' or '_' becomes '_', so ":0" gives "_0".
std::string DisplayKey()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display)
        display = std::getenv("WAYLAND_DISPLAY");
    std::string key = display && *display ? display : "none";
    for (char& c : key)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_'))
            c = '_';
    return key;
}


// sun_path must also hold the terminating NUL, so the path must be shorter than the field.
bool SocketAddress(const std::string& path, sockaddr_un& addr)
{
    addr = {};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        return false;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    return true;
}

bool SameUser(int fd)
{
    ucred cred{};
    socklen_t len = sizeof cred;
    // A failed SO_PEERCRED query counts as another user.
    return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && cred.uid == geteuid();
}

// Reads up to a newline within the time left; the line without it, or none.
std::optional<std::string> ReadLine(int fd, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    std::string line;
    while (line.size() < kMaxRequest) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        // The time left is worked out before each poll, so timeoutMs bounds the whole read; a
        // timeout or poll error gives nothing.
        if (left <= 0 || poll(&p, 1, int(left)) <= 0)
            return std::nullopt;
        char buffer[kMaxRequest];
        ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        // Zero bytes means the peer closed before a newline. Anything after the first newline is
        // dropped below.
        if (n <= 0)
            return std::nullopt;
        line.append(buffer, size_t(n));
        if (size_t end = line.find('\n'); end != std::string::npos)
            return line.substr(0, end);
    }
    return std::nullopt;
}

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait forever".
int MsLeft(Clock::time_point deadline)
{
    return int(std::max<int64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count(), 0));
}

// Sends all of `text` before the deadline, on a blocking or non-blocking socket.
bool WriteAll(int fd, const std::string& text, Clock::time_point deadline)
{
    size_t done = 0;
    while (done < text.size()) {
        // MSG_NOSIGNAL makes a closed peer an EPIPE error rather than a SIGPIPE; MSG_DONTWAIT
        // leaves all waiting to the poll below, bounded by the deadline.
        ssize_t n = send(fd, text.data() + done, text.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            pollfd p{fd, POLLOUT, 0};
            // A deadline already passed fails a full buffer at once; Run passes Clock::now(), so
            // its replies go out at once or not at all.
            if (MsLeft(deadline) == 0 || poll(&p, 1, MsLeft(deadline)) <= 0)
                return false;
            continue;
        }
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

// Connects before the deadline. A server whose queue of connections is full
// answers EAGAIN at once rather than blocking the caller.
bool ConnectBefore(int fd, const sockaddr_un& addr, Clock::time_point deadline)
{
    for (;;) {
        if (connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0)
            return true;
        if (errno == EINTR)
            continue;
        // A pending non-blocking connect: wait for writability in the time left, then SO_ERROR
        // tells whether it succeeded.
        if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t len = sizeof error;
            return poll(&p, 1, MsLeft(deadline)) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 &&
                   error == 0;
        }
        if (errno != EAGAIN || MsLeft(deadline) == 0)
            return false;
        // EAGAIN is retried after at most 20 ms, never past the deadline: with 7 ms left it sleeps
        // 7 ms.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(20, MsLeft(deadline))));
    }
}

} // namespace

std::string FormatRequest(const InstanceRequest& request)
{
    // For example, capturing "area" after 500 ms gives "capture area 500"; a delay of 0 is written
    // too.
    if (request.action == InstanceRequest::Action::Activate)
        return "activate";
    return "capture " + request.input + " " + std::to_string(request.delayMs);
}

std::optional<InstanceRequest> ParseRequest(std::string_view line)
{
    std::vector<std::string_view> words;
    // Words are split on single spaces and the empty ones from repeated spaces are skipped:
    // "capture  area" gives "capture" and "area".
    while (!line.empty()) {
        size_t space = line.find(' ');
        if (space != 0)
            words.push_back(line.substr(0, space));
        line = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
    }
    if (words.size() == 1 && words[0] == "activate")
        return InstanceRequest{};
    if (words.size() < 2 || words.size() > 3 || words[0] != "capture" || !KnownInput(words[1]))
        return std::nullopt;
    InstanceRequest r{InstanceRequest::Action::Capture, std::string(words[1]), 0};
    if (words.size() == 3) {
        // One to six plain digits: no sign, at most 999999, so std::stoi cannot overflow.
        if (words[2].empty() || words[2].size() > 6 || words[2].find_first_not_of("0123456789") != std::string_view::npos)
            return std::nullopt;
        r.delayMs = std::stoi(std::string(words[2]));
    }
    return r;
}

InstancePaths DefaultInstancePaths()
{
    std::string dir;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/' && PrivateFolder(runtime)) {
        dir = runtime;
    } else {
        dir = "/tmp/orvandel-" + std::to_string(geteuid());
        // An existing folder is taken here but must still pass PrivateFolder, so one owned by
        // another user or open to others throws.
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            throw Error(Compose(_("Cannot make the folder \"%1\": %2"), { dir, std::strerror(errno) }));
        if (!PrivateFolder(dir))
            throw Error(Compose(_("The folder \"%1\" is not private to this user"), { dir }));
    }
    // For example, /run/user/1000 with DISPLAY ":0" gives "/run/user/1000/orvandel-_0.lock" and
    // ".socket".
    const std::string base = dir + "/orvandel-" + DisplayKey();
    return {base + ".lock", base + ".socket"};
}

std::unique_ptr<InstanceServer> InstanceServer::TryStart(const InstancePaths& paths)
{
    UniqueFd lock(open(paths.lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (lock.get() < 0)
        throw Error(Compose(_("Cannot open \"%1\": %2"), { paths.lock, std::strerror(errno) }));
    // EWOULDBLOCK means another process holds the lock: the normal "already running" case, not an
    // error.
    if (flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK)
            return nullptr;
        throw Error(Compose(_("Cannot lock \"%1\": %2"), { paths.lock, std::strerror(errno) }));
    }
    sockaddr_un addr;
    if (!SocketAddress(paths.socket, addr))
        throw Error(Compose(_("The path \"%1\" is too long for a socket"), { paths.socket }));
    // Holding the lock, any socket there is a crashed run's.
    unlink(paths.socket.c_str());
    // The listener is non-blocking so Run's accept loop can drain the queue until EAGAIN.
    UniqueFd listener(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (listener.get() < 0 || bind(listener.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || listen(listener.get(), 8) != 0)
        throw Error(Compose(_("Cannot listen on \"%1\": %2"), { paths.socket, std::strerror(errno) }));
    UniqueFd wake(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (wake.get() < 0)
        throw Error(Compose(_("Cannot make an event descriptor: %1"), { std::strerror(errno) }));
    // The descriptors leave their holders only after every step succeeded, so a throw above closes
    // them and drops the lock.
    return std::unique_ptr<InstanceServer>(
        new InstanceServer(paths, lock.release(), listener.release(), wake.release()));
}

InstanceServer::~InstanceServer()
{
    // The eventfd write wakes Run's poll and ends the thread; joining first keeps the thread off
    // the descriptors closed below.
    if (thread_.joinable()) {
        const uint64_t one = 1;
        (void)!write(wakeFd_, &one, sizeof one);
        thread_.join();
    }
    // Unlinked while the lock is still held: closing the lock first could let a new process bind
    // here and then lose its socket to this unlink.
    unlink(paths_.socket.c_str());
    close(wakeFd_);
    close(listenFd_);
    close(lockFd_);
}

void InstanceServer::Serve(std::function<bool(const InstanceRequest&)> take)
{
    // Only the first call starts the thread; a later take is discarded. Run reads take by
    // reference from the lambda, which lives as long as the thread.
    if (!thread_.joinable())
        thread_ = std::thread([this, take = std::move(take)] { Run(take); });
}

void InstanceServer::Run(const std::function<bool(const InstanceRequest&)>& take)
{
    struct Client {
        std::unique_ptr<UniqueFd> fd;
        std::string line;
        Clock::time_point deadline;
    };
    std::vector<Client> clients;
    // Closing after the reply leaves a null fd, which marks the client for the erase_if below.
    auto answer = [&](Client& c, const char* text) {
        WriteAll(c.fd->get(), text, Clock::now()); // a few bytes into an empty buffer: never waits
        c.fd.reset();
    };
    for (;;) {
        // Slot 0 is the eventfd, slot 1 the listener and slot 2 + i client i; the read loop
        // indexes by this.
        std::vector<pollfd> fds{{wakeFd_, POLLIN, 0}, {listenFd_, POLLIN, 0}};
        // Without clients poll waits without limit; otherwise it waits until the nearest deadline,
        // e.g. 300 ms for clients due in 300 and 800 ms.
        int wait = -1;
        for (const Client& c : clients) {
            fds.push_back({c.fd->get(), POLLIN, 0});
            wait = wait < 0 ? MsLeft(c.deadline) : std::min(wait, MsLeft(c.deadline));
        }
        if (poll(fds.data(), fds.size(), wait) < 0 && errno != EINTR)
            return;
        if (fds[0].revents)
            return;
        // Whatever a client has sent is read; a complete line is answered.
        for (size_t i = 0; i < clients.size(); ++i) {
            Client& c = clients[i];
            // Clients are only reset, never removed, in this loop, so slot 2 + i still matches.
            if (!fds[2 + i].revents)
                continue;
            char buffer[kMaxRequest];
            ssize_t n = recv(c.fd->get(), buffer, sizeof buffer, MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EINTR))
                continue;
            if (n <= 0) {
                c.fd.reset();
                continue;
            }
            c.line.append(buffer, size_t(n));
            if (size_t end = c.line.find('\n'); end != std::string::npos) {
                std::optional<InstanceRequest> request = ParseRequest(std::string_view(c.line).substr(0, end));
                // take runs on this thread and holds up every other client until it returns.
                answer(c, request && take(*request) ? "ok\n" : "refused\n");
            } else if (c.line.size() >= kMaxRequest) {
                answer(c, "refused\n");
            }
        }
        // A client that is silent past its deadline is dropped.
        const auto now = Clock::now();
        // Removal waits until after the read loop so its indices stay valid.
        std::erase_if(clients, [&](const Client& c) { return !c.fd || c.deadline <= now; });
        if (fds[1].revents) {
            for (;;) {
                // New clients join after the erase and outside this round's slots; the loop takes
                // every waiting connection and stops at EAGAIN or any other error.
                int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
                if (fd < 0) {
                    if (errno == EINTR || errno == ECONNABORTED)
                        continue;
                    break;
                }
                // Built before the checks so its UniqueFd closes the descriptor on each continue.
                Client c{std::make_unique<UniqueFd>(fd), {}, now + std::chrono::milliseconds(kClientDeadlineMs)};
                if (!SameUser(fd))
                    continue; // closed unheard
                // Beyond kMaxClients a client gets "busy"; the sender sees no "ok" and its caller
                // may retry.
                if (clients.size() >= size_t(kMaxClients)) {
                    answer(c, "busy\n");
                    continue;
                }
                clients.push_back(std::move(c));
            }
        }
    }
}

bool SendRequest(const InstancePaths& paths, const InstanceRequest& request, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    sockaddr_un addr;
    if (!SocketAddress(paths.socket, addr))
        return false;
    UniqueFd fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (fd.get() < 0 || !ConnectBefore(fd.get(), addr, deadline))
        return false;
    // The server is checked too: a socket here held by another user is not sent the request.
    if (!SameUser(fd.get()) || !WriteAll(fd.get(), FormatRequest(request) + "\n", deadline))
        return false;
    std::optional<std::string> answer = ReadLine(fd.get(), MsLeft(deadline));
    // Only exactly "ok" counts; "refused", "busy", a closed connection or a timeout give false.
    return answer && *answer == "ok";
}

bool InstanceRunning(const InstancePaths& paths)
{
    // No O_CREAT: a missing lock file means nothing runs.
    UniqueFd lock(open(paths.lock.c_str(), O_RDONLY | O_CLOEXEC));
    if (lock.get() < 0)
        return false;
    // A shared lock is granted only when no exclusive one is held, so success means nothing runs;
    // other errors give false too.
    if (flock(lock.get(), LOCK_SH | LOCK_NB) == 0)
        return false; // closing releases it
    return errno == EWOULDBLOCK;
}

bool HandToRunningInstance(const InstancePaths& paths, const InstanceRequest& request, int timeoutMs)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        // At least 1 ms is passed, so a spent deadline still gets one attempt.
        if (SendRequest(paths, request, int(std::max<int64_t>(left, 1))))
            return true;
        // No lock holder means nothing will answer, so waiting stops.
        if (!InstanceRunning(paths) || Clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

InstanceClaim ClaimInstance(const InstancePaths& paths, const InstanceRequest& request, int timeoutMs)
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Each round first tries to become the server, so if the running program exits during the
        // wait this one takes its place; TryStart's Error propagates.
        if (auto server = InstanceServer::TryStart(paths))
            return {std::move(server), false};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (SendRequest(paths, request, int(std::max<int64_t>(left, 1))))
            return {nullptr, true};
        if (Clock::now() >= deadline)
            return {};
        // The running one may still be starting (locked, not yet listening) or just ending.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace orv
