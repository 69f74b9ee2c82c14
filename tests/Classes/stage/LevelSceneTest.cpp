/*
 * Runs whole level scenes and checks what they are built of, how physics time advances and what is
 * thrown away when a level goes. Maps are written first and then run; cleaning up is set off by
 * putting another scene in the level's place. A freely falling body measures the physics step, and
 * the shared texture, frame and skeleton caches show what the old level removed. The restart test
 * covers an old and a new level that overlap.
 */
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "StageTest.h"
#include "gesture/ClickLayer.h"
#include "gesture/NormalTouchLayer.h"
#include "hero/MagicTouchLayer.h"
#include "hud/UILayer.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "platform/analytics/Analytics.h"
#include "resources/SpriteFrameCache.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "skeleton/SkeletonData.h"
#include "skeleton/SkeletonNode.h"
#include "stage/GroundLayer.h"
#include "testing/SpriteSheetBuilder.h"

using engine::Vec2;

namespace {

struct PathCase {
    int mapId;
    int levelId;
    const char* path;
};

// The folder follows the map number: 1, 5 and 9 use map01, 2 and 6 map02, 3 and 8 map03, and 4, 7
// and 10 map04. The file name joins map and level, the level padded to two digits, so 10-7 gives
// s1007.
const PathCase kPathCases[] = {
    {1, 2, "map/map01/s102.tmx"}, {1, 4, "map/map01/s104.tmx"},   {5, 6, "map/map01/s506.tmx"},
    {9, 5, "map/map01/s905.tmx"}, {2, 4, "map/map02/s204.tmx"},   {6, 1, "map/map02/s601.tmx"},
    {3, 2, "map/map03/s302.tmx"}, {8, 6, "map/map03/s806.tmx"},   {4, 4, "map/map04/s404.tmx"},
    {7, 3, "map/map04/s703.tmx"}, {10, 7, "map/map04/s1007.tmx"}, {10, 8, "map/map04/s1008.tmx"},
};

}  // namespace

TEST(LevelFileTest, PathFollowsTheWorldOfTheMap) {
    for (const PathCase& c : kPathCases) {
        EXPECT_EQ(GameScene::tileMapPath(c.mapId, c.levelId), c.path) << c.mapId << "-" << c.levelId;
    }
    EXPECT_EQ(GameScene::tileMapPath(10, 8).size(), 19u);
}

class LevelSceneTest : public StageTest {};

TEST_F(LevelSceneTest, StacksTheSixLayersUnderTagsEqualToTheirOrder) {
    writeLevel(10, 8);
    // Set to something other than 0, so that the 0 expected below can only come from starting the
    // level.
    user()->toastCount = 3;
    GameScene* level = runLevel(10, 8);
    ASSERT_NE(level, nullptr);

    EXPECT_EQ(level->getMapId(), 10);
    EXPECT_EQ(level->getLevelId(), 8);
    EXPECT_NE(dynamic_cast<GroundLayer*>(level->getChildByTag(1)), nullptr);
    EXPECT_NE(dynamic_cast<MapLayer*>(level->getChildByTag(2)), nullptr);
    EXPECT_NE(dynamic_cast<MagicTouchLayer*>(level->getChildByTag(3)), nullptr);
    EXPECT_NE(dynamic_cast<NormalTouchLayer*>(level->getChildByTag(4)), nullptr);
    EXPECT_NE(dynamic_cast<ClickLayer*>(level->getChildByTag(5)), nullptr);
    EXPECT_NE(dynamic_cast<UILayer*>(level->getChildByTag(6)), nullptr);
    EXPECT_EQ(level->getChildByTag(8), nullptr);
    for (int tag = 1; tag <= 6; ++tag) {
        EXPECT_EQ(level->getChildByTag(tag)->getLocalZOrder(), tag);
    }
    EXPECT_EQ(level->getPhysicsWorld()->getGravity(), Vec2(0, -900));
    EXPECT_EQ(user()->toastCount, 0);

    const auto& records = engine::Analytics::getInstance()->getRecords();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].kind, engine::Analytics::Kind::START_LEVEL);
    EXPECT_EQ(records[0].key, "level:10-8");
}

TEST_F(LevelSceneTest, MissingTileMapFailsTheSceneWithALogLine) {
    // No map was written for 3-4 in this test, so create() gives null instead of a half-built
    // scene.
    EXPECT_EQ(GameScene::create(3, 4), nullptr);
    EXPECT_TRUE(logCapture().contains("level 3-4 cannot be built"));
}

// A free body in the level's world shows how much physics time a frame advanced: gravity
// adds 900 px/s of fall for every second stepped.
class PhysicsSteppingTest : public StageTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    // Steps one frame of exactly dt and returns the gain in downward speed, which is 900 times the
    // time stepped: 9 for 0.01 s, 15 for a sixtieth.
    float fallGainedInOneFrame(float dt) {
        const float before = body->getVelocity().y;
        engine::Director::getInstance()->stepFrame(dt);
        return before - body->getVelocity().y;
    }

    engine::PhysicsBody* body = nullptr;
};

TEST_P(PhysicsSteppingTest, FromOneSecondOnEveryFrameIsOneSixtiethUnlessTheMapKeepsTheEngineStep) {
    const int mapId = std::get<0>(GetParam());
    const bool manual = std::get<1>(GetParam());
    writeLevel(mapId, 1);
    GameScene* level = runLevel(mapId, 1);
    ASSERT_NE(level, nullptr);
    engine::Node* ball = engine::Node::create();
    body = engine::PhysicsBody::createBox(engine::Size(10, 10));
    ball->setPhysicsBody(body);
    // Placed far off so that the ball meets nothing and only gravity changes its speed.
    ball->setPosition(-5000, 50000);
    level->addChild(ball);

    // At a sixtieth of a second a frame, 58 frames make 0.967 s, still under one second with the
    // 0.01 added below; three more frames pass it.
    stepFrames(58);
    EXPECT_TRUE(level->getPhysicsWorld()->isAutoStep());
    EXPECT_NEAR(fallGainedInOneFrame(0.01f), 9, 0.01);

    stepFrames(3);
    EXPECT_EQ(level->getPhysicsWorld()->isAutoStep(), !manual);
    // With manual steps a frame gives 900 / 60 = 15 whether it is long or short, while the engine
    // step follows dt: 90 for 0.1 s and 3.6 for 0.004 s.
    EXPECT_NEAR(fallGainedInOneFrame(0.1f), manual ? 15 : 90, 0.01);
    EXPECT_NEAR(fallGainedInOneFrame(0.004f), manual ? 15 : 3.6, 0.01);
}

// True marks the maps that change over to manual steps; the three marked false take their files
// from map04.
INSTANTIATE_TEST_SUITE_P(Maps, PhysicsSteppingTest,
                         ::testing::Values(std::make_tuple(1, true), std::make_tuple(9, true),
                                           std::make_tuple(4, false), std::make_tuple(7, false),
                                           std::make_tuple(10, false)));

struct CleanUpCase {
    int mapId;
    int levelId;
    // The pictures expected to be gone after the level; an empty list means that only the sheet's
    // texture goes.
    std::vector<std::string> removed;
};

const std::vector<std::string> kForestFirst = {
    "map/map01/floor1.png", "map/map01/trap1.png",         "map/map01/tree11.png",        "map/map01/m0005_1L_9.png",
    "map/map01/tree12.png", "map/map01/m0010x2_3L_18.png", "map/map01/m0011x2_4L_12.png", "map/map01/m0043.png"};
const std::vector<std::string> kForestSecond = {
    "map/map01/floor2.png", "map/map01/trap2.png",         "map/map01/m0905_1L_9.png",    "map/map01/tree21.png",
    "map/map01/tree22.png", "map/map01/m0910x2_3L_18.png", "map/map01/m0911x2_4L_12.png", "map/map01/m0923.png"};
const std::vector<std::string> kCastle = {"map/map04/floor.png", "map/map04/add1.png", "map/map04/brick1.png",
                                          "map/map04/brick2.png"};

class LevelCleanUpTest : public StageTest, public ::testing::WithParamInterface<CleanUpCase> {};

TEST_P(LevelCleanUpTest, LeavingTheLevelDropsItsSheetsTilesAndSkeletons) {
    const CleanUpCase& c = GetParam();
    writeLevel(c.mapId, c.levelId);
    std::vector<std::string> pictures = kForestFirst;
    pictures.insert(pictures.end(), kForestSecond.begin(), kForestSecond.end());
    pictures.insert(pictures.end(), kCastle.begin(), kCastle.end());
    pictures.push_back("m201_res.png");
    // The pictures of all three lists are registered in each case, so a level that cleared another
    // world's pictures would be noticed too.
    for (const std::string& picture : pictures) {
        engine::testing::registerImage(picture, engine::Size(8, 8));
    }
    engine::testing::SpriteSheetBuilder()
        .texture("m201_res.png")
        .frame("m9999.png", engine::Rect(0, 0, 8, 8))
        .addTo("m201_res.plist");
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile("m201_res.plist"));

    runLevel(c.mapId, c.levelId);
    stepFrames(120);
    // The hero's skeleton comes from the cache, which stays whole while the level runs.
    EXPECT_TRUE(SpineCache::getInstance()->isExistSkeletonDataInCache("player/cat01/cat01"));
    // Putting an empty scene in place lets the level be destroyed, and the checks below need it
    // gone.
    runScene(engine::Scene::create());
    stepFrames(2);

    EXPECT_FALSE(SpineCache::getInstance()->isExistSkeletonDataInCache("player/cat01/cat01"));
    EXPECT_FALSE(frames->hasSpriteFrame("m9999.png"));
    auto* textures = engine::Director::getInstance()->getTextureCache();
    EXPECT_EQ(textures->getTextureForKey("m201_res.png"), nullptr);
    for (const std::string& picture : pictures) {
        const bool removed = std::find(c.removed.begin(), c.removed.end(), picture) != c.removed.end();
        EXPECT_EQ(textures->getTextureForKey(picture) == nullptr, removed || picture == "m201_res.png") << picture;
    }
}

// Levels of one map can differ: 1-4 drops the second forest list, while 1-5 drops none of the
// three lists.
INSTANTIATE_TEST_SUITE_P(Worlds, LevelCleanUpTest,
                         ::testing::Values(CleanUpCase{7, 1, kCastle}, CleanUpCase{5, 3, kForestFirst},
                                           CleanUpCase{9, 2, kForestSecond}, CleanUpCase{1, 4, kForestSecond},
                                           CleanUpCase{1, 5, {}}));

// Restarting from the level's own result panel makes the new level while the old one still
// stands: the new hero takes the cached skeleton, and the old level empties the cache as it goes.
TEST_F(LevelSceneTest, ARestartMadeBeforeTheOldLevelGoesKeepsTheNewHerosSkeleton) {
    const char* const heroKey = "player/cat01/cat01";
    constexpr int kFramesToLeave = 10;
    // Fewer than the hero, floorless here, takes to fall off the map and stop animating.
    constexpr int kRunningFrames = 10;
    writeLevel(1, 5);
    ASSERT_TRUE(runLevel(1, 5));
    stepFrames(30);

    // Made while the old level still runs, so the new hero shares skeleton data that the old level
    // is about to drop from the cache.
    GameScene* restart = GameScene::create(1, 5);
    ASSERT_TRUE(restart);
    engine::Director::getInstance()->replaceScene(restart);
    SpineCache* cache = SpineCache::getInstance();
    // Stops at the first frame after which the key is gone, so the new hero is tested straight
    // after the cache was emptied.
    for (int frame = 0; frame < kFramesToLeave && cache->isExistSkeletonDataInCache(heroKey); ++frame) {
        stepFrames(1);
    }
    // Only the old level's destructor empties the cache while the restart runs.
    ASSERT_FALSE(cache->isExistSkeletonDataInCache(heroKey));

    Cat* hero = mapLayerOf(restart)->getCat();
    ASSERT_TRUE(hero && hero->getCat());
    engine::SkeletonNode* body = hero->getCat();
    ASSERT_TRUE(body->setAnimation(0, "run", true));
    stepFrames(kRunningFrames);
    ASSERT_TRUE(body->getCurrent());
    EXPECT_EQ(body->getCurrent()->getAnimationName(), "run");
    stepFrames(120);
    // Reading the bones after 120 more frames shows that the hero's skeleton data outlived its
    // cache entry.
    EXPECT_EQ(body->getSkeletonData()->getBones().size(), 1u);

    // The emptied cache reads the hero's files again for the shadow.
    hero->createShadow();
    EXPECT_TRUE(hero->hasShadow);
    EXPECT_TRUE(cache->isExistSkeletonDataInCache(heroKey));
}
