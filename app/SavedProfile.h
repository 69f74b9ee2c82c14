#pragma once

#include "data/MySqlite.h"

// The profile as the next start reads it from the save, apart from the profile in memory, to
// which a second load would append the owned items again.
class SavedProfile {
public:
    // False when the save could not be read.
    static bool read(MySqlite::UserData* record);
};
