#pragma once

#include <memory>

namespace peer {
class PeerServer;
}  // namespace peer

// The peer game server on a free loopback port, with the game pointed at it. Kept apart from
// the game's headers: the HTTP library's system headers define macros that clash with them.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Says so in the trace, or on standard error when no port can be bound.
    bool start();

private:
    std::unique_ptr<peer::PeerServer> server;
};
