#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/MySqlite.h"

// The owned-item ids as stored, read back through a fresh connection.
inline std::vector<int> storedItems() {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    db->openStrategySqlite();
    MySqlite::UserData record;
    EXPECT_TRUE(db->assembleUserData(record));
    db->closeSqlite();
    db->closeStrategySqlite();
    return record.propsIds;
}

inline int countOf(const std::vector<int>& items, int id) {
    return static_cast<int>(std::count(items.begin(), items.end(), id));
}
