/*
 * Runs the HTTP client against real loopback sockets and checks what its response callback
 * receives. A test starts a server, sends requests through the fixture, then steps engine frames
 * until the replies have been copied into deliveries. An httplib server plays the complete,
 * well-formed peer, while a bare socket plays the silent or truncating one and lends out a port
 * that refuses connections. The servers answer on threads of their own, so the fixture also notes
 * on which thread, and whether inside a frame, each callback ran.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "testing/EngineTest.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;

namespace {

const char* const kLoopback = "127.0.0.1";
// Bounds every wait on the real network; sanitizer builds are slow.
constexpr auto kNetworkBound = std::chrono::seconds(5);
// The same five seconds as kNetworkBound, in the int of milliseconds that poll takes; change the
// two together.
constexpr int kAcceptBoundMillis = 5000;

struct Delivery {
    bool succeed;
    long code;
    std::string error;
    std::string body;
    // True only if the callback ran inside a stepFrames call made by waitForDeliveries.
    bool duringFrame;
    bool onEngineThread;
};

// A listening socket on a free loopback port. It never accepts, unless asked to answer
// one connection with a canned reply on a thread of its own.
class RawSocketServer {
public:
    // A constructor cannot use ASSERT, so a failed step leaves the port at 0 and the tests check
    // port() before they go on.
    RawSocketServer() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        // Port 0 lets the kernel pick a free one; getsockname below then reads back which it was.
        address.sin_port = 0;
        ::inet_pton(AF_INET, kLoopback, &address.sin_addr);
        socklen_t length = sizeof(address);
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(_fd, 4) != 0 || ::getsockname(_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        _port = ntohs(address.sin_port);
    }

    ~RawSocketServer() {
        // The thread uses _fd, so it must end before the socket is closed. The polls in it are
        // bounded, so this join does not wait forever on a client that never comes.
        if (_answerer.joinable()) {
            _answerer.join();
        }
        if (_fd >= 0) {
            ::close(_fd);
        }
    }

    int port() const { return _port; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    // Call at most once per object: assigning to a thread that is still joinable ends the process.
    // The reply is moved into the lambda, so the thread owns its text.
    void answerOnce(std::string reply) {
        _answerer = std::thread([this, reply = std::move(reply)] {
            pollfd waiting{_fd, POLLIN, 0};
            if (::poll(&waiting, 1, kAcceptBoundMillis) != 1) {
                return;
            }
            const int connection = ::accept(_fd, nullptr, nullptr);
            if (connection < 0) {
                return;
            }
            // The request is read before the reply goes out, because closing a socket with unread
            // input can reset the connection and lose the reply. MSG_NOSIGNAL turns a send to a
            // departed peer into an error instead of a SIGPIPE.
            readRequestHead(connection);
            ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
            ::close(connection);
        });
    }

private:
    // Reads up to the blank line that ends the headers. The whole text so far is searched on each
    // pass, so an end mark split over two reads, "\r\n" and then "\r\n", is still found. A closed
    // connection, an error or a poll that runs out ends the reading early.
    static void readRequestHead(int connection) {
        std::string head;
        char buffer[512];
        pollfd readable{connection, POLLIN, 0};
        while (head.find("\r\n\r\n") == std::string::npos && ::poll(&readable, 1, kAcceptBoundMillis) == 1) {
            const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                return;
            }
            head.append(buffer, static_cast<size_t>(n));
        }
    }

    int _fd = -1;
    int _port = 0;
    std::thread _answerer;
};

// An HTTP server on a free loopback port for the length of a test.
class LocalServer {
public:
    // Handlers are registered and the port is bound before the thread starts, so url() is usable
    // as soon as the constructor returns.
    LocalServer() {
        _server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello, lumivar", "text/plain");
        });
        _server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        _server.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("server trouble", "text/plain");
        });
        _server.Get("/garbage", [](const httplib::Request&, httplib::Response& res) {
            // The length is given explicitly because the data begins with a zero byte; read as a C
            // string it would be empty.
            res.set_content(std::string(garbage(), sizeof(kGarbage)), "application/octet-stream");
        });
        _server.Get("/together", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(waitForCompany() ? "together" : "alone", "text/plain");
        });
        // One request per connection, so stopping never waits for an idle kept-alive one.
        _server.set_keep_alive_max_count(1);
        _port = _server.bind_to_any_port(kLoopback);
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }

    ~LocalServer() {
        _server.stop();
        _thread.join();
    }

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(_port) + path; }

    static const char* garbage() { return kGarbage; }
    static constexpr char kGarbage[] = {'\0', '\xff', '<', '?', '\x01', '\0', '}', '\x7f'};
    static constexpr int kCompany = 3;

private:
    // True once kCompany requests are being served at the same time.
    bool waitForCompany() {
        // The wait releases the mutex, which lets the other handlers in to count themselves. With
        // three requests the first two wait at counts 1 and 2, and the third raises the count to 3
        // and wakes them. A lone request waits out the bound and gets false. The count never goes
        // down, so one server object can judge only one such group.
        std::unique_lock<std::mutex> lock(_mutex);
        ++_arrived;
        _arrivedChanged.notify_all();
        return _arrivedChanged.wait_for(lock, kNetworkBound, [this] { return _arrived >= kCompany; });
    }

    httplib::Server _server;
    int _port = 0;
    std::thread _thread;
    std::mutex _mutex;
    std::condition_variable _arrivedChanged;
    int _arrived = 0;
};

}  // namespace

class CurlHttpTransportTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to follow the base SetUp. With no transport set from outside, the client uses its
        // own, which these tests need to reach real sockets.
        HttpClient::getInstance()->setTransport(nullptr);
        _engineThread = std::this_thread::get_id();
    }

    void get(const std::string& url) {
        auto* request = new HttpRequest();
        // Gives the creator's reference to the autorelease pool, so the client's own hold must
        // keep the request alive until its reply.
        request->autorelease();
        request->setUrl(url);
        send(request);
    }

    void send(HttpRequest* request) {
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) {
            // Everything is copied out of the response here, so the checks do not depend on how
            // long it lives. The body is built from iterators, which keeps embedded zero bytes.
            const std::vector<char>& data = *response->getResponseData();
            deliveries.push_back({response->isSucceed(), response->getResponseCode(), response->getErrorBuffer(),
                                  std::string(data.begin(), data.end()), _inFrame,
                                  std::this_thread::get_id() == _engineThread});
        });
        HttpClient::getInstance()->send(request);
    }

    // Steps frames until n replies have arrived or the bound has passed.
    bool waitForDeliveries(size_t n) {
        const auto deadline = std::chrono::steady_clock::now() + kNetworkBound;
        // The flag is raised only around the step, so a callback that runs at another moment, such
        // as during the sleep, is recorded as outside a frame. The steady clock keeps the bound
        // unaffected by changes to the system time.
        while (deliveries.size() < n && std::chrono::steady_clock::now() < deadline) {
            _inFrame = true;
            stepFrames(1);
            _inFrame = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return deliveries.size() >= n;
    }

    // Passes on an empty list, so assert that replies arrived before calling it.
    void expectDeliveredInFrames() {
        for (const Delivery& d : deliveries) {
            EXPECT_TRUE(d.duringFrame);
            EXPECT_TRUE(d.onEngineThread);
        }
    }

    std::vector<Delivery> deliveries;

private:
    bool _inFrame = false;
    std::thread::id _engineThread;
};

TEST_F(CurlHttpTransportTest, SuccessCarriesTheBody) {
    LocalServer server;
    get(server.url("/hello"));
    // Must be an ASSERT: going on after a time-out would index an empty vector.
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_TRUE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].code, 200);
    EXPECT_EQ(deliveries[0].body, "hello, lumivar");
    EXPECT_EQ(deliveries[0].error, "");
    expectDeliveredInFrames();
}

TEST_F(CurlHttpTransportTest, PostSendsTheBodyAsAForm) {
    LocalServer server;
    auto* request = new HttpRequest();
    request->autorelease();
    request->setUrl(server.url("/echo"));
    request->setRequestType(HttpRequest::Type::POST);
    // The length is counted by hand: 8 for "name=ann", 1 for "&" and 8 for "score=12" make 17.
    request->setRequestData("name=ann&score=12", 17);
    send(request);
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_TRUE(deliveries[0].succeed);
    // The part before the bar is the Content-Type the server saw. The test sets no header, so the
    // form type comes from the client.
    EXPECT_EQ(deliveries[0].body, "application/x-www-form-urlencoded|name=ann&score=12");
}

TEST_F(CurlHttpTransportTest, ServerErrorFailsWithTheStatus) {
    LocalServer server;
    get(server.url("/broken"));
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_FALSE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].code, 500);
    EXPECT_EQ(deliveries[0].error, "HTTP status 500");
    EXPECT_EQ(deliveries[0].body, "server trouble");
}

TEST_F(CurlHttpTransportTest, BinaryBodyArrivesByteForByte) {
    LocalServer server;
    get(server.url("/garbage"));
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_TRUE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].body, std::string(LocalServer::garbage(), sizeof(LocalServer::kGarbage)));
}

TEST_F(CurlHttpTransportTest, TruncatedBodyIsAFailureNotAShortSuccess) {
    RawSocketServer server;
    ASSERT_NE(server.port(), 0);
    // The header promises 100 bytes but 5 follow before the close, so the status is 200 and yet 95
    // bytes are missing. The reply must count as failed despite its good status.
    server.answerOnce("HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\nshort");
    get(server.url("/cut"));
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_FALSE(deliveries[0].succeed);
    EXPECT_NE(deliveries[0].error, "");
}

TEST_F(CurlHttpTransportTest, RefusedConnectionFailsWithCurlsMessage) {
    int port = 0;
    {
        // The inner scope closes the listening socket at once, leaving a port number on which
        // nothing listens.
        RawSocketServer closedSoon;
        port = closedSoon.port();
    }
    ASSERT_NE(port, 0);
    get("http://127.0.0.1:" + std::to_string(port) + "/");
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_FALSE(deliveries[0].succeed);
    // No HTTP reply ever came, so the code is -1 and the error must be the transport's text, not
    // one made from a status.
    EXPECT_EQ(deliveries[0].code, -1);
    EXPECT_NE(deliveries[0].error, "");
    EXPECT_EQ(deliveries[0].error.find("HTTP status"), std::string::npos);
    expectDeliveredInFrames();
}

TEST_F(CurlHttpTransportTest, SilentServerTimesOut) {
    RawSocketServer silent;
    ASSERT_NE(silent.port(), 0);
    // Set before the request, since the client passes its time-outs along at send. The kernel
    // completes the connection although nobody accepts it, so it is the wait for a reply that runs
    // out, well inside the five-second bound.
    HttpClient::getInstance()->setTimeoutForRead(0.3f);
    get(silent.url("/never"));
    ASSERT_TRUE(waitForDeliveries(1));
    EXPECT_FALSE(deliveries[0].succeed);
    EXPECT_NE(deliveries[0].error.find("timed out"), std::string::npos) << deliveries[0].error;
}

TEST_F(CurlHttpTransportTest, SeveralRequestsAreInFlightAtOnce) {
    LocalServer server;
    for (int i = 0; i < LocalServer::kCompany; ++i) {
        get(server.url("/together"));
    }
    // If the client ran its requests one after another, the first handler would wait out its bound
    // alone, and either this wait or the body check would fail.
    ASSERT_TRUE(waitForDeliveries(LocalServer::kCompany));
    for (const Delivery& d : deliveries) {
        EXPECT_EQ(d.body, "together");
    }
}

TEST_F(CurlHttpTransportTest, DestroyingTheClientStopsWorkInFlight) {
    RawSocketServer silent;
    ASSERT_NE(silent.port(), 0);
    get(silent.url("/never"));
    get(silent.url("/never-either"));
    // Neither request will ever be answered, so the client has to abandon both. The frames stepped
    // afterwards would expose a callback that outlived it.
    HttpClient::destroyInstance();
    stepFrames(3);
    EXPECT_TRUE(deliveries.empty());
}
