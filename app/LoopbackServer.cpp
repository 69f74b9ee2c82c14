#include "LoopbackServer.h"

#include <cstdlib>
#include <string>

#include "PeerServer.h"

namespace {

const char* const kLoopback = "127.0.0.1";
constexpr size_t kRequestBound = 50;

}  // namespace

LoopbackServer::LoopbackServer() = default;

LoopbackServer::~LoopbackServer() = default;

bool LoopbackServer::start() {
    peer::PeerServer::Options options;
    options.host = kLoopback;
    options.maxRequests = kRequestBound;
    server = std::make_unique<peer::PeerServer>(options);
    if (!server->start()) {
        server.reset();
        return false;
    }
    setenv("LUMIVAR_SERVER_HOST", kLoopback, 1);
    setenv("LUMIVAR_SERVER_PORT", std::to_string(server->port()).c_str(), 1);
    return true;
}

const char* LoopbackServer::host() { return kLoopback; }
