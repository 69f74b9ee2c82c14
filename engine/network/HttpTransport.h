#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// Moves requests over the wire. The client hands it plain copies, never engine objects, so
// an implementation may work on any thread; the completion may be called from any thread,
// once per request, and never after the transport is destroyed.
class HttpTransport {
public:
    enum class Method { GET, POST };

    struct Request {
        std::string url;
        Method method = Method::GET;
        std::vector<char> body;
        std::vector<std::string> headers;
        std::string tag;
        float connectTimeoutSeconds = 0;
        float totalTimeoutSeconds = 0;
    };

    struct Reply {
        // -1 when no status line arrived.
        long status = -1;
        std::vector<char> body;
        // Empty when the exchange completed, whatever its status.
        std::string transportError;
    };

    using Completion = std::function<void(Reply)>;

    virtual ~HttpTransport();

    virtual void send(Request request, Completion done) = 0;
};

}  // namespace engine
