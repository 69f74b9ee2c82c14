/*
 * Guards a list of functions with one mutex, which is held only while the list itself is touched.
 */
#include "base/FunctionQueue.h"

namespace engine {

void FunctionQueue::push(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(_mutex);
    _functions.push_back(std::move(fn));
}

void FunctionQueue::drain() {
    std::vector<std::function<void()>> pending;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Swapping lets the functions run without the lock, so they may push more work without
        // deadlock. Once swapped out, they are beyond the reach of clear and no longer counted by
        // size.
        pending.swap(_functions);
    }
    for (auto& fn : pending) {
        fn();
    }
}

size_t FunctionQueue::size() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _functions.size();
}

void FunctionQueue::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _functions.clear();
}

}  // namespace engine
