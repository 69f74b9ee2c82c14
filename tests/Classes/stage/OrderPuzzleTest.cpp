/*
 * Checks puzzles in which the hero steps on floors in a set order: first the bare step functions
 * on strings, then whole levels built in memory. OrderPuzzleTest::start writes a map with two
 * ground layers and an enemy on each side of a split, lets a callback add the puzzle's own groups,
 * then runs the level. A test moves the hero with heroAt, lets frames pass and reads the typed
 * order, play floor and enemies. Mode and play floor live in the shared UserInfo, so tests set
 * them before start. The last test covers floors that crumble underfoot.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "StageTest.h"
#include "audio/AudioEngine.h"
#include "mechanisms/MusicBox.h"
#include "mechanisms/TypedOrder.h"
#include "resources/Animation.h"
#include "resources/AnimationCache.h"
#include "resources/SpriteFrameCache.h"
#include "scene/Scene.h"
#include "testing/AudioCalls.h"
#include "testing/ParticlePlistBuilder.h"
#include "tilemap/TileLayer.h"

using engine::Sprite;
using engine::TileLayer;
using engine::ValueMap;
using engine::Vec2;
using engine::testing::playCount;
using engine::testing::TmxBuilder;

namespace {

// How often this tune was played tells a solved order (1) from a swap forced by the time limit
// (0).
const char* const kJingle = "musictree/bgm0-0.mp3";

// An enemy of any kind, standing where its object says.
class StandingEnemy : public Enemy {
public:
    // The object must hold both x and y. The tests compare only the x, through enemyXs.
    static StandingEnemy* create(const ValueMap& object) {
        auto* enemy = new StandingEnemy();
        enemy->init();
        enemy->autorelease();
        enemy->setPosition(object.at("x").asFloat(), object.at("y").asFloat());
        return enemy;
    }
};

// Supplies the two things the tests need from a map layer: enemies without any behaviour of their
// own, and a look at where they stand.
class PuzzleMapLayer : public MapLayer {
public:
    static PuzzleMapLayer* create(int mapId, int levelId, const std::string& path) {
        auto* layer = new PuzzleMapLayer();
        // A layer whose init fails was never autoreleased, so it is deleted here by hand and the
        // caller gets null, which start asserts against.
        if (!layer->init(mapId, levelId, path, nullptr)) {
            delete layer;
            return nullptr;
        }
        layer->autorelease();
        return layer;
    }

    // The positions are sorted, so an expected list such as 7000, 7200 holds whatever order the
    // level added its enemies in.
    std::vector<float> enemyXs() const {
        std::vector<float> xs;
        for (Enemy* enemy : enemies) {
            xs.push_back(enemy->getPositionX());
        }
        std::sort(xs.begin(), xs.end());
        return xs;
    }

protected:
    // Null for any type but "enemy" means that only n01 and n02 of the objects written by start
    // can become enemies.
    Enemy* createEnemy(const ValueMap& object) override {
        return object.at("type").asString() == "enemy" ? StandingEnemy::create(object) : nullptr;
    }
};

}  // namespace

namespace {

// One run of a step function: each character of steps is typed in turn against target.
struct OrderCase {
    std::string target;
    std::string steps;
    // The step at which the order is reached, from 1; 0 for never.
    size_t solvedAt;
    // What the attempt holds after the last step. It shows how a wrong step was treated even when
    // the order was never reached.
    std::string typedAfter;
};

using OrderStep = bool (*)(std::string&, const std::string&, char);

// Runs the same kind of table through either step function, so the two rules can be compared case
// by case.
void expectOrderCases(OrderStep step, const std::vector<OrderCase>& cases) {
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.target + " by " + c.steps);
        // The attempt belongs to the caller and grows across the steps of one case; each case
        // begins with an empty one.
        std::string typed;
        size_t solvedAt = 0;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // The step stands before the check of solvedAt because it also changes typed. The
            // other way round, steps after the solution would be skipped, and target 11 by 111
            // would end with "11" instead of "1". Only the first success is recorded, counted from
            // 1.
            if (step(typed, c.target, c.steps[i]) && solvedAt == 0) {
                solvedAt = i + 1;
            }
        }
        EXPECT_EQ(solvedAt, c.solvedAt);
        EXPECT_EQ(typed, c.typedAfter);
    }
}

}  // namespace

// A step that matches the target at the typed length extends the attempt, whatever began it.
TEST(TypedOrderTest, AWrongStepBeginsANewAttempt) {
    // With 1234 by 121234, "12" expects a 3, so the next 1 starts over as "1" and the order is
    // reached at step 6. With 5234, the wrong 5 still counts as one typed symbol, so 2, 3 and 4
    // match their places and "5234" remains, full but not equal. The step after a full attempt
    // starts a new one, which is why 52341234 succeeds at step 8. An empty target is never
    // reached.
    expectOrderCases(typeOrderStep, {
                                        {"1234", "121234", 6, "1234"},
                                        {"1234", "5234", 0, "5234"},
                                        {"1234", "52341234", 8, "1234"},
                                        {"1234", "5211", 0, "1"},
                                        {"3142", "31142", 0, "2"},
                                        {"3142", "311423142", 9, "3142"},
                                        {"3142", "33142", 5, "3142"},
                                        {"3142", "1142", 0, "1142"},
                                        {"", "1111", 0, "1"},
                                        {"11", "111", 2, "1"},
                                    });
    // Tag 12 counts as symbol 1, so the jump floor with id 12 can type the first step of order
    // 123.
    EXPECT_EQ(orderSymbolOf(12), '1');
    EXPECT_EQ(orderSymbolOf(7), '7');
}

// The bell tree extends only an attempt that began with the target's first bells.
TEST(TypedOrderTest, ABellTreeExtendsOnlyARightBeginning) {
    // The wrong beginning makes the difference: after 5, the 2 is not joined to it but replaces
    // it, then 3 and 4 do the same, leaving "4" where the other rule leaves "5234". Likewise 1142
    // ends as "2", since an attempt of "1" is no beginning of 3142.
    expectOrderCases(typeBellOrderStep, {
                                            {"1234", "5234", 0, "4"},
                                            {"1234", "52341234", 8, "1234"},
                                            {"3142", "3142", 4, "3142"},
                                            {"3142", "31142", 0, "2"},
                                            {"3142", "311423142", 9, "3142"},
                                            {"3142", "33142", 5, "3142"},
                                            {"3142", "1142", 0, "2"},
                                            {"", "1111", 0, "1"},
                                        });
}

// Swap levels: the play floor starts as "floor1" and the hidden "floor" holds the same ground.
// Enemies stand 100 px before and after the level's split.
class OrderPuzzleTest : public StageTest {
protected:
    // The base SetUp comes first because it discards the old UserInfo and sets the play floor to
    // "floor"; the settings below would be lost if made earlier. The notes and the jingle are
    // still counted with the effect setting off.
    void SetUp() override {
        StageTest::SetUp();
        engine::testing::registerSpriteFrame("m0040.png", engine::Size(200, 160));
        engine::testing::registerSpriteFrame("m0041.png", engine::Size(50, 50));
        engine::testing::registerImage("Effect/note.png", engine::Size(60, 80));
        engine::testing::registerSpriteFrame("u0060.png", engine::Size(90, 90));
        user()->setGameMode(UserInfo::MODE_RISK);
        user()->setPlayFloor("floor1");
        user()->setPlayEffectMusic(false);
    }

    static Attributes boxAt(const std::string& name, const std::string& type, float x, float y, float width,
                            float height) {
        return {{"name", name},           {"type", type},
                {"x", number(x)},         {"y", number(kMapHeight - y - height)},
                {"width", number(width)}, {"height", number(height)}};
    }

    // Builds and runs a level whose split lies at splitX. The map reaches about 20 tiles past the
    // split, so the enemy 100 px beyond it still stands over ground: a split at 7100 gives 71 + 20
    // = 91 columns, or 9100 px.
    void start(int mapId, int levelId, float splitX, const std::function<void(TmxBuilder&)>& groups) {
        const int columns = static_cast<int>(splitX / kTile) + 20;
        TmxBuilder builder(columns, kRows, kTile, kTile);
        builder.tileSet("tiles", 1, "tiles.png", engine::Size(10 * kTile, kTile));
        // Both layers hold the same ground, so a swap changes which layer is in play without
        // changing what the hero stands on.
        builder.layer("floor1", groundRows(columns));
        builder.layer("floor", groundRows(columns));
        builder.objectGroup("objects")
            .object(birthPoint())
            .object(pointAt("n01", "enemy", splitX - 100, 300))
            .object(pointAt("n02", "enemy", splitX + 100, 300));
        // The "objects" group is still open here, so the callback has to open a group of its own
        // before it adds objects.
        groups(builder);
        // The ids are stored before the level is created, so that UserInfo and the layer agree on
        // the level being played.
        user()->setPlayMapId(mapId);
        user()->setPlayLevelId(levelId);
        level = PuzzleMapLayer::create(mapId, levelId, builder.writeToMemory("map/puzzle.tmx"));
        ASSERT_NE(level, nullptr);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(level, 2, GameScene::TAG_MAP);
        runScene(scene);
        hero = level->getCat();
    }

    // The hero's feet at x on the ground, seen by the next frame of the level loop.
    void heroAt(float x, int frames = 1) {
        // One px above the ground top lies inside the puzzle floors, which reach from y 150 to
        // 250. The hero is moved directly and does not walk, so floors between two calls are not
        // touched.
        hero->setPosition(x, kStandY);
        stepFrames(frames);
    }

    TileLayer* layer(const char* name) const { return level->getMap()->getLayer(name); }

    // Floors tagged 12, 2 and 3 on the ground between x 1000 and 1700, order 123.
    static void jumpFloors(TmxBuilder& builder) {
        // The floors span x 1000 to 1100, 1300 to 1400 and 1600 to 1700, so x 1200 and 1500 are
        // gaps where the hero stands on none. The order itself comes from a separate object of the
        // same type, which carries jumpOrder instead of an id.
        builder.objectGroup("items")
            .object(pointAt("box", "musicBox", 3000, 200))
            .objectProperty("musicPath", "tune.mp3")
            .object(pointAt("order", "jumpOrderFloor", 0, 0))
            .objectProperty("jumpOrder", "123");
        const struct {
            float x;
            const char* id;
            const char* note;
        } floors[] = {{1000, "12", "a.mp3"}, {1300, "2", "b.mp3"}, {1600, "3", "c.mp3"}};
        for (const auto& floor : floors) {
            // The y is the top edge counted down from the top of the map: 1600 - 250 = 1350, so a
            // height of 100 covers y 250 down to 150 counted upwards.
            builder.object({{"name", "floor"},
                            {"type", "jumpOrderFloor"},
                            {"x", number(floor.x)},
                            {"y", number(kMapHeight - 250)},
                            {"width", "100"},
                            {"height", "100"}});
            builder.objectProperty("id", floor.id).objectProperty("musicPath", floor.note);
        }
    }

    // Maze floors named 2 and 1 on the ground at x 1000 and 1300, order 21.
    static void mazeFloors(TmxBuilder& builder) {
        // The order is the name of the "order" object, and each floor's name is its symbol. With
        // 21, the right way is from left to right.
        builder.objectGroup("maze").object({{"name", "21"}, {"type", "order"}, {"x", "0"}, {"y", "0"}});
        for (const auto& floor : {std::make_pair("2", 1000), std::make_pair("1", 1300)}) {
            builder.object({{"name", floor.first},
                            {"type", "floor"},
                            {"x", std::to_string(floor.second)},
                            {"y", number(kMapHeight - 250)},
                            {"width", "100"},
                            {"height", "100"}});
        }
    }

    // Two boxes on the ground: one at x 1000 over six cells of row 14, one at x 1400.
    static void boxes(TmxBuilder& builder) {
        // The cells come from the coordinate list, not from the size of the box: the first box is
        // two tiles wide but names columns 10 to 15. Row 14 is the upper of the two ground rows.
        // The second list mixes in an unreadable entry and a column outside the map.
        builder.objectGroup("items")
            .object({{"name", "box"},
                     {"type", "disappearFloor"},
                     {"x", "1000"},
                     {"y", number(kMapHeight - 250)},
                     {"width", "200"},
                     {"height", "100"}})
            .objectProperty("coordinate", "x10y14g0,x11y14g0,x12y14g0,x13y14g0,x14y14g0,x15y14g0,")
            .object({{"name", "box"},
                     {"type", "disappearFloor"},
                     {"x", "1400"},
                     {"y", number(kMapHeight - 250)},
                     {"width", "200"},
                     {"height", "100"}})
            .objectProperty("coordinate", "x16y14g0,bad,x999y14g0,x17y14g0");
    }

    // Set by start and used by the helpers, so start has to run before heroAt or layer.
    PuzzleMapLayer* level = nullptr;
    Cat* hero = nullptr;
};

// The enemy beyond the split, at 7200, is held back until the swap is done.
TEST_F(OrderPuzzleTest, JumpFloorsInOrderSwapTheFloorAndAddTheEnemiesBeyondTheSplit) {
    start(2, 4, 7100, jumpFloors);
    EXPECT_EQ(level->enemyXs(), std::vector<float>{7000});
    MusicBox* box = level->getMusicBox();
    ASSERT_NE(box, nullptr);

    // Five frames on one floor type it once and sound its note once.
    heroAt(1050, 5);
    EXPECT_EQ(level->typedOrder, "1");
    EXPECT_EQ(playCount("a.mp3"), 1);
    ASSERT_NE(hero->getChildByTag(3), nullptr);
    // The hero has to leave a floor before it counts again. On the return, 1 does not fit after
    // "1", so a new attempt "1" begins and the note sounds a second time.
    heroAt(1200);
    heroAt(1050);
    EXPECT_EQ(level->typedOrder, "1");
    EXPECT_EQ(playCount("a.mp3"), 2);
    heroAt(1200);
    heroAt(1350);
    heroAt(1500);
    heroAt(1650);
    EXPECT_TRUE(box->getPass());
    EXPECT_EQ(playCount(kJingle), 1);
    EXPECT_EQ(hero->getChildByTag(3), nullptr);
    EXPECT_TRUE(level->orderFloors.empty());
    // On success the new layer is already shown while "floor1" is still the play floor. The change
    // of play floor, the hiding of the old layer and the second enemy come within the next 0.6
    // seconds.
    EXPECT_TRUE(layer("floor")->isVisible());
    EXPECT_EQ(layer("floor")->getLocalZOrder(), 8);
    EXPECT_EQ(user()->getPlayFloor(), "floor1");

    stepSeconds(0.6f);
    EXPECT_EQ(user()->getPlayFloor(), "floor");
    EXPECT_FALSE(layer("floor1")->isVisible());
    EXPECT_EQ(layer("floor")->getOpacity(), 255);
    EXPECT_EQ(level->enemyXs(), (std::vector<float>{7000, 7200}));

    // The solved floors are gone, so their place no longer sounds a note.
    heroAt(1050);
    EXPECT_EQ(playCount("a.mp3"), 2);
    // Waiting out the three-minute limit after a solution must not bring a second swap with
    // another enemy at 7200.
    stepSeconds(180);
    EXPECT_EQ(level->enemyXs().size(), 2u);
}

TEST_F(OrderPuzzleTest, ThreeMinutesAfterTheFirstJumpTheFloorSwapsWithoutTheTune) {
    start(2, 4, 7100, jumpFloors);
    // The first floor touched is the wrong one, 2, and it starts the three minutes all the same.
    heroAt(1350);
    heroAt(1200);
    // The level is checked on both sides of the limit: at about 179.5 seconds nothing has passed,
    // at about 180.7 the swap is complete.
    stepSeconds(179.5f);
    EXPECT_FALSE(level->getMusicBox()->getPass());
    stepSeconds(1.2f);
    EXPECT_TRUE(level->getMusicBox()->getPass());
    EXPECT_EQ(playCount(kJingle), 0);
    EXPECT_EQ(hero->getChildByTag(3), nullptr);
    EXPECT_EQ(user()->getPlayFloor(), "floor");
    EXPECT_EQ(level->enemyXs(), (std::vector<float>{7000, 7200}));
    // Nobody solved the order, so unlike after a solution the floors stay in the list.
    EXPECT_EQ(level->orderFloors.size(), 3u);
}

TEST_F(OrderPuzzleTest, JumpFloorsWaitForRiskModeAndTheirLevels) {
    // Risk mode was set by SetUp and is replaced before start. The same map and floor type "1" in
    // risk mode.
    user()->setGameMode(UserInfo::MODE_RUNNING);
    start(2, 4, 7100, jumpFloors);
    heroAt(1050);
    EXPECT_EQ(level->typedOrder, "");
}

TEST_F(OrderPuzzleTest, TheMazeInOrderRemovesItsFloorsAndSwapsTheFloorInTwoSeconds) {
    // The maze works in running mode, where the jump floors do not.
    user()->setGameMode(UserInfo::MODE_RUNNING);
    start(4, 4, 27600, mazeFloors);
    ASSERT_EQ(level->orderFloors.size(), 2u);
    // The position is the centre of the floor: 1000 + 50 across, and halfway between 150 and 250
    // up.
    EXPECT_EQ(level->orderFloors.at(0)->getPosition(), Vec2(1050, 200));
    EXPECT_EQ(level->enemyXs(), std::vector<float>{27500});
    // Taken from right to left, 1 begins a wrong attempt, and 2 does not fit the second place, so
    // it replaces the 1. That leaves "2", a right beginning, and the later step on 1 completes 21.
    heroAt(1350);
    heroAt(1200);
    heroAt(1050);
    EXPECT_EQ(level->typedOrder, "2");
    heroAt(1050, 3);
    heroAt(1200);
    heroAt(1350);
    EXPECT_TRUE(level->mazeSolved);
    EXPECT_TRUE(level->orderFloors.empty());
    // The two checks at 1.9 and 2.1 seconds enclose the two-second delay before the play floor
    // changes.
    stepSeconds(1.9f);
    EXPECT_EQ(user()->getPlayFloor(), "floor1");
    stepSeconds(0.2f);
    EXPECT_EQ(user()->getPlayFloor(), "floor");
    EXPECT_EQ(level->enemyXs(), (std::vector<float>{27500, 27700}));
}

// Both groups name an order in one level. Each must keep its own target and its own attempt, so a
// step on maze floor 2 leaves the plates' attempt empty.
TEST_F(OrderPuzzleTest, PlatesKeepTheirOwnOrderBesideTheMaze) {
    start(7, 3, 31000, [this](TmxBuilder& builder) {
        mazeFloors(builder);
        builder.objectGroup("items")
            .object(pointAt("box", "musicBox", 3000, 200))
            .objectProperty("musicPath", "tune.mp3");
        builder.objectGroup("buttonMusic").object({{"name", "12"}, {"type", "order"}, {"x", "0"}, {"y", "0"}});
    });
    EXPECT_EQ(level->targetButtonOrder, "12");
    EXPECT_EQ(level->targetOrder, "21");
    heroAt(1050);
    EXPECT_EQ(level->typedOrder, "2");
    EXPECT_EQ(level->typedButtonOrder, "");
}

TEST_F(OrderPuzzleTest, ABoxFadesFourCellsAtOnceAndEmptiesAllOfThemWhenItHasCrumbled) {
    // The crumbling lasts as long as the cached animation: one frame of 0.5 seconds, so steps of
    // 0.6 seconds outlast it. It is registered before the level starts.
    engine::testing::registerSpriteFrame("crumble.png", engine::Size(200, 100));
    engine::Vector<engine::SpriteFrame*> frames;
    frames.pushBack(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("crumble.png"));
    engine::AnimationCache::getInstance()->addAnimation(engine::Animation::createWithSpriteFrames(frames, 0.5f),
                                                        "floorDisappear");
    // The cells are looked up in "floor" below, so that layer has to be the one in play rather
    // than the "floor1" of SetUp.
    user()->setPlayFloor("floor");
    start(1, 1, 100, boxes);
    ASSERT_EQ(level->disappearBoxes.size(), 2u);
    TileLayer* floor = layer("floor");

    heroAt(1100);
    EXPECT_TRUE(level->floorDisappearing);
    for (int column = 10; column < 16; ++column) {
        // Columns 10 to 13 fade at once to an opacity of 1, while 14 and 15 keep 255 although they
        // belong to the same box. All six are emptied at the end.
        EXPECT_EQ(floor->getTileAt(Vec2(column, 14))->getOpacity(), column < 14 ? 1 : 255) << column;
    }
    // A second box does not start while the first is crumbling, so both are still listed.
    heroAt(1500);
    EXPECT_EQ(level->disappearBoxes.size(), 2u);
    stepSeconds(0.6f);
    for (int column = 10; column < 16; ++column) {
        EXPECT_EQ(floor->getTileGIDAt(Vec2(column, 14)), 0u) << column;
    }
    // The hero still stands on the second box, which starts once the first is gone.
    stepFrames(1);
    EXPECT_EQ(level->disappearBoxes.size(), 1u);
    EXPECT_TRUE(level->floorDisappearing);
    stepSeconds(0.6f);
    // Column 16 comes before the two skipped entries and is emptied. Column 17 is the last entry,
    // with no comma after it, and its tile is expected to stay.
    EXPECT_EQ(floor->getTileGIDAt(Vec2(16, 14)), 0u);
    EXPECT_NE(floor->getTileGIDAt(Vec2(17, 14)), 0u);
    EXPECT_TRUE(level->disappearBoxes.empty());
    EXPECT_TRUE(logCapture().contains("box cell \"bad\" skipped"));
    EXPECT_TRUE(logCapture().contains("outside the floor skipped"));
}
