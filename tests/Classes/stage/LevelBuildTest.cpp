/*
 * Builds levels from small tile maps written to memory and checks what the map layer makes of
 * them: where the hero and the enemies stand, how the enemy list changes, and when the daily gold
 * is paid. The placement tests go through EnemyMapLayer, whose createEnemy turns any object of
 * type "enemy" into a PlacedEnemy, so the rules for choosing enemies are tested apart from the
 * real enemy kinds. The user object is shared state: its game mode must be set before a layer is
 * created, because placement depends on it. The gold tests run a whole GameScene and compare the
 * profile in memory with the row in the save file.
 */
#include <string>
#include <vector>

#include "StageTest.h"
#include "audio/AudioEngine.h"
#include "hud/UILayer.h"
#include "tilemap/TileLayer.h"

using engine::ValueMap;

namespace {

// The profile's gold as stored.
int storedGold() {
    // Reads the row from the save file itself, so a payment that reached just the profile in
    // memory does not pass. The column has to go through encryData before it reads as digits;
    // std::stoi throws if the result does not start with a number.
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + DB_NAME;
    return std::stoi(MySqlite::encryData(engine::testing::querySql(path, "SELECT goldNum FROM t_qx_user").c_str()));
}

}  // namespace

namespace {

const int kEnemyZOrder = 12;

// An enemy of any kind, standing where its object says.
class PlacedEnemy : public Enemy {
public:
    // Takes its place straight from the object, so the x values that enemyXs reports can be
    // compared exactly with those written into the map.
    static PlacedEnemy* create(const ValueMap& object) {
        auto* enemy = new PlacedEnemy();
        enemy->init();
        enemy->autorelease();
        enemy->setPosition(object.at("x").asFloat(), object.at("y").asFloat());
        enemy->setLocalZOrder(kEnemyZOrder);
        return enemy;
    }
};

// Makes an enemy of every object of type "enemy".
class EnemyMapLayer : public MapLayer {
public:
    // init runs after the constructor has finished, so its virtual calls reach the createEnemy
    // below. A layer whose init failed is deleted by hand, as it has not been given to the
    // autorelease pool yet.
    static EnemyMapLayer* create(int mapId, int levelId, const std::string& path) {
        auto* layer = new EnemyMapLayer();
        if (!layer->init(mapId, levelId, path, nullptr)) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    std::vector<float> enemyXs() const {
        std::vector<float> xs;
        // Keeps the order of the list; the tests compare whole vectors, so a changed order fails
        // as well as a wrong enemy.
        for (Enemy* enemy : enemies) {
            xs.push_back(enemy->getPositionX());
        }
        return xs;
    }

protected:
    Enemy* createEnemy(const ValueMap& object) override {
        // The type decides, not the name: "greedy" of type "npc" gives nullptr and must leave no
        // entry in the list.
        return object.at("type").asString() == "enemy" ? PlacedEnemy::create(object) : nullptr;
    }
};

struct PlacementCase {
    int mapId;
    int levelId;
    UserInfo::GAME_MODE mode;
    // The x that divides the level, in map pixels; the three enemies of a case are placed around
    // it.
    float splitX;
    // Which of the enemies standing 100 px before, at and 100 px after the split are placed.
    std::vector<float> placedOffsets;
    // Also marks the cases in which enemies are held back at first and added later by
    // addEnemyAfterPosX.
    bool floorHidden;
};

// In the order in which the test writes the enemies into the map, not sorted by x, since the
// comparison is by order.
const std::vector<float> kAll = {100, -100, 0};

// Level 2-4 shows the effect of the mode alone: with the split at 7100, risk mode places just the
// enemy at 7000, running mode places 7200, 7000 and 7100, and the other two modes place none.
const PlacementCase kPlacementCases[] = {
    {2, 4, UserInfo::MODE_RISK, 7100, {-100}, true},      {2, 4, UserInfo::MODE_RUNNING, 7100, kAll, false},
    {8, 6, UserInfo::MODE_RISK, 26100, {-100}, true},     {6, 4, UserInfo::MODE_RUNNING, 26100, kAll, false},
    {4, 4, UserInfo::MODE_RUNNING, 27600, {-100}, true},  {10, 7, UserInfo::MODE_RISK, 50600, {-100}, true},
    {2, 1, UserInfo::MODE_RISK, 7100, kAll, false},       {2, 4, UserInfo::MODE_NONE, 7100, {}, false},
    {2, 4, UserInfo::MODE_SHOP_TO_PLAY, 7100, {}, false},
};

}  // namespace

class LevelBuildTest : public StageTest {};

TEST_F(LevelBuildTest, HeroStandsAtItsBirthPointAndTheCameraHoldsItThere) {
    const std::string path =
        mapWithLayers(40).objectGroup("objects").object(birthPoint(650.7f, 320)).writeToMemory("map/birth.tmx");
    MapLayer* level = MapLayer::create(1, 1, path, nullptr);
    ASSERT_NE(level, nullptr);
    Cat* hero = level->getCat();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->getParent(), level->getMap());
    EXPECT_EQ(hero->getTag(), 100);
    EXPECT_EQ(hero->getLocalZOrder(), 13);
    // The birth x of 650.7 is cut to 650, not rounded to 651, and the camera starts from the same
    // whole number.
    EXPECT_EQ(hero->getPosition(), engine::Vec2(650, 320));
    EXPECT_EQ(level->cameraX, 650);
}

TEST_F(LevelBuildTest, EnemiesFollowTheGameModeAndTheSplitOfTheLevel) {
    for (const PlacementCase& c : kPlacementCases) {
        SCOPED_TRACE(std::to_string(c.mapId) + "-" + std::to_string(c.levelId) + " mode " + std::to_string(c.mode));
        user()->setGameMode(c.mode);
        // The enemy after the split comes before the birth point in the group, so placement may
        // not rely on the hero being read first. The npc stands 50 px before the split, where an
        // enemy would be placed in every case that places any.
        const std::string path = mapWithLayers(static_cast<int>(c.splitX / kTile) + 10)
                                     .objectGroup("objects")
                                     .object(pointAt("n03", "enemy", c.splitX + 100, 300))
                                     .object(birthPoint())
                                     .object(pointAt("n01", "enemy", c.splitX - 100, 300))
                                     .object(pointAt("greedy", "npc", c.splitX - 50, 300))
                                     .object(pointAt("n05", "enemy", c.splitX, 300))
                                     .writeToMemory("map/split.tmx");
        EnemyMapLayer* level = EnemyMapLayer::create(c.mapId, c.levelId, path);
        ASSERT_NE(level, nullptr);

        std::vector<float> expected;
        for (float offset : c.placedOffsets) {
            expected.push_back(c.splitX + offset);
        }
        EXPECT_EQ(level->enemyXs(), expected);
        for (Enemy* enemy : level->enemies) {
            EXPECT_EQ(enemy->getParent(), level->getMap());
            EXPECT_EQ(enemy->getLocalZOrder(), kEnemyZOrder);
        }
        EXPECT_EQ(level->getMap()->getLayer("floor")->isVisible(), !c.floorHidden);

        if (c.floorHidden) {
            // Adds what lies strictly beyond the split. With 7100 the list goes from {7000} to
            // {7000, 7200}: the enemy standing exactly on the split is placed neither at the start
            // nor here.
            level->addEnemyAfterPosX(c.splitX);
            EXPECT_EQ(level->enemyXs(), (std::vector<float>{c.splitX - 100, c.splitX + 100}));
        }
    }
}

TEST_F(LevelBuildTest, EnemyListKeepsOrderAndLosesOnlyTheGivenEnemy) {
    user()->setGameMode(UserInfo::MODE_RUNNING);
    const std::string path = mapWithLayers(40)
                                 .objectGroup("objects")
                                 .object(birthPoint())
                                 .object(pointAt("a", "enemy", 900, 300))
                                 .object(pointAt("b", "enemy", 500, 300))
                                 .object(pointAt("c", "enemy", 700, 300))
                                 .writeToMemory("map/order.tmx");
    EnemyMapLayer* level = EnemyMapLayer::create(1, 1, path);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->enemyXs(), (std::vector<float>{900, 500, 700}));

    // Second in the list, though the leftmost on the map: the list follows the map file, not the
    // positions.
    Enemy* middle = level->enemies.at(1);
    level->removeEnemyFromVector(middle);
    EXPECT_EQ(level->enemyXs(), (std::vector<float>{900, 700}));
    // Removal takes the enemy off the list but leaves it a child of the map, which is why the
    // pointer can still be used and added again. It then goes to the end, giving 900, 700, 500.
    EXPECT_EQ(middle->getParent(), level->getMap());
    level->addEnemyToVector(middle);
    EXPECT_EQ(level->enemyXs(), (std::vector<float>{900, 700, 500}));
}

TEST_F(LevelBuildTest, EnemyObjectOfNoKnownKindIsSkippedWithALogLine) {
    user()->setGameMode(UserInfo::MODE_RUNNING);
    const std::string path = mapWithLayers(40)
                                 .objectGroup("objects")
                                 .object(birthPoint())
                                 .object(pointAt("n99", "enemy", 900, 300))
                                 .writeToMemory("map/unknown.tmx");
    // A plain MapLayer, so its own createEnemy meets the unknown name. The level must still be
    // built.
    MapLayer* level = MapLayer::create(1, 1, path, nullptr);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->enemies.empty());
    EXPECT_TRUE(logCapture().contains("enemy object \"n99\" at x 900 skipped"));
    // The birth point is no enemy either, but it is passed over without a log line.
    EXPECT_FALSE(logCapture().contains("birthPoint"));
}

TEST_F(LevelBuildTest, DailyGoldIsPaidOnceADayHalfASecondIntoTheLevel) {
    createProfile();
    engine::testing::registerSpriteFrame("u3047.png", engine::Size(60, 30));
    user()->setPlayEffectMusic(true);
    // A day that is not today, which makes the reward due.
    user()->setPlayDate("20000101");
    user()->setGold(100);
    writeLevel(1, 1);
    GameScene* level = runLevel(1, 1);
    ASSERT_NE(level, nullptr);
    auto* hud = dynamic_cast<UILayer*>(level->getChildByTag(GameScene::TAG_UI));
    ASSERT_NE(hud, nullptr);
    // The hero of this bare level falls out of it; lives to spare keep the revive panel, which
    // freezes the HUD, away while the counter runs.
    mapLayerOf(level)->getCat()->lifeNum = 100;
    auto* audio = engine::AudioEngine::getInstance();
    // Drops the calls made while the level started, so that the log compared below holds the coin
    // sound alone.
    audio->clearCallLog();

    // At 60 frames a second, half a second is frame 30: nothing may be paid by frame 29, and all
    // 30 gold must be there by frame 31.
    stepFrames(29);
    EXPECT_EQ(user()->getGold(), 100);
    stepFrames(2);
    EXPECT_EQ(user()->getGold(), 130);
    EXPECT_EQ(user()->getPlayDate(), Global::getCurrentDate());
    EXPECT_EQ(storedGold(), 130);
    // The toast of the reward.
    EXPECT_NE(level->getChildByTag(789), nullptr);
    const std::vector<std::string> coinSound = {"playEffect(sound/s026.mp3, false, 1, 0, 1)"};
    EXPECT_EQ(audio->getCallLog(), coinSound);
    // One unit a tick, at most a tick a frame.
    stepSeconds(1.1f);
    // From 100 to 130 the counter needs at least thirty frames, which 1.1 seconds leave room for.
    EXPECT_EQ(hud->getGoldCount(), 130);

    audio->clearCallLog();
    // The first run has set the play date to today, so a second level on the same day pays
    // nothing.
    GameScene* again = runLevel(1, 1);
    ASSERT_NE(again, nullptr);
    stepSeconds(1);
    EXPECT_EQ(user()->getGold(), 130);
    for (const std::string& call : audio->getCallLog()) {
        EXPECT_EQ(call.find("s026"), std::string::npos) << call;
    }
}

TEST_F(LevelBuildTest, DailyGoldThatIsNotStoredLeavesTheDayUnpaid) {
    createProfile();
    user()->setPlayDate("20000101");
    // ABORT makes the gold update fail with the text "disk full", the same text the log is
    // searched for.
    runSql(
        DB_NAME,
        "CREATE TRIGGER full_disk BEFORE UPDATE OF goldNum ON t_qx_user BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    writeLevel(1, 1);
    ASSERT_NE(runLevel(1, 1), nullptr);
    stepSeconds(1);
    EXPECT_TRUE(logCapture().contains("update data t_qx_user error:disk full"));
    EXPECT_EQ(storedGold(), 0);
    // The old date must stay with the failed write; if it moved on, the player would lose the
    // reward of that day.
    EXPECT_EQ(user()->getPlayDate(), "20000101");

    runSql(DB_NAME, "DROP TRIGGER full_disk");
    ASSERT_NE(runLevel(1, 1), nullptr);
    stepSeconds(1);
    EXPECT_EQ(user()->getPlayDate(), Global::getCurrentDate());
    // Compares the file with the profile instead of a fixed sum, so both must have taken the
    // retried payment.
    EXPECT_EQ(storedGold(), user()->getGold());
}
