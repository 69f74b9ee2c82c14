#include "data/MySqlite.h"

#include <new>

#include "scene/Director.h"

MySqlite* MySqlite::_mySqlite = nullptr;

MySqlite* MySqlite::getInstance() {
    if (_mySqlite == nullptr) {
        _mySqlite = new (std::nothrow) MySqlite();
        if (_mySqlite == nullptr) {
            engine::Director::getInstance()->end();
        }
    }
    return _mySqlite;
}

void MySqlite::openStrategySqlite() {}

void MySqlite::closeStrategySqlite() {}

void MySqlite::initDB(const std::string&) {}

void MySqlite::initUserInfoFromDB() {}

bool MySqlite::isExistStrategyData(const std::string&) { return false; }

void MySqlite::initStrategyDB(const std::string&) {}

void MySqlite::initUserInfoFromStrategyDB() {}

void MySqlite::sendDataToServer() {}
