/*
 * Keeps a bounded history of log lines in memory and forwards each line to the engine log. One
 * mutex guards the shared history while it is added to, copied or cleared; formatting and the
 * engine log call run after the lock is released.
 */
#include "platform/AndroidLog.h"

#include <mutex>

#include "base/Log.h"
#include "base/RecentRecords.h"

namespace engine::platform {

namespace {

// Indexed by priority; unknown priorities print as '?'.
const char kPriorityLetters[] = "??VDIWEF";

std::mutex& recordsMutex() {
    static std::mutex mutex;
    return mutex;
}

RecentRecords<AndroidLogRecord>& records() {
    static RecentRecords<AndroidLogRecord> latest(kKeptAndroidLogRecords);
    return latest;
}

char priorityLetter(int priority) {
    // The array's size counts the terminating null, so one is taken off: 8 letters give the valid
    // range 0 to 7, and priority 4 prints 'I'.
    const int count = static_cast<int>(sizeof(kPriorityLetters) - 1);
    return priority >= 0 && priority < count ? kPriorityLetters[priority] : '?';
}

}  // namespace

void androidLog(int priority, const std::string& tag, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(recordsMutex());
        records().add({priority, tag, text});
    }
    log("%c/%s: %s", priorityLetter(priority), tag.c_str(), text.c_str());
}

std::vector<AndroidLogRecord> androidLogRecords() {
    std::lock_guard<std::mutex> lock(recordsMutex());
    // The returned copy is made before the lock is released, so the caller can read it while other
    // threads go on logging.
    return records().records();
}

void clearAndroidLogRecords() {
    std::lock_guard<std::mutex> lock(recordsMutex());
    records().clear();
}

}  // namespace engine::platform
