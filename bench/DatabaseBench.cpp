#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "data/SynchroizeData.h"
#include "resources/FileUtils.h"

namespace {

const char* const kFolderTemplate = "/tmp/lumivar-bench-XXXXXX";
constexpr int kMapId = 2;
constexpr int kLevelId = 3;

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
    int seconds = 200;
    for (auto _ : state) {
        const int oldBalls = db->getLevelBall(kMapId, kLevelId);
        const int oldScore = db->getLevelScore(kMapId, kLevelId);
        db->setLevelSchedule(kMapId, kLevelId);
        db->setLevelBall(kMapId, kLevelId, oldBalls + 1);
        if (db->isLevelFastTime(kMapId, kLevelId, seconds)) {
            db->setLevelFastTime(kMapId, kLevelId, seconds);
        }
        db->setGoldNum(oldBalls * 10);
        db->setBallNum(oldBalls + 1);
        db->setScore(oldScore + db->getLevelScore(kMapId, kLevelId));
        seconds = seconds > 1 ? seconds - 1 : 200;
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
