/*
 * Checks the way from a map object to an enemy in two stages. The first tests hand field tables
 * straight to EnemySpawn::read and compare the type, points, range, tag, depth and position it
 * fills in, without a level. The later ones pass objects to startLevel and look at the enemies the
 * level then lists, so they also cover stats, skipped objects and the play mode. Play settings
 * have to be in place before startLevel, since the enemies are made there.
 */
#include <string>
#include <vector>

#include "EnemyTest.h"
#include "enemies/EnemySpawn.h"
#include "enemies/N03Dragon.h"
#include "enemies/N09Rabbit.h"
#include "enemies/Z01Chrysanthemum.h"

using engine::Value;
using engine::ValueMap;
using engine::Vec2;

namespace {

// Values are stored as strings, numbers included, so the reader has to convert them. The type
// starts as "enemy", and a repeated key keeps its last value.
ValueMap objectOf(const std::vector<std::pair<std::string, std::string>>& fields) {
    ValueMap object{{"type", Value("enemy")}};
    for (const auto& field : fields) {
        object[field.first] = Value(field.second);
    }
    return object;
}

}  // namespace

class EnemyFactoryTest : public EnemyTest {};

TEST(EnemySpawnTest, EachKindReadsItsArgumentsTagAndPlace) {
    struct Case {
        const char* label;
        std::vector<std::pair<std::string, std::string>> fields;
        int mapId;
        EnemySpawn expected;
    };
    // Arguments follow the order of the checks below. The egg's appear and jumpType fields are not
    // set here and have their own checks in the next test.
    auto spawn = [](int type, Vec2 point, Vec2 second, float low, float high, float floorY, int dir, int tag,
                    int zOrder, Vec2 position) {
        EnemySpawn s;
        s.type = type;
        s.point = point;
        s.secondPoint = second;
        s.low = low;
        s.high = high;
        s.floorY = floorY;
        s.dir = dir;
        s.tag = tag;
        s.zOrder = zOrder;
        s.position = position;
        return s;
    };
    // Stands for a point or position that the kind leaves at zero.
    const Vec2 o;
    // Columns are 200 px wide: the cat's leftGidX 12 gives 2400, and the phantom's desTileX 10
    // gives 2100, the middle of its column. The same desTileY 3 gives 600 on map 1 but 300 on map
    // 2. The frog's range reaches 125 px beyond 800 and 1800, giving 675 and 1925. A flower moves
    // 50 px against its direction, so "up" turns y 500 into 450, and an unknown direction moves
    // nothing and reads as 0, like left. The fly dragon ranges 250 px to either side of x, the ice
    // bird 2000 px to the left only.
    const Case cases[] = {
        {"phantom on map 1",
         {{"name", "phantom"}, {"id", "1"}, {"desTileX", "10"}, {"desTileY", "3"}},
         1,
         spawn(1, Vec2(2100, 600), o, 0, 0, 0, 0, -1, 12, o)},
        {"phantom on map 2",
         {{"name", "phantom"}, {"desTileX", "10"}, {"desTileY", "3"}},
         2,
         spawn(0, Vec2(2100, 300), o, 0, 0, 0, 0, -1, 12, o)},
        {"frog",
         {{"name", "frog"}, {"x", "900"}, {"y", "300"}, {"startGidX", "4"}, {"endGidX", "9"}, {"gidY", "2"}},
         1,
         spawn(0, Vec2(900, 300), o, 675, 1925, 200, 0, -1, 2, Vec2(900, 300))},
        {"flower up",
         {{"name", "chrysanthemum"}, {"x", "1000"}, {"y", "500"}, {"dir", "up"}},
         1,
         spawn(0, o, o, 0, 0, 0, 2, 21, 6, Vec2(1000, 450))},
        {"flower left on map 3",
         {{"name", "chrysanthemum"}, {"x", "1000"}, {"y", "500"}, {"dir", "left"}},
         3,
         spawn(1, o, o, 0, 0, 0, 0, 21, 6, Vec2(1050, 500))},
        {"flower right",
         {{"name", "chrysanthemum"}, {"x", "1000"}, {"y", "500"}, {"dir", "right"}},
         8,
         spawn(1, o, o, 0, 0, 0, 1, 21, 6, Vec2(950, 500))},
        {"flower down",
         {{"name", "chrysanthemum"}, {"x", "1000"}, {"y", "500"}, {"dir", "down"}},
         1,
         spawn(0, o, o, 0, 0, 0, 3, 21, 6, Vec2(1000, 550))},
        {"flower facing nowhere",
         {{"name", "chrysanthemum"}, {"x", "1000"}, {"y", "500"}, {"dir", "aside"}},
         1,
         spawn(0, o, o, 0, 0, 0, 0, 21, 6, Vec2(1000, 500))},
        {"dark cat",
         {{"name", "cat"}, {"x", "3000"}, {"y", "201"}, {"leftGidX", "12"}},
         1,
         spawn(4, Vec2(3000, 201), o, 2400, 0, 0, 0, 23, 12, Vec2(3000, 201))},
        {"fly dragon",
         {{"name", "flyDragon"}, {"id", "2"}, {"x", "1000"}},
         1,
         spawn(2, o, o, 750, 1250, 0, 0, 25, 12, Vec2(1000, 0))},
        {"ice bird",
         {{"name", "bird"}, {"id", "1"}, {"x", "5000"}},
         1,
         spawn(1, o, o, 3000, 5000, 0, 0, 29, 12, Vec2(5000, 0))},
        {"witch",
         {{"name", "witch"}, {"leftPosX", "100"}, {"leftPosY", "200"}, {"x", "900"}, {"y", "250"}},
         1,
         spawn(0, Vec2(100, 200), Vec2(900, 250), 0, 0, 0, 0, 23, 12, Vec2(900, 250))},
        {"rabbit at a fractional x",
         {{"name", "rabbit"}, {"id", "1"}, {"x", "250.5"}, {"y", "201"}},
         1,
         spawn(1, o, o, 0, 0, 0, 0, -1, 12, Vec2(250, 201))},
        {"small dragon",
         {{"name", "dragon"}, {"x", "3000"}, {"y", "900"}},
         1,
         spawn(0, o, o, 0, 0, 0, 0, 24, 12, Vec2(3000, 900))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EnemySpawn::Context context;
        context.mapId = c.mapId;
        // The cat's type comes from here and not from an id in its object, so the dark cat row
        // expects 4. The other rows show that this value does not leak into their types.
        context.catType = 4;
        EnemySpawn read;
        ASSERT_TRUE(EnemySpawn::read(objectOf(c.fields), context, &read));
        EXPECT_EQ(read.type, c.expected.type);
        EXPECT_EQ(read.point, c.expected.point);
        EXPECT_EQ(read.secondPoint, c.expected.secondPoint);
        EXPECT_FLOAT_EQ(read.low, c.expected.low);
        EXPECT_FLOAT_EQ(read.high, c.expected.high);
        EXPECT_FLOAT_EQ(read.floorY, c.expected.floorY);
        EXPECT_EQ(read.dir, c.expected.dir);
        EXPECT_EQ(read.tag, c.expected.tag);
        EXPECT_EQ(read.zOrder, c.expected.zOrder);
        EXPECT_EQ(read.position, c.expected.position);
    }
}

TEST(EnemySpawnTest, ObjectsThatMakeNoEnemy) {
    EnemySpawn read;
    EnemySpawn::Context learnt;
    // A learnt spell drops the stone only on the context's default level. On level 2 the stone
    // comes back, and without the spell it is made on the default level too.
    learnt.stoneSpellMastered = true;
    const ValueMap stone = objectOf({{"name", "stone"}, {"x", "900"}});
    EXPECT_FALSE(EnemySpawn::read(stone, learnt, &read));
    learnt.levelId = 2;
    EXPECT_TRUE(EnemySpawn::read(stone, learnt, &read));
    EXPECT_EQ(read.tag, 23);
    EXPECT_TRUE(EnemySpawn::read(stone, EnemySpawn::Context(), &read));

    EXPECT_FALSE(EnemySpawn::read(objectOf({{"name", "unicorn"}}), EnemySpawn::Context(), &read));
    // A rabbit is a known kind, so the refusal can only come from the object's type.
    ValueMap birth = objectOf({{"name", "rabbit"}});
    birth["type"] = Value("birthPoint");
    EXPECT_FALSE(EnemySpawn::read(birth, EnemySpawn::Context(), &read));

    // Map 1 level 1 alone hands the egg its appearance.
    const ValueMap egg = objectOf({{"name", "egg"}, {"id", "2"}, {"jumpType", "random"}, {"appear", "3"}});
    ASSERT_TRUE(EnemySpawn::read(egg, EnemySpawn::Context(), &read));
    EXPECT_TRUE(read.withAppear);
    EXPECT_EQ(read.appear, 3);
    EXPECT_EQ(read.jumpType, "random");
    EnemySpawn::Context second;
    second.levelId = 2;
    // The same result object is filled again and still holds withAppear from the call before, so
    // the read has to clear it and not just leave it alone.
    ASSERT_TRUE(EnemySpawn::read(egg, second, &read));
    EXPECT_FALSE(read.withAppear);
}

TEST_F(EnemyFactoryTest, MadeEnemiesStandOnTheMapWithTagDepthAndHiddenBar) {
    startLevel({enemyAt("rabbit", 3000, 201, {{"id", "1"}}), enemyAt("dragon", 3500, 900, {{"id", "1"}}),
                enemyAt("chrysanthemum", 4000, 500, {{"dir", "down"}})});
    // The casts below index the list in the order of the objects, so a wrong count must end the
    // test first.
    ASSERT_EQ(level->enemies.size(), 3u);
    auto* rabbit = dynamic_cast<N09Rabbit*>(level->enemies.at(0));
    auto* dragon = dynamic_cast<N03Dragon*>(level->enemies.at(1));
    auto* flower = dynamic_cast<Z01Chrysanthemum*>(level->enemies.at(2));
    ASSERT_TRUE(rabbit && dragon && flower);
    EXPECT_EQ(rabbit->getParent(), level->getMap());
    EXPECT_EQ(rabbit->getPosition(), Vec2(3000, 201));
    EXPECT_EQ(rabbit->getLocalZOrder(), 12);
    EXPECT_EQ(rabbit->getTag(), -1);
    EXPECT_EQ(rabbit->hp, 90);
    EXPECT_EQ(rabbit->attack, 50);
    EXPECT_EQ(rabbit->gold, 8);
    ASSERT_NE(rabbit->getHpBar(), nullptr);
    EXPECT_FALSE(rabbit->getHpBar()->isVisible());
    EXPECT_EQ(dragon->getTag(), 24);
    EXPECT_EQ(dragon->maxHp, 125);
    // The dragon already counts as touched although the test has stepped no frame itself.
    EXPECT_TRUE(dragon->getCatTouch());
    EXPECT_EQ(flower->getTag(), 21);
    EXPECT_EQ(flower->getLocalZOrder(), 6);
    // Facing down lifts the flower 50 px above its object, from 500 to 550.
    EXPECT_EQ(flower->getPosition(), Vec2(4000, 550));
    EXPECT_EQ(flower->getDir(), Z01Chrysanthemum::DIR_DOWN);
}

TEST_F(EnemyFactoryTest, ATypeWithoutStatsOrAnUnknownKindIsSkippedWithALogLine) {
    // Lines left from earlier work could otherwise satisfy the contains checks.
    logCapture().clear();
    // The good rabbit comes last, so finding it at 3200 shows that loading goes on after three
    // objects that make nothing. It has no id and is made as type 0.
    startLevel({enemyAt("rabbit", 3000, 201, {{"id", "2"}}), enemyAt("dragon", 3000, 900, {{"id", "-1"}}),
                enemyAt("unicorn", 3000, 900), enemyAt("rabbit", 3200, 201)});
    ASSERT_EQ(level->enemies.size(), 1u);
    EXPECT_EQ(level->enemies.at(0)->getPositionX(), 3200);
    EXPECT_TRUE(logCapture().contains("no rabbit of type 2"));
    EXPECT_TRUE(logCapture().contains("no small dragon of type -1"));
    EXPECT_TRUE(logCapture().contains("no enemy of kind \"unicorn\""));
}

TEST_F(EnemyFactoryTest, PlayModesChooseWhichEnemiesTheLevelStartsWith) {
    struct Case {
        UserInfo::GAME_MODE mode;
        size_t enemies;
    };
    // The two rabbits stand on either side of x 23500 on map 3 level 2. Risk mode keeps the one at
    // 23499 and drops the one at 23500, running mode keeps both, and the last two modes start with
    // none.
    const Case cases[] = {{UserInfo::MODE_RISK, 1},
                          {UserInfo::MODE_RUNNING, 2},
                          {UserInfo::MODE_NONE, 0},
                          {UserInfo::MODE_SHOP_TO_PLAY, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        user()->setPlayMapId(3);
        user()->setPlayLevelId(2);
        user()->setGameMode(c.mode);
        startLevel({enemyAt("rabbit", 23499, 201), enemyAt("rabbit", 23500, 201)}, 3, 2);
        EXPECT_EQ(level->enemies.size(), c.enemies);
        if (c.enemies == 1) {
            EXPECT_EQ(level->enemies.at(0)->getPositionX(), 23499);
        }
    }
}
