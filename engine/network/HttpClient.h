#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "network/HttpTransport.h"

namespace engine {

class HttpRequest;
class HttpResponse;
class Scheduler;

// Sends requests through a transport and delivers each reply to its request's callback
// on the engine thread, in the fifth phase of a frame. A failed response (transport
// error, time-out, status outside 200 to 299) carries an error text.
//
// Replies go to the scheduler of the director that existed when the client was made;
// destroy the client before the director.
class HttpClient {
public:
    static constexpr float kDefaultConnectTimeoutSeconds = 30;
    static constexpr float kDefaultReadTimeoutSeconds = 60;

    static HttpClient* getInstance();
    // Drops every reply not yet delivered; no callback runs afterwards.
    static void destroyInstance();

    // Retains the request until its reply has been delivered.
    void send(HttpRequest* request);

    void setTimeoutForConnect(float seconds);
    float getTimeoutForConnect() const { return _connectTimeoutSeconds; }
    // The limit for the whole exchange.
    void setTimeoutForRead(float seconds);
    float getTimeoutForRead() const { return _readTimeoutSeconds; }

    // Installs a transport the caller keeps alive; null puts back the libcurl one.
    void setTransport(HttpTransport* transport) { _installedTransport = transport; }
    // Requests sent and not yet delivered.
    size_t getPendingCount() const { return _pending.size(); }

private:
    class Inbox;

    HttpClient();
    ~HttpClient();

    HttpTransport* transport();
    HttpTransport::Request describe(const HttpRequest& request) const;
    void deliver(uint64_t id, HttpTransport::Reply reply);
    static void judge(HttpResponse& response, HttpTransport::Reply& reply);

    Scheduler* _scheduler;
    std::shared_ptr<Inbox> _inbox;
    std::unordered_map<uint64_t, HttpRequest*> _pending;
    uint64_t _nextId = 1;
    float _connectTimeoutSeconds = kDefaultConnectTimeoutSeconds;
    float _readTimeoutSeconds = kDefaultReadTimeoutSeconds;
    HttpTransport* _installedTransport = nullptr;
    std::unique_ptr<HttpTransport> _curlTransport;
};

}  // namespace engine
