#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/MySqlite.h"

// The whole save as stored, read back through fresh connections as the next start would.
inline MySqlite::UserData storedSave() {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    db->openStrategySqlite();
    MySqlite::UserData record;
    EXPECT_TRUE(db->assembleUserData(record));
    db->closeSqlite();
    db->closeStrategySqlite();
    return record;
}

// The owned-item ids as stored.
inline std::vector<int> storedItems() { return storedSave().propsIds; }

inline int countOf(const std::vector<int>& items, int id) {
    return static_cast<int>(std::count(items.begin(), items.end(), id));
}
