/*
 * Makes an asynchronous send block: the wrapped completion raises a flag under a lock, and the
 * sending thread sleeps until it sees that flag.
 */
#include "WaitingTransport.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "scene/Director.h"

namespace {

// Shared with the completion, which runs on the transport's thread.
struct Arrival {
    std::mutex mutex;
    std::condition_variable arrived;
    bool done = false;
};

}  // namespace

// The request's own time-outs bound the wait.
void WaitingTransport::send(Request request, Completion done) {
    // Shared ownership keeps the mutex alive for a completion that is still unlocking it after the
    // waiter has returned.
    auto arrival = std::make_shared<Arrival>();
    _transport.send(std::move(request), [arrival, done = std::move(done)](Reply reply) {
        // Runs before the flag is raised, so the reply is fully handled when send returns.
        done(std::move(reply));
        const std::lock_guard<std::mutex> lock(arrival->mutex);
        arrival->done = true;
        arrival->arrived.notify_all();
    });
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(arrival->mutex);
    arrival->arrived.wait(lock, [&arrival] { return arrival->done; });
    engine::Director::getInstance()->discountWait(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}
