#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace peer {

// A small game server speaking the game's form protocol on one path: "addUser" stores the
// record it is sent, "userTop" answers the stored records by falling score, "userInfo" one
// record, "checkNet" the letter A. It can also be told to misbehave, and it stops by itself
// once it has answered its bound of requests.
class PeerServer {
public:
    enum class Mode {
        // Answers as the protocol says.
        NORMAL,
        // Answers every request with bytes that are no reply at all.
        GARBAGE,
        // Answers every request with status 500.
        SERVER_ERROR,
        // Answers as NORMAL, but only after the slow delay (cut short when the server stops).
        SLOW,
        // Drops the connection after the status line and headers, before the promised body.
        CLOSE,
    };

    struct Options {
        std::string host = "127.0.0.1";
        // 0 picks a free port.
        int port = 0;
        size_t maxRequests = 1000;
        size_t maxRecords = 1000;
        std::chrono::milliseconds slowDelay{2000};
    };

    // One request as the server decoded it.
    struct Received {
        std::string method;
        std::string data;
        bool hasData = false;
        std::string body;
    };

    struct Reply {
        int status = 200;
        std::string body;
    };

    static const char* const kServicePath;
    static const char* const kGarbage;

    explicit PeerServer(Options options);
    PeerServer() : PeerServer(Options()) {}
    ~PeerServer();
    PeerServer(const PeerServer&) = delete;
    PeerServer& operator=(const PeerServer&) = delete;

    // False when the address cannot be bound.
    bool start();
    // Returns once the listening thread has ended; pending slow answers are cut short.
    void stop();
    // True once the server has stopped, by stop() or by its request bound.
    bool waitUntilStopped(std::chrono::milliseconds bound);
    bool isStopped() const;

    int port() const { return _port; }
    void setMode(Mode mode);
    Mode mode() const;
    size_t requestCount() const;
    std::vector<Received> received() const;
    size_t recordCount() const;

    // The protocol's answer to one form body, as in NORMAL mode; stores what "addUser" sends.
    Reply answer(const std::string& body);

private:
    struct Record {
        std::string uid;
        int score = 0;
        std::string json;
        size_t arrival = 0;
    };

    void serve(const httplib::Request& request, httplib::Response& response);
    Reply addUser(const std::string& data);
    Reply userTop();
    Reply userInfo(const std::string& uid);
    // False when the server stopped during the delay.
    bool waitSlowDelay();

    Options _options;
    httplib::Server _server;
    int _port = 0;
    std::thread _listener;

    mutable std::mutex _mutex;
    std::condition_variable _changed;
    Mode _mode = Mode::NORMAL;
    bool _stopping = false;
    bool _stopped = false;
    size_t _requests = 0;
    size_t _arrivals = 0;
    std::vector<Received> _received;
    std::vector<Record> _records;
};

}  // namespace peer
