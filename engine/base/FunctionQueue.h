#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the engine thread from any thread, run in the order it was queued.
class FunctionQueue {
public:
    void push(std::function<void()> fn);
    // Runs what was queued before the call; work queued meanwhile waits for the next drain.
    void drain();
    size_t size() const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::function<void()>> _functions;
};

}  // namespace engine
