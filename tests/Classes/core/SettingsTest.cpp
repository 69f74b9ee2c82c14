/*
 * Checks that the user's settings have the right defaults, outlive the process and stay under
 * fixed keys in the store. The tests write through UserInfo or straight into the key-value store
 * and read back through UserInfo.
 */
#include <string>

#include "CoreTest.h"
#include "storage/KeyValueStore.h"

class SettingsTest : public CoreTest {
protected:
    // The process ends: what was not flushed is gone, and the next run starts afresh.
    void restart() {
        // The test does not flush, so a setter that leaves its value unflushed fails at the next
        // read. The user object is dropped as well, so no value it holds in memory can answer for
        // the store.
        engine::KeyValueStore::destroyInstance();
        UserInfo::destroyInstance();
    }
};

TEST_F(SettingsTest, FreshInstallReadsTheDefaults) {
    EXPECT_TRUE(user()->isPlayBgMusic());
    EXPECT_TRUE(user()->isPlayEffectMusic());
    EXPECT_EQ(user()->getCatPlayIdFromXml(), 1);
    EXPECT_EQ(user()->getlightPlayIdFromXml(), 1);
    EXPECT_FALSE(user()->isComment());
    EXPECT_FALSE(user()->isShared());
    // The date is text in the order year, month, day, and an unset one reads as the first day of
    // the Unix epoch.
    EXPECT_EQ(user()->getPlayDate(), "19700101");
}

TEST_F(SettingsTest, EveryWriteSurvivesARestart) {
    // Every value differs from its default, so a lost write shows up as the default.
    user()->setPlayBgMusic(false);
    user()->setPlayEffectMusic(false);
    user()->setCatPlayIdToXml(4);
    user()->setlightPlayIdToXml(6);
    user()->setComment(true);
    user()->setShared(true);
    user()->setPlayDate("20240305");
    restart();

    EXPECT_FALSE(user()->isPlayBgMusic());
    EXPECT_FALSE(user()->isPlayEffectMusic());
    EXPECT_EQ(user()->getCatPlayIdFromXml(), 4);
    EXPECT_EQ(user()->getlightPlayIdFromXml(), 6);
    EXPECT_TRUE(user()->isComment());
    EXPECT_TRUE(user()->isShared());
    EXPECT_EQ(user()->getPlayDate(), "20240305");
}

TEST_F(SettingsTest, ReadsWhatAnEarlierInstallStoredUnderItsKeys) {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    // These key names and value types are what existing installs have on disk. Renaming one would
    // silently put that setting back to its default.
    store->setBoolForKey("isPlayBgMusic", false);
    store->setBoolForKey("isPlayEffectMusic", false);
    store->setIntegerForKey("catPlayId", 3);
    store->setIntegerForKey("lightPlayId", 5);
    store->setBoolForKey("isComment", true);
    store->setBoolForKey("isShared", true);
    store->setStringForKey("playDate", "20231231");

    EXPECT_FALSE(user()->isPlayBgMusic());
    EXPECT_FALSE(user()->isPlayEffectMusic());
    EXPECT_EQ(user()->getCatPlayIdFromXml(), 3);
    EXPECT_EQ(user()->getlightPlayIdFromXml(), 5);
    EXPECT_TRUE(user()->isComment());
    EXPECT_TRUE(user()->isShared());
    EXPECT_EQ(user()->getPlayDate(), "20231231");
}
