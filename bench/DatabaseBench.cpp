#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "data/SynchroizeData.h"
#include "network/HttpClient.h"
#include "network/HttpTransport.h"
#include "resources/FileUtils.h"

namespace {

const char* const kFolderTemplate = "/tmp/lumivar-bench-XXXXXX";
constexpr int kMapId = 2;
constexpr int kLevelId = 3;

constexpr int kSlowestTime = 200;

// A won level's reads and writes: its schedule, gold, balls, score and, when it beats the
// stored one, its best time.
void writeLevelEnd(MySqlite* db, int seconds) {
    const int oldBalls = db->getLevelBall(kMapId, kLevelId);
    const int oldScore = db->getLevelScore(kMapId, kLevelId);
    db->setLevelSchedule(kMapId, kLevelId);
    db->setGoldNum(oldBalls * 10);
    db->setBallNum(oldBalls + 1);
    db->setLevelBall(kMapId, kLevelId, oldBalls + 1);
    db->setScore(oldScore + 1);
    if (db->isLevelFastTime(kMapId, kLevelId, seconds)) {
        db->setLevelFastTime(kMapId, kLevelId, seconds);
    }
}

// Each level end a second faster, so that every one stores a new best time until the times
// start over.
int nextBestTime(int seconds) { return seconds > 1 ? seconds - 1 : kSlowestTime; }

// A new player's databases in a temporary writable folder, both connections open.
class DatabaseBench : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        std::vector<char> name(kFolderTemplate, kFolderTemplate + std::char_traits<char>::length(kFolderTemplate) + 1);
        if (mkdtemp(name.data()) == nullptr) {
            return;
        }
        _folder = std::string(name.data()) + "/";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(_folder);
        files->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        MySqlite* db = MySqlite::getInstance();
        _ready = db->copyData(DB_NAME) && db->copyData(STRATEGY_DB_NAME);
        db->openSqlite();
        db->openStrategySqlite();
        db->initDB("Bench");
        db->initUserInfoFromDB();
        db->initStrategyDB(UserInfo::getInstance()->uid);
        _ready = _ready && db->isSqliteOpen() && db->isStrategySqliteOpen();
    }

    void TearDown(const benchmark::State&) override {
        MySqlite::destroyInstance();
        UserInfo::destroyInstance();
        std::error_code error;
        std::filesystem::remove_all(_folder, error);
    }

protected:
    bool _ready = false;

private:
    std::string _folder;
};

}  // namespace

BENCHMARK_F(DatabaseBench, LevelEndWrite)(benchmark::State& state) {
    if (!_ready) {
        state.SkipWithError("no databases");
        return;
    }
    MySqlite* db = MySqlite::getInstance();
    int seconds = kSlowestTime;
    for (auto _ : state) {
        writeLevelEnd(db, seconds);
        seconds = nextBestTime(seconds);
    }
}

BENCHMARK_F(DatabaseBench, SaveRecordAssembly)(benchmark::State& state) {
    if (!_ready) {
        state.SkipWithError("no databases");
        return;
    }
    MySqlite* db = MySqlite::getInstance();
    MySqlite::UserData record;
    for (auto _ : state) {
        db->assembleUserData(record);
        benchmark::DoNotOptimize(record);
    }
}

BENCHMARK_F(DatabaseBench, SaveRecordAssemblyAndJson)(benchmark::State& state) {
    if (!_ready) {
        state.SkipWithError("no databases");
        return;
    }
    MySqlite* db = MySqlite::getInstance();
    MySqlite::UserData record;
    for (auto _ : state) {
        db->assembleUserData(record);
        std::string json = SynchroizeData::userDataToJson(record);
        benchmark::DoNotOptimize(json);
    }
}

namespace {

// Takes every upload and answers it at once, so a save costs only its own work.
class NullTransport : public engine::HttpTransport {
public:
    void send(Request, Completion done) override { done(Reply{200, {}, ""}); }
};

// A save's frame budget: each of the three saves below should cost at most this at its median.
constexpr double kSaveBudgetSeconds = 0.001;

// The databases of DatabaseBench with both connections closed again, as the game leaves them
// between its changes, and uploads that go nowhere.
class SaveBench : public DatabaseBench {
public:
    void SetUp(const benchmark::State& state) override {
        DatabaseBench::SetUp(state);
        MySqlite* db = MySqlite::getInstance();
        db->closeSqlite();
        db->closeStrategySqlite();
        engine::HttpClient::getInstance()->setTransport(&_transport);
    }

    void TearDown(const benchmark::State& state) override {
        engine::HttpClient::getInstance()->setTransport(nullptr);
        DatabaseBench::TearDown(state);
    }

private:
    NullTransport _transport;
};

// The budget holds for the median save: a busy disk or machine may still delay a few.
template <class Save>
void timeSaves(benchmark::State& state, Save save) {
    std::vector<double> seconds;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        save();
        seconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    const auto median = seconds.begin() + static_cast<std::ptrdiff_t>(seconds.size() / 2);
    std::nth_element(seconds.begin(), median, seconds.end());
    state.counters["of_budget"] = benchmark::Counter(*median / kSaveBudgetSeconds);
}

}  // namespace

// A level end's whole change: reads, writes, the commit and the upload's reads, with the
// connections opened and closed around it.
BENCHMARK_F(SaveBench, LevelEndSave)(benchmark::State& state) {
    if (!_ready) {
        state.SkipWithError("no databases");
        return;
    }
    MySqlite* db = MySqlite::getInstance();
    int seconds = kSlowestTime;
    timeSaves(state, [db, &seconds] {
        db->storeChange([db, seconds] { writeLevelEnd(db, seconds); });
        seconds = nextBestTime(seconds);
    });
}

// A light bought for gold: the price and the item in one change.
BENCHMARK_F(SaveBench, PurchaseSave)(benchmark::State& state) {
    if (!_ready) {
        state.SkipWithError("no databases");
        return;
    }
    MySqlite* db = MySqlite::getInstance();
    int gold = 1000000;
    timeSaves(state, [db, &gold] {
        gold -= 1;
        db->storeChange([db, gold] {
            db->setGoldNum(gold);
            db->insertToProp(12);
        });
    });
}

// The day's gold in a level: one write on the main file alone.
BENCHMARK_F(SaveBench, DailyGoldSave)(benchmark::State& state) {
    if (!_ready) {
        state.SkipWithError("no databases");
        return;
    }
    MySqlite* db = MySqlite::getInstance();
    int gold = 0;
    timeSaves(state, [db, &gold] {
        db->openSqlite();
        db->setGoldNum(++gold);
        db->closeSqlite();
    });
}
