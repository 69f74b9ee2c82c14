#pragma once

#include <functional>
#include <string>

namespace engine {

// printf-style log line to stderr and to the installed sink. Safe from any thread.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Receives every log line, without its newline. Tests install one to read the log.
using LogSink = std::function<void(const std::string& line)>;
void setLogSink(LogSink sink);
// Whether lines also go to stderr (on by default).
void setLogEcho(bool echo);

}  // namespace engine
