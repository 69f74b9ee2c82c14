/*
 * Ties a response to its request by reference count; a null request is accepted and not retained.
 */
#include "network/HttpResponse.h"

#include "network/HttpRequest.h"

namespace engine {

HttpResponse::HttpResponse(HttpRequest* request) : _request(request) {
    if (_request) {
        _request->retain();
    }
}

HttpResponse::~HttpResponse() { clearRetained(_request); }

}  // namespace engine
