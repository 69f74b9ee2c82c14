/*
 * Sends HTTP requests and brings each reply back to the engine thread, where the request's
 * callback runs. send() retains the request, files it under a new id and gives the transport a
 * plain description of it. The reply comes back through the Inbox, which queues it with the
 * scheduler; deliver() then finds the request by id, judges the outcome and calls the callback.
 * Destroying the client drops replies still on their way, without calling their callbacks.
 */
#include "network/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string>

#include "base/Log.h"
#include "network/CurlHttpTransport.h"
#include "network/HttpRequest.h"
#include "network/HttpResponse.h"
#include "scene/Director.h"
#include "scene/Scheduler.h"

namespace engine {

namespace {

HttpClient* sClient = nullptr;

const char* const kContentTypeHeader = "Content-Type:";
const char* const kFormContentType = "Content-Type: application/x-www-form-urlencoded";
constexpr long kFirstSuccessStatus = 200;
constexpr long kLastSuccessStatus = 299;

bool startsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    // Without this check std::equal would read past the end of a shorter text.
    if (text.size() < prefix.size()) {
        return false;
    }
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
}

}  // namespace

// Where transport threads drop replies. It outlives the client when a completion is still
// held somewhere, so a late reply finds it closed instead of a freed client.
class HttpClient::Inbox {
public:
    Inbox(HttpClient* client, Scheduler* scheduler) : _client(client), _scheduler(scheduler) {}

    // Any thread.
    void post(const std::shared_ptr<Inbox>& self, uint64_t id, HttpTransport::Reply reply) {
        // Held across the scheduler call, so close() cannot finish, nor the client go on to
        // release the scheduler, in the middle of a post. The scheduler must queue the function,
        // not run it here, since open() takes the same mutex.
        std::lock_guard<std::mutex> lock(_mutex);
        if (!_client) {
            return;
        }
        _scheduler->performFunctionInEngineThread(
            [self, id, reply = std::move(reply)]() mutable { self->open(id, std::move(reply)); });
    }

    void close() {
        std::lock_guard<std::mutex> lock(_mutex);
        _client = nullptr;
    }

private:
    void open(uint64_t id, HttpTransport::Reply reply) {
        HttpClient* client = nullptr;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            client = _client;
        }
        // The mutex is free again by now: a callback that destroys the client leads back to
        // close(), which locks it.
        if (client) {
            client->deliver(id, std::move(reply));
        }
    }

    std::mutex _mutex;
    HttpClient* _client;
    Scheduler* _scheduler;
};

HttpClient* HttpClient::getInstance() {
    if (!sClient) {
        sClient = new HttpClient();
    }
    return sClient;
}

void HttpClient::destroyInstance() {
    delete sClient;
    sClient = nullptr;
}

HttpClient::HttpClient() : _scheduler(Director::getInstance()->getScheduler()) {
    // The Inbox holds only a raw pointer to the scheduler and relies on this reference.
    _scheduler->retain();
    _inbox = std::make_shared<Inbox>(this, _scheduler);
}

HttpClient::~HttpClient() {
    // Comes before the transport's shutdown, so a completion that runs while the worker is being
    // joined finds the Inbox closed.
    _inbox->close();
    _curlTransport.reset();
    for (auto& entry : _pending) {
        entry.second->release();
    }
    _pending.clear();
    _scheduler->release();
}

void HttpClient::setTimeoutForConnect(float seconds) {
    if (seconds <= 0) {
        log("http: connect time-out must be positive, got %f", seconds);
        return;
    }
    // Read when a request is described, so requests already sent keep their old limit.
    _connectTimeoutSeconds = seconds;
}

void HttpClient::setTimeoutForRead(float seconds) {
    if (seconds <= 0) {
        log("http: read time-out must be positive, got %f", seconds);
        return;
    }
    _readTimeoutSeconds = seconds;
}

HttpTransport* HttpClient::transport() {
    if (_installedTransport) {
        return _installedTransport;
    }
    // The curl transport and its thread start at the first send that finds no installed transport,
    // and are reused after that.
    if (!_curlTransport) {
        _curlTransport = std::make_unique<CurlHttpTransport>();
    }
    return _curlTransport.get();
}

HttpTransport::Request HttpClient::describe(const HttpRequest& request) const {
    HttpTransport::Request described;
    described.url = request.getUrl();
    described.headers = request.getHeaders();
    described.tag = request.getTag();
    described.connectTimeoutSeconds = _connectTimeoutSeconds;
    described.totalTimeoutSeconds = _readTimeoutSeconds;
    if (request.getRequestType() == HttpRequest::Type::POST) {
        described.method = HttpTransport::Method::POST;
        described.body = request.getRequestDataBytes();
        // A content type set by the caller wins in whatever case it is written: "content-type:
        // text/plain" keeps the form type from being added.
        const bool typed = std::any_of(described.headers.begin(), described.headers.end(), [](const std::string& h) {
            return startsWithIgnoringCase(h, kContentTypeHeader);
        });
        if (!typed) {
            described.headers.push_back(kFormContentType);
        }
    }
    return described;
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log("http: send of a null request");
        return;
    }
    request->retain();
    const uint64_t id = _nextId++;
    // Filed before the transport sees it, so the entry exists however soon the reply comes.
    _pending.emplace(id, request);
    std::shared_ptr<Inbox> inbox = _inbox;
    transport()->send(describe(*request),
                      [inbox, id](HttpTransport::Reply reply) { inbox->post(inbox, id, std::move(reply)); });
}

void HttpClient::judge(HttpResponse& response, HttpTransport::Reply& reply) {
    response.setResponseCode(reply.status);
    response.setResponseData(std::move(reply.body));
    // Checked before the status, because a transfer cut off midway can carry status 200 and still
    // have failed; the code and partial body stay readable.
    if (!reply.transportError.empty()) {
        response.setErrorBuffer(reply.transportError);
        return;
    }
    if (reply.status < kFirstSuccessStatus || reply.status > kLastSuccessStatus) {
        response.setErrorBuffer("HTTP status " + std::to_string(reply.status));
        return;
    }
    response.setSucceed(true);
}

void HttpClient::deliver(uint64_t id, HttpTransport::Reply reply) {
    auto found = _pending.find(id);
    if (found == _pending.end()) {
        return;
    }
    HttpRequest* request = found->second;
    // Erased before the callback, which may send again and change the map; a second reply for this
    // id finds nothing and is ignored.
    _pending.erase(found);

    auto* response = new HttpResponse(request);
    // Ends the reference taken in send(); the request is still used below, which relies on the
    // response holding it.
    request->release();
    judge(*response, reply);
    if (!response->isSucceed()) {
        log("http: %s failed: %s", request->getUrl().c_str(), response->getErrorBuffer());
    }
    // A copy, because the callback may replace itself on the request.
    const HttpResponseCallback callback = request->getResponseCallback();
    if (callback) {
        callback(this, response);
    }
    response->release();
}

}  // namespace engine
