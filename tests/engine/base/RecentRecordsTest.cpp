#include <gtest/gtest.h>

#include <vector>

#include "base/RecentRecords.h"

using engine::RecentRecords;

// However many records come, the latest stay in order, never fewer than the kept number nor
// more than twice it, and the total counts them all.
TEST(RecentRecordsTest, KeepsTheLatestInOrderAndCountsEveryRecord) {
    constexpr size_t kKept = 4;
    RecentRecords<int> records(kKept);
    size_t largestCapacity = 0;
    for (int i = 1; i <= 100; ++i) {
        records.add(i);
        const std::vector<int>& held = records.records();
        ASSERT_LE(held.size(), 2 * kKept) << i;
        ASSERT_GE(held.size(), std::min<size_t>(static_cast<size_t>(i), kKept)) << i;
        ASSERT_EQ(held.back(), i);
        for (size_t k = 1; k < held.size(); ++k) {
            ASSERT_EQ(held[k], held[k - 1] + 1) << i;
        }
        largestCapacity = std::max(largestCapacity, held.capacity());
    }
    EXPECT_EQ(records.total(), 100u);
    EXPECT_LE(largestCapacity, 4 * kKept);

    records.clear();
    EXPECT_TRUE(records.records().empty());
    EXPECT_EQ(records.total(), 0u);
    records.add(7);
    EXPECT_EQ(records.records(), std::vector<int>{7});
}
