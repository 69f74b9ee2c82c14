/*
 * Passes texts from callers to one writing thread through a single waiting place under a mutex.
 * One condition variable wakes both sides: the thread when there is a text or the end has come,
 * and wait() when a write is over.
 */
#include "storage/BackgroundFileWriter.h"

#include <utility>

namespace engine {

BackgroundFileWriter::BackgroundFileWriter(Write write) : _write(std::move(write)) {}

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    _changed.notify_all();
    // There is no thread to join when no text was ever handed over.
    if (_thread.joinable()) {
        _thread.join();
    }
}

void BackgroundFileWriter::hand(std::string text) {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _waiting = std::move(text);
        if (!_thread.joinable()) {
            _thread = std::thread(&BackgroundFileWriter::run, this);
        }
    }
    _changed.notify_all();
}

bool BackgroundFileWriter::wait() {
    std::unique_lock<std::mutex> lock(_mutex);
    _changed.wait(lock, [this] { return !_waiting && !_writing; });
    const bool written = !_failed;
    _failed = false;
    return written;
}

// Stopping, it still writes the text waiting: the last flush before the end is not lost.
void BackgroundFileWriter::run() {
    std::unique_lock<std::mutex> lock(_mutex);
    for (;;) {
        _changed.wait(lock, [this] { return _waiting || _stopping; });
        if (!_waiting) {
            return;
        }
        const std::string text = std::move(*_waiting);
        _waiting.reset();
        // Set under the same lock that empties the waiting place, so wait() cannot find both clear
        // before the write is done.
        _writing = true;
        // Writing unlocked lets hand() leave a newer text meanwhile.
        lock.unlock();
        const bool written = _write(text);
        lock.lock();
        _writing = false;
        _failed = _failed || !written;
        _changed.notify_all();
    }
}

}  // namespace engine
