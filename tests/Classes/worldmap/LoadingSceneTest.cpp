/*
 * Checks the scene that loads a level's resources before play. On creation it reads the level's
 * tile map and lists the skeleton folders of its enemies; when run, it loads one skeleton a frame,
 * then the shared sheets and the level's pictures, and fades into the game. The total is skeletons
 * plus five sheets plus pictures. Failed textures still count, while a missing tile map leads back
 * to the level choice. Tests set the map and level and write the tile map to memory before they
 * create the scene.
 */
#include <string>
#include <utility>
#include <vector>

#include "WorldMapTest.h"
#include "resources/SpriteFrameCache.h"
#include "skeleton/SkeletonNode.h"
#include "testing/SpriteSheetBuilder.h"

using engine::testing::TmxBuilder;

namespace {

struct EnemyObject {
    std::string name;
    // Empty: the object has no "id".
    std::string id;
};

// These five sheets are loaded for each level tested, which is the 5 in the totals below.
const char* const kSharedSheets[] = {"m101_res", "m201_res", "m301_res", "enemyBullet", "magicCard"};

}  // namespace

class LoadingSceneTest : public WorldMapTest {
protected:
    // Must come before the loading scene is created, which takes the map and level to load from
    // UserInfo.
    void play(int mapId, int levelId) {
        user()->setPlayMapId(mapId);
        user()->setPlayLevelId(levelId);
        user()->setGameMode(UserInfo::MODE_RUNNING);
    }

    // A plain level of (map, level) with the enemies given, in file order.
    static void writeLevelWith(int mapId, int levelId, const std::vector<EnemyObject>& enemies) {
        TmxBuilder builder = mapWithLayers(60);
        builder.objectGroup("objects").object(birthPoint());
        float x = 800;
        for (const EnemyObject& enemy : enemies) {
            builder.object(pointAt(enemy.name, "enemy", x, kStandY));
            if (!enemy.id.empty()) {
                // The property belongs to the object added last, so it has to follow its own
                // object directly.
                builder.objectProperty("id", enemy.id);
            }
            x += 10;
        }
        builder.writeToMemory(GameScene::tileMapPath(mapId, levelId));
    }

    LoadingScene* runLoading() {
        LoadingScene* loading = LoadingScene::create();
        runScene(loading);
        return loading;
    }
};

TEST_F(LoadingSceneTest, ReadsEachSkeletonFolderOnceAndLoadsOneAFrame) {
    play(1, 1);
    std::vector<EnemyObject> bats;
    // Repeated ids must not add folders. In order of first appearance 0, 1, 3, 2 give n13, n1366,
    // n1388, n1377, and the bird adds n16. The egg and the ghost add no folder, so 13 enemies
    // leave 5 skeletons.
    for (const char* id : {"0", "1", "0", "3", "1", "0", "2", "3", "0", "0"}) {
        bats.push_back({"bat", id});
    }
    bats.push_back({"bird", "0"});
    bats.push_back({"egg", "5"});
    bats.push_back({"ghost", "0"});
    writeLevelWith(1, 1, bats);
    for (const char* folder : {"n13", "n1366", "n1388", "n1377", "n16"}) {
        const std::string key = std::string("npc/") + folder + "/" + folder;
        writeSkeleton(key);
    }

    LoadingScene* loading = runLoading();
    const std::vector<std::string> expected = {"n13", "n1366", "n1388", "n1377", "n16"};
    EXPECT_EQ(loading->getNpcNames(), expected);
    EXPECT_EQ(loading->getTotalCount(), 5 + 5 + 8);

    // Loading starts only after a short wait that is still running at 0.25 seconds. The loop then
    // finds the first frame that loads something, and gives up after 10.
    stepSeconds(0.25f);
    EXPECT_EQ(loading->getLoadedCount(), 0);
    for (int frame = 0; frame < 10 && loading->getLoadedCount() == 0; ++frame) {
        stepFrames(1);
    }
    // The textures start with the last skeleton, so only the skeletons count one a frame.
    const auto cached = [](const std::string& folder) {
        return SpineCache::getInstance()->isExistSkeletonDataInCache("npc/" + folder + "/" + folder);
    };
    for (size_t loaded = 1; loaded <= expected.size(); ++loaded) {
        // The first skeleton is already loaded when the loop above ends, so the first round steps
        // no frame.
        if (loaded > 1) {
            stepFrames(1);
        }
        EXPECT_TRUE(cached(expected[loaded - 1])) << loaded;
        // The next folder must still be missing, which proves that a frame loads just one. The
        // last round skips this, since the textures join the count there.
        if (loaded < expected.size()) {
            ASSERT_EQ(loading->getLoadedCount(), static_cast<int>(loaded));
            EXPECT_FALSE(cached(expected[loaded])) << loaded;
        }
    }
}

TEST_F(LoadingSceneTest, FoldersByMapAndTotalsByLevelPictures) {
    struct Case {
        int map;
        int level;
        std::vector<EnemyObject> enemies;
        std::vector<std::string> folders;
        int pictures;
    };
    // The number of pictures depends on the level, from 0 on 1-5 to 9 on 8-2. For 1-2 the total is
    // 2 folders + 5 sheets + 8 pictures = 15. An egg adds no folder, whatever its id.
    const Case cases[] = {
        {10, 8, {}, {}, 4},
        {1, 5, {{"stone", "3"}}, {"n08"}, 0},
        {8, 2, {{"chrysanthemum", ""}}, {"n00z2"}, 9},
        {1, 2, {{"chrysanthemum", "4"}, {"bigTreeSpirit", "9"}}, {"n00z1", "n05"}, 8},
        {9, 1, {{"flyDragon", "3"}, {"egg", "3"}}, {"n0788"}, 8},
        {6, 3, {}, {}, 8},
    };
    for (const Case& c : cases) {
        writeLevelWith(c.map, c.level, c.enemies);
        play(c.map, c.level);
        // The scene is created but not run, so the folders and the total must be known before
        // loading begins.
        LoadingScene* loading = LoadingScene::create();
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getNpcNames(), c.folders) << c.map << "-" << c.level;
        EXPECT_EQ(loading->getTotalCount(), static_cast<int>(c.folders.size()) + 5 + c.pictures)
            << c.map << "-" << c.level;
    }
    // A map need not have a folder of its own: map 10 uses map04. The file name is the map number
    // followed by the level in two digits, hence s1008.
    EXPECT_EQ(GameScene::tileMapPath(10, 8), "map/map04/s1008.tmx");
}

TEST_F(LoadingSceneTest, ChrysanthemumOfTheCemeteryMapsLoadsItsOwnSkeleton) {
    // The enemy is the same without an id; the map alone decides between n00z2 on map 8 and n00z1
    // on map 1.
    for (const auto& [map, key] : {std::pair<int, const char*>{8, "npc/n00z2/n00z2"}, {1, "npc/n00z1/n00z1"}}) {
        writeLevelWith(map, 1, {{"chrysanthemum", ""}});
        writeSkeleton(key);
        play(map, 1);
        runLoading();
        stepSeconds(0.3f);
        stepFrames(1);
        EXPECT_TRUE(SpineCache::getInstance()->isExistSkeletonDataInCache(key)) << key;
    }
}

TEST_F(LoadingSceneTest, CachedTexturesFinishTheBarAndFadeIntoTheLevel) {
    play(4, 1);
    writeLevelWith(4, 1, {{"dog", "1"}});
    // Registers each sheet's texture in advance, with one frame named after the sheet, so that the
    // test can later tell which sheets had their frames added.
    for (const char* sheet : kSharedSheets) {
        engine::testing::registerImage(std::string(sheet) + ".png", engine::Size(64, 64));
        engine::testing::SpriteSheetBuilder()
            .texture(std::string(sheet) + ".png")
            .frame(std::string(sheet) + "-frame.png", engine::Rect(0, 0, 8, 8))
            .addTo(std::string(sheet) + ".plist");
    }
    for (const char* picture :
         {"map/map04/floor.png", "map/map04/add1.png", "map/map04/brick1.png", "map/map04/brick2.png"}) {
        engine::testing::registerImage(picture, engine::Size(64, 64));
    }

    LoadingScene* loading = runLoading();
    // The running scene is about to be replaced; the extra reference keeps this pointer valid
    // until the release at the end.
    loading->retain();
    ASSERT_EQ(loading->getTotalCount(), 1 + 5 + 4);
    while (loading->getLoadedCount() == 0) {
        stepFrames(1);
    }
    // The one skeleton and every cached picture finish in the same frame.
    EXPECT_EQ(loading->getLoadedCount(), loading->getTotalCount());
    EXPECT_FLOAT_EQ(loading->getProgressBar()->getPercentage(), 100);
    ASSERT_NE(loading->getWalkingCat(), nullptr);
    // With the bar at 100 percent the walking cat has reached x 1200.
    EXPECT_FLOAT_EQ(loading->getWalkingCat()->getPositionX(), 1200);
    for (const char* sheet : kSharedSheets) {
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::string(sheet) + "-frame.png"),
                  nullptr)
            << sheet;
    }

    stepFrames(1);
    EXPECT_NE(dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_TRUE(engine::Director::getInstance()->isFading());
    loading->release();
}

// Without the pictures every load fails; each still counts, so the level is still reached.
TEST_F(LoadingSceneTest, FailedTexturesCountAsLoadedAndRegisterNoFrames) {
    // Makes the pictures impossible to find. The tile map is written to memory, so the level
    // itself can still be opened.
    engine::FileUtils::getInstance()->setAssetRoot("/nonexistent-asset-root");
    play(2, 3);
    writeLevelWith(2, 3, {});
    LoadingScene* loading = runLoading();
    loading->retain();
    stepUntilSceneChanges();

    // There are no enemies and so no skeletons: 5 sheets and 8 pictures, each of them failed and
    // each counted. The count is read after the scene has changed, hence the retain above.
    EXPECT_EQ(loading->getLoadedCount(), 5 + 8);
    EXPECT_TRUE(logCapture().contains("\"m201_res.png\" failed to load, its sheet's frames are skipped"));
    EXPECT_TRUE(logCapture().contains("\"map/map02/floor.png\" failed to load"));
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("m201_res-frame.png"), nullptr);
    EXPECT_NE(dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()), nullptr);
    loading->release();
}

TEST_F(LoadingSceneTest, LevelWithoutTileMapReturnsToItsLevelChoice) {
    // No tile map is written for 3-4, so the scene is created without one and reports it in the
    // log.
    play(3, 4);
    runLoading();
    EXPECT_TRUE(logCapture().contains("LoadingScene: level 3-4 has no tile map \"map/map03/s304.tmx\""));
    stepUntilSceneChanges();

    EXPECT_TRUE(logCapture().contains("level 3-4 cannot be played, back to the level choice of map 3"));
    auto* worldMap = dynamic_cast<ChooseMapScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(worldMap, nullptr);
    auto* choice = dynamic_cast<ChooseLevelLayer*>(worldMap->getChildByTag(ChooseMapScene::kLevelChoiceTag));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->getMapId(), 3);
    // The player comes back to a lit lamp and can choose again without a stroke. The world map
    // beneath counts as clicked, as it does after a tap on a paw, so its paws stay locked while
    // the choice is open.
    EXPECT_TRUE(choice->isLampLit());
    EXPECT_TRUE(worldMap->getIsClick());
}
