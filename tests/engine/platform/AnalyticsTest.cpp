/*
 * Checks that analytics events are kept as records and written to the log, and that the Android
 * log functions do the same for lines sent from two threads. Records are reached through global
 * access points, not an object the test owns. The exact counts therefore hold only if nothing was
 * recorded before the test began.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/AndroidLog.h"
#include "platform/analytics/Analytics.h"
#include "testing/EngineTest.h"

using engine::Analytics;
using Kind = engine::Analytics::Kind;

class AnalyticsTest : public engine::testing::EngineTest {};

TEST_F(AnalyticsTest, EveryEventIsRecordedAndLoggedOnce) {
    // The final check compares the whole captured log, so a line left over from setup would make
    // it fail.
    logCapture().clear();
    Analytics* analytics = Analytics::getInstance();
    int vm = 0;
    analytics->setJavaVM(&vm);
    analytics->startLevel("1-3");
    analytics->failLevel("1-3");
    analytics->finishLevel("1-3");
    analytics->bonus("coin", 20, 0.5, 2);
    analytics->buy("life", 3, 1.99);

    EXPECT_EQ(analytics->getJavaVM(), &vm);
    const auto& records = analytics->getRecords();
    ASSERT_EQ(records.size(), 5u);
    const Kind kinds[] = {Kind::START_LEVEL, Kind::FAIL_LEVEL, Kind::FINISH_LEVEL, Kind::BONUS, Kind::BUY};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].kind, kinds[i]) << i;
    }
    EXPECT_EQ(records[0].key, "1-3");
    EXPECT_EQ(records[3].key, "coin");
    EXPECT_EQ(records[3].amount, 20);
    EXPECT_EQ(records[3].price, 0.5);
    EXPECT_EQ(records[3].source, 2);
    EXPECT_EQ(records[4].key, "life");
    EXPECT_EQ(records[4].amount, 3);
    // An exact match needs the price to stay a double all the way: 1.99 passed through a float
    // would differ, while 0.5 above would not.
    EXPECT_EQ(records[4].price, 1.99);

    const std::vector<std::string> expectedLines = {
        "analytics: startLevel 1-3", "analytics: failLevel 1-3", "analytics: finishLevel 1-3",
        "analytics: bonus coin amount 20 price 0.5 source 2", "analytics: buy life amount 3 price 1.99"};
    EXPECT_EQ(logCapture().lines(), expectedLines);
}

// Events of a long session leave only the latest records, while the count sees them all.
TEST_F(AnalyticsTest, RecordsKeepTheLatestEventsAndCountEveryOne) {
    Analytics* analytics = Analytics::getInstance();
    // With K kept records this makes 3K bonuses and one finish; 3K + 1 events exceed the 2K upper
    // bound below, so older records must have been dropped.
    const size_t events = 3 * Analytics::kKeptRecords;
    for (size_t i = 0; i < events; ++i) {
        analytics->bonus("coin", static_cast<int>(i), 0, 1);
    }
    analytics->finishLevel("2-4");
    const auto& records = analytics->getRecords();
    EXPECT_GE(records.size(), Analytics::kKeptRecords);
    EXPECT_LE(records.size(), 2 * Analytics::kKeptRecords);
    EXPECT_EQ(records.back().kind, Kind::FINISH_LEVEL);
    EXPECT_EQ(records[records.size() - 2].amount, static_cast<int>(events - 1));
    EXPECT_EQ(analytics->getRecordCount(), events + 1);
    analytics->clearRecords();
    EXPECT_EQ(analytics->getRecordCount(), 0u);
}

TEST_F(AnalyticsTest, AndroidLogIsRecordedAndLoggedFromAnyThread) {
    engine::platform::androidLog(engine::platform::kAndroidLogDebug, "Lumivar", "level loaded");
    std::thread other([] { engine::platform::androidLog(engine::platform::kAndroidLogError, "Ads", "no fill"); });
    // Joining before the next call fixes the order, so the thread's record is the second one.
    other.join();
    // A priority without a letter of its own is still recorded and logged, with ? in the letter's
    // place.
    engine::platform::androidLog(42, "Odd", "priority");

    const auto records = engine::platform::androidLogRecords();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].priority, engine::platform::kAndroidLogDebug);
    EXPECT_EQ(records[0].tag, "Lumivar");
    EXPECT_EQ(records[0].text, "level loaded");
    EXPECT_EQ(records[1].tag, "Ads");
    EXPECT_TRUE(logCapture().contains("D/Lumivar: level loaded"));
    EXPECT_TRUE(logCapture().contains("E/Ads: no fill"));
    EXPECT_TRUE(logCapture().contains("?/Odd: priority"));

    engine::platform::clearAndroidLogRecords();
    EXPECT_TRUE(engine::platform::androidLogRecords().empty());
}
