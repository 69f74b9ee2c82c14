#pragma once

#include <string>
#include <vector>

#include "network/HttpTransport.h"

namespace engine::testing {

// Records what the client sends and answers only when the test says so. An answer goes
// through the engine queue like a real one, so the callback runs in the next frame.
class FakeHttpTransport : public HttpTransport {
public:
    struct Sent {
        std::string url;
        Method method = Method::GET;
        std::string body;
        std::vector<std::string> headers;
        std::string tag;
        float connectTimeoutSeconds = 0;
        float totalTimeoutSeconds = 0;
        bool answered = false;
    };

    void send(Request request, Completion done) override;

    // Everything sent, oldest first, answered or not.
    const std::vector<Sent>& requests() const { return _sent; }
    // How many are still waiting for an answer.
    size_t pending() const;

    // Answer the oldest waiting request; false (and a log line) when none waits.
    bool replyNext(long status, const std::string& body = "");
    bool failNext(const std::string& error);
    // Answer the request sent i-th; false when there is none or it was answered.
    bool reply(size_t i, long status, const std::string& body = "");
    bool fail(size_t i, const std::string& error);

private:
    bool answer(size_t i, Reply reply);
    bool answerNext(Reply reply);

    std::vector<Sent> _sent;
    std::vector<Completion> _completions;
};

}  // namespace engine::testing
