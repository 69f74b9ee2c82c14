#pragma once

#include <initializer_list>
#include <string>

#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "resources/FileUtils.h"
#include "testing/EngineTest.h"
#include "testing/SqlFile.h"

// A fresh engine, profile and database object for each test, with the shipped databases
// of this build reachable as assets and a temporary writable folder.
class DatabaseTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        MySqlite::destroyInstance();
        UserInfo::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        clock().setLocal(2026, 3, 14, 9, 26, 53);
    }

    void TearDown() override {
        MySqlite::destroyInstance();
        UserInfo::destroyInstance();
        EngineTest::TearDown();
    }

    MySqlite* db() { return MySqlite::getInstance(); }
    UserInfo* user() { return UserInfo::getInstance(); }

    std::string writableFile(const std::string& name) {
        return engine::FileUtils::getInstance()->getWritablePath() + name;
    }

    void installDatabases() {
        ASSERT_TRUE(db()->copyData(DB_NAME));
        ASSERT_TRUE(db()->copyData(STRATEGY_DB_NAME));
    }

    void openBoth() {
        db()->openSqlite();
        db()->openStrategySqlite();
    }

    void closeBoth() {
        db()->closeSqlite();
        db()->closeStrategySqlite();
    }

    // Installs the databases and creates a profile as a first start does; both connections
    // are left open.
    void createProfile(const std::string& nickname = "Mira") {
        installDatabases();
        openBoth();
        db()->initDB(nickname);
        db()->initUserInfoFromDB();
        db()->initStrategyDB(user()->uid);
        ASSERT_EQ(user()->uid.size(), MySqlite::kUidLength);
    }

    // Runs SQL on a writable database file behind the game's back, binding the texts given.
    void runSql(const std::string& file, const std::string& sql, std::initializer_list<std::string> texts = {}) {
        EXPECT_EQ(engine::testing::runSql(writableFile(file), sql, texts), "") << sql;
    }

    // The first column of the first row, as stored.
    std::string querySql(const std::string& file, const std::string& sql) {
        return engine::testing::querySql(writableFile(file), sql);
    }
};
