#pragma once

#include <string>
#include <vector>

#include "base/Ref.h"

namespace engine {

class HttpRequest;

// The outcome of one request, handed to its callback on the engine thread.
class HttpResponse : public Ref {
public:
    // Retains the request for as long as the response lives.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getHttpRequest() const { return _request; }
    // True only for a completed exchange with a status from 200 to 299.
    bool isSucceed() const { return _succeed; }
    // The HTTP status, or -1 when no status line arrived.
    long getResponseCode() const { return _responseCode; }
    // Why the request failed; empty on success.
    const char* getErrorBuffer() const { return _error.c_str(); }
    std::vector<char>* getResponseData() { return &_data; }

    void setSucceed(bool succeed) { _succeed = succeed; }
    void setResponseCode(long code) { _responseCode = code; }
    void setErrorBuffer(const std::string& error) { _error = error; }
    void setResponseData(std::vector<char> data) { _data = std::move(data); }

private:
    HttpRequest* _request;
    bool _succeed = false;
    long _responseCode = -1;
    std::string _error;
    std::vector<char> _data;
};

}  // namespace engine
