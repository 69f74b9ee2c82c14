#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// The desktop host's life cycle without a window: the start sequence, then a frame loop
// that steps the director with the measured time while it animates. Time and waiting are
// injectable so a test drives the loop without a real clock or sleeps.
class AppHost {
public:
    using StartHook = std::function<void()>;
    // Monotonic seconds.
    using TimeSource = std::function<double()>;
    // Called with the rest of the animation interval after each tick.
    using Wait = std::function<void(double seconds)>;

    static constexpr int kUntilEnded = -1;

    // The steady clock and real sleeps.
    AppHost();
    AppHost(TimeSource now, Wait wait);

    // Runs the game's start hook (which constructs the application), then the application's
    // initContextAttributes() and launch(). False when no application exists or launch fails.
    bool start(const StartHook& startHook);

    // Runs up to maxTicks ticks, or until the director has ended with kUntilEnded. A tick
    // hands pending background and foreground requests to the application, steps a frame
    // if the director animates (dt 0 for the first frame and the first after
    // startAnimation), then waits out the animation interval. Returns the frames stepped.
    int run(int maxTicks);

    // From any thread; handled at the start of the next tick, in the order requested.
    void requestBackground();
    void requestForeground();

    // The host's stop: the HTTP client first (it holds the director's scheduler), then the
    // application, the director and the autorelease pool.
    static void shutDown();

private:
    enum class Request { BACKGROUND, FOREGROUND };

    void push(Request request);
    void handleRequests();
    bool stepIfAnimating();

    TimeSource _now;
    Wait _wait;
    std::mutex _mutex;
    std::vector<Request> _requests;
    bool _hasLastFrameTime = false;
    double _lastFrameTime = 0;
};

}  // namespace engine
