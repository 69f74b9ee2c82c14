/*
 * Stores each request as a record plus its completion, in two vectors that grow together so that
 * one index names both. The reply and fail methods build a Reply and funnel into answer, which
 * marks the record and runs the completion before returning. Answered records stay in place, so an
 * index remains valid for later calls.
 */
#include "testing/FakeHttpTransport.h"

#include <algorithm>

#include "base/Log.h"

namespace engine::testing {

void FakeHttpTransport::send(Request request, Completion done) {
    Sent sent;
    sent.url = request.url;
    sent.method = request.method;
    sent.body.assign(request.body.begin(), request.body.end());
    sent.headers = request.headers;
    sent.tag = request.tag;
    sent.connectTimeoutSeconds = request.connectTimeoutSeconds;
    sent.totalTimeoutSeconds = request.totalTimeoutSeconds;
    _sent.push_back(std::move(sent));
    _completions.push_back(std::move(done));
}

size_t FakeHttpTransport::pending() const {
    return static_cast<size_t>(std::count_if(_sent.begin(), _sent.end(), [](const Sent& s) { return !s.answered; }));
}

bool FakeHttpTransport::replyNext(long status, const std::string& body) {
    Reply reply;
    reply.status = status;
    reply.body.assign(body.begin(), body.end());
    return answerNext(std::move(reply));
}

bool FakeHttpTransport::failNext(const std::string& error) {
    Reply reply;
    reply.transportError = error;
    return answerNext(std::move(reply));
}

bool FakeHttpTransport::reply(size_t i, long status, const std::string& body) {
    Reply reply;
    reply.status = status;
    reply.body.assign(body.begin(), body.end());
    return answer(i, std::move(reply));
}

bool FakeHttpTransport::fail(size_t i, const std::string& error) {
    Reply reply;
    reply.transportError = error;
    return answer(i, std::move(reply));
}

bool FakeHttpTransport::answerNext(Reply reply) {
    auto waiting = std::find_if(_sent.begin(), _sent.end(), [](const Sent& s) { return !s.answered; });
    if (waiting == _sent.end()) {
        log("fake http: no request is waiting for an answer");
        return false;
    }
    // The iterator distance is the index: if request 0 is answered and 1 is waiting, this answers
    // 1.
    return answer(static_cast<size_t>(waiting - _sent.begin()), std::move(reply));
}

bool FakeHttpTransport::answer(size_t i, Reply reply) {
    if (i >= _sent.size() || _sent[i].answered) {
        log("fake http: request %zu is not waiting for an answer", i);
        return false;
    }
    // Mark the record and move the completion out before running it: the callback may send again,
    // which can reallocate both vectors, or may answer another request.
    _sent[i].answered = true;
    Completion done = std::move(_completions[i]);
    _completions[i] = nullptr;
    done(std::move(reply));
    return true;
}

}  // namespace engine::testing
