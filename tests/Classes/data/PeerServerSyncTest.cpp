#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PeerServer.h"
#include "SyncTest.h"
#include "menus/StartScene.h"
#include "network/HttpClient.h"

namespace {

// Bounds every wait on the real network; sanitizer builds are slow.
constexpr auto kNetworkBound = std::chrono::seconds(10);
// Short enough for a quick test, long enough for a loaded machine to connect.
constexpr float kClientTimeoutSeconds = 1.0f;
constexpr auto kSilentFor = std::chrono::milliseconds(8000);

}  // namespace

// The game against the peer game server over real HTTP on a free loopback port.
class PeerServerSyncTest : public SyncTest {
protected:
    void SetUp() override {
        SyncTest::SetUp();
        engine::HttpClient::getInstance()->setTransport(nullptr);
        peer::PeerServer::Options options;
        options.maxRequests = 50;
        options.slowDelay = kSilentFor;
        server = std::make_unique<peer::PeerServer>(options);
        ASSERT_TRUE(server->start());
        pointGameAt(server->port());
    }

    void TearDown() override {
        // The client goes first, so no transfer is left talking to a stopped server.
        SyncTest::TearDown();
        server.reset();
    }

    static void pointGameAt(int port) {
        setenv("LUMIVAR_SERVER_HOST", "127.0.0.1", 1);
        setenv("LUMIVAR_SERVER_PORT", std::to_string(port).c_str(), 1);
    }

    // Frames of no game time until every reply has been delivered, within the bound.
    bool waitForReplies() {
        const auto deadline = std::chrono::steady_clock::now() + kNetworkBound;
        while (engine::HttpClient::getInstance()->getPendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            stepFrames(1, 0);
            std::this_thread::yield();
        }
        return engine::HttpClient::getInstance()->getPendingCount() == 0;
    }

    std::unique_ptr<peer::PeerServer> server;
};

TEST_F(PeerServerSyncTest, UploadedSavesComeBackAsTheRankingByScore) {
    const MySqlite::UserData low = sampleRecord("uid-low", "Ada", 10);
    const MySqlite::UserData high = sampleRecord("uid-high", "a&b=c%d 猫", 30);
    ::testing::internal::CaptureStdout();
    sync()->saveUser(low);
    sync()->saveUser(high);
    ASSERT_TRUE(waitForReplies());
    ::testing::internal::GetCapturedStdout();

    // The server's strict form decoder gives back exactly the JSON the game wrote.
    ASSERT_EQ(server->recordCount(), 2u);
    // The two uploads travel side by side, so they may arrive in either order.
    std::vector<std::string> uploads;
    for (const auto& received : server->received()) {
        EXPECT_EQ(received.method, "addUser");
        uploads.push_back(received.data);
    }
    std::vector<std::string> sent = {SynchroizeData::userDataToJson(low), SynchroizeData::userDataToJson(high)};
    std::sort(uploads.begin(), uploads.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(uploads, sent);
    EXPECT_EQ(server->answer("method=userInfo&data=uid-high").body, SynchroizeData::userDataToJson(high));

    sync()->getUserTop("1");
    ASSERT_TRUE(waitForReplies());
    const auto& list = user()->rankList;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "a&b=c%d 猫");
    EXPECT_EQ(list[0].score, 30);
    EXPECT_EQ(list[0].catType, 2);
    EXPECT_EQ(list[1].name, "Ada");
    EXPECT_EQ(server->received().back().data, "1");
}

TEST_F(PeerServerSyncTest, VideoCheckPassesOnlyWhenTheServerAnswersA) {
    engine::HttpClient::getInstance()->setTimeoutForConnect(kClientTimeoutSeconds);
    engine::HttpClient::getInstance()->setTimeoutForRead(kClientTimeoutSeconds);
    const struct {
        const char* name;
        peer::PeerServer::Mode mode;
        bool passes;
    } kCases[] = {
        {"a working server", peer::PeerServer::Mode::NORMAL, true},
        {"garbage", peer::PeerServer::Mode::GARBAGE, false},
        {"status 500", peer::PeerServer::Mode::SERVER_ERROR, false},
        {"a dropped connection", peer::PeerServer::Mode::CLOSE, false},
        // Silent for longer than the client waits: the client's time-out ends the wait.
        {"a silent server", peer::PeerServer::Mode::SLOW, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        server->setMode(c.mode);
        runWithWaitPanel(StartScene::create());
        bridge().clear();
        sync()->checkNetAd();
        ASSERT_TRUE(waitForReplies());
        EXPECT_EQ(videoRequests(), c.passes ? 1u : 0u);
        EXPECT_EQ(waitPanelShown(), c.passes);
        EXPECT_EQ(toastShown(kNoNetworkText), !c.passes);
    }
}

TEST_F(PeerServerSyncTest, ARefusedConnectionFailsTheCheckAndTheUploadQuietly) {
    const int port = server->port();
    server->stop();
    pointGameAt(port);

    runWithWaitPanel(StartScene::create());
    sync()->saveUser(sampleRecord("uid-1", "Ada", 1));
    sync()->checkNetStrategy();
    ASSERT_TRUE(waitForReplies());
    EXPECT_FALSE(waitPanelShown());
    EXPECT_TRUE(toastShown(kNoNetworkText));
    EXPECT_TRUE(logCapture().contains("error buffer: "));
    EXPECT_TRUE(user()->rankList.empty());
}

TEST(PeerServerTest, StopsByItselfAtItsRequestBound) {
    peer::PeerServer::Options options;
    options.maxRequests = 2;
    peer::PeerServer server(options);
    ASSERT_TRUE(server.start());
    EXPECT_EQ(server.answer("method=checkNet").body, "A");
    EXPECT_EQ(server.answer("method=userInfo&data=nobody").status, 404);
    EXPECT_EQ(server.answer("method=addUser&data=%7B%22score%22%3A1%7D").status, 400);
    EXPECT_EQ(server.answer("method=checkNet&data=a b").status, 400);
    EXPECT_EQ(server.answer("method=unknown").status, 400);

    httplib::Client client("127.0.0.1", server.port());
    client.set_connection_timeout(5, 0);
    client.set_read_timeout(5, 0);
    for (int i = 0; i < 2; ++i) {
        const auto result =
            client.Post(peer::PeerServer::kServicePath, "method=checkNet", "application/x-www-form-urlencoded");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->body, "A");
    }
    EXPECT_TRUE(server.waitUntilStopped(std::chrono::milliseconds(5000)));
    EXPECT_EQ(server.requestCount(), 2u);
}
