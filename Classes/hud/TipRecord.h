#pragma once

#include <vector>

// Records tutorial tips as owned: in the profile, then as owned items of the save, then the
// upload. Tips already owned are skipped, so a tip seen again adds no second row to the save.
class TipRecord {
public:
    TipRecord() = delete;

    static void record(const std::vector<int>& tipIds);
};
