/*
 * Answers the game's form requests over HTTP, with replies that can be spoiled on demand. start()
 * binds the address and runs the httplib loop on its own thread; httplib then calls serve() from
 * worker threads, which numbers and records the request, applies the mode and hands normal ones to
 * answer(). One mutex guards the mode, counters, records and stop flags, and one condition
 * variable wakes both those waiting for the end and slow replies. The server ends through stop()
 * or by reaching its request bound.
 */
#include "PeerServer.h"

#include <rapidjson/document.h>

#include <algorithm>

#include "FormFields.h"

namespace peer {

const char* const PeerServer::kServicePath = "/HollavanServer/PellamService";
// Passed on as a C string, so a zero byte in it would cut the reply short.
const char* const PeerServer::kGarbage = "\x01\xff<?{]\x7f";

namespace {

const char* const kReceivePath = "/HollavanServer/ReceiveService";
const char* const kTextType = "text/plain";
const char* const kJsonType = "application/json";

const char* const kMethodAddUser = "addUser";
const char* const kMethodUserTop = "userTop";
const char* const kMethodUserInfo = "userInfo";
const char* const kMethodCheckNet = "checkNet";
const char* const kReachable = "A";

constexpr int kStatusOk = 200;
constexpr int kStatusBadRequest = 400;
constexpr int kStatusNotFound = 404;
constexpr int kStatusServerError = 500;
constexpr int kStatusUnavailable = 503;
constexpr int kStatusFull = 507;

// Bounds a stuck client; one request per connection, so stopping never waits on an idle one.
constexpr time_t kSocketTimeoutSeconds = 5;
constexpr size_t kKeepAliveRequests = 1;
// Over this, httplib refuses the request before serve() runs, so it is neither counted nor
// recorded.
constexpr size_t kLargestBody = 1 << 20;
// What a dropped reply promises and never sends.
constexpr size_t kPromisedBytes = 16;
// How long start() waits for the listening thread to run.
constexpr auto kStartBound = std::chrono::seconds(5);
constexpr auto kStartPoll = std::chrono::milliseconds(1);

}  // namespace

PeerServer::PeerServer(Options options) : _options(std::move(options)) {}

// Joins the listening thread while the members its handlers use still exist; destroying a joinable
// std::thread would also end the program.
PeerServer::~PeerServer() { stop(); }

bool PeerServer::start() {
    // Still joinable means that an earlier start has not been joined by stop() yet.
    if (_listener.joinable()) {
        return false;
    }
    _server.set_keep_alive_max_count(kKeepAliveRequests);
    _server.set_read_timeout(kSocketTimeoutSeconds, 0);
    _server.set_write_timeout(kSocketTimeoutSeconds, 0);
    _server.set_payload_max_length(kLargestBody);
    _server.Post(kServicePath,
                 [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });
    _server.Post(kReceivePath,
                 [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });

    if (_options.port == 0) {
        _port = _server.bind_to_any_port(_options.host);
    } else if (_server.bind_to_port(_options.host, _options.port)) {
        _port = _options.port;
    } else {
        _port = -1;
    }
    // Both ways of binding meet here: bind_to_any_port() reports failure with a negative port, the
    // fixed port branch with -1.
    if (_port <= 0) {
        return false;
    }
    _listener = std::thread([this] {
        _server.listen_after_bind();
        // Reached however the loop ended, so waiters learn of a stop by request bound as well as
        // of one by stop().
        std::lock_guard<std::mutex> lock(_mutex);
        _stopped = true;
        _changed.notify_all();
    });
    // A stop() before the listening loop runs would be lost, so start() returns only once it runs.
    const auto deadline = std::chrono::steady_clock::now() + kStartBound;
    // isStopped() ends the wait early when the loop has already returned, for then is_running()
    // would not turn true.
    while (!_server.is_running() && !isStopped() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kStartPoll);
    }
    return _server.is_running();
}

void PeerServer::stop() {
    {
        // Set before the server is stopped, so slow replies wake up and the join below need not
        // sit out their delay. The lock must be released before the join, because the listening
        // thread takes it to set _stopped.
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
        _changed.notify_all();
    }
    _server.stop();
    // A thread cannot join itself, and a second stop() finds nothing left to join.
    if (_listener.joinable() && _listener.get_id() != std::this_thread::get_id()) {
        _listener.join();
    }
}

bool PeerServer::waitUntilStopped(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(_mutex);
    // Returns the flag's value, so it is true at once when the server has already stopped and
    // false when the bound runs out first.
    return _changed.wait_for(lock, bound, [this] { return _stopped; });
}

bool PeerServer::isStopped() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _stopped;
}

void PeerServer::setMode(Mode mode) {
    std::lock_guard<std::mutex> lock(_mutex);
    _mode = mode;
}

PeerServer::Mode PeerServer::mode() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _mode;
}

size_t PeerServer::requestCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

std::vector<PeerServer::Received> PeerServer::received() const {
    std::lock_guard<std::mutex> lock(_mutex);
    // Returns a copy, which requests arriving later do not change.
    return _received;
}

size_t PeerServer::recordCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _records.size();
}

void PeerServer::serve(const httplib::Request& request, httplib::Response& response) {
    Mode mode = Mode::NORMAL;
    size_t number = 0;
    {
        // The number, the mode and the log entry are taken under one lock, so entry n belongs to
        // request n and a later setMode() does not affect this request. The lock ends with the
        // block, since answer() and waitSlowDelay() lock the same mutex, which is not recursive.
        std::lock_guard<std::mutex> lock(_mutex);
        number = ++_requests;
        mode = _mode;
        if (number <= _options.maxRequests) {
            Received received;
            FormFields form;
            if (form.parse(request.body)) {
                received.method = form.get("method");
                received.hasData = form.has("data");
                received.data = form.get("data");
            }
            // The raw body is kept even if it does not parse; the decoded fields then stay empty.
            received.body = request.body;
            _received.push_back(std::move(received));
        }
    }
    // Requests beyond the bound may still arrive while the server shuts down. They are counted but
    // not recorded.
    if (number > _options.maxRequests) {
        response.status = kStatusUnavailable;
        response.set_content("stopping", kTextType);
        return;
    }

    // Tested before the modes, so this path gets its empty reply in each of them.
    if (request.path == kReceivePath) {
        response.set_content("", kTextType);
    } else if (mode == Mode::GARBAGE) {
        response.set_content(kGarbage, "application/octet-stream");
    } else if (mode == Mode::SERVER_ERROR) {
        response.status = kStatusServerError;
        response.set_content("server trouble", kTextType);
    } else if (mode == Mode::CLOSE) {
        // The headers announce kPromisedBytes, then the provider fails without writing one, which
        // makes httplib drop the connection.
        response.set_content_provider(kPromisedBytes, kTextType,
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
    } else if (mode == Mode::SLOW && !waitSlowDelay()) {
        // Reached when the server stops during the delay. A delay that runs out makes the
        // condition above false, and the request gets its normal answer below.
        response.status = kStatusUnavailable;
        response.set_content("stopping", kTextType);
    } else {
        const Reply reply = answer(request.body);
        response.status = reply.status;
        // Other than the checkNet letter, replies with status 200 go out as JSON; the rest are
        // plain text, including the "{}" for an unknown user.
        response.set_content(reply.body, reply.status == kStatusOk && reply.body != kReachable ? kJsonType : kTextType);
    }

    // With a bound of 3, the third request is answered and stops the server. This calls the
    // httplib server directly, because stop() would join the listening thread, which in turn waits
    // for this handler to finish.
    if (number == _options.maxRequests) {
        _server.stop();
    }
}

bool PeerServer::waitSlowDelay() {
    std::unique_lock<std::mutex> lock(_mutex);
    // Waits on _stopping, not _stopped: the latter is set after the loop has ended, and the loop's
    // end waits for this reply.
    return !_changed.wait_for(lock, _options.slowDelay, [this] { return _stopping; });
}

// Takes no lock itself, as the methods it calls take it where they need it. A missing field reads
// as "", so a body without a method ends at "unknown method" and addUser without data at "no
// record".
PeerServer::Reply PeerServer::answer(const std::string& body) {
    FormFields form;
    if (!form.parse(body)) {
        return {kStatusBadRequest, "malformed form"};
    }
    const std::string method = form.get("method");
    if (method == kMethodAddUser) {
        return addUser(form.get("data"));
    }
    if (method == kMethodUserTop) {
        return userTop();
    }
    if (method == kMethodUserInfo) {
        return userInfo(form.get("data"));
    }
    if (method == kMethodCheckNet) {
        return {kStatusOk, kReachable};
    }
    return {kStatusBadRequest, "unknown method"};
}

PeerServer::Reply PeerServer::addUser(const std::string& data) {
    rapidjson::Document document;
    // The iterative parser keeps deeply nested input from using up the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(data.data(), data.size());
    // FindMember() below requires an object, so arrays and plain values are turned away first.
    if (document.HasParseError() || !document.IsObject()) {
        return {kStatusBadRequest, "no record"};
    }
    const auto uid = document.FindMember("uid");
    if (uid == document.MemberEnd() || !uid->value.IsString()) {
        return {kStatusBadRequest, "no uid"};
    }
    const auto score = document.FindMember("score");
    Record record;
    record.uid.assign(uid->value.GetString(), uid->value.GetStringLength());
    // A score that is absent, fractional, a string or too large for an int counts as 0, and the
    // record is still stored.
    record.score = score != document.MemberEnd() && score->value.IsInt() ? score->value.GetInt() : 0;
    record.json = data;

    std::lock_guard<std::mutex> lock(_mutex);
    // A record sent again gets a new arrival number, so it ranks behind equal scores that came
    // before. When the store is full the number is used up, which is harmless as only the order
    // matters.
    record.arrival = ++_arrivals;
    auto stored = std::find_if(_records.begin(), _records.end(), [&](const Record& r) { return r.uid == record.uid; });
    if (stored != _records.end()) {
        *stored = std::move(record);
    } else if (_records.size() < _options.maxRecords) {
        // The limit applies to new users; a known uid is replaced above even when the store is
        // full.
        _records.push_back(std::move(record));
    } else {
        return {kStatusFull, "full"};
    }
    return {kStatusOk, "ok"};
}

PeerServer::Reply PeerServer::userTop() {
    std::vector<Record> ranked;
    {
        // Copies under the lock, so sorting and joining do not hold up other requests.
        std::lock_guard<std::mutex> lock(_mutex);
        ranked = _records;
    }
    std::stable_sort(ranked.begin(), ranked.end(), [](const Record& a, const Record& b) {
        // Equal scores go by arrival: if A sends 50, B sends 70 and A then sends 70, B stays ahead
        // with arrival 2 against 3.
        return a.score != b.score ? a.score > b.score : a.arrival < b.arrival;
    });
    std::string body = "[";
    for (size_t i = 0; i < ranked.size(); ++i) {
        // The stored text goes in as it was sent. It fits into the array because addUser() accepts
        // nothing but a complete JSON object; without records the result is "[]".
        body += (i == 0 ? "" : ",") + ranked[i].json;
    }
    body += "]";
    return {kStatusOk, body};
}

// Here the data field is the bare uid, not JSON as for addUser. The match is exact, and the answer
// is the text last stored for that user.
PeerServer::Reply PeerServer::userInfo(const std::string& uid) {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const Record& record : _records) {
        if (record.uid == uid) {
            return {kStatusOk, record.json};
        }
    }
    return {kStatusNotFound, "{}"};
}

}  // namespace peer
