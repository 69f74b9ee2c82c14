#include "WaitingTransport.h"

#include <condition_variable>
#include <memory>
#include <mutex>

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
    auto arrival = std::make_shared<Arrival>();
    _transport.send(std::move(request), [arrival, done = std::move(done)](Reply reply) {
        done(std::move(reply));
        const std::lock_guard<std::mutex> lock(arrival->mutex);
        arrival->done = true;
        arrival->arrived.notify_all();
    });
    std::unique_lock<std::mutex> lock(arrival->mutex);
    arrival->arrived.wait(lock, [&arrival] { return arrival->done; });
}
