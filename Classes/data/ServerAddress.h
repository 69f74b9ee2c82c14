#pragma once

#include <string>

// Where the game server is. The host is chosen when the game is built; the environment
// variables LUMIVAR_SERVER_HOST and LUMIVAR_SERVER_PORT override host and port, so a test or
// a desktop run can point the game at a local server.
class ServerAddress {
public:
    static constexpr int kDefaultPort = 8066;

    ServerAddress() = delete;

    static std::string host();
    static int port();
    // "http://host:port/" followed by the path.
    static std::string url(const std::string& path);
};
