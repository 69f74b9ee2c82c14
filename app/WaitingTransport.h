#pragma once

#include "network/CurlHttpTransport.h"

// The real transport, but each send waits for its reply before it returns, so that the reply
// reaches the game in the first frame after the request, however quickly the server answers:
// otherwise a reply, and every line the game prints for it, would fall on whichever frame the
// answer happened to arrive in.
class WaitingTransport : public engine::HttpTransport {
public:
    void send(Request request, Completion done) override;

private:
    engine::CurlHttpTransport _transport;
};
