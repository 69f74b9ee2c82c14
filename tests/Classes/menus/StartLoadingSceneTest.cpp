/*
 * Runs the loading scene that leads back to the main menu. It counts four sheets, moves a bar and
 * a walking cat with the count and then changes to the menu. The tests cover sheets that are
 * already cached, sheets that fail to load, the mode that opens the shop and the pictures left
 * behind. The menu that follows needs a player, so SetUp creates a profile in the databases first.
 */
#include "menus/StartLoadingScene.h"

#include <gtest/gtest.h>

#include <string>

#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "menus/StartScene.h"
#include "nodes/ProgressTimer.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "shop/ShopLayer.h"
#include "skeleton/SkeletonNode.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/SkeletonBuilder.h"
#include "testing/SpriteSheetBuilder.h"

using engine::Director;

namespace {

// These four names make up the total count of 4 the tests expect.
const char* const kMenuSheets[] = {"start01", "start02", "start03", "start04"};
const char* const kRingPictures[] = {"ui/u3000x2.png", "ui/u3001x2.png", "ui/u3002x2.png", "ui/u3003x2.png",
                                     "ui/u3004x2.png"};
// The width of the bar is also the way the cat walks: from 70 when the bar is empty to 70 + 1200 =
// 1270 when it is full.
constexpr float kBarWidth = 1200;
constexpr int kShopTag = 2;

}  // namespace

// The way back to a known player's main menu, with the real databases.
class StartLoadingSceneTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Starts without the user or the open databases of an earlier test, since createProfile()
        // fills both anew.
        UserInfo::destroyInstance();
        MySqlite::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        engine::testing::registerSpriteFrame("missionpg.png", engine::Size(kBarWidth, 40));
        engine::testing::registerSpriteFrame("send.png", engine::Size(40, 40));
        // The cat's skeleton has to be there before a loading scene is created, because the tests
        // read the cat's position from it.
        writeWalkingCat();
        createProfile();
    }

    void TearDown() override {
        EngineTest::TearDown();
        MySqlite::destroyInstance();
        UserInfo::destroyInstance();
    }

    static void writeWalkingCat() {
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 40, 60);
        // The turn gives the walk a length of 0.5 s; the tests look at the position of the cat and
        // not at its pose.
        skeleton.animation("walk").rotate("root", 0, 0).rotate("root", 0.5f, 90);
        skeleton.writeToMemory("player/cat01/cat01.json");
        skeleton.atlas().writeToMemory("player/cat01/cat01.atlas");
    }

    static void createProfile() {
        MySqlite* db = MySqlite::getInstance();
        ASSERT_TRUE(db->copyData(DB_NAME));
        ASSERT_TRUE(db->copyData(STRATEGY_DB_NAME));
        // Both databases stay open across the three init calls. The user info is read before the
        // strategy database is set up, because that needs the uid.
        db->openSqlite();
        db->openStrategySqlite();
        db->initDB("Mira");
        db->initUserInfoFromDB();
        db->initStrategyDB(UserInfo::getInstance()->uid);
        db->closeSqlite();
        db->closeStrategySqlite();
    }

    // The menu's sheets already in the texture cache, each with one frame of its own.
    static void cacheMenuSheets() {
        for (const char* sheet : kMenuSheets) {
            engine::testing::registerImage(std::string(sheet) + ".png", engine::Size(64, 64));
            // The picture and the sheet that refers to it share a name. The frame is named after
            // the sheet too, so a test can tell which sheet has been read.
            engine::testing::SpriteSheetBuilder()
                .texture(std::string(sheet) + ".png")
                .frame(std::string(sheet) + "-frame.png", engine::Rect(0, 0, 8, 8))
                .addTo(std::string(sheet) + ".plist");
        }
    }

    // Stops at the first frame that brings another scene, or after maxFrames. It does not fail by
    // itself, so the caller has to check which scene is running.
    void stepUntilSceneChanges(int maxFrames = 120) {
        Director* director = Director::getInstance();
        engine::Scene* start = director->getRunningScene();
        for (int frame = 0; frame < maxFrames && director->getRunningScene() == start; ++frame) {
            // Waits for the loading thread before the frame, so the number of frames does not
            // depend on how fast files are read.
            director->getTextureCache()->waitForAsyncLoads();
            stepFrames(1);
        }
    }

    // Null while some other scene is running, which the tests also use to show that the menu has
    // not come yet.
    static StartScene* runningMenu() { return dynamic_cast<StartScene*>(Director::getInstance()->getRunningScene()); }
};

TEST_F(StartLoadingSceneTest, CachedSheetsCountAtOnceAndTheMenuComesAtTheFirstFrame) {
    cacheMenuSheets();
    StartLoadingScene* loading = StartLoadingScene::create(0);
    ASSERT_NE(loading, nullptr);
    // The menu replaces this scene, which would then be deleted. The extra reference keeps it
    // readable until release() at the end.
    loading->retain();
    EXPECT_EQ(loading->getTotalCount(), 4);
    // Cached sheets are counted inside create(), before the scene has run a single frame.
    EXPECT_EQ(loading->getLoadedCount(), 4);
    for (const char* sheet : kMenuSheets) {
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::string(sheet) + "-frame.png"),
                  nullptr)
            << sheet;
    }
    runScene(loading);
    // Although everything is loaded, the change of scene waits for the first frame.
    EXPECT_EQ(runningMenu(), nullptr);
    stepFrames(1);
    ASSERT_NE(runningMenu(), nullptr);
    EXPECT_FLOAT_EQ(loading->getProgressBar()->getPercentage(), 100);
    ASSERT_NE(loading->getWalkingCat(), nullptr);
    EXPECT_FLOAT_EQ(loading->getWalkingCat()->getPositionX(), 70 + kBarWidth);
    loading->release();
}

TEST_F(StartLoadingSceneTest, BarStartsEmptyAndFailedSheetsStillCount) {
    // Changed after SetUp, which needs the real files for the databases. From here on the sheets
    // cannot be found.
    engine::FileUtils::getInstance()->setAssetRoot("/nonexistent-asset-root");
    StartLoadingScene* loading = StartLoadingScene::create(0);
    ASSERT_NE(loading, nullptr);
    loading->retain();
    EXPECT_EQ(loading->getTotalCount(), 4);
    // Nothing is cached, so the count starts at 0 and rises while the scene runs.
    EXPECT_EQ(loading->getLoadedCount(), 0);
    EXPECT_FLOAT_EQ(loading->getProgressBar()->getPercentage(), 0);
    ASSERT_NE(loading->getWalkingCat(), nullptr);
    EXPECT_FLOAT_EQ(loading->getWalkingCat()->getPositionX(), 70);
    EXPECT_FLOAT_EQ(loading->getWalkingCat()->getPositionY(), 50 - 20);

    runScene(loading);
    stepUntilSceneChanges();
    // A failed sheet has to count like a loaded one. Otherwise the total would not be reached and
    // the player would be stuck on this scene.
    EXPECT_EQ(loading->getLoadedCount(), 4);
    EXPECT_TRUE(logCapture().contains("\"start03.png\" failed to load, its sheet's frames are skipped"));
    EXPECT_NE(runningMenu(), nullptr);
    loading->release();
}

TEST_F(StartLoadingSceneTest, ModeOneOpensTheShopOverADisabledMenu) {
    // The 7 shows that a mode other than 0 is not enough to open the shop.
    const struct {
        int mode;
        bool shop;
    } cases[] = {{0, false}, {1, true}, {7, false}};
    for (const auto& c : cases) {
        // With the sheets cached, one frame is enough to reach the menu in each round.
        cacheMenuSheets();
        // Set to something other than MODE_NONE, so the reset that comes with the shop can be
        // seen.
        UserInfo::getInstance()->setGameMode(UserInfo::MODE_RISK);
        runScene(StartLoadingScene::create(c.mode));
        stepFrames(1);
        StartScene* menu = runningMenu();
        ASSERT_NE(menu, nullptr) << c.mode;
        // The cast gives null when no child has the tag, so the comparison works for the modes
        // without a shop as well.
        EXPECT_EQ(dynamic_cast<ShopLayer*>(menu->getChildByTag(kShopTag)) != nullptr, c.shop) << c.mode;
        EXPECT_EQ(menu->isMenuEnabled(), !c.shop) << c.mode;
        if (c.shop) {
            EXPECT_EQ(UserInfo::getInstance()->getGameMode(), UserInfo::MODE_NONE);
        }
    }
}

TEST_F(StartLoadingSceneTest, TheRingPicturesGoWithTheScene) {
    for (const char* picture : kRingPictures) {
        engine::testing::registerImage(picture, engine::Size(64, 64));
    }
    // Neither run nor retained, so draining the pool below deletes the scene.
    StartLoadingScene* loading = StartLoadingScene::create(0);
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->getChildrenCount(), 5u + 2u + 1u);
    drainPool();
    for (const char* picture : kRingPictures) {
        // The ring pictures must leave the texture cache together with the scene, or they would
        // take up memory while the menu is shown.
        EXPECT_EQ(Director::getInstance()->getTextureCache()->getTextureForKey(picture), nullptr) << picture;
    }
}
