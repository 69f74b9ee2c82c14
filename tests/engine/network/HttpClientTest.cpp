/*
 * Checks the client's rules without a network, through a scripted transport that holds each sent
 * request until the test answers or fails it. The usual path is send, then a scripted outcome,
 * then stepFrames, because callbacks run only inside a frame. Callbacks copy replies into
 * deliveries, which the tests compare with what the transport saw and what was logged. Reference
 * counts and a destructor counter show who keeps requests and callback targets alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/HttpClient.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpTransport;

namespace {

struct Delivery {
    std::string tag;
    bool succeed;
    long code;
    std::string error;
    std::string body;
    // The Director's frame count as read inside the callback, which tells in which frame the reply
    // was delivered.
    uint64_t frame;
};

// Makes the moment of destruction visible by raising a counter owned by the test. The counter must
// outlive the request.
class CountedRequest : public HttpRequest {
public:
    explicit CountedRequest(int* deaths) : _deaths(deaths) {}
    ~CountedRequest() override { ++*_deaths; }

private:
    int* _deaths;
};

// Derives from Ref so that a test can read its reference count around the callback.
class Listener : public engine::Ref {
public:
    void onReply(HttpClient*, HttpResponse* response) { tags.push_back(response->getHttpRequest()->getTag()); }
    std::vector<std::string> tags;
};

}  // namespace

class HttpClientTest : public engine::testing::EngineTest {
protected:
    // The result is autoreleased, so callers must not release it. The .invalid domain is reserved
    // and never resolves, so a request that slipped onto a real network would find no host. A
    // callback set later replaces the one given here.
    HttpRequest* makeRequest(const std::string& tag, HttpRequest::Type type = HttpRequest::Type::GET) {
        auto* request = new HttpRequest();
        request->autorelease();
        request->setUrl("http://example.invalid/" + tag);
        request->setRequestType(type);
        request->setTag(tag);
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) { record(response); });
        return request;
    }

    void record(HttpResponse* response) {
        const std::vector<char>& data = *response->getResponseData();
        deliveries.push_back({response->getHttpRequest()->getTag(), response->isSucceed(), response->getResponseCode(),
                              response->getErrorBuffer(), std::string(data.begin(), data.end()),
                              engine::Director::getInstance()->getTotalFrames()});
    }

    HttpClient* client() { return HttpClient::getInstance(); }

    std::vector<Delivery> deliveries;
};

TEST_F(HttpClientTest, ReplyArrivesInTheNextFrameAndTheRequestLivesUntilThen) {
    int deaths = 0;
    auto* request = new CountedRequest(&deaths);
    request->setTag("score");
    request->setResponseCallback([this](HttpClient*, HttpResponse* response) { record(response); });
    client()->send(request);
    // With the creator's reference gone and the pool drained, only the client can still be holding
    // the request, so deaths staying at 0 proves that it does.
    request->release();
    drainPool();
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(client()->getPendingCount(), 1u);

    ASSERT_TRUE(httpTransport().replyNext(200, "ok body"));
    // The transport has answered, but the reply is merely queued until a frame runs.
    EXPECT_TRUE(deliveries.empty());
    const uint64_t frameBefore = engine::Director::getInstance()->getTotalFrames();
    stepFrames(1);
    ASSERT_EQ(deliveries.size(), 1u);
    // The callback reads the count before the step raises it. If the count was 7 before the step,
    // delivery in the very next frame records 7, and one frame later would record 8.
    EXPECT_EQ(deliveries[0].frame, frameBefore);
    EXPECT_TRUE(deliveries[0].succeed);
    EXPECT_EQ(deliveries[0].code, 200);
    EXPECT_EQ(deliveries[0].body, "ok body");
    EXPECT_EQ(deliveries[0].error, "");
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(client()->getPendingCount(), 0u);

    // More frames must not deliver the same reply again.
    stepFrames(3);
    EXPECT_EQ(deliveries.size(), 1u);
}

TEST_F(HttpClientTest, OutcomeFollowsStatusAndTransportError) {
    struct Case {
        long status;
        const char* transportError;
        bool succeed;
        long code;
        const char* error;
    };
    // The statuses probe the edges of the success range: 299 still succeeds, while 199 and 302
    // fail. A transport failure has no status, so its code becomes -1 and its text is passed
    // through unchanged.
    const Case cases[] = {
        {200, nullptr, true, 200, ""},
        {204, nullptr, true, 204, ""},
        {299, nullptr, true, 299, ""},
        {199, nullptr, false, 199, "HTTP status 199"},
        {302, nullptr, false, 302, "HTTP status 302"},
        {404, nullptr, false, 404, "HTTP status 404"},
        {500, nullptr, false, 500, "HTTP status 500"},
        {0, "Connection refused", false, -1, "Connection refused"},
    };
    // Each request is answered before the next is sent, and one frame delivers them all in that
    // order, so deliveries[i] belongs to cases[i].
    for (const Case& c : cases) {
        client()->send(makeRequest(std::to_string(c.status)));
        if (c.transportError) {
            httpTransport().failNext(c.transportError);
        } else {
            httpTransport().replyNext(c.status, "payload");
        }
    }
    stepFrames(1);
    ASSERT_EQ(deliveries.size(), std::size(cases));
    for (size_t i = 0; i < deliveries.size(); ++i) {
        SCOPED_TRACE(deliveries[i].tag);
        EXPECT_EQ(deliveries[i].succeed, cases[i].succeed);
        EXPECT_EQ(deliveries[i].code, cases[i].code);
        EXPECT_EQ(deliveries[i].error, cases[i].error);
    }
    EXPECT_EQ(deliveries[4].body, "payload") << "a failed status keeps the server's body";
    EXPECT_TRUE(logCapture().contains("HTTP status 500"));
    EXPECT_TRUE(logCapture().contains("Connection refused"));
}

TEST_F(HttpClientTest, TransportSeesMethodBodyHeadersAndTimeouts) {
    // The zero byte in the middle shows that the body travels by length: all six bytes must
    // arrive, not just the three before it.
    const char body[] = {'a', '=', '1', '\0', '&', 'b'};
    HttpRequest* post = makeRequest("post", HttpRequest::Type::POST);
    post->setRequestData(body, sizeof(body));
    HttpRequest* typedPost = makeRequest("typed", HttpRequest::Type::POST);
    // The lower-case name checks that a caller's content type is recognised whatever its case, so
    // the default form type is not added beside it.
    typedPost->setHeaders({"content-type: application/json"});
    typedPost->setRequestData("{}", 2);
    HttpRequest* get = makeRequest("get");
    // Data set on a GET must be dropped: the transport should see an empty body and no content
    // type.
    get->setRequestData("ignored", 7);

    client()->send(post);
    // Changed between sends to show that a request keeps the time-outs in force when it was sent:
    // the first has the defaults, the later ones 5 seconds to connect. The zero read time-out is
    // refused with a log line, so the default stays.
    client()->setTimeoutForConnect(5);
    client()->setTimeoutForRead(0);
    client()->send(typedPost);
    client()->send(get);

    const auto& sent = httpTransport().requests();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].url, "http://example.invalid/post");
    EXPECT_EQ(sent[0].method, HttpTransport::Method::POST);
    EXPECT_EQ(sent[0].body, std::string(body, sizeof(body)));
    EXPECT_EQ(sent[0].headers, std::vector<std::string>{"Content-Type: application/x-www-form-urlencoded"});
    EXPECT_EQ(sent[0].tag, "post");
    EXPECT_FLOAT_EQ(sent[0].connectTimeoutSeconds, HttpClient::kDefaultConnectTimeoutSeconds);
    EXPECT_FLOAT_EQ(sent[0].totalTimeoutSeconds, HttpClient::kDefaultReadTimeoutSeconds);

    EXPECT_EQ(sent[1].headers, std::vector<std::string>{"content-type: application/json"});
    EXPECT_FLOAT_EQ(sent[1].connectTimeoutSeconds, 5);
    EXPECT_FLOAT_EQ(sent[1].totalTimeoutSeconds, HttpClient::kDefaultReadTimeoutSeconds);
    EXPECT_TRUE(logCapture().contains("read time-out must be positive"));

    EXPECT_EQ(sent[2].method, HttpTransport::Method::GET);
    EXPECT_EQ(sent[2].body, "");
    EXPECT_TRUE(sent[2].headers.empty());
}

TEST_F(HttpClientTest, RepliesInAnyOrderReachTheirOwnCallbacks) {
    client()->send(makeRequest("first"));
    client()->send(makeRequest("second"));
    client()->send(makeRequest("third"));
    // Outcomes are given out of order: third, then first, with second left pending. Asking for
    // index 2 again must fail, since that request already has its reply. Callbacks follow the
    // order of the replies, not of the sends.
    ASSERT_TRUE(httpTransport().reply(2, 200, "3"));
    ASSERT_TRUE(httpTransport().fail(0, "reset"));
    EXPECT_FALSE(httpTransport().reply(2, 200, "again"));
    EXPECT_EQ(httpTransport().pending(), 1u);
    stepFrames(1);
    ASSERT_TRUE(httpTransport().replyNext(201, "2"));
    stepFrames(1);

    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_EQ(deliveries[0].tag, "third");
    EXPECT_EQ(deliveries[0].body, "3");
    EXPECT_EQ(deliveries[1].tag, "first");
    EXPECT_EQ(deliveries[1].error, "reset");
    EXPECT_EQ(deliveries[2].tag, "second");
    EXPECT_EQ(deliveries[2].code, 201);
    EXPECT_FALSE(httpTransport().replyNext(200));
}

TEST_F(HttpClientTest, MemberCallbackIsCalledWithoutRetainingItsTarget) {
    auto* listener = new Listener();
    HttpRequest* request = makeRequest("member");
    // The count stays at 1, so the request does not keep its target alive. Whoever sets a member
    // callback must hold the target until the reply has been delivered.
    request->setResponseCallback(listener, &Listener::onReply);
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    client()->send(request);
    httpTransport().replyNext(200);
    stepFrames(1);
    EXPECT_EQ(listener->tags, std::vector<std::string>{"member"});
    EXPECT_EQ(listener->getReferenceCount(), 1u);
    listener->release();
}

TEST_F(HttpClientTest, CallbackMaySendTheNextRequest) {
    HttpRequest* first = makeRequest("first");
    first->setResponseCallback([this](HttpClient* c, HttpResponse* response) {
        record(response);
        // Sends while the client is still delivering replies. The new request must reach the
        // transport within the same frame, and its own reply then comes in a later one.
        c->send(makeRequest("follow-up"));
    });
    client()->send(first);
    httpTransport().replyNext(200);
    stepFrames(1);
    ASSERT_EQ(httpTransport().requests().size(), 2u);
    EXPECT_EQ(httpTransport().requests()[1].tag, "follow-up");
    httpTransport().replyNext(200);
    stepFrames(1);
    ASSERT_EQ(deliveries.size(), 2u);
    EXPECT_EQ(deliveries[1].tag, "follow-up");
}

TEST_F(HttpClientTest, DestroyedClientDropsQueuedAndLateRepliesAndFreesRequests) {
    int deaths = 0;
    for (int i = 0; i < 2; ++i) {
        auto* request = new CountedRequest(&deaths);
        request->setResponseCallback([this](HttpClient*, HttpResponse* response) { record(response); });
        client()->send(request);
        request->release();
    }
    // Leaves the two requests in different states: the first has a reply queued but not delivered,
    // the second is still waiting at the transport. Destroying the client must release both at
    // once, before any frame runs.
    httpTransport().replyNext(200, "queued before the end");
    HttpClient::destroyInstance();
    EXPECT_EQ(deaths, 2);
    // Answers the second request when its client no longer exists; the reply must vanish without
    // reaching the callback.
    httpTransport().replyNext(200, "after the end");
    stepFrames(2);
    EXPECT_TRUE(deliveries.empty());
}

TEST_F(HttpClientTest, NullRequestIsRefusedWithALogLine) {
    // Null must stop at the client: nothing reaches the transport, and the log line is the only
    // trace.
    client()->send(nullptr);
    EXPECT_TRUE(httpTransport().requests().empty());
    EXPECT_TRUE(logCapture().contains("http: send of a null request"));
}
