// SPDX-License-Identifier: MIT
#include "services/SingleInstance.h"

#include "support/TestSupport.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace orv {
namespace {

// A line is a verb and its words. "activate" alone gives the default request. "capture" takes an
// input name and an optional delay that defaults to 0. A negative or too large delay, an unknown
// input, an extra word or an empty line parses to nothing.
TEST(SingleInstanceTest, RequestsReadAsWritten)
{
    struct Case {
        const char* name;
        const char* line;
        std::optional<InstanceRequest> expected;
    };
    using A = InstanceRequest::Action;
    const Case cases[] = {
        {"activate", "activate", InstanceRequest{}},
        {"capture without delay", "capture desktop", InstanceRequest{A::Capture, "desktop", 0}},
        {"capture with delay", "capture active-window 500", InstanceRequest{A::Capture, "active-window", 500}},
        {"snap", "capture snap 0", InstanceRequest{A::Capture, "snap", 0}},
        {"unknown input", "capture region 0", std::nullopt},
        {"negative delay", "capture area -5", std::nullopt},
        {"delay too long", "capture area 99999999", std::nullopt},
        {"extra word", "activate now", std::nullopt},
        {"unknown verb", "quit", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRequest(c.line), c.expected) << c.name;
        if (c.expected) {
            // Whatever parses must survive formatting and parsing again, so FormatRequest and
            // ParseRequest have to change together.
            EXPECT_EQ(ParseRequest(FormatRequest(*c.expected)), c.expected) << c.name << " round trip";
        }
    }
}

class InstanceTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // The lock and the socket live in a fresh temporary folder for each test, so no test sees
    // another test's server.
    InstancePaths paths{dir / "o.lock", dir / "o.socket"};

    // Serves on the server's own thread; refuses one kind, to see the answer travel.
    void Serve(InstanceServer& server)
    {
        // The handler runs on the server's thread, hence the mutex. Returning false for input
        // "object" is how a refusal travels back to the sender.
        server.Serve([this](const InstanceRequest& r) {
            std::lock_guard lock(mutex_);
            received_.push_back(r);
            return r.input != "object";
        });
    }
    std::vector<InstanceRequest> Received()
    {
        std::lock_guard lock(mutex_);
        return received_;
    }

private:
    std::mutex mutex_;
    std::vector<InstanceRequest> received_;
};

TEST_F(InstanceTest, FirstServesLaterOnesHandOver)
{
    // The first claim takes the lock and serves. The second finds it and hands over its own
    // default request, which is why three requests arrive: that activate, the capture and the
    // refused one.
    InstanceClaim first = ClaimInstance(paths, {}, 1000);
    ASSERT_TRUE(first.server);
    EXPECT_TRUE(InstanceRunning(paths));
    Serve(*first.server);

    InstanceClaim second = ClaimInstance(paths, {}, 2000);
    EXPECT_FALSE(second.server);
    EXPECT_TRUE(second.handedOver);
    const InstanceRequest capture{InstanceRequest::Action::Capture, "area", 250};
    EXPECT_TRUE(HandToRunningInstance(paths, capture, 2000));
    // The refused request is still received and recorded; only the handler's false answer makes
    // SendRequest fail.
    EXPECT_FALSE(SendRequest(paths, {InstanceRequest::Action::Capture, "object", 0}, 2000)) << "refused";
    const std::vector<InstanceRequest> received = Received();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_EQ(received[0], InstanceRequest{});
    EXPECT_EQ(received[1], capture);
}

TEST_F(InstanceTest, NobodyRunningNobodyAnswers)
{
    EXPECT_FALSE(InstanceRunning(paths));
    EXPECT_FALSE(SendRequest(paths, {}, 200));
    EXPECT_FALSE(HandToRunningInstance(paths, {}, 200));
    // A server that does not answer keeps a claim from succeeding either way.
    auto silent = InstanceServer::TryStart(paths);
    ASSERT_TRUE(silent);
    // The lock is held but nobody serves, so the claim can neither start a server nor get an
    // answer, and both outcomes are false.
    InstanceClaim claim = ClaimInstance(paths, {}, 300);
    EXPECT_FALSE(claim.server);
    EXPECT_FALSE(claim.handedOver);
}

TEST_F(InstanceTest, EndedOrCrashedRunLeavesNoObstacle)
{
    {
        auto server = InstanceServer::TryStart(paths);
        ASSERT_TRUE(server);
        // A second start fails while the first holds the lock, even within the same process.
        EXPECT_FALSE(InstanceServer::TryStart(paths)) << "the lock is held";
    }
    // Destroying the server removes its socket file.
    EXPECT_FALSE(std::filesystem::exists(paths.socket)) << "an orderly end removes the socket";
    EXPECT_FALSE(InstanceRunning(paths));

    // A crash leaves a socket nobody listens on; the lock went with the process.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    // Binding creates the socket file, and closing without unlinking leaves it with no listener.
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, paths.socket.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
    ASSERT_TRUE(std::filesystem::exists(paths.socket));
    // Connecting to the stale socket fails, and the claim then starts its own server despite the
    // leftover file.
    EXPECT_FALSE(SendRequest(paths, {}, 200));
    InstanceClaim claim = ClaimInstance(paths, {}, 1000);
    ASSERT_TRUE(claim.server);
    Serve(*claim.server);
    EXPECT_TRUE(SendRequest(paths, {}, 2000));
}

TEST_F(InstanceTest, ManyStartingAtOnceGiveOneServer)
{
    std::atomic<int> servers{0}, handed{0};
    // kept holds the winning server beyond its thread's end; only one slot is expected to be
    // filled.
    std::vector<std::unique_ptr<InstanceServer>> kept(4);
    std::vector<std::thread> starts;
    for (int i = 0; i < 4; ++i)
        starts.emplace_back([&, i] {
            InstanceClaim c = ClaimInstance(paths, {}, 3000);
            if (c.server) {
                ++servers;
                kept[size_t(i)] = std::move(c.server);
                // The winner must serve at once, or the other three would wait out their 3000 and
                // count neither as servers nor as handed over.
                kept[size_t(i)]->Serve([](const InstanceRequest&) { return true; }); // the others wait for it
            } else if (c.handedOver) {
                ++handed;
            }
        });
    for (std::thread& t : starts)
        t.join();
    EXPECT_EQ(servers, 1);
    EXPECT_EQ(handed, 3);
}

// A connection of this user that sends nothing, or half a line.
int IdleClient(const std::string& socketPath, const char* sends)
{
    // Non-blocking, so a full queue makes connect fail at once instead of blocking. The descriptor
    // is returned either way, for the test to poll and close.
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, socketPath.c_str());
    // No newline is ever sent, so the server sees at most half a line; the (void)! discards send's
    // result.
    if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && *sends)
        (void)!send(fd, sends, std::strlen(sends), MSG_NOSIGNAL);
    return fd;
}

TEST_F(InstanceTest, IdleClientsNeitherBlockTheProgramNorKeepOthersOut)
{
    auto server = InstanceServer::TryStart(paths);
    ASSERT_TRUE(server);
    Serve(*server);
    // More idle connections than the server hears at once, and than its queue holds.
    std::vector<int> idle;
    // Three times kMaxClients connections, every other one sending the partial "capture desk".
    for (int i = 0; i < 3 * kMaxClients; ++i)
        idle.push_back(IdleClient(paths.socket, i % 2 ? "capture desk" : ""));
    // The program's own thread is never involved; a legitimate start gets through
    // once the idle ones have had their time, well within its own wait.
    EXPECT_TRUE(HandToRunningInstance(paths, {InstanceRequest::Action::Capture, "area", 0}, kHandOverTimeoutMs));
    EXPECT_EQ(Received().size(), 1u) << "half lines are never taken for requests";
    for (int fd : idle) {
        pollfd p{fd, POLLIN, 0};
        // poll returning 1 means the descriptor became readable or hung up, so the server answered
        // or dropped it within three client deadlines.
        EXPECT_EQ(poll(&p, 1, 3 * kClientDeadlineMs), 1) << "each idle client is refused or dropped in its time";
        close(fd);
    }
}

TEST_F(InstanceTest, AStartThatFindsTheQueueFullStillEndsInItsTime)
{
    // A program that took the lock and listens but never serves (stuck in a dialog, say).
    auto silent = InstanceServer::TryStart(paths);
    ASSERT_TRUE(silent);
    std::vector<int> queued;
    // 64 idle connects meant to fill the listen queue of a server that never accepts.
    for (int i = 0; i < 64; ++i)
        queued.push_back(IdleClient(paths.socket, ""));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SendRequest(paths, {}, 300));
    // The 5 second bound checks that the 300 wait also limits connect, not just the reply.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "connect() did not wait for ever";
    for (int fd : queued)
        close(fd);
}

} // namespace
} // namespace orv
