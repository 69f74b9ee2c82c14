#pragma once

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "base/Ref.h"

namespace engine {

class HttpClient;
class HttpResponse;

using HttpResponseCallback = std::function<void(HttpClient*, HttpResponse*)>;
using SEL_HttpResponse = void (Ref::*)(HttpClient*, HttpResponse*);

// What to send and whom to tell. The client keeps the request alive until its reply has
// been delivered.
class HttpRequest : public Ref {
public:
    enum class Type { GET, POST };

    HttpRequest() = default;

    void setUrl(const std::string& url) { _url = url; }
    const std::string& getUrl() const { return _url; }
    void setRequestType(Type type) { _type = type; }
    Type getRequestType() const { return _type; }
    // Copies the bytes; a null pointer clears the body.
    void setRequestData(const char* data, size_t length);
    const char* getRequestData() const { return _data.data(); }
    size_t getRequestDataSize() const { return _data.size(); }
    const std::vector<char>& getRequestDataBytes() const { return _data; }
    void setTag(const std::string& tag) { _tag = tag; }
    const char* getTag() const { return _tag.c_str(); }
    // Whole header lines, "Name: value".
    void setHeaders(const std::vector<std::string>& headers) { _headers = headers; }
    const std::vector<std::string>& getHeaders() const { return _headers; }

    void setResponseCallback(const HttpResponseCallback& callback) { _callback = callback; }
    // The target is not retained: it must outlive the request or the reply, as with the
    // game's own layers.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    template <class T>
    void setResponseCallback(T* target, void (T::*selector)(HttpClient*, HttpResponse*)) {
        static_assert(std::is_base_of<Ref, T>::value, "the target of a response callback is a Ref");
        setResponseCallback(static_cast<Ref*>(target), static_cast<SEL_HttpResponse>(selector));
    }
    const HttpResponseCallback& getResponseCallback() const { return _callback; }

private:
    std::string _url;
    Type _type = Type::GET;
    std::vector<char> _data;
    std::string _tag;
    std::vector<std::string> _headers;
    HttpResponseCallback _callback;
};

}  // namespace engine
