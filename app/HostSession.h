#pragma once

#include "WaitingTransport.h"
#include "platform/app/AppHost.h"
#include "scene/Director.h"

class FrameClock;

// What every scripted host job opens and closes around its run: the frame clock in place of the
// wall clock, and the launched application, whose textures load on the engine's thread and whose
// requests wait for their replies. Leaving the scope shuts the
// engine down and gives the clock back, on every path out of a run.
class HostSession {
public:
    explicit HostSession(FrameClock* clock);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // False, after a line saying so, when the application did not launch.
    bool isStarted() const { return _started; }
    // The dearest frame of the last session that ended, outside its scene changes.
    static const engine::Director::FrameCost& lastDearestSteadyFrame() { return _lastDearestSteadyFrame; }

private:
    WaitingTransport _transport;
    engine::AppHost _host;
    bool _started = false;
    static engine::Director::FrameCost _lastDearestSteadyFrame;
};
