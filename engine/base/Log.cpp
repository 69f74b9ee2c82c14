/*
 * Formats a line outside the lock, then hands it to stderr and the sink under one mutex, so lines
 * from different threads do not mix.
 */
#include "base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {

namespace {

std::mutex& logMutex() {
    // Created on first use, so logging from another file's static initialiser finds the mutex
    // ready.
    static std::mutex mutex;
    return mutex;
}

LogSink& sink() {
    static LogSink installed;
    return installed;
}

bool sEcho = true;

}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // Measuring uses up an argument list, so the first pass takes a copy and the second the
    // original.
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::vector<char> buffer(static_cast<size_t>(length > 0 ? length : 0) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);

    std::string line(buffer.data());
    while (!line.empty() && line.back() == '\n') {
        line.pop_back();
    }
    std::lock_guard<std::mutex> lock(logMutex());
    if (sEcho) {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
    if (sink()) {
        // The sink runs with the mutex held, and the mutex is not recursive, so a sink must not
        // call log or the setters here.
        sink()(line);
    }
}

void setLogSink(LogSink newSink) {
    std::lock_guard<std::mutex> lock(logMutex());
    sink() = std::move(newSink);
}

void setLogEcho(bool echo) {
    std::lock_guard<std::mutex> lock(logMutex());
    sEcho = echo;
}

}  // namespace engine
