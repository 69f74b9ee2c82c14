/*
 * Builds the game server's address afresh on each call from a host fixed at compile time and a
 * default port, with a non-empty environment variable taking precedence over either.
 */
#include "data/ServerAddress.h"

#include <cerrno>
#include <cstdlib>

#include "base/Log.h"

namespace {

#ifdef LUMIVAR_SERVER_HOST
const char* const kBuiltHost = LUMIVAR_SERVER_HOST;
#else
const char* const kBuiltHost = "127.0.0.1";
#endif

const char* const kHostVariable = "LUMIVAR_SERVER_HOST";
const char* const kPortVariable = "LUMIVAR_SERVER_PORT";
constexpr long kHighestPort = 65535;

}  // namespace

std::string ServerAddress::host() {
    const char* overridden = std::getenv(kHostVariable);
    return overridden != nullptr && overridden[0] != 0 ? overridden : kBuiltHost;
}

int ServerAddress::port() {
    const char* overridden = std::getenv(kPortVariable);
    if (overridden == nullptr || overridden[0] == 0) {
        return kDefaultPort;
    }
    char* end = nullptr;
    errno = 0;
    // strtol stops at the first character it cannot use, so "80x" leaves `end` on the 'x' and is
    // refused. errno is cleared beforehand because a successful call does not reset it.
    const long value = std::strtol(overridden, &end, 10);
    if (errno != 0 || *end != 0 || value < 1 || value > kHighestPort) {
        engine::log("%s=%s is no port; the game server stays on %d", kPortVariable, overridden, kDefaultPort);
        return kDefaultPort;
    }
    return static_cast<int>(value);
}

std::string ServerAddress::url(const std::string& path) {
    return "http://" + host() + ":" + std::to_string(port()) + "/" + path;
}
