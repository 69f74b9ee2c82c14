/*
 * Copies the request body into the request's own storage and folds a target and member function
 * into the one callable form; a missing target or selector clears the callback.
 */
#include "network/HttpRequest.h"

namespace engine {

void HttpRequest::setRequestData(const char* data, size_t length) {
    if (!data) {
        _data.clear();
        return;
    }
    _data.assign(data, data + length);
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    if (!target || !selector) {
        _callback = nullptr;
        return;
    }
    _callback = [target, selector](HttpClient* client, HttpResponse* response) {
        (target->*selector)(client, response);
    };
}

}  // namespace engine
