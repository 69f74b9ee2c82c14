#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

// Writes the texts handed to it on a thread of its own, so that the caller never waits for the
// disk. A text handed over while another is being written waits for it; of several waiting,
// only the newest is written, as each holds everything. The thread starts with the first text.
class BackgroundFileWriter {
public:
    // Writes one text whole; false when it could not.
    using Write = std::function<bool(const std::string& text)>;

    explicit BackgroundFileWriter(Write write);
    // Writes what is still waiting before it ends.
    ~BackgroundFileWriter();
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    void hand(std::string text);
    // Blocks until every text handed over is written; false when a write since the last wait
    // failed.
    bool wait();

private:
    void run();

    Write _write;
    std::mutex _mutex;
    std::condition_variable _changed;
    std::optional<std::string> _waiting;
    bool _writing = false;
    bool _failed = false;
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace engine
