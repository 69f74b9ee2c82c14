#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace engine::testing {

// Collects the engine's log lines while it exists.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // Whether some line contains the text.
    bool contains(const std::string& text) const;
    void clear();

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _lines;
};

}  // namespace engine::testing
