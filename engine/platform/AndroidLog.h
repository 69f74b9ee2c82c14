#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine::platform {

// The priorities of the Android log, by their values there.
constexpr int kAndroidLogVerbose = 2;
constexpr int kAndroidLogDebug = 3;
constexpr int kAndroidLogInfo = 4;
constexpr int kAndroidLogWarn = 5;
constexpr int kAndroidLogError = 6;
constexpr int kAndroidLogFatal = 7;

struct AndroidLogRecord {
    int priority;
    std::string tag;
    std::string text;
};

// Where the game's Android log lines go: recorded, and written to the engine log as
// "P/tag: text". Safe from any thread.
void androidLog(int priority, const std::string& tag, const std::string& text);

// The latest records, at least the last kKeptAndroidLogRecords.
std::vector<AndroidLogRecord> androidLogRecords();
constexpr size_t kKeptAndroidLogRecords = 1000;
void clearAndroidLogRecords();

}  // namespace engine::platform
