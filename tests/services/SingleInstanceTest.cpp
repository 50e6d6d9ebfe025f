// SPDX-License-Identifier: MIT
#include "services/SingleInstance.h"

#include "support/TestSupport.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace orv {
namespace {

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
            EXPECT_EQ(ParseRequest(FormatRequest(*c.expected)), c.expected) << c.name << " round trip";
        }
    }
}

class InstanceTest : public ::testing::Test {
protected:
    test::TempDir dir;
    InstancePaths paths{dir / "o.lock", dir / "o.socket"};
    std::vector<InstanceRequest> received;

    // Serves requests on a thread, as the program's event loop would, until stopped.
    void Serve(InstanceServer& server)
    {
        serving_ = std::thread([this, &server] {
            while (!stop_) {
                server.AcceptOne([this](const InstanceRequest& r) {
                    received.push_back(r);
                    return r.input != "object"; // refuses one kind, to see the answer travel
                });
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    void TearDown() override
    {
        stop_ = true;
        if (serving_.joinable())
            serving_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread serving_;
};

TEST_F(InstanceTest, FirstServesLaterOnesHandOver)
{
    InstanceClaim first = ClaimInstance(paths, {}, 1000);
    ASSERT_TRUE(first.server);
    EXPECT_TRUE(InstanceRunning(paths));
    Serve(*first.server);

    InstanceClaim second = ClaimInstance(paths, {}, 2000);
    EXPECT_FALSE(second.server);
    EXPECT_TRUE(second.handedOver);
    const InstanceRequest capture{InstanceRequest::Action::Capture, "area", 250};
    EXPECT_TRUE(HandToRunningInstance(paths, capture, 2000));
    EXPECT_FALSE(SendRequest(paths, {InstanceRequest::Action::Capture, "object", 0}, 2000)) << "refused";
    TearDown();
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
    InstanceClaim claim = ClaimInstance(paths, {}, 300);
    EXPECT_FALSE(claim.server);
    EXPECT_FALSE(claim.handedOver);
}

TEST_F(InstanceTest, EndedOrCrashedRunLeavesNoObstacle)
{
    {
        auto server = InstanceServer::TryStart(paths);
        ASSERT_TRUE(server);
        EXPECT_FALSE(InstanceServer::TryStart(paths)) << "the lock is held";
    }
    EXPECT_FALSE(std::filesystem::exists(paths.socket)) << "an orderly end removes the socket";
    EXPECT_FALSE(InstanceRunning(paths));

    // A crash leaves a socket nobody listens on; the lock went with the process.
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strcpy(addr.sun_path, paths.socket.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
    ASSERT_TRUE(std::filesystem::exists(paths.socket));
    EXPECT_FALSE(SendRequest(paths, {}, 200));
    InstanceClaim claim = ClaimInstance(paths, {}, 1000);
    ASSERT_TRUE(claim.server);
    Serve(*claim.server);
    EXPECT_TRUE(SendRequest(paths, {}, 2000));
}

TEST_F(InstanceTest, ManyStartingAtOnceGiveOneServer)
{
    std::atomic<int> servers{0}, handed{0};
    std::vector<std::unique_ptr<InstanceServer>> kept(4);
    std::vector<std::thread> starts;
    for (int i = 0; i < 4; ++i)
        starts.emplace_back([&, i] {
            InstanceClaim c = ClaimInstance(paths, {}, 3000);
            if (c.server) {
                ++servers;
                kept[size_t(i)] = std::move(c.server);
                // The winner serves the others while they wait.
                for (int n = 0; n < 300 && handed < 3; ++n) {
                    kept[size_t(i)]->AcceptOne([](const InstanceRequest&) { return true; });
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            } else if (c.handedOver) {
                ++handed;
            }
        });
    for (std::thread& t : starts)
        t.join();
    EXPECT_EQ(servers, 1);
    EXPECT_EQ(handed, 3);
}

} // namespace
} // namespace orv
