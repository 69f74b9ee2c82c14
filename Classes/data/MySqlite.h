#pragma once

#include <string>

class MySqlite {
public:
    struct UserData {};

    static MySqlite* getInstance();

    void openStrategySqlite();
    void closeStrategySqlite();

    void initDB(const std::string& nickname);
    void initUserInfoFromDB();
    bool isExistStrategyData(const std::string& uid);
    void initStrategyDB(const std::string& uid);
    void initUserInfoFromStrategyDB();
    void sendDataToServer();

private:
    MySqlite() = default;

    static MySqlite* _mySqlite;
};
