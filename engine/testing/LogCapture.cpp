/*
 * Acts as the log sink for its lifetime and stores lines under a mutex, so other threads may log
 * while a test reads.
 */
#include "testing/LogCapture.h"

#include "base/Log.h"

namespace engine::testing {

LogCapture::LogCapture() {
    setLogSink([this](const std::string& line) {
        std::lock_guard<std::mutex> lock(_mutex);
        _lines.push_back(line);
    });
}

LogCapture::~LogCapture() { setLogSink(nullptr); }

std::vector<std::string> LogCapture::lines() const {
    // The copy is made under the lock, so callers can iterate it while lines arrive.
    std::lock_guard<std::mutex> lock(_mutex);
    return _lines;
}

bool LogCapture::contains(const std::string& text) const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const std::string& line : _lines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(_mutex);
    _lines.clear();
}

}  // namespace engine::testing
