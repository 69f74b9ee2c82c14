#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "data/MySqlite.h"
#include "storage/KeyValueStore.h"
#include "testing/SqlFile.h"

// One write of a change to the save, as a trigger on its file sees it.
struct SaveWrite {
    const char* name;
    // The save file, as named in the writable folder.
    const char* file;
    // The trigger's event, such as "UPDATE OF goldNum ON t_qx_user".
    const char* event;
};

namespace killAtWrite {

inline void killNow(sqlite3_context*, int, sqlite3_value**) { ::kill(::getpid(), SIGKILL); }

inline int addKillFunction(sqlite3* handle, char**, const sqlite3_api_routines*) {
    return sqlite3_create_function(handle, "kill_now", 0, SQLITE_UTF8, nullptr, killNow, nullptr, nullptr);
}

}  // namespace killAtWrite

// Runs the action in a child process that a trigger on the file at path kills right after the
// write, as a power cut or the system would; the trigger is gone again afterwards. Fails when
// the child was not killed there, that is when the action never made the write. The child opens
// the save's files and the settings itself, as a new process would: neither a database handle
// nor the settings' writer thread crosses a fork.
inline ::testing::AssertionResult killedAtWrite(const std::string& path, const char* event,
                                                const std::function<void()>& action) {
    MySqlite::getInstance()->closeIdleFiles();
    engine::KeyValueStore::destroyInstance();
    const pid_t child = ::fork();
    if (child == -1) {
        return ::testing::AssertionFailure() << "no child process";
    }
    if (child == 0) {
        sqlite3_auto_extension(reinterpret_cast<void (*)()>(killAtWrite::addKillFunction));
        const std::string trigger =
            std::string("CREATE TRIGGER kill_at_write AFTER ") + event + " BEGIN SELECT kill_now(); END";
        if (!engine::testing::runSql(path, trigger).empty()) {
            ::_exit(2);
        }
        action();
        ::_exit(0);
    }
    int status = 0;
    const bool waited = ::waitpid(child, &status, 0) == child;
    const std::string dropped = engine::testing::runSql(path, "DROP TRIGGER IF EXISTS kill_at_write");
    if (!waited || !dropped.empty()) {
        return ::testing::AssertionFailure() << "the trigger could not be removed: " << dropped;
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        return ::testing::AssertionFailure() << "the write was not reached: " << status;
    }
    return ::testing::AssertionSuccess();
}
