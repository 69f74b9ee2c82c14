#include "HostSession.h"

#include <cstdio>

#include "FrameClock.h"
#include "core/StartHook.h"
#include "network/HttpClient.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"

engine::Director::FrameCost HostSession::_lastDearestSteadyFrame;

HostSession::HostSession(FrameClock* clock) {
    engine::Clock::install(clock);
    _started = _host.start(onEngineStart);
    if (!_started) {
        std::fprintf(stderr, "the application did not launch\n");
        return;
    }
    // A load the loader thread ended before or after its frame's drain would move every later
    // frame of the trace by one.
    engine::Director::getInstance()->getTextureCache()->setLoadsOnCallingThread(true);
    engine::HttpClient::getInstance()->setTransport(&_transport);
}

HostSession::~HostSession() {
    if (_started) {
        engine::HttpClient::getInstance()->setTransport(nullptr);
        _lastDearestSteadyFrame = engine::Director::getInstance()->getDearestSteadyFrame();
        engine::AppHost::shutDown();
    }
    engine::Clock::install(nullptr);
}
