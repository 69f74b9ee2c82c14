/*
 * Keeps the player's save in two SQLite files, one for profile, items and level results, one for
 * walkthrough purchases, and moves rows between them and UserInfo or an upload record. Queries and
 * updates pass through execute, which caches statements, binds values, and closes the connection
 * on failure. Opens are counted and handles kept between uses. Writes that belong together run
 * between beginTransaction and commitTransaction, or inside storeChange, with the walkthrough file
 * attached to the main connection. Map progress is worked out from stored best times and the
 * schedule text.
 */
#include "data/MySqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>
#include <system_error>

#include <sys/stat.h>

#include "base/Log.h"
#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "data/SynchroizeData.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"

using namespace engine;

namespace {

// Stored numbers pass through this key so the file does not show them at a glance. It is
// part of the file format: every save ever written can only be read back with it.
const char kScramblerKey[] = "5d41c0a7e39b28f46a1e7c03b9d5f812";
constexpr size_t kScramblerKeyLength = sizeof(kScramblerKey) - 1;
static_assert(kScramblerKeyLength == 32, "the scrambler key has 32 symbols");

const char kUidAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
constexpr unsigned long kUidAlphabetSize = sizeof(kUidAlphabet) - 1;
constexpr int kUidPasses = 100000;
constexpr size_t kUidBufferSize = 35;
// The platform's 48-bit generator: x <- (a x + c) mod 2^48, its state in three 16-bit words,
// the lowest first.
constexpr uint64_t kRandMultiplier = 0x5DEECE66DULL;
constexpr uint64_t kRandIncrement = 0xB;
constexpr uint64_t kRandMask = (1ULL << 48) - 1;
constexpr int kRandWordBits = 16;
constexpr uint64_t kRandWordMask = 0xFFFF;

// The same counts stand in UserInfo's table, which writes the walkthrough text. The two must
// change together, along with the literals below that hold one group per map.
constexpr int kLevelsPerMap[] = {4, 5, 6, 4, 6, 5, 5, 6, 5, 8};
static_assert(std::size(kLevelsPerMap) == MySqlite::kMapCount, "one level count per map");
constexpr int kLastMap = 10;

// The level whose best time moves the frontier on: the last of maps 1 to 9, the first of map 10.
struct Level {
    int mapId;
    int levelId;
};
constexpr Level kFrontierLevels[] = {{1, 4}, {2, 5}, {3, 6}, {4, 4}, {5, 6}, {6, 5}, {7, 5}, {8, 6}, {9, 5}, {10, 1}};
constexpr int kLastLevelOfGame = MySqlite::kLevelCount - 1;

// The schedule groups of the maps whose in-order run of wins is tracked.
struct SchedulePatterns {
    const char* first;
    const char* allButLast;
    const char* complete;
    const char* reset;
};
// A group has one digit per level, zero until that level is won in turn. On a five-level map wins
// in order give 10000, 12000, 12300, 12340 and 12345.
const SchedulePatterns kFiveLevelPatterns = {"10000", "12340", "12345", "00000"};
const SchedulePatterns kSixLevelPatterns = {"100000", "123450", "123456", "000000"};
struct MapPatterns {
    int mapId;
    const SchedulePatterns* patterns;
};
// Maps 1, 4 and 10 have no entry, so patternsOfMap gives null for them; they open by the two
// tables that follow.
const MapPatterns kMapPatterns[] = {{2, &kFiveLevelPatterns}, {3, &kSixLevelPatterns},  {5, &kSixLevelPatterns},
                                    {6, &kFiveLevelPatterns}, {7, &kFiveLevelPatterns}, {8, &kSixLevelPatterns},
                                    {9, &kFiveLevelPatterns}};
// Maps whose level k + 1 opens once level k has a best time.
constexpr int kStepByStepMaps[] = {1, 4};
// Map 10's two branches: the levels (from 1) that must have a best time before a level opens.
struct LevelUnlock {
    int levelId;
    std::vector<int> requiredLevels;
};
// Two chains, 1 to 3 and 4 to 6, meet at level 7, which needs both 3 and 6. An empty list means
// open from the start.
const LevelUnlock kLastMapUnlocks[] = {{1, {}}, {2, {1}}, {3, {2}}, {4, {}}, {5, {4}}, {6, {5}}, {7, {3, 6}}, {8, {7}}};

// Groups are found between separators, so the text starts and ends with one. With 54 digits and 11
// commas it is 65 characters long, within the 99 kept on reading.
const char* const kInitialSchedule = ",0000,00000,000000,0000,000000,00000,00000,000000,00000,00000000,";
constexpr char kScheduleSeparator = ',';
constexpr size_t kScheduleCapacity = 99;
constexpr size_t kScheduleGroupCapacity = 9;
// The same text that UserInfo::convertStrategeListToString gives for an empty list.
const char* const kNothingBought = "0000/00000/000000/0000/000000/00000/00000/000000/00000/00000000";

constexpr int kUserRowId = 1;
constexpr int kStrategyRowId = 1;
// The level table holds two rows with the same columns, one for best times and one for balls.
// Reads and updates choose between them by the text in the backup column, not by id.
constexpr int kBestTimeRowId = 1;
constexpr int kBallRowId = 2;
const char* const kBestTimeRow = "1";
const char* const kBallRow = "2";
const char* const kBlankText = " ";
const char* const kZero = "0";
const char* const kOne = "1";
// fileOwnedItem turns these two into cat 1 and light 1, the numbers that the play choices in
// UserInfo default to.
constexpr int kStarterCatPropId = 1;
constexpr int kStarterLightPropId = 11;

// Column positions of whole-row reads, from 0.
constexpr size_t kUserUid = 1;
// These positions serve the SELECT * reads and match the order in which insertProfileRows and
// initStrategyDB list their values, so moving a column means changing all of them.
constexpr size_t kUserName = 2;
constexpr size_t kUserEmail = 3;
constexpr size_t kUserUpass = 4;
constexpr size_t kUserScore = 5;
constexpr size_t kUserSchedule = 6;
constexpr size_t kUserGold = 7;
constexpr size_t kUserDiamond = 8;
constexpr size_t kUserBall = 9;
constexpr size_t kUserCard = 10;
constexpr size_t kUserHaveAd = 11;
constexpr size_t kUserCatType = 14;
constexpr size_t kGateUid = 1;
constexpr size_t kGateFirstLevel = 2;
constexpr size_t kStrategyText = 2;
constexpr size_t kStrategyBuyTimes = 3;
constexpr size_t kStrategyLastBuy = 4;
constexpr size_t kStrategyWatchTimes = 5;
constexpr size_t kStrategyLastWatch = 6;
constexpr size_t kStrategyWinTimes = 7;
constexpr size_t kStrategyLastWin = 8;

constexpr float kScoreSeconds = 1800.0f;
constexpr int kLastCatOrLightId = 11;
constexpr int kCardCount = 42;
constexpr int kCardPropOffset = 30;

// Where a stored owned-item id goes in the profile.
struct PropRange {
    int firstId;
    int lastId;
    std::vector<int> UserInfo::*list;
    int offset;
};
// The offset turns an item id into the number within its kind: 13 lies in 11 to 16 and becomes
// light 3. The first matching range wins, so ranges must not overlap, and the magic ids 100 to 106
// must stay outside them.
const PropRange kPropRanges[] = {
    {1, 5, &UserInfo::ownedPlayers, 0},        {11, 16, &UserInfo::ownedLights, 10},
    {31, 72, &UserInfo::ownedCards, 30},       {121, 150, &UserInfo::ownedDiaries, 120},
    {151, INT_MAX, &UserInfo::ownedTips, 150},
};
struct MagicProp {
    int propId;
    Global::MAGIC_TYPE magic;
};
constexpr MagicProp kMagicProps[] = {
    {100, Global::MAGIC_SEED},      {101, Global::MAGIC_STAR},      {102, Global::MAGIC_DOOR},
    {103, Global::MAGIC_STONE},     {104, Global::MAGIC_HOURGLASS}, {105, Global::MAGIC_MOON},
    {106, Global::MAGIC_LIGHTNING},
};

const char* const kOpenError = "sqlite open error";
const char* const kStrategyOpenError = "sqlite strategydb open error";
const char* const kNotOpen = "database is not open";
const char* const kNoSuchLevel = "no such level";
const char* const kNoSuchTable = "no such table";
const char* const kNoPlayerId = "no player id";
const char* const kNoTransaction = "no change was begun";
const char* const kUnitFailed = "an earlier write of this change failed";

const char* const kSelectLine = "select %s error:%s";
const char* const kSelectDataLine = "select data %s error:%s";
const char* const kSelectDataCommaLine = "select data %s, error:%s";
const char* const kInsertDataLine = "insert data %s error:%s";
const char* const kInsertTimeLine = "insert time %s error:%s";
const char* const kInsertBallLine = "insert ball %s error:%s";
const char* const kInsertPropLine = "insert data to %s error:%s";
const char* const kUpdateDataLine = "update data %s error:%s";
const char* const kUpdateStrategyLine = "update strategy %s error:%s";
const char* const kUpdateBuyLine = "update buyStrategyTimes %s error:%s";
const char* const kUpdateWatchLine = "update watchAdsTimes %s error:%s";
const char* const kUpdateWinLine = "update winRewardTimes %s error:%s";
const char* const kBeginLine = "begin save %s error:%s";
const char* const kCommitLine = "commit save %s error:%s";
const char* const kAttachLine = "attach %s error:%s";
const char* const kCopyRowsLine = "copy walkthrough rows to %s error:%s";
const char* const kRestoreRowsLine = "restore walkthrough rows from %s error:%s";
const char* const kPrepareLine = "prepare %s error:%s";
const char* const kCopyMissingLine = "copy %s error: the asset is missing or empty";
const char* const kCopyWriteLine = "copy %s error: cannot write %s";

const char* const kTemporarySuffix = ".part";
// What SQLite keeps beside a database file: a log or journal left by an earlier file of the
// same name would be played into a newly installed one.
const char* const kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// Write-ahead logging lets a commit append to the log without waiting for the disk; with
// normal syncing a power cut may lose the last commits but never leaves half of one. A file
// that cannot switch (a read-only folder) keeps its rollback journal, as whole, only slower.
const char* const kJournalModeSql = "PRAGMA %s.journal_mode = WAL; PRAGMA %s.synchronous = NORMAL";
const char* const kMainSchema = "main";

// Savepoints rather than BEGIN and COMMIT, so a unit of work that makes its own writes one
// change may run inside a larger one; releasing the outermost savepoint commits.
const char* const kBeginSql = "SAVEPOINT save";
const char* const kCommitSql = "RELEASE save";
const char* const kAttachedSchema = "strategy";
// The walkthrough rows as the main file's last commit left them.
const char* const kStrategyCopyTable = "t_qx_user_strategy_copy";

const std::string& field(const std::vector<std::string>& row, size_t index) {
    // One shared empty string lets a short row still give a valid reference; the number readers
    // turn it into 0.
    static const std::string empty;
    return index < row.size() ? row[index] : empty;
}

// One decimal integer from the front of the text, clamped to int; 0 when there is none.
int scanInt(const std::string& text) {
    // Text after the digits is ignored, and too large a number stops at the end of the range: 12ab
    // gives 12, 3000000000 gives 2147483647.
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

int unscrambleInt(const std::string& stored) { return scanInt(MySqlite::encryData(stored.c_str())); }

std::string scrambledNumber(int value) { return MySqlite::encryData(std::to_string(value).c_str()); }

// Moves the platform's generator on by that many draws at once, leaving it where the draws
// one by one would: k steps of x <- a x + c are one step of x <- A x + C, composed by squaring.
void skipDraws(uint64_t draws) {
    // seed48 returns the state it replaces, so reading the state means setting it to zero for a
    // moment; the call at the end puts the advanced state in.
    unsigned short words[3] = {};
    const unsigned short* previous = seed48(words);
    uint64_t state = 0;
    for (int word = 2; word >= 0; --word) {
        state = (state << kRandWordBits) | previous[word];
    }
    // The pair starts as the step that changes nothing, and takes in one doubled step for each set
    // bit of the count: 5 draws are the 1-step followed by the 4-step.
    uint64_t multiplier = 1;
    uint64_t increment = 0;
    uint64_t stepMultiplier = kRandMultiplier;
    uint64_t stepIncrement = kRandIncrement;
    for (; draws > 0; draws >>= 1) {
        if (draws & 1) {
            // The product may run past 64 bits without harm, because the low 48 bits that the mask
            // keeps are right either way.
            multiplier = (multiplier * stepMultiplier) & kRandMask;
            increment = (increment * stepMultiplier + stepIncrement) & kRandMask;
        }
        // Taking a step twice gives a(ax + c) + c, so the new increment is c(a + 1). It needs the
        // old multiplier and therefore comes before the squaring.
        stepIncrement = (stepIncrement * (stepMultiplier + 1)) & kRandMask;
        stepMultiplier = (stepMultiplier * stepMultiplier) & kRandMask;
    }
    state = (state * multiplier + increment) & kRandMask;
    for (unsigned short& word : words) {
        word = static_cast<unsigned short>(state & kRandWordMask);
        state >>= kRandWordBits;
    }
    seed48(words);
}

const SchedulePatterns* patternsOfMap(int mapId) {
    for (const MapPatterns& entry : kMapPatterns) {
        if (entry.mapId == mapId) {
            return entry.patterns;
        }
    }
    return nullptr;
}

bool isStepByStepMap(int mapId) {
    return std::find(std::begin(kStepByStepMaps), std::end(kStepByStepMaps), mapId) != std::end(kStepByStepMaps);
}

// Start and length of the map's group in the schedule text; false when the text has too few separators.
bool findScheduleGroup(const std::string& schedule, int mapId, size_t& start, size_t& length) {
    // Map n's group lies after the n-th separator. In the initial text map 2 passes the commas at
    // 0 and 5, so its group starts at 6 and, with the next comma at 11, is 5 long.
    size_t separator = std::string::npos;
    for (int count = 0; count < mapId; ++count) {
        separator = schedule.find(kScheduleSeparator, separator == std::string::npos ? 0 : separator + 1);
        if (separator == std::string::npos) {
            return false;
        }
    }
    const size_t next = schedule.find(kScheduleSeparator, separator + 1);
    if (next == std::string::npos) {
        return false;
    }
    start = separator + 1;
    length = next - start;
    return true;
}

// The group after the map's level was won; false when the group stays as it is.
bool nextScheduleGroup(const SchedulePatterns& patterns, const std::string& group, int levelId, std::string& next) {
    const int levels = static_cast<int>(group.size());
    // With all but the last level won in order the run can no longer be lost: other levels leave
    // the group alone and only the last one completes it.
    if (group == patterns.allButLast) {
        if (levelId != levels) {
            return false;
        }
        next = patterns.complete;
        return true;
    }
    if (group == patterns.complete) {
        return false;
    }
    // Winning level 1 starts the run again from any earlier point. Handling it here also keeps the
    // look at the previous level, further down, from reaching index -1.
    if (levelId == 1) {
        next = patterns.first;
        return true;
    }
    const char digit = static_cast<char>('0' + levelId);
    const char previousDigit = static_cast<char>('0' + levelId - 1);
    // A level counts when its place is empty and the one before holds its own digit: level 2 turns
    // 10000 into 12000. Level 4 on 12000 finds a zero before it, and the run falls back to all
    // zeros.
    if (group[levelId - 1] == '0' && group[levelId - 2] == previousDigit) {
        next = group;
        next[levelId - 1] = digit;
        return true;
    }
    next = patterns.reset;
    return true;
}

// Map 1 gives time011, time012, time013, time014. An unknown map gives an empty text, which makes
// no valid SELECT, so getMapInfo checks the map first.
std::string joinedLevelColumns(int mapId) {
    std::string columns;
    for (int levelId = 1; levelId <= MySqlite::levelCountOfMap(mapId); ++levelId) {
        if (!columns.empty()) {
            columns += ", ";
        }
        columns += MySqlite::levelColumnName(mapId, levelId);
    }
    return columns;
}

void copyText(char* buffer, const std::string& text, size_t capacity) {
    if (buffer == nullptr || capacity == 0) {
        return;
    }
    // One byte is kept for the closing zero. With capacity 5 and two letters followed by a
    // three-byte character, the length starts at 4, steps back over two continuation bytes to 2,
    // and only the letters are copied.
    size_t length = std::min(text.size(), capacity - 1);
    // A cut inside a multi-byte character would leave half a character for the label.
    while (length < text.size() && length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
        --length;
    }
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

void fileOwnedItem(UserInfo* user, int propId) {
    // Magic ids are matched one by one because they lead to enum values; the rest go by range. An
    // id in neither table, such as 80, is dropped silently and no list changes.
    for (const MagicProp& entry : kMagicProps) {
        if (entry.propId == propId) {
            user->masteredMagics.push_back(entry.magic);
            return;
        }
    }
    for (const PropRange& range : kPropRanges) {
        if (propId >= range.firstId && propId <= range.lastId) {
            (user->*range.list).push_back(propId - range.offset);
            return;
        }
    }
}

bool isMainTable(const std::string& table) {
    // A table name cannot be bound as a value, so a caller's name is checked against this list
    // before it is joined to the SQL.
    for (const char* name :
         {TABLE_USER, TABLE_USER_PROPS, TABLE_PROPS, TABLE_NOTICE, TABLE_DISCOUNT, TABLE_TOLL_GATE}) {
        if (table == name) {
            return true;
        }
    }
    return false;
}

std::string userTableSql(const std::string& columns) {
    return std::string("SELECT ") + columns + " FROM " + TABLE_USER + " WHERE id = ?";
}

std::string tollGateSql(const std::string& columns) {
    return std::string("SELECT ") + columns + " FROM " + TABLE_TOLL_GATE + " WHERE backup = ?";
}

bool fileIdOf(const std::string& path, unsigned long long& device, unsigned long long& inode) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return false;
    }
    device = status.st_dev;
    inode = status.st_ino;
    return true;
}

void useWriteAheadLog(sqlite3* handle, const char* schema) {
    char sql[96];
    std::snprintf(sql, sizeof(sql), kJournalModeSql, schema, schema);
    sqlite3_exec(handle, sql, nullptr, nullptr, nullptr);
}

std::string attachedStrategyTable() { return std::string(kAttachedSchema) + "." + TABLE_USER_STRATEGY; }

std::string strategyCopyTable() { return std::string(kMainSchema) + "." + kStrategyCopyTable; }

}  // namespace

MySqlite* MySqlite::_mySqlite = nullptr;

MySqlite* MySqlite::getInstance() {
    if (_mySqlite == nullptr) {
        _mySqlite = new (std::nothrow) MySqlite();
        if (_mySqlite == nullptr) {
            Director::getInstance()->end();
        }
    }
    return _mySqlite;
}

void MySqlite::destroyInstance() {
    delete _mySqlite;
    _mySqlite = nullptr;
}

MySqlite::~MySqlite() {
    close(_main);
    close(_strategy);
}

int MySqlite::levelCountOfMap(int mapId) {
    if (mapId < 1 || mapId > kMapCount) {
        return 0;
    }
    return kLevelsPerMap[mapId - 1];
}

std::string MySqlite::levelColumnName(int mapId, int levelId) {
    if (levelId < 1 || levelId > levelCountOfMap(mapId)) {
        return "";
    }
    char name[16];
    // Maps 1 to 9 get a leading zero, so map 1 level 4 is time014 and map 10 level 1 is time101.
    std::snprintf(name, sizeof(name), mapId > 9 ? "time%d%d" : "time0%d%d", mapId, levelId);
    return name;
}

std::string MySqlite::levelColumnName(int index) {
    if (index < 0) {
        return "";
    }
    // Each map's levels are taken off the index until it falls inside a map: 4 is past map 1's
    // four levels, becomes 0, and names map 2's first level, time021.
    for (int mapId = 1; mapId <= kMapCount; ++mapId) {
        if (index < levelCountOfMap(mapId)) {
            return levelColumnName(mapId, index + 1);
        }
        index -= levelCountOfMap(mapId);
    }
    return "";
}

int MySqlite::magicPropId(Global::MAGIC_TYPE magic) {
    for (const MagicProp& entry : kMagicProps) {
        if (entry.magic == magic) {
            return entry.propId;
        }
    }
    return 0;
}

bool MySqlite::isFileExist(const std::string& name) const {
    if (name.empty()) {
        return false;
    }
    std::error_code error;
    return std::filesystem::is_regular_file(FileUtils::getInstance()->getWritablePath() + name, error);
}

bool MySqlite::copyData(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    const std::string assetPath = name.empty() ? "" : files->fullPathForFilename(name);
    const std::vector<unsigned char> bytes =
        assetPath.empty() ? std::vector<unsigned char>() : files->getDataFromFile(assetPath);
    // The asset is read before anything is touched, so a missing one leaves the installed file and
    // its connections as they were.
    if (bytes.empty()) {
        log(kCopyMissingLine, name.c_str());
        return false;
    }
    const std::string target = files->getWritablePath() + name;
    // Handles go first, because a standing connection still uses the log files that are removed
    // next.
    closeConnectionsOn(name);
    for (const char* suffix : kJournalSuffixes) {
        std::error_code error;
        std::filesystem::remove(target + suffix, error);
    }
    if (!files->replaceFileWithData(bytes, target, target + kTemporarySuffix)) {
        log(kCopyWriteLine, name.c_str(), target.c_str());
        return false;
    }
    return true;
}

void MySqlite::openSqlite() { open(_main, DB_NAME, kOpenError); }

// A unit of work closed without its commit ends here, undone; one whose connection a failed
// statement closed stays failed until its commits have come.
void MySqlite::closeSqlite() {
    const bool wasOpen = _main.opens > 0;
    release(_main);
    if (wasOpen && _main.opens == 0) {
        _unit = Unit();
    }
}

// The walkthrough rows are mended from the main file's copy before anything reads them, in
// case the last run was killed between the two files' commits.
void MySqlite::openStrategySqlite() {
    // open is true only for a fresh handle, so nested opens skip the mending. The main file is
    // opened just for the attach and then handed back; its handle is kept, with the walkthrough
    // file attached, for the next user.
    if (open(_strategy, STRATEGY_DB_NAME, kStrategyOpenError) && isFileExist(DB_NAME)) {
        open(_main, DB_NAME, kOpenError);
        attachStrategy();
        release(_main);
    }
}

void MySqlite::closeStrategySqlite() { release(_strategy); }

void MySqlite::prepareFiles() {
    // Opening a database file that is not there would create an empty one, so nothing is opened
    // until both are installed.
    if (!isFileExist(DB_NAME) || !isFileExist(STRATEGY_DB_NAME)) {
        return;
    }
    openSqlite();
    openStrategySqlite();
    if (attachStrategy()) {
        for (const char* schema : {kMainSchema, kAttachedSchema}) {
            startLog(schema);
        }
    }
    closeSqlite();
    closeStrategySqlite();
}

// Rewriting a file's version number, as it is, is the least write that starts its log.
void MySqlite::startLog(const char* schema) {
    int version = 0;
    const std::string pragma = std::string("PRAGMA ") + schema + ".user_version";
    if (execute(_main, kPrepareLine, schema, pragma, {},
                [&version](const Row& row) { version = scanInt(field(row, 0)); })) {
        execute(_main, kPrepareLine, schema, pragma + " = " + std::to_string(version), {});
    }
}

void MySqlite::closeIdleFiles() {
    for (Connection* connection : {&_main, &_strategy}) {
        if (connection->opens == 0) {
            close(*connection);
        }
    }
}

// A file about to be replaced: a handle on it could only reach the old file.
void MySqlite::closeConnectionsOn(const std::string& name) {
    // The main connection may hold the walkthrough file too, through the attach, so replacing that
    // file ends it as well, together with any change in progress.
    if (name == DB_NAME || (name == STRATEGY_DB_NAME && _main.strategyAttached)) {
        close(_main);
        _unit = Unit();
    }
    if (name == STRATEGY_DB_NAME) {
        close(_strategy);
    }
}

bool MySqlite::open(Connection& connection, const char* fileName, const char* errorLine) {
    // False here does not mean closed: it says that this call made no new handle. The count tells
    // whether the connection may be used.
    if (connection.opens > 0) {
        ++connection.opens;
        return false;
    }
    const std::string path = FileUtils::getInstance()->getWritablePath() + fileName;
    // An idle handle is used again only while the path still leads to the same file on disk.
    if (connection.handle != nullptr && !isKeptHandleOn(connection, path)) {
        close(connection);
    }
    const bool anew = connection.handle == nullptr;
    if (anew && !openHandle(connection, path)) {
        log("%s", errorLine);
        // SQLite can hand back a handle even when opening fails, and that one has to be closed as
        // well.
        close(connection);
        return false;
    }
    connection.opens = 1;
    return anew;
}

bool MySqlite::openHandle(Connection& connection, const std::string& path) {
    if (sqlite3_open(path.c_str(), &connection.handle) != SQLITE_OK) {
        return false;
    }
    connection.path = path;
    fileIdOf(path, connection.file.device, connection.file.inode);
    useWriteAheadLog(connection.handle, kMainSchema);
    return true;
}

bool MySqlite::isKeptHandleOn(const Connection& connection, const std::string& path) {
    FileId current;
    if (path != connection.path || !fileIdOf(path, current.device, current.inode) || !(current == connection.file)) {
        return false;
    }
    // With the walkthrough attached the handle stands on two files, and both must still be the
    // ones it was opened on.
    if (!connection.strategyAttached) {
        return true;
    }
    FileId attached;
    const std::string attachedPath = FileUtils::getInstance()->getWritablePath() + STRATEGY_DB_NAME;
    return fileIdOf(attachedPath, attached.device, attached.inode) && attached == connection.attachedFile;
}

void MySqlite::release(Connection& connection) {
    // Inner closes only count down, so a method that opens and closes for itself can run inside a
    // caller's open stretch.
    if (connection.opens > 1) {
        --connection.opens;
        return;
    }
    connection.opens = 0;
    // Autocommit off means that a transaction was begun and not finished. It is undone now because
    // the handle is kept, and the next user would otherwise start inside it.
    if (connection.handle != nullptr && sqlite3_get_autocommit(connection.handle) == 0) {
        sqlite3_exec(connection.handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void MySqlite::close(Connection& connection) {
    // Statements are finalised before the handle, since sqlite3_close_v2 would otherwise keep the
    // connection alive until the last of them went.
    for (const auto& entry : connection.statements) {
        sqlite3_finalize(entry.second);
    }
    connection.statements.clear();
    if (connection.handle != nullptr) {
        sqlite3_close_v2(connection.handle);
        connection.handle = nullptr;
    }
    // What describes the handle is reset with it, so the next open starts afresh and attaches
    // again. The unit is left alone here, because its failed mark has to outlive a close made by
    // fail.
    connection.opens = 0;
    connection.path.clear();
    connection.file = FileId();
    connection.strategyAttached = false;
    connection.attachedFile = FileId();
}

void MySqlite::fail(Connection& connection, const char* failureLine, const char* table, const std::string& error) {
    log(failureLine, table, error.c_str());
    // The mark makes the rest of the unit fail up to its last commit, even if the connection is
    // opened again in between.
    if (&connection == &_main && _unit.depth > 0) {
        _unit.failed = true;
    }
    if (connection.opens == 0) {
        return;
    }
    if (connection.handle != nullptr && sqlite3_get_autocommit(connection.handle) == 0) {
        sqlite3_exec(connection.handle, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    close(connection);
}

// The walkthrough file joins the main connection for the unit, so one transaction covers the
// writes to both files and its reads see its own writes. Under write-ahead logging each file
// commits whole on its own, in no order a kill respects; the copy of the walkthrough rows that
// the main file commits with the unit makes its commit the one that counts.
bool MySqlite::beginTransaction() {
    // The depth rises even when the begin fails, so each begin must be followed by one
    // commitTransaction, whatever it returned.
    const bool outermost = _unit.depth++ == 0;
    if (outermost) {
        _unit.failed = false;
        _unit.wroteStrategy = false;
    }
    // The attach has to come before the savepoint, which starts the transaction; inner levels rely
    // on the outermost one having done it.
    if (_unit.failed || (outermost && !attachStrategy())) {
        _unit.failed = true;
        return false;
    }
    return execute(_main, kBeginLine, DB_NAME, kBeginSql, {});
}

bool MySqlite::commitTransaction() {
    if (_unit.depth == 0) {
        log(kCommitLine, DB_NAME, kNoTransaction);
        return false;
    }
    const bool outermost = _unit.depth == 1;
    // Copied before the savepoint is released, so that the copy belongs to the same commit. Inner
    // levels leave it to the outermost, and a unit that wrote no walkthrough row skips it.
    const bool copied = !outermost || !_unit.wroteStrategy || copyStrategyRows();
    // A failed unit has already been rolled back by fail, so there is no savepoint left to
    // release.
    const bool committed = !_unit.failed && copied && execute(_main, kCommitLine, DB_NAME, kCommitSql, {});
    // The depth falls only after the release, since fail marks the unit only while it is above 0.
    // At 0 the marks are cleared for the next unit.
    if (--_unit.depth == 0) {
        _unit.failed = false;
        _unit.wroteStrategy = false;
    }
    return committed;
}

bool MySqlite::copyStrategyRows() {
    const std::string copy = strategyCopyTable();
    const std::string rows = "SELECT * FROM " + attachedStrategyTable();
    // WHERE 0 matches nothing, so a missing table is made with its columns alone; the rows are
    // then replaced as a whole.
    return execute(_main, kCopyRowsLine, DB_NAME, "CREATE TABLE IF NOT EXISTS " + copy + " AS " + rows + " WHERE 0",
                   {}) &&
           execute(_main, kCopyRowsLine, DB_NAME, "DELETE FROM " + copy, {}) &&
           execute(_main, kCopyRowsLine, DB_NAME, "INSERT INTO " + copy + " " + rows, {});
}

// The main file's copy decides what the walkthrough rows are; only a walkthrough file that
// differs from it is written, so a read-only save still opens. A main file without a copy
// takes one of the rows as they are.
bool MySqlite::matchStrategyToCopy() {
    // A query that finds nothing still succeeds, so this flag, not the return value, tells whether
    // the table is there.
    bool hasCopy = false;
    const bool looked =
        execute(_main, kRestoreRowsLine, DB_NAME,
                std::string("SELECT 1 FROM ") + kMainSchema + ".sqlite_master WHERE type = 'table' AND name = ?",
                {std::string(kStrategyCopyTable)}, [&hasCopy](const Row&) { hasCopy = true; });
    if (!looked) {
        return false;
    }
    const std::string copy = strategyCopyTable();
    const std::string rows = attachedStrategyTable();
    if (!hasCopy) {
        return execute(_main, kCopyRowsLine, DB_NAME, "CREATE TABLE " + copy + " AS SELECT * FROM " + rows, {});
    }
    bool differs = false;
    // EXCEPT is taken both ways, because one way misses rows that stand only on the other side. It
    // treats two nulls as equal, which matters as initStrategyDB leaves a null in the last column.
    // One differing row is enough, hence the limit.
    const bool compared =
        execute(_main, kRestoreRowsLine, DB_NAME,
                "SELECT 1 FROM (SELECT * FROM " + copy + " EXCEPT SELECT * FROM " + rows +
                    ") UNION ALL SELECT 1 FROM (SELECT * FROM " + rows + " EXCEPT SELECT * FROM " + copy + ") LIMIT 1",
                {}, [&differs](const Row&) { differs = true; });
    if (!compared || !differs) {
        return compared;
    }
    // The savepoint makes the delete and the insert one step, so being killed between them cannot
    // leave the table empty; if one of them fails, fail rolls both back.
    return execute(_main, kRestoreRowsLine, DB_NAME, "SAVEPOINT restore", {}) &&
           execute(_main, kRestoreRowsLine, DB_NAME, "DELETE FROM " + rows, {}) &&
           execute(_main, kRestoreRowsLine, DB_NAME, "INSERT INTO " + rows + " SELECT * FROM " + copy, {}) &&
           execute(_main, kRestoreRowsLine, DB_NAME, "RELEASE restore", {});
}

// Attached once per connection, outside any transaction, where SQLite allows it. A missing
// walkthrough file is not created here: a unit then fails on its first walkthrough statement
// instead, and the shipped file can still be installed.
bool MySqlite::attachStrategy() {
    // True here means that nothing stands in the way, not that the file is attached.
    if (_main.opens == 0 || _main.strategyAttached || !isFileExist(STRATEGY_DB_NAME)) {
        return true;
    }
    const std::string path = FileUtils::getInstance()->getWritablePath() + STRATEGY_DB_NAME;
    if (!execute(_main, kAttachLine, STRATEGY_DB_NAME, std::string("ATTACH DATABASE ? AS ") + kAttachedSchema,
                 {path})) {
        return false;
    }
    _main.strategyAttached = true;
    fileIdOf(path, _main.attachedFile.device, _main.attachedFile.inode);
    useWriteAheadLog(_main.handle, kAttachedSchema);
    return matchStrategyToCopy();
}

// Inside a unit the walkthrough rows are reached through the main connection, since the separate
// one would not see the unit's uncommitted writes. strategyTable gives the name that fits the
// chosen connection, so the two are used together.
MySqlite::Connection& MySqlite::strategyConnection() { return _unit.depth > 0 ? _main : _strategy; }

std::string MySqlite::strategyTable() const { return _unit.depth > 0 ? attachedStrategyTable() : TABLE_USER_STRATEGY; }

// Outside a change, a walkthrough write is made a change of its own, so that the main file's
// copy of the rows follows it; without a main file there is no copy to keep.
void MySqlite::writeStrategy(const char* failureLine, const char* verb, const std::string& rest,
                             const std::vector<Value>& values) {
    const bool ownChange = _unit.depth == 0 && _strategy.opens > 0 && isFileExist(DB_NAME);
    if (ownChange) {
        openSqlite();
        beginTransaction();
    }
    // Built after the begin, because from then on strategyTable gives the attached name, which the
    // main connection needs.
    const std::string sql = std::string(verb) + " " + strategyTable() + " " + rest;
    if (execute(strategyConnection(), failureLine, TABLE_USER_STRATEGY, sql, values) && _unit.depth > 0) {
        _unit.wroteStrategy = true;
    }
    if (ownChange) {
        commitTransaction();
        closeSqlite();
    }
}

bool MySqlite::storeChange(const std::function<void()>& writes) {
    openSqlite();
    openStrategySqlite();
    // The result is not tested: after a failed begin the statements in the callback fail and log,
    // and the commit returns false.
    beginTransaction();
    writes();
    const bool stored = commitTransaction();
    // An inner change is not final until the outermost one commits, so only that one uploads. The
    // record is read from both files, so this stands before the closes.
    if (stored && _unit.depth == 0) {
        sendDataToServer();
    }
    closeSqlite();
    closeStrategySqlite();
    return stored;
}

// Each statement is parsed once per connection and kept until the connection closes; it is
// reset before its rows are handed on, so a row handler may run it again.
sqlite3_stmt* MySqlite::prepared(Connection& connection, const std::string& sql) {
    // The SQL text is the key. Binding values keeps the number of different texts small; joined
    // into the text, each new value would add another kept statement.
    const auto found = connection.statements.find(sql);
    if (found != connection.statements.end()) {
        return found->second;
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(connection.handle, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) !=
        SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    connection.statements.emplace(sql, statement);
    return statement;
}

bool MySqlite::execute(Connection& connection, const char* failureLine, const char* table, const std::string& sql,
                       const std::vector<Value>& values, const RowHandler& onRow) {
    sqlite3* const handle = connection.handle;
    if (handle == nullptr || connection.opens == 0) {
        fail(connection, failureLine, table, kNotOpen);
        return false;
    }
    // The rollback after a failure has removed the savepoints. On a connection opened again within
    // the same unit a later write would be committed on its own; refusing it keeps the change all
    // or nothing.
    if (&connection == &_main && _unit.failed) {
        fail(connection, failureLine, table, kUnitFailed);
        return false;
    }
    sqlite3_stmt* statement = prepared(connection, sql);
    if (statement == nullptr) {
        fail(connection, failureLine, table, sqlite3_errmsg(handle));
        return false;
    }
    int result = SQLITE_OK;
    for (size_t index = 0; index < values.size() && result == SQLITE_OK; ++index) {
        const int position = static_cast<int>(index) + 1;
        const Value& value = values[index];
        if (const int* number = std::get_if<int>(&value)) {
            result = sqlite3_bind_int(statement, position, *number);
        } else if (const std::string* text = std::get_if<std::string>(&value)) {
            // SQLITE_TRANSIENT makes SQLite take its own copy, so the text need not outlive this
            // call.
            result =
                sqlite3_bind_text(statement, position, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
        } else {
            result = sqlite3_bind_null(statement, position);
        }
    }
    // Rows are gathered before a handler runs. A handler may query the same connection, as
    // getMapLightInfoCallback does, and a failure there closes it; these copies are still good
    // then.
    std::vector<Row> rows;
    if (result == SQLITE_OK) {
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            if (!onRow) {
                continue;
            }
            Row row;
            const int columns = sqlite3_column_count(statement);
            for (int column = 0; column < columns; ++column) {
                // The text is fetched before its byte count, because the fetch may convert the
                // value and change the count. A null arrives as an empty string.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
                const int bytes = sqlite3_column_bytes(statement, column);
                row.emplace_back(text == nullptr ? std::string() : std::string(text, static_cast<size_t>(bytes)));
            }
            rows.push_back(std::move(row));
        }
    }
    if (result != SQLITE_DONE) {
        // Copied first, because the reset and the close inside fail can change or free the
        // message.
        const std::string error = sqlite3_errmsg(handle);
        sqlite3_reset(statement);
        fail(connection, failureLine, table, error);
        return false;
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (const Row& row : rows) {
        onRow(row);
    }
    return true;
}

bool MySqlite::isFirstLanding(const std::string& table) {
    if (!isMainTable(table)) {
        log(kSelectLine, table.c_str(), kNoSuchTable);
        return false;
    }
    int count = 0;
    const bool ok = execute(_main, kSelectLine, table.c_str(), "SELECT COUNT(*) FROM " + table, {},
                            [&count](const Row& row) { count = scanInt(field(row, 0)); });
    // A table that could not be read is not reported as empty, so a failed read does not pass for
    // a first landing.
    return ok && count == 0;
}

bool MySqlite::isExistStrategyData(const std::string& uid) {
    if (uid.empty()) {
        return false;
    }
    int count = 0;
    const bool ok = execute(strategyConnection(), kSelectLine, TABLE_USER_STRATEGY,
                            "SELECT COUNT(*) FROM " + strategyTable() + " WHERE uid = ?", {uid},
                            [&count](const Row& row) { count = scanInt(field(row, 0)); });
    return ok && count != 0;
}

// A row without a player id would never be found again and would block the player's own.
void MySqlite::initStrategyDB(const std::string& uid) {
    if (uid.empty()) {
        log(kInsertDataLine, TABLE_USER_STRATEGY, kNoPlayerId);
        return;
    }
    const std::string today = Global::getCurrentTime();
    const std::string now = Global::getCompleteCurrentTime();
    // Ten values in column order: row id, player id, walkthrough text, three pairs of count and
    // date, and a null. The middle pair takes the complete time, the other two the value of
    // getCurrentTime.
    writeStrategy(kInsertDataLine, "INSERT INTO", "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                  {kStrategyRowId, uid, std::string(kNothingBought), 0, today, 0, now, 0, today, std::monostate()});
}

std::string MySqlite::encryData(const char* text) {
    if (text == nullptr) {
        return "";
    }
    const size_t length = std::strlen(text);
    std::string result(length, '\0');
    for (size_t index = 0; index < length; ++index) {
        const char scrambled = static_cast<char>(text[index] ^ kScramblerKey[index % kScramblerKeyLength]);
        // A byte equal to its key byte would become zero and end the text; it stays as it is,
        // which the same rule undoes on the way back.
        result[index] = scrambled == '\0' ? text[index] : scrambled;
    }
    return result;
}

void MySqlite::createUid(char* buffer, size_t capacity) {
    if (buffer == nullptr || capacity < kUidLength + 1) {
        return;
    }
    Global::setSrand();
    // Only the last pass's symbols are kept: the passes before it are skipped in one jump that
    // leaves the generator as drawing them would.
    skipDraws(static_cast<uint64_t>(kUidPasses - 1) * kUidLength);
    char uid[kUidLength];
    for (char& symbol : uid) {
        symbol = kUidAlphabet[static_cast<unsigned long>(lrand48()) % kUidAlphabetSize];
    }
    std::memcpy(buffer, uid, kUidLength);
    buffer[kUidLength] = '\0';
}

bool MySqlite::initDB(const std::string& nickname) {
    char uidBuffer[kUidBufferSize] = {};
    createUid(uidBuffer, sizeof(uidBuffer));
    const std::string uid = uidBuffer;
    // Works on the main file, which the caller must have open already; the begin does not open it.
    beginTransaction();
    const bool rowsStored = insertProfileRows(uid, nickname);
    // The commit stands first so that it runs even when a row failed, which brings the unit's
    // depth back down.
    return commitTransaction() && rowsStored;
}

// The first failure ends the rows: its transaction is undone, so no later row is tried.
bool MySqlite::insertProfileRows(const std::string& uid, const std::string& nickname) {
    const std::string zero = encryData(kZero);
    const std::string one = encryData(kOne);
    // Sixteen values in column order: the zero before the schedule is the score, the five after it
    // are gold, diamonds, balls, cards and haveAD, and the one further on is catType.
    const bool userStored = execute(
        _main, kInsertDataLine, TABLE_USER,
        std::string("INSERT INTO ") + TABLE_USER + " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {kUserRowId, uid, nickname, std::string(kBlankText), std::string(kBlankText), zero, encryData(kInitialSchedule),
         zero, zero, zero, zero, zero, std::monostate(), std::monostate(), one, std::monostate()});
    if (!userStored) {
        return false;
    }
    const bool propsStored = execute(_main, kInsertDataLine, TABLE_USER_PROPS,
                                     std::string("INSERT INTO ") + TABLE_USER_PROPS + " (prop_id) VALUES (?), (?)",
                                     {scrambledNumber(kStarterCatPropId), scrambledNumber(kStarterLightPropId)});
    if (!propsStored) {
        return false;
    }
    std::string placeholders;
    // The row is an id, the player id, a scrambled zero per level and the backup text. It is used
    // twice, and only its two ends change for the ball row.
    std::vector<Value> gateRow = {kBestTimeRowId, uid};
    for (int level = 0; level < kLevelCount; ++level) {
        placeholders += ", ?";
        gateRow.emplace_back(zero);
    }
    gateRow.emplace_back(std::string(kBestTimeRow));
    const std::string gateSql = std::string("INSERT INTO ") + TABLE_TOLL_GATE + " VALUES (?, ?" + placeholders + ", ?)";
    if (!execute(_main, kInsertTimeLine, TABLE_TOLL_GATE, gateSql, gateRow)) {
        return false;
    }
    gateRow.front() = kBallRowId;
    gateRow.back() = std::string(kBallRow);
    return execute(_main, kInsertBallLine, TABLE_TOLL_GATE, gateSql, gateRow);
}

void MySqlite::initUserInfoFromDB() {
    // A read that finds no row also succeeds: the profile then keeps its values, and the items are
    // still read.
    const bool userRead =
        execute(_main, kSelectDataLine, TABLE_USER,
                userTableSql("score, goldNum, diamondNum, ballNum, cardNum, haveAD, catType, uid, name"), {kUserRowId},
                userCallback);
    if (!userRead) {
        return;
    }
    execute(_main, kSelectDataCommaLine, TABLE_USER_PROPS, std::string("SELECT prop_id FROM ") + TABLE_USER_PROPS, {},
            userPropCallback);
}

void MySqlite::userCallback(const Row& row) {
    UserInfo* user = UserInfo::getInstance();
    // The indexes follow the column list in initUserInfoFromDB, not the whole-row positions above,
    // so the two change together.
    user->score = unscrambleInt(field(row, 0));
    user->gold = unscrambleInt(field(row, 1));
    user->diamond = unscrambleInt(field(row, 2));
    user->ball = unscrambleInt(field(row, 3));
    user->cardNum = unscrambleInt(field(row, 4));
    user->haveAD = unscrambleInt(field(row, 5));
    user->catType = unscrambleInt(field(row, 6));
    user->uid = field(row, 7);
    user->name = field(row, 8);
}

void MySqlite::userPropCallback(const Row& row) {
    // Appends one item per row and clears nothing, so a profile read expects the lists to be
    // empty.
    fileOwnedItem(UserInfo::getInstance(), unscrambleInt(field(row, 0)));
}

void MySqlite::initUserInfoFromStrategyDB() {
    execute(strategyConnection(), kSelectDataLine, TABLE_USER_STRATEGY,
            std::string("SELECT strategy, buyStrategyTimes, lastBuyStrategyTime, watchAdsTimes, lastWatchAdsTime, "
                        "winRewardTimes, lastWinRewardTime FROM ") +
                strategyTable() + " WHERE id = ?",
            {kStrategyRowId}, initUserInfoFromStrategyDBCallback);
}

void MySqlite::initUserInfoFromStrategyDBCallback(const Row& row) {
    UserInfo* user = UserInfo::getInstance();
    user->ownedStrategies = user->analyzeStrategyInfo(field(row, 0));
    user->buyStrategyTimes = scanInt(field(row, 1));
    user->lastBuyStrategyTime = field(row, 2);
    user->watchAdsTimes = scanInt(field(row, 3));
    user->lastWatchAdsTime = field(row, 4);
    user->winRewardTimes = scanInt(field(row, 5));
    user->lastWinRewardTime = field(row, 6);
}

// The column name comes from the setters below and is joined in; the value is scrambled and bound.
// An update that matches no row also returns true.
bool MySqlite::setUserNumber(const char* column, int value) {
    return execute(_main, kUpdateDataLine, TABLE_USER,
                   std::string("UPDATE ") + TABLE_USER + " SET " + column + " = ? WHERE id = ?",
                   {scrambledNumber(value), kUserRowId});
}

bool MySqlite::setGoldNum(int gold) { return setUserNumber("goldNum", gold); }

bool MySqlite::setDiamondNum(int diamonds) { return setUserNumber("diamondNum", diamonds); }

bool MySqlite::setBallNum(int balls) { return setUserNumber("ballNum", balls); }

bool MySqlite::setCardNum(int cards) { return setUserNumber("cardNum", cards); }

bool MySqlite::setScore(int score) { return setUserNumber("score", score); }

void MySqlite::setStrategyInfo(const std::string& strategy) {
    writeStrategy(kUpdateStrategyLine, "UPDATE", "SET strategy = ? WHERE id = ?", {strategy, kStrategyRowId});
}

void MySqlite::setDailyCounter(const char* countColumn, const char* dateColumn, const char* failureLine, int times,
                               const std::string& date) {
    // Count and date change in one statement, so one is not stored without the other. They are
    // kept unscrambled, and scanInt reads the count back directly.
    writeStrategy(failureLine, "UPDATE",
                  std::string("SET ") + countColumn + " = ?, " + dateColumn + " = ? WHERE id = ?",
                  {times, date, kStrategyRowId});
}

void MySqlite::setBuyStrategyTimes(int times, const std::string& date) {
    setDailyCounter("buyStrategyTimes", "lastBuyStrategyTime", kUpdateBuyLine, times, date);
}

void MySqlite::setWatchAdsTimes(int times, const std::string& date) {
    setDailyCounter("watchAdsTimes", "lastWatchAdsTime", kUpdateWatchLine, times, date);
}

void MySqlite::setWinRewardTimes(int times, const std::string& date) {
    setDailyCounter("winRewardTimes", "lastWinRewardTime", kUpdateWinLine, times, date);
}

void MySqlite::insertToProp(int propId) {
    execute(_main, kInsertPropLine, TABLE_USER_PROPS,
            std::string("INSERT INTO ") + TABLE_USER_PROPS + " (prop_id) VALUES (?)", {scrambledNumber(propId)});
}

bool MySqlite::assembleUserData(UserData& record) {
    record = UserData();
    // Wraps a callback that also takes the record into the one-argument handler that execute
    // wants. Holding the record by reference works because execute runs its handlers before it
    // returns.
    const auto into = [&record](void (*callback)(const Row&, UserData&)) {
        return [&record, callback](const Row& row) { callback(row, record); };
    };
    // The first failed read stops the chain, and sendDataToServer then drops the half-filled
    // record instead of saving it.
    return execute(_main, kSelectDataLine, TABLE_USER, userTableSql("*"), {kUserRowId},
                   into(sendDataToServerCallback1)) &&
           execute(_main, kSelectDataCommaLine, TABLE_USER_PROPS,
                   std::string("SELECT prop_id FROM ") + TABLE_USER_PROPS, {}, into(sendDataToServerCallback2)) &&
           execute(_main, kSelectDataCommaLine, TABLE_TOLL_GATE, tollGateSql("*"), {std::string(kBestTimeRow)},
                   into(sendDataToServerCallback3)) &&
           execute(_main, kSelectDataCommaLine, TABLE_TOLL_GATE, tollGateSql("*"), {std::string(kBallRow)},
                   into(sendDataToServerCallback4)) &&
           execute(strategyConnection(), kSelectDataLine, TABLE_USER_STRATEGY,
                   "SELECT * FROM " + strategyTable() + " WHERE id = ?", {kStrategyRowId},
                   into(userStrategySqlCallback));
}

void MySqlite::sendDataToServer() {
    UserData record;
    if (assembleUserData(record)) {
        SynchroizeData::getInstance()->saveUser(record);
    }
}

void MySqlite::sendDataToServerCallback1(const Row& row, UserData& record) {
    record.id = kUserRowId;
    record.uid = field(row, kUserUid);
    record.name = field(row, kUserName);
    record.email = field(row, kUserEmail);
    record.upass = field(row, kUserUpass);
    record.score = unscrambleInt(field(row, kUserScore));
    // The schedule is scrambled text and not a number, so it is restored without scanInt.
    record.schedule = encryData(field(row, kUserSchedule).c_str());
    record.goldNum = unscrambleInt(field(row, kUserGold));
    record.diamondNum = unscrambleInt(field(row, kUserDiamond));
    record.ballNum = unscrambleInt(field(row, kUserBall));
    record.cardNum = unscrambleInt(field(row, kUserCard));
    record.haveAD = unscrambleInt(field(row, kUserHaveAd));
    record.catType = unscrambleInt(field(row, kUserCatType));
}

void MySqlite::sendDataToServerCallback2(const Row& row, UserData& record) {
    record.propsIds.push_back(unscrambleInt(field(row, 0)));
}

void MySqlite::sendDataToServerCallback3(const Row& row, UserData& record) {
    record.gate.uid = field(row, kGateUid);
    for (size_t level = 0; level < kLevelCount; ++level) {
        record.gate.values[level] = unscrambleInt(field(row, kGateFirstLevel + level));
    }
}

void MySqlite::sendDataToServerCallback4(const Row& row, UserData& record) {
    record.ball.uid = field(row, kGateUid);
    for (size_t level = 0; level < kLevelCount; ++level) {
        record.ball.values[level] = unscrambleInt(field(row, kGateFirstLevel + level));
    }
}

void MySqlite::userStrategySqlCallback(const Row& row, UserData& record) {
    record.strategyInfo = field(row, kStrategyText);
    record.buyStrategyTimes = scanInt(field(row, kStrategyBuyTimes));
    record.lastBuyStrategyTime = field(row, kStrategyLastBuy);
    record.watchAdsTimes = scanInt(field(row, kStrategyWatchTimes));
    record.lastWatchAdsTime = field(row, kStrategyLastWatch);
    record.winRewardTimes = scanInt(field(row, kStrategyWinTimes));
    record.lastWinRewardTime = field(row, kStrategyLastWin);
}

bool MySqlite::readLevelValue(int mapId, int levelId, const char* backup, int& value) {
    // Cleared first, so a missing row leaves 0, which readers take as no result yet.
    value = 0;
    const std::string column = levelColumnName(mapId, levelId);
    if (column.empty()) {
        // An unknown level is only logged. It does not go through fail, so the connection and a
        // change in progress live on.
        log(kSelectDataLine, TABLE_TOLL_GATE, kNoSuchLevel);
        return false;
    }
    return execute(_main, kSelectDataLine, TABLE_TOLL_GATE, tollGateSql(column), {std::string(backup)},
                   [&value](const Row& row) { isLevelFastTimeCallback(row, value); });
}

void MySqlite::isLevelFastTimeCallback(const Row& row, int& value) { value = unscrambleInt(field(row, 0)); }

void MySqlite::writeLevelValue(int mapId, int levelId, const char* backup, int value) {
    const std::string column = levelColumnName(mapId, levelId);
    if (column.empty()) {
        log(kUpdateDataLine, TABLE_TOLL_GATE, kNoSuchLevel);
        return;
    }
    execute(_main, kUpdateDataLine, TABLE_TOLL_GATE,
            std::string("UPDATE ") + TABLE_TOLL_GATE + " SET " + column + " = ? WHERE backup = ?",
            {scrambledNumber(value), std::string(backup)});
}

int MySqlite::getLevelScore(int mapId, int levelId) {
    int seconds = 0;
    if (!readLevelValue(mapId, levelId, kBestTimeRow, seconds) || seconds <= 0) {
        return 0;
    }
    // A faster win scores higher and the fraction is cut: 45 seconds give 40, 7 give 257, and a
    // time beyond 1800 gives 0.
    return static_cast<int>(kScoreSeconds / static_cast<float>(seconds));
}

bool MySqlite::isLevelFastTime(int mapId, int levelId, int seconds) {
    int best = 0;
    if (!readLevelValue(mapId, levelId, kBestTimeRow, best)) {
        return false;
    }
    // Zero means no time yet, so the first win is a record at any length. An equal time is not:
    // with 40 stored, 39 gives true and 40 gives false.
    return best == 0 || seconds < best;
}

void MySqlite::setLevelFastTime(int mapId, int levelId, int seconds) {
    writeLevelValue(mapId, levelId, kBestTimeRow, seconds);
}

int MySqlite::getLevelFastTime(int mapId, int levelId) {
    int seconds = 0;
    return readLevelValue(mapId, levelId, kBestTimeRow, seconds) ? seconds : 0;
}

int MySqlite::getLevelBall(int mapId, int levelId) {
    int balls = 0;
    return readLevelValue(mapId, levelId, kBallRow, balls) ? balls : 0;
}

void MySqlite::setLevelBall(int mapId, int levelId, int balls) { writeLevelValue(mapId, levelId, kBallRow, balls); }

int MySqlite::missionCompletedTime() {
    std::array<int, kLevelCount> times{};
    const bool ok = execute(_main, kSelectDataCommaLine, TABLE_TOLL_GATE, tollGateSql("*"), {std::string(kBestTimeRow)},
                            [&times](const Row& row) { missionCompletedTimeCallback(row, times); });
    // The last level decides: until it has a time the result is 0, however many others are done.
    // The progress methods below take 1 or more to mean that the game is finished.
    if (!ok || times[kLastLevelOfGame] == 0) {
        return 0;
    }
    long long sum = 0;
    for (int seconds : times) {
        sum += seconds;
    }
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void MySqlite::missionCompletedTimeCallback(const Row& row, std::array<int, kLevelCount>& times) {
    for (size_t level = 0; level < kLevelCount; ++level) {
        times[level] = unscrambleInt(field(row, kGateFirstLevel + level));
    }
}

int MySqlite::mapPlaySchedule() {
    std::string columns;
    // One query fetches the ten deciding times, from time014 to time101, and
    // mapPlayScheduleCallback stores them under the same indexes.
    for (const Level& level : kFrontierLevels) {
        if (!columns.empty()) {
            columns += ", ";
        }
        columns += levelColumnName(level.mapId, level.levelId);
    }
    std::vector<int> times(std::size(kFrontierLevels), 0);
    const bool ok =
        execute(_main, kSelectDataCommaLine, TABLE_TOLL_GATE, tollGateSql(columns), {std::string(kBestTimeRow)},
                [&times](const Row& row) { mapPlayScheduleCallback(row, times); });
    if (!ok) {
        // 0 is no map's number, so after a failed read setLevelSchedule finds no match and writes
        // nothing.
        return 0;
    }
    // Searches from the furthest level back, so the highest one with a time decides: with times
    // for map 1 level 4 and map 2 level 5 the answer is map 3. The index is lowered inside the
    // condition, which lets the unsigned counter stop at 0.
    for (size_t index = times.size(); index-- > 0;) {
        if (times[index] != 0) {
            // Map 10 is reached through its first level; every other map by the last level before it.
            return kFrontierLevels[index].mapId == kLastMap ? kLastMap : kFrontierLevels[index].mapId + 1;
        }
    }
    return 1;
}

void MySqlite::mapPlayScheduleCallback(const Row& row, std::vector<int>& times) {
    for (size_t index = 0; index < times.size(); ++index) {
        times[index] = unscrambleInt(field(row, index));
    }
}

std::string MySqlite::readSchedule(bool& ok) {
    std::string schedule;
    ok = execute(_main, kSelectDataLine, TABLE_USER, userTableSql("schedule"), {kUserRowId},
                 [&schedule](const Row& row) { getLevelScheduleCallback(row, schedule); });
    return schedule;
}

void MySqlite::getLevelScheduleCallback(const Row& row, std::string& schedule) {
    schedule = encryData(field(row, 0).c_str()).substr(0, kScheduleCapacity);
}

std::string MySqlite::getLevelSchedule(int mapId) {
    if (levelCountOfMap(mapId) == 0) {
        return "";
    }
    bool ok = false;
    const std::string schedule = readSchedule(ok);
    size_t start = 0;
    size_t length = 0;
    if (!ok || !findScheduleGroup(schedule, mapId, start, length)) {
        return "";
    }
    return schedule.substr(start, std::min(length, kScheduleGroupCapacity));
}

void MySqlite::setLevelSchedule(int mapId, int levelId) {
    // The run of wins is kept only for the map now being played. Storing the best time of a map's
    // last level moves play on to the next map, after which this method ignores the old one, so
    // the order of the two calls matters.
    if (missionCompletedTime() >= 1 || mapId != mapPlaySchedule()) {
        return;
    }
    const std::string group = getLevelSchedule(mapId);
    const SchedulePatterns* patterns = patternsOfMap(mapId);
    const int levels = levelCountOfMap(mapId);
    // The length and level tests guard nextScheduleGroup, which uses the level number as an index
    // into the group.
    if (patterns == nullptr || static_cast<int>(group.size()) != levels || levelId < 1 || levelId > levels) {
        return;
    }
    std::string next;
    if (!nextScheduleGroup(*patterns, group, levelId, next)) {
        return;
    }
    bool ok = false;
    // The whole text is read again because the group is replaced inside it. The new group has the
    // same length, so the separators and the other maps' groups stay where they are.
    std::string schedule = readSchedule(ok);
    size_t start = 0;
    size_t length = 0;
    if (!ok || !findScheduleGroup(schedule, mapId, start, length) || length != next.size()) {
        return;
    }
    schedule.replace(start, length, next);
    execute(_main, kSelectDataLine, TABLE_USER, std::string("UPDATE ") + TABLE_USER + " SET schedule = ? WHERE id = ?",
            {encryData(schedule.c_str()), kUserRowId});
}

void MySqlite::getMapInfo(int mapId, int* flags, int* balls) {
    // Both arrays belong to the caller and must hold one int per level of the map, which is eight
    // for map 10.
    if (levelCountOfMap(mapId) == 0 || flags == nullptr || balls == nullptr) {
        return;
    }
    const std::string sql = tollGateSql(joinedLevelColumns(mapId));
    const bool flagsRead =
        execute(_main, kSelectDataCommaLine, TABLE_TOLL_GATE, sql, {std::string(kBestTimeRow)},
                [this, mapId, flags](const Row& row) { getMapLightInfoCallback(row, mapId, flags); });
    if (!flagsRead) {
        return;
    }
    execute(_main, kSelectDataCommaLine, TABLE_TOLL_GATE, sql, {std::string(kBallRow)},
            [mapId, balls](const Row& row) { getMapBallInfoCallback(row, mapId, balls); });
}

void MySqlite::getMapLightInfoCallback(const Row& row, int mapId, int* flags) {
    const int levels = levelCountOfMap(mapId);
    std::vector<int> times(levels, 0);
    for (int level = 0; level < levels; ++level) {
        times[level] = unscrambleInt(field(row, level));
    }
    const auto openAll = [flags, levels] { std::fill(flags, flags + levels, 1); };
    if (missionCompletedTime() >= 1) {
        openAll();
        return;
    }
    const int frontier = mapPlaySchedule();
    std::fill(flags, flags + levels, 0);
    // Level 1 is open on every map, even on one that play has not reached yet.
    flags[0] = 1;
    if (mapId == kLastMap) {
        for (const LevelUnlock& unlock : kLastMapUnlocks) {
            // all_of is true for an empty list, which is how levels 1 and 4 open without a win.
            flags[unlock.levelId - 1] = std::all_of(unlock.requiredLevels.begin(), unlock.requiredLevels.end(),
                                                    [&times](int required) { return times[required - 1] > 0; });
        }
        return;
    }
    if (frontier > mapId) {
        openAll();
        return;
    }
    if (isStepByStepMap(mapId)) {
        for (int level = 1; level < levels; ++level) {
            // The flag takes the previous level's time itself, so an open level may hold any
            // non-zero number and not just 1.
            flags[level] = times[level - 1];
        }
        return;
    }
    const SchedulePatterns* patterns = patternsOfMap(mapId);
    if (patterns == nullptr) {
        return;
    }
    // On the remaining maps all levels but the last are open at once, and the last waits until the
    // others are won in order, 12340 on a five-level map. Once its best time is stored, play moves
    // on and the branch further up opens everything.
    std::fill(flags, flags + levels - 1, 1);
    flags[levels - 1] = getLevelSchedule(mapId) == patterns->allButLast ? 1 : 0;
}

void MySqlite::getMapBallInfoCallback(const Row& row, int mapId, int* balls) {
    for (int level = 0; level < levelCountOfMap(mapId); ++level) {
        balls[level] = unscrambleInt(field(row, static_cast<size_t>(level)));
    }
}

void MySqlite::catAndLightDesc(char* buffers[], size_t capacity) {
    // The caller supplies 11 buffers of the same capacity. A null one is skipped by copyText, and
    // an id without a row leaves its buffer unchanged.
    if (buffers == nullptr) {
        return;
    }
    execute(_main, kSelectDataCommaLine, TABLE_PROPS,
            std::string("SELECT id, prop_desc FROM ") + TABLE_PROPS + " WHERE id <= ?", {kLastCatOrLightId},
            [buffers, capacity](const Row& row) { catAndLightDescCallback(row, buffers, capacity); });
}

void MySqlite::catAndLightDescCallback(const Row& row, char* buffers[], size_t capacity) {
    const int id = scanInt(field(row, 0));
    // The query sets no lower bound, so the id is checked before it becomes an index.
    if (id < 1 || id > kLastCatOrLightId) {
        return;
    }
    copyText(buffers[id - 1], field(row, 1), capacity);
}

void MySqlite::cardDesc(char* buffer, int cardId, size_t capacity) {
    if (buffer == nullptr || cardId < 1 || cardId > kCardCount) {
        return;
    }
    // Looked up by prop_type and not by id: card 5 becomes 35. Should several rows match, the last
    // one read stays in the buffer; with none the buffer is left as it was.
    execute(_main, kSelectDataCommaLine, TABLE_PROPS,
            std::string("SELECT prop_desc FROM ") + TABLE_PROPS + " WHERE prop_type = ?", {cardId + kCardPropOffset},
            [buffer, capacity](const Row& row) { cardDescCallback(row, buffer, capacity); });
}

void MySqlite::cardDescCallback(const Row& row, char* buffer, size_t capacity) {
    copyText(buffer, field(row, 0), capacity);
}
