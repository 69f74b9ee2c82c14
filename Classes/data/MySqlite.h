#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "core/Global.h"

struct sqlite3;
struct sqlite3_stmt;

// Every read and write of the two save files: the main file (profile, owned items, level
// results, descriptions) and the walkthrough file. Callers open the connections a unit of
// work needs, run any number of operations and close them again; no operation opens or
// closes a file by itself, except that a failed statement closes its connection, after
// which every operation on it fails until the next open. Opens nest: a connection opened
// again while open stays open until as many closes have come, so a unit of work may run
// inside another without closing the outer one's connection under it.
// Both files are kept in write-ahead-log mode with normal syncing: a commit appends to the
// log without waiting for the disk, and a kill or a power cut loses at most the last commits,
// never half of one. A closed connection keeps its handle and parsed statements for the
// next open, as long as the same file is still there.
class MySqlite {
public:
    // Levels of the whole game, in column order time011 ... time108.
    static constexpr int kLevelCount = 54;
    static constexpr int kMapCount = 10;
    // A player id has this many symbols; its buffer needs one byte more.
    static constexpr size_t kUidLength = 32;

    struct TollGate {
        std::string uid;
        std::array<int, kLevelCount> values{};
    };

    struct BallCount {
        std::string uid;
        std::array<int, kLevelCount> values{};
    };

    // The whole save as uploaded; field names are the upload's keys.
    struct UserData {
        int id = 0;
        std::string uid;
        std::string name;
        std::string email;
        std::string upass;
        int score = 0;
        std::string schedule;
        int goldNum = 0;
        int diamondNum = 0;
        int ballNum = 0;
        int cardNum = 0;
        int haveAD = 0;
        std::vector<int> propsIds;
        TollGate gate;
        BallCount ball;
        int catType = 0;
        std::string strategyInfo;
        int buyStrategyTimes = 0;
        std::string lastBuyStrategyTime;
        int watchAdsTimes = 0;
        std::string lastWatchAdsTime;
        int winRewardTimes = 0;
        std::string lastWinRewardTime;
    };

    static MySqlite* getInstance();
    static void destroyInstance();

    // Levels of map 1 to 10; 0 for any other map.
    static int levelCountOfMap(int mapId);
    // "time0%d%d" for maps 1 to 9, "time%d%d" for map 10; "" for a level the game does not have.
    static std::string levelColumnName(int mapId, int levelId);
    // The name of level column index (0 to kLevelCount - 1) in column order; "" outside.
    static std::string levelColumnName(int index);
    // The owned-item id under which a learnt spell is stored.
    static int magicPropId(Global::MAGIC_TYPE magic);

    // Whether the writable folder holds a file of that name.
    bool isFileExist(const std::string& name) const;
    // Installs the asset of that name into the writable folder. The file appears whole or
    // not at all; false (and a log line) when the asset is missing or a write fails.
    bool copyData(const std::string& name);

    void openSqlite();
    void closeSqlite();
    void openStrategySqlite();
    void closeStrategySqlite();
    bool isSqliteOpen() const { return _main.opens > 0; }
    bool isStrategySqliteOpen() const { return _strategy.opens > 0; }
    // Lets go of the handles kept by closed connections, so the next open opens its file anew,
    // as a new process would.
    void closeIdleFiles();
    // Opens both files and starts their logs, so that what a run's first open and first commit
    // cost falls on the start-up rather than on the frame of the first save.
    void prepareFiles();

    // Makes the writes up to the matching commit, to both files, one change: a kill, or a
    // failed statement (which closes the main connection), before the commit leaves none of
    // them stored, and every later statement of the change fails. Between the two, walkthrough
    // statements run on the main connection, which needs to be open. Transactions nest; only
    // the outermost commit stores. False when nothing was begun or committed.
    // Each file commits on its own; the main file's commit decides: it holds a copy of the
    // walkthrough rows as the change left them, which the walkthrough file is brought back to
    // when it is first opened after a kill between the two commits.
    bool beginTransaction();
    bool commitTransaction();
    // A whole change of the save: opens both files, runs the writes as one transaction,
    // uploads the stored save once it is stored, and closes both. False when nothing of it
    // was stored; the caller then keeps its change out of the profile.
    bool storeChange(const std::function<void()>& writes);

    // Whether a table of the main file has no row; false on a failure or for a table the
    // main file does not have.
    bool isFirstLanding(const std::string& table);
    bool isExistStrategyData(const std::string& uid);
    void initStrategyDB(const std::string& uid);

    // Stored text to plain text and back: the same operation both ways. Null reads as "".
    static std::string encryData(const char* text);
    // A new player id of kUidLength symbols and its terminator; nothing is written when the
    // buffer holds fewer than kUidLength + 1 bytes.
    static void createUid(char* buffer, size_t capacity);

    // Creates the rows of a new player, all of them or, on a failure, none; false then.
    bool initDB(const std::string& nickname);
    void initUserInfoFromDB();
    void initUserInfoFromStrategyDB();
    // The stored numbers of the profile; false when the value was not stored.
    bool setGoldNum(int gold);
    bool setDiamondNum(int diamonds);
    bool setBallNum(int balls);
    bool setCardNum(int cards);
    bool setScore(int score);
    void setStrategyInfo(const std::string& strategy);
    void setBuyStrategyTimes(int times, const std::string& date);
    void setWatchAdsTimes(int times, const std::string& date);
    void setWinRewardTimes(int times, const std::string& date);
    void insertToProp(int propId);

    // Reads the whole stored save of both files into the record; false when a read failed.
    bool assembleUserData(UserData& record);
    // Uploads the stored save; nothing is sent when a read fails.
    void sendDataToServer();

    int getLevelScore(int mapId, int levelId);
    bool isLevelFastTime(int mapId, int levelId, int seconds);
    void setLevelFastTime(int mapId, int levelId, int seconds);
    int getLevelFastTime(int mapId, int levelId);
    int getLevelBall(int mapId, int levelId);
    void setLevelBall(int mapId, int levelId, int balls);
    // The sum of all best times once the game's last level has one, else 0.
    int missionCompletedTime();
    // The furthest map the player may play, 1 to 10; 0 on a failed read.
    int mapPlaySchedule();
    // The map's group of the schedule text; "" when there is none.
    std::string getLevelSchedule(int mapId);
    // Advances or resets the frontier map's group after a won level.
    void setLevelSchedule(int mapId, int levelId);
    // Fills one open-level flag and one ball count per level of the map.
    void getMapInfo(int mapId, int* flags, int* balls);

    // Fills buffers[id - 1] with the description of cat or light id 1 to 11.
    void catAndLightDesc(char* buffers[], size_t capacity);
    // Fills the buffer with the description of card 1 to 42.
    void cardDesc(char* buffer, int cardId, size_t capacity);

private:
    using Row = std::vector<std::string>;
    using Value = std::variant<std::monostate, int, std::string>;
    using RowHandler = std::function<void(const Row&)>;

    // Which file a handle has open: a file replaced or removed under a kept handle is another.
    struct FileId {
        unsigned long long device = 0;
        unsigned long long inode = 0;
        bool operator==(const FileId& other) const { return device == other.device && inode == other.inode; }
    };

    struct Connection {
        // Kept while the connection is closed, until its file changes.
        sqlite3* handle = nullptr;
        // Opens not yet matched by a close.
        int opens = 0;
        std::string path;
        FileId file;
        bool strategyAttached = false;
        FileId attachedFile;
        // Statements parsed on this handle, by their text.
        std::unordered_map<std::string, sqlite3_stmt*> statements;
    };

    // The change between the outermost begin and its commit.
    struct Unit {
        // Begins not yet matched by a commit.
        int depth = 0;
        // A statement of the change failed: nothing of it may be stored any more.
        bool failed = false;
        // The change wrote walkthrough rows, whose copy the main file then takes.
        bool wroteStrategy = false;
    };

    MySqlite() = default;
    ~MySqlite();

    // True when the file was opened anew rather than through a kept handle.
    static bool open(Connection& connection, const char* fileName, const char* errorLine);
    static bool openHandle(Connection& connection, const std::string& path);
    static bool isKeptHandleOn(const Connection& connection, const std::string& path);
    // One close of the caller's: the last of them undoes a transaction not committed and keeps
    // the handle for the next open.
    static void release(Connection& connection);
    // Closes the handle whatever the opens; a transaction not committed is undone.
    static void close(Connection& connection);
    void closeConnectionsOn(const std::string& name);
    // Runs one statement on the connection and hands each row to the handler once the
    // statement is finished, so a handler may run further statements on the same
    // connection. A failure logs the line (table, error text) and closes the connection.
    bool execute(Connection& connection, const char* failureLine, const char* table, const std::string& sql,
                 const std::vector<Value>& values, const RowHandler& onRow = nullptr);
    void fail(Connection& connection, const char* failureLine, const char* table, const std::string& error);
    static sqlite3_stmt* prepared(Connection& connection, const std::string& sql);
    bool attachStrategy();
    void startLog(const char* schema);
    bool matchStrategyToCopy();
    bool copyStrategyRows();
    // Runs "verb table rest" on the walkthrough rows.
    void writeStrategy(const char* failureLine, const char* verb, const std::string& rest,
                       const std::vector<Value>& values);
    // Where walkthrough statements run: on the main connection during a change, so that the
    // change covers both files.
    Connection& strategyConnection();
    std::string strategyTable() const;

    bool insertProfileRows(const std::string& uid, const std::string& nickname);
    bool readLevelValue(int mapId, int levelId, const char* backup, int& value);
    void writeLevelValue(int mapId, int levelId, const char* backup, int value);
    bool setUserNumber(const char* column, int value);
    void setDailyCounter(const char* countColumn, const char* dateColumn, const char* failureLine, int times,
                         const std::string& date);
    std::string readSchedule(bool& ok);

    static void userCallback(const Row& row);
    static void userPropCallback(const Row& row);
    static void initUserInfoFromStrategyDBCallback(const Row& row);
    static void sendDataToServerCallback1(const Row& row, UserData& record);
    static void sendDataToServerCallback2(const Row& row, UserData& record);
    static void sendDataToServerCallback3(const Row& row, UserData& record);
    static void sendDataToServerCallback4(const Row& row, UserData& record);
    static void userStrategySqlCallback(const Row& row, UserData& record);
    static void isLevelFastTimeCallback(const Row& row, int& value);
    static void missionCompletedTimeCallback(const Row& row, std::array<int, kLevelCount>& times);
    static void mapPlayScheduleCallback(const Row& row, std::vector<int>& times);
    static void getLevelScheduleCallback(const Row& row, std::string& schedule);
    void getMapLightInfoCallback(const Row& row, int mapId, int* flags);
    static void getMapBallInfoCallback(const Row& row, int mapId, int* balls);
    static void catAndLightDescCallback(const Row& row, char* buffers[], size_t capacity);
    static void cardDescCallback(const Row& row, char* buffer, size_t capacity);

    Connection _main;
    Connection _strategy;
    Unit _unit;

    static MySqlite* _mySqlite;
};
