#pragma once

#include <memory>

#include "network/HttpTransport.h"

namespace engine {

// The real transport: libcurl on one worker thread that keeps any number of requests in
// flight. Destroying it stops the worker promptly and drops unfinished requests without
// calling their completions.
class CurlHttpTransport : public HttpTransport {
public:
    CurlHttpTransport();
    ~CurlHttpTransport() override;
    CurlHttpTransport(const CurlHttpTransport&) = delete;
    CurlHttpTransport& operator=(const CurlHttpTransport&) = delete;

    void send(Request request, Completion done) override;

private:
    class Worker;
    std::unique_ptr<Worker> _worker;
};

}  // namespace engine
