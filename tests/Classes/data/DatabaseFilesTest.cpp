/*
 * Exercises the two SQLite files, the main one and the walkthrough one, from their installation to
 * recovery after a lost commit. The tests break something on purpose, such as the disk space, a
 * table, a commit or a whole file, and then check the return values, the log, the files and the
 * stored rows. Two helpers, for a file size limit and a file snapshot, undo their effects when
 * they leave scope. Opening and closing are counted, and a closed connection may keep an idle
 * handle, so many tests depend on the exact order of those calls.
 */
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "DatabaseTest.h"

class DatabaseFilesTest : public DatabaseTest {};

namespace {

// Limits the size of any file this process writes while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &_saved);
        // By default SIGXFSZ ends the process when a write passes the limit. With the signal
        // ignored the write fails with an error instead, which is what the code under test has to
        // handle.
        _savedHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = _saved;
        // Only the soft limit is lowered, since a process without privileges could not raise a
        // lowered hard limit again in the destructor.
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &_saved);
        std::signal(SIGXFSZ, _savedHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit _saved{};
    void (*_savedHandler)(int) = nullptr;
};

// The file's bytes as a kill at that moment would leave them on the disk.
class FileSnapshot {
public:
    // Only the file itself is copied, not a write-ahead log beside it, so idle handles have to be
    // closed first for the copy to hold everything committed. The copy lies in the same folder
    // until the destructor removes it.
    explicit FileSnapshot(const std::string& path) : _path(path), _copy(path + ".snapshot") {
        std::filesystem::copy_file(_path, _copy, std::filesystem::copy_options::overwrite_existing);
    }
    ~FileSnapshot() { std::filesystem::remove(_copy); }
    FileSnapshot(const FileSnapshot&) = delete;
    FileSnapshot& operator=(const FileSnapshot&) = delete;

    void putBack() const {
        std::filesystem::copy_file(_copy, _path, std::filesystem::copy_options::overwrite_existing);
    }

private:
    std::string _path;
    std::string _copy;
};

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

}  // namespace

TEST_F(DatabaseFilesTest, StartUpCopyInstallsEachShippedFileWhole) {
    EXPECT_FALSE(db()->isFileExist(DB_NAME));
    EXPECT_FALSE(db()->isFileExist(STRATEGY_DB_NAME));
    EXPECT_FALSE(db()->isFileExist(""));

    installDatabases();
    for (const char* name : {DB_NAME, STRATEGY_DB_NAME}) {
        EXPECT_TRUE(db()->isFileExist(name));
        const auto* files = engine::FileUtils::getInstance();
        EXPECT_EQ(files->getDataFromFile(writableFile(name)),
                  files->getDataFromFile(std::string(LUMIVAR_BUILT_ASSET_ROOT) + name));
    }
    // Exactly two entries means the copy left no temporary file next to the databases.
    EXPECT_EQ(folderEntries(engine::FileUtils::getInstance()->getWritablePath()).size(), 2u);

    db()->openSqlite();
    // isFirstLanding is true for a table without rows. The shipped user and toll gate tables are
    // empty, while the props table already has its rows.
    EXPECT_TRUE(db()->isFirstLanding(TABLE_USER));
    EXPECT_TRUE(db()->isFirstLanding(TABLE_TOLL_GATE));
    EXPECT_FALSE(db()->isFirstLanding(TABLE_PROPS));
    db()->closeSqlite();
}

TEST_F(DatabaseFilesTest, FailedCopyLeavesNoFileBehind) {
    EXPECT_FALSE(db()->copyData("missing.sqlite"));
    EXPECT_TRUE(logCapture().contains("copy missing.sqlite error"));

    {
        // The limit applies to the whole process, so the block ends right after the copy and later
        // writes are not cut short. 1024 bytes are too few for the shipped database, which makes
        // the copy fail partway.
        const FileSizeLimit limit(1024);
        EXPECT_FALSE(db()->copyData(DB_NAME));
    }
    EXPECT_TRUE(logCapture().contains("copy vespadb.sqlite error: cannot write"));
    EXPECT_FALSE(db()->isFileExist(DB_NAME));
    EXPECT_TRUE(folderEntries(engine::FileUtils::getInstance()->getWritablePath()).empty());

    EXPECT_TRUE(db()->copyData(DB_NAME));
}

// The first failing statement closes the connection it ran on. Until the next open, calls on that
// file give their neutral answers, 0 and false, and log one line each, while the other file's
// connection keeps working.
TEST_F(DatabaseFilesTest, FailedStatementClosesOnlyItsOwnConnectionUntilReopened) {
    createProfile();
    runSql(DB_NAME, "DROP TABLE t_qx_props");

    char buffer[64] = "untouched";
    db()->cardDesc(buffer, 1, sizeof(buffer));
    EXPECT_TRUE(logCapture().contains("select data t_qx_props, error:no such table: t_qx_props"));
    EXPECT_FALSE(db()->isSqliteOpen());
    EXPECT_STREQ(buffer, "untouched");

    logCapture().clear();
    EXPECT_EQ(db()->getLevelFastTime(1, 1), 0);
    EXPECT_FALSE(db()->isFirstLanding(TABLE_USER));
    EXPECT_EQ(logCapture().lines().size(), 2u);
    EXPECT_TRUE(db()->isExistStrategyData(user()->uid));

    db()->openSqlite();
    db()->setLevelFastTime(1, 1, 88);
    EXPECT_EQ(db()->getLevelFastTime(1, 1), 88);

    runSql(STRATEGY_DB_NAME, "DROP TABLE t_qx_user_strategy");
    db()->initUserInfoFromStrategyDB();
    EXPECT_FALSE(db()->isStrategySqliteOpen());
    EXPECT_TRUE(db()->isSqliteOpen());
    EXPECT_EQ(db()->getLevelFastTime(1, 1), 88);

    // Closing twice must do no harm, because a failed statement may already have closed a
    // connection before its owner does.
    closeBoth();
    closeBoth();
    EXPECT_FALSE(db()->isSqliteOpen());
    EXPECT_FALSE(db()->isStrategySqliteOpen());
}

TEST_F(DatabaseFilesTest, AUnitOfWorkInsideAnotherKeepsItsConnectionAndTransaction) {
    installDatabases();
    openBoth();
    // The count is 0 while the profile is being written inside the transaction, so this query sees
    // only what has been committed.
    const auto storedRows = [this] { return querySql(DB_NAME, "SELECT COUNT(*) FROM t_qx_user"); };
    const auto storedGold = [this] {
        return MySqlite::encryData(querySql(DB_NAME, "SELECT goldNum FROM t_qx_user").c_str());
    };
    ASSERT_TRUE(db()->beginTransaction());
    EXPECT_TRUE(db()->initDB("Mira"));
    EXPECT_EQ(storedRows(), "0") << "the profile's own transaction committed inside the outer one";
    EXPECT_TRUE(db()->setGoldNum(5));
    // This inner open and close pair stands for a method that manages its own connection. Opens
    // are counted, so the inner close neither closes the connection nor ends the outer
    // transaction.
    db()->openSqlite();
    EXPECT_TRUE(db()->setDiamondNum(7));
    db()->closeSqlite();
    EXPECT_TRUE(db()->isSqliteOpen());
    ASSERT_TRUE(db()->commitTransaction());
    EXPECT_EQ(storedRows(), "1");
    EXPECT_EQ(storedGold(), "5");

    // The connection is still open once from openBoth, so this is the second open. The first close
    // leaves it open, and the second one really closes it and rolls back the gold of 9, which
    // leaves the committed 5.
    db()->openSqlite();
    ASSERT_TRUE(db()->beginTransaction());
    EXPECT_TRUE(db()->setGoldNum(9));
    db()->closeSqlite();
    EXPECT_TRUE(db()->isSqliteOpen());
    db()->closeSqlite();
    EXPECT_FALSE(db()->isSqliteOpen());
    EXPECT_EQ(storedGold(), "5") << "a transaction closed without its commit is undone";
    db()->closeStrategySqlite();
}

// A change's writes to the two files are one transaction: a refused walkthrough write undoes
// the profile's, every later write of the change is refused too, and nothing is uploaded.
TEST_F(DatabaseFilesTest, AChangeOverBothFilesIsStoredWholeOrNotAtAll) {
    createProfile();
    closeBoth();
    const auto storedNumber = [this](const char* column) {
        return MySqlite::encryData(querySql(DB_NAME, std::string("SELECT ") + column + " FROM t_qx_user").c_str());
    };
    // The walkthrough write stands between two writes to the main file. When it is refused, the
    // diamonds show that an earlier write is undone and the gold shows that a later one is not let
    // through.
    const auto change = [this] {
        db()->setDiamondNum(7);
        db()->setBuyStrategyTimes(1, "2026-03-14");
        db()->setGoldNum(9);
    };
    // The trigger makes each update of the walkthrough table fail with this message, as a full
    // disk might, while reading still works.
    runSql(STRATEGY_DB_NAME,
           "CREATE TRIGGER full_disk BEFORE UPDATE ON t_qx_user_strategy BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    // Creating the profile may already have sent requests, so the test compares against this
    // count: unchanged after the failed change, one more after the stored one.
    const size_t requests = httpTransport().requests().size();
    EXPECT_FALSE(db()->storeChange(change));
    EXPECT_TRUE(logCapture().contains("update buyStrategyTimes t_qx_user_strategy error:disk full"));
    EXPECT_EQ(storedNumber("diamondNum"), "0");
    EXPECT_EQ(storedNumber("goldNum"), "0");
    EXPECT_EQ(httpTransport().requests().size(), requests);
    EXPECT_FALSE(db()->isSqliteOpen());
    EXPECT_FALSE(db()->isStrategySqliteOpen());

    runSql(STRATEGY_DB_NAME, "DROP TRIGGER full_disk");
    EXPECT_TRUE(db()->storeChange(change));
    EXPECT_EQ(storedNumber("diamondNum"), "7");
    EXPECT_EQ(storedNumber("goldNum"), "9");
    EXPECT_EQ(querySql(STRATEGY_DB_NAME, "SELECT buyStrategyTimes FROM t_qx_user_strategy"), "1");
    EXPECT_EQ(httpTransport().requests().size(), requests + 1);
}

TEST_F(DatabaseFilesTest, CorruptFileFailsCleanly) {
    engine::FileUtils::getInstance()->writeStringToFile(std::string(4096, 'Z'), writableFile(DB_NAME));
    ASSERT_TRUE(db()->copyData(STRATEGY_DB_NAME));

    // SQLite reads the file's header only when it first needs it, so the damage shows in the
    // select and not in the open.
    db()->openSqlite();
    EXPECT_FALSE(db()->isFirstLanding(TABLE_USER));
    EXPECT_TRUE(logCapture().contains("select t_qx_user error:file is not a database"));
    EXPECT_FALSE(db()->isSqliteOpen());

    db()->openSqlite();
    user()->readUserData();
    db()->closeSqlite();
    EXPECT_TRUE(user()->uid.empty());
    EXPECT_TRUE(user()->ownedPlayers.empty());
    EXPECT_TRUE(httpTransport().requests().empty());
}

TEST_F(DatabaseFilesTest, OnlyTablesOfTheMainFileAreCounted) {
    installDatabases();
    db()->openSqlite();
    // This is not a known table name, so it is turned down before it becomes a statement. A
    // failing statement would have closed the connection, and the next check finds the user table
    // still there and empty.
    EXPECT_FALSE(db()->isFirstLanding("t_qx_user; DROP TABLE t_qx_user"));
    EXPECT_TRUE(db()->isSqliteOpen());
    EXPECT_TRUE(db()->isFirstLanding(TABLE_USER));
    db()->closeSqlite();
}

TEST_F(DatabaseFilesTest, DescriptionsAreCopiedAndCutToTheBuffer) {
    installDatabases();
    db()->openSqlite();
    // Ids below 1 belong to no buffer, so the text "stray" must not turn up in any of them.
    runSql(DB_NAME, "INSERT INTO t_qx_props (id, prop_type, prop_desc) VALUES (-1, 0, 'stray'), (0, 0, 'stray')");
    char storage[11][500] = {};
    char* buffers[11];
    for (int i = 0; i < 11; ++i) {
        buffers[i] = storage[i];
    }
    db()->catAndLightDesc(buffers, sizeof(storage[0]));
    for (int i = 0; i < 11; ++i) {
        EXPECT_GT(std::string(storage[i]).size(), 10u) << "entry " << i;
        EXPECT_EQ(std::string(storage[i]).find("stray"), std::string::npos);
    }

    char card[1024] = {};
    db()->cardDesc(card, 42, sizeof(card));
    EXPECT_EQ(std::string(card).rfind("Card 42:", 0), 0u);

    // The buffer is larger than the stated size of 6, so a write too far would be seen. Five
    // characters and the terminator fill indexes 0 to 5, and index 6 must keep its 'x'.
    char tiny[9];
    std::memset(tiny, 'x', sizeof(tiny));
    db()->cardDesc(tiny, 1, 6);
    EXPECT_STREQ(tiny, "Card ");
    EXPECT_EQ(tiny[6], 'x');

    // There is no card 43, and without a row the buffer stays as it was.
    char none[8] = "before";
    db()->cardDesc(none, 43, sizeof(none));
    EXPECT_STREQ(none, "before");
    db()->closeSqlite();
}

// Each file commits a change of both on its own. A kill between the two commits, as a power cut
// may leave it, loses one file's commit; the next start brings the walkthrough file back to
// what the main file stored, so the change is whole either way: neither the diamonds taken
// without the walkthrough nor the walkthrough without its diamonds.
TEST_F(DatabaseFilesTest, AChangeOverBothFilesIsWholeWhicheverFileLostItsCommit) {
    const struct {
        const char* lost;
        const char* file;
        const char* diamonds;
        // The main file decides. If the walkthrough file lost its commit, the main file still has
        // 7 diamonds and the walkthrough is brought forward to 1. If the main file lost its own,
        // the diamonds are back at 0 and the walkthrough goes back to 0 too.
        int times;
    } cases[] = {{"the walkthrough file's commit", STRATEGY_DB_NAME, "7", 1},
                 {"the main file's commit", DB_NAME, "0", 0}};
    for (const auto& lost : cases) {
        SCOPED_TRACE(lost.lost);
        createProfile();
        closeBoth();
        // Closing the last handle moves the log's content into the database file and removes the
        // log. This is needed before the snapshot, to make it complete, and again after the
        // change, so that no log brings back the commit being taken away.
        db()->closeIdleFiles();
        const FileSnapshot before(writableFile(lost.file));
        ASSERT_TRUE(db()->storeChange([this] {
            db()->setDiamondNum(7);
            db()->setBuyStrategyTimes(1, "2026-03-14");
        }));
        db()->closeIdleFiles();
        before.putBack();

        db()->openStrategySqlite();
        db()->initUserInfoFromStrategyDB();
        db()->closeStrategySqlite();
        EXPECT_EQ(user()->buyStrategyTimes, lost.times);
        EXPECT_EQ(MySqlite::encryData(querySql(DB_NAME, "SELECT diamondNum FROM t_qx_user").c_str()), lost.diamonds);
        EXPECT_EQ(querySql(STRATEGY_DB_NAME, "SELECT buyStrategyTimes FROM t_qx_user_strategy"),
                  std::to_string(lost.times));
        // The instance goes first so that it holds no handle on the files being removed, and the
        // next case starts from a fresh profile.
        MySqlite::destroyInstance();
        std::filesystem::remove(writableFile(DB_NAME));
        std::filesystem::remove(writableFile(STRATEGY_DB_NAME));
    }
}

// A closed connection keeps its handle for the next open, but only onto the same file: one
// removed and installed again, or another writable folder, is opened anew.
TEST_F(DatabaseFilesTest, AKeptHandleIsLetGoOnceItsFileIsReplaced) {
    createProfile();
    closeBoth();
    ASSERT_TRUE(db()->copyData(DB_NAME));
    db()->openSqlite();
    // The fresh copy has no user rows. A handle still on the old file would find the profile there
    // and answer false.
    EXPECT_TRUE(db()->isFirstLanding(TABLE_USER));
    db()->closeSqlite();

    createProfile();
    closeBoth();
    std::filesystem::remove(writableFile(DB_NAME));
    // SQLite takes a file of zero bytes as a valid database without tables. The old file would
    // also answer false here, because it holds a profile, so the logged error is what proves the
    // new file was opened.
    engine::FileUtils::getInstance()->writeStringToFile("", writableFile(DB_NAME));
    db()->openSqlite();
    EXPECT_FALSE(db()->isFirstLanding(TABLE_USER));
    EXPECT_TRUE(logCapture().contains("no such table: t_qx_user"));
}

// A run killed with a change in the write-ahead log leaves the log beside its file; a file
// installed in its place must not take that change as its own.
TEST_F(DatabaseFilesTest, TheInstallCopyLeavesNoLogOfAnEarlierFile) {
    installDatabases();
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    // The child opens its own connections, since SQLite connections must not be carried across a
    // fork. It leaves through _exit, which runs no destructors or exit handlers, so nothing closes
    // the database and folds the log into it.
    if (child == 0) {
        openBoth();
        db()->initDB("Mira");
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Without this check the test would also pass if the child had left no log at all.
    ASSERT_TRUE(std::filesystem::exists(writableFile(DB_NAME) + "-wal"));

    ASSERT_TRUE(db()->copyData(DB_NAME));
    EXPECT_FALSE(std::filesystem::exists(writableFile(DB_NAME) + "-wal"));
    db()->openSqlite();
    EXPECT_TRUE(db()->isFirstLanding(TABLE_USER));
    db()->closeSqlite();
}

// The start-up opens both files in write-ahead mode and starts their logs, changing nothing
// they hold; another program still opens them as plain databases.
TEST_F(DatabaseFilesTest, TheStartUpLeavesBothFilesInWriteAheadModeWithTheirLogsStarted) {
    createProfile();
    closeBoth();
    db()->closeIdleFiles();
    const std::string gold = querySql(DB_NAME, "SELECT goldNum FROM t_qx_user");

    db()->prepareFiles();
    for (const char* name : {DB_NAME, STRATEGY_DB_NAME}) {
        SCOPED_TRACE(name);
        // Write-ahead mode is stored in the database file itself, so a separate query sees it too.
        // The log would normally vanish with the last connection, so its bytes show that a handle
        // is kept although both files count as closed below.
        EXPECT_EQ(querySql(name, "PRAGMA journal_mode"), "wal");
        EXPECT_EQ(querySql(name, "PRAGMA user_version"), "0");
        EXPECT_GT(std::filesystem::file_size(writableFile(name) + "-wal"), 0u);
    }
    EXPECT_FALSE(db()->isSqliteOpen());
    EXPECT_FALSE(db()->isStrategySqliteOpen());
    EXPECT_EQ(querySql(DB_NAME, "SELECT goldNum FROM t_qx_user"), gold);
    EXPECT_EQ(querySql(STRATEGY_DB_NAME, "SELECT uid FROM t_qx_user_strategy"), user()->uid);
}
