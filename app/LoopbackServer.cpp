/*
 * Brings up the peer server on loopback and, only once it runs, names its host and port in two
 * environment variables; a failed start leaves both untouched.
 */
#include "LoopbackServer.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "PeerServer.h"

namespace {

const char* const kLoopback = "127.0.0.1";
constexpr size_t kRequestBound = 50;

}  // namespace

LoopbackServer::LoopbackServer() = default;

// Defaulted here rather than in the header, where PeerServer is only declared and unique_ptr could
// not delete it.
LoopbackServer::~LoopbackServer() = default;

bool LoopbackServer::start() {
    peer::PeerServer::Options options;
    options.host = kLoopback;
    options.maxRequests = kRequestBound;
    server = std::make_unique<peer::PeerServer>(options);
    if (!server->start()) {
        server.reset();
        std::fprintf(stderr, "the peer game server could not start on %s\n", kLoopback);
        return false;
    }
    // Its port, chosen afresh each run, stays out of the trace.
    std::printf("peer game server on %s\n", kLoopback);
    setenv("LUMIVAR_SERVER_HOST", kLoopback, 1);
    setenv("LUMIVAR_SERVER_PORT", std::to_string(server->port()).c_str(), 1);
    return true;
}
