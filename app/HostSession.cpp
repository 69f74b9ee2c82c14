#include "HostSession.h"

#include <cstdio>

#include "FrameClock.h"
#include "core/StartHook.h"

HostSession::HostSession(FrameClock* clock) {
    engine::Clock::install(clock);
    _started = _host.start(onEngineStart);
    if (!_started) {
        std::fprintf(stderr, "the application did not launch\n");
    }
}

HostSession::~HostSession() {
    if (_started) {
        engine::AppHost::shutDown();
    }
    engine::Clock::install(nullptr);
}
