// Runs the peer game server until SIGINT or SIGTERM, its request bound or its lifetime bound.

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "PeerServer.h"

namespace {

constexpr int kDefaultPort = 8066;
constexpr long kDefaultLifetimeSeconds = 3600;
// Sets how late the main loop can notice that the server stopped by itself: up to a quarter
// second. A signal ends the wait at once.
constexpr long kSignalPollMillis = 250;

struct Setting {
    peer::PeerServer::Options options;
    peer::PeerServer::Mode mode = peer::PeerServer::Mode::NORMAL;
    long lifetimeSeconds = kDefaultLifetimeSeconds;
};

void usage() {
    std::fprintf(stderr,
                 "usage: lumivar_peer_server [--host H] [--port P] [--mode normal|garbage|error|slow|close]\n"
                 "                           [--slow-ms N] [--max-requests N] [--max-seconds N]\n");
}

// Matches the whole name, case included. On no match, mode keeps its earlier value and the caller
// gets false.
bool parseMode(const char* text, peer::PeerServer::Mode& mode) {
    const struct {
        const char* name;
        peer::PeerServer::Mode mode;
    } kModes[] = {{"normal", peer::PeerServer::Mode::NORMAL},
                  {"garbage", peer::PeerServer::Mode::GARBAGE},
                  {"error", peer::PeerServer::Mode::SERVER_ERROR},
                  {"slow", peer::PeerServer::Mode::SLOW},
                  {"close", peer::PeerServer::Mode::CLOSE}};
    for (const auto& known : kModes) {
        if (std::strcmp(text, known.name) == 0) {
            mode = known.mode;
            return true;
        }
    }
    return false;
}

// Accepts text only if strtol consumes all of it and the result is above zero, so "80" passes
// while "80x", "", "0" and "-5" fail. The value is overwritten even on failure.
bool parsePositive(const char* text, long& value) {
    char* end = nullptr;
    value = std::strtol(text, &end, 10);
    return end != text && *end == 0 && value > 0;
}

// Reads flags in pairs, so a flag without a value fails. A repeated flag overrides the earlier
// one, and a false return can leave the setting partly filled.
bool parseArguments(int argc, char** argv, Setting& setting) {
    setting.options.port = kDefaultPort;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 >= argc) {
            return false;
        }
        const std::string name = argv[i];
        const char* value = argv[i + 1];
        long number = 0;
        // The two flags with text values must be tested before parsePositive, which would reject
        // their values as non-numbers.
        if (name == "--host") {
            setting.options.host = value;
        } else if (name == "--mode") {
            if (!parseMode(value, setting.mode)) {
                return false;
            }
        } else if (!parsePositive(value, number)) {
            return false;
        } else if (name == "--port" && number <= 65535) {
            // A port such as 70000 fails this branch's range test, matches no later name and ends
            // in the final else as a usage error.
            setting.options.port = static_cast<int>(number);
        } else if (name == "--slow-ms") {
            setting.options.slowDelay = std::chrono::milliseconds(number);
        } else if (name == "--max-requests") {
            setting.options.maxRequests = static_cast<size_t>(number);
        } else if (name == "--max-seconds") {
            setting.lifetimeSeconds = number;
        } else {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Setting setting;
    if (!parseArguments(argc, argv, setting)) {
        usage();
        return 2;
    }
    // Blocked before the server's threads start, so only the wait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    peer::PeerServer server(setting.options);
    // Set before start() so that the chosen mode is in place before the server begins listening.
    server.setMode(setting.mode);
    if (!server.start()) {
        std::fprintf(stderr, "peer server: cannot listen on %s:%d\n", setting.options.host.c_str(),
                     setting.options.port);
        return 1;
    }
    std::printf("peer server on %s:%d\n", setting.options.host.c_str(), server.port());
    // Stdout is usually block-buffered when piped; without the flush, a process waiting for this
    // line might not see it until exit.
    std::fflush(stdout);

    const timespec poll = {0, kSignalPollMillis * 1000000L};
    // Turns the lifetime into a count of waits: 3600 s gives 3600 * 1000 / 250 = 14400.
    const long polls = setting.lifetimeSeconds * 1000 / kSignalPollMillis;
    for (long i = 0; i < polls && !server.isStopped(); ++i) {
        // A positive result is the signal number; a timeout returns -1 and uses up one poll.
        if (sigtimedwait(&stopSignals, nullptr, &poll) > 0) {
            break;
        }
    }
    // Reached from every loop exit, including when the server has already stopped.
    server.stop();
    std::printf("peer server stopped after %zu requests\n", server.requestCount());
    return 0;
}
