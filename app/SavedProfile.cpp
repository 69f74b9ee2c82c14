/*
 * Reads the saved profile into the caller's record, closing both databases even when the read
 * fails.
 */
#include "SavedProfile.h"

bool SavedProfile::read(MySqlite::UserData* record) {
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    db->openStrategySqlite();
    const bool read = db->assembleUserData(*record);
    db->closeSqlite();
    db->closeStrategySqlite();
    return read;
}
