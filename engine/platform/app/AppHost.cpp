/*
 * Drives the game's life cycle: start() launches the application, run() loops over ticks, and
 * shutDown() tears down the singletons. Background and foreground requests cross threads through a
 * queue under a mutex, which each tick drains before it steps a frame. The time of the last frame
 * is a member, so timing carries on from one run() call to the next.
 */
#include "platform/app/AppHost.h"

#include <chrono>
#include <thread>

#include "base/AutoreleasePool.h"
#include "base/Log.h"
#include "network/HttpClient.h"
#include "platform/app/Application.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"

namespace engine {

namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleepSeconds(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace

AppHost::AppHost() : AppHost(steadySeconds, sleepSeconds) {}

AppHost::AppHost(TimeSource now, Wait wait) : _now(std::move(now)), _wait(std::move(wait)) {}

bool AppHost::start(const StartHook& startHook) {
    if (startHook) {
        // The hook has to run before the lookup below, since it is what constructs the
        // application.
        startHook();
    }
    Application* app = Application::getInstance();
    if (!app) {
        log("app: no application was created by the start hook");
        return false;
    }
    app->initContextAttributes();
    if (!app->launch()) {
        log("app: launch failed");
        return false;
    }
    return true;
}

int AppHost::run(int maxTicks) {
    int frames = 0;
    Director* director = Director::getInstance();
    // With maxTicks 3 the ticks are 0, 1 and 2; an ended director stops the loop in either mode.
    for (int tick = 0; (maxTicks == kUntilEnded || tick < maxTicks) && !director->isEnded(); ++tick) {
        const double tickStart = _now();
        handleRequests();
        if (stepIfAnimating()) {
            ++frames;
        }
        // Work done in the tick counts towards the interval: with an interval of 0.016 and 0.010
        // spent, 0.006 is left to wait. An overrun gives a negative rest, which skips the wait and
        // is not made up in later ticks.
        const double rest = director->getAnimationInterval() - (_now() - tickStart);
        if (rest > 0 && !director->isEnded()) {
            _wait(rest);
        }
    }
    return frames;
}

bool AppHost::stepIfAnimating() {
    Director* director = Director::getInstance();
    if (!director->isAnimating()) {
        return false;
    }
    const double now = _now();
    // Consumed on its own line because the condition below short-circuits: inside it, the flag
    // would survive the very first frame and zero the second one's dt as well.
    const bool restarted = director->consumeFirstFrameAfterStart();
    double dt = 0;
    // A clock that stands still or goes back also leaves dt at 0, so the director is never stepped
    // by a negative time. With a last frame at 10.00 and now at 10.02, dt is 0.02.
    if (_hasLastFrameTime && !restarted && now > _lastFrameTime) {
        dt = now - _lastFrameTime;
    }
    _hasLastFrameTime = true;
    _lastFrameTime = now;
    director->stepFrame(static_cast<float>(dt));
    return true;
}

void AppHost::requestBackground() { push(Request::BACKGROUND); }

void AppHost::requestForeground() { push(Request::FOREGROUND); }

void AppHost::push(Request request) {
    std::lock_guard<std::mutex> lock(_mutex);
    _requests.push_back(request);
}

void AppHost::handleRequests() {
    std::vector<Request> requests;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Swapping empties the queue under the lock and lets the hooks below run without it. A
        // hook may therefore post a new request without deadlock; it is handled in the next tick.
        requests.swap(_requests);
    }
    for (Request request : requests) {
        // Looked up again for each request, since a hook may destroy or replace the application.
        Application* app = Application::getInstance();
        if (!app) {
            log("app: no application to send to the %s", request == Request::BACKGROUND ? "background" : "foreground");
            continue;
        }
        if (request == Request::BACKGROUND) {
            app->enterBackground();
        } else {
            app->enterForeground();
        }
    }
}

void AppHost::shutDown() {
    HttpClient::destroyInstance();
    // The settings' last flush is written before the process goes on or ends.
    KeyValueStore::destroyInstance();
    // Deleting null does nothing, so this also works when no application was ever created.
    delete Application::getInstance();
    Director::destroyInstance();
    AutoreleasePool::destroyInstance();
}

}  // namespace engine
