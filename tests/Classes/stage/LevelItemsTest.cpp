/*
 * Gives the map layer hand-written objects and checks the mechanisms, tips, bridge sites and door
 * flags it makes from them. itemsMap holds one large group shared by the risk and running tests,
 * which shows what each mode leaves out; the other tests write small maps of their own. build sets
 * the play level on the shared user and then creates the layer, while the game mode has to be set
 * by the test beforehand. Many expected positions add half the height of a sprite frame registered
 * in SetUp, so a changed frame size there changes the numbers below.
 */
#include <string>
#include <utility>
#include <vector>

#include "StageTest.h"
#include "mechanisms/CastleFire.h"
#include "mechanisms/Diary.h"
#include "mechanisms/Greedy.h"
#include "mechanisms/MusicBox.h"
#include "mechanisms/MusicTree.h"
#include "mechanisms/StonePuzzle.h"
#include "physics/PhysicsBody.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

// Forty digits fit no built-in integer type, so the order survives just as text. The parentheses
// matter: with braces the string would hold two characters, the one with code 40 and '7'.
const std::string kLongOrder(40, '7');

// Looks at the direct children of the map and keeps their order, on which the checks of the two
// trees rely. The pointers stay owned by the map; an empty result means that nothing of the type
// was placed.
template <class T>
std::vector<T*> childrenOf(MapLayer* level) {
    std::vector<T*> found;
    for (Node* child : level->getMap()->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) {
            found.push_back(typed);
        }
    }
    return found;
}

}  // namespace

class LevelItemsTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        engine::testing::registerSpriteFrame("m0012.png", Size(80, 60));
        engine::testing::registerSpriteFrame("m0040.png", Size(120, 90));
        engine::testing::registerSpriteFrame("x0200.png", Size(40, 50));
        engine::testing::registerSpriteFrame("m1007.png", Size(30, 20));
        for (const char* frame : {"m0246.png", "m0021.png", "m0022.png", "m0023.png", "m0024.png"}) {
            engine::testing::registerSpriteFrame(frame, Size(60, 80));
        }
        engine::testing::registerSpriteFrame("m1008x2.png", Size(20, 20));
        for (const char* head : {"m0042.png", "m0242.png"}) {
            engine::testing::registerSpriteFrame(head, Size(150, 150));
        }
        engine::testing::SkeletonBuilder npc;
        npc.bone("root").slot("body", "root", "body").region("body", "body", 100, 200);
        npc.writeToMemory("npc/n06/n06.json");
        npc.atlas().writeToMemory("npc/n06/n06.atlas");
        // Diary 5 counts as found already, so of the two pages in the map just the one with id 6
        // is placed.
        user()->ownedDiaries.push_back(5);
    }

    // A rectangle object at (x, y) of the map, y up, in the editor's own coordinates.
    static Attributes boxAt(const std::string& name, const std::string& type, const std::string& x, int y, int width,
                            int height) {
        // The file counts y downwards from the top edge of the map, so the box's lower edge at y
        // and its height are both taken off: y 300 and height 50 give kMapHeight - 350. x is
        // passed as text so that a fraction such as "101.9" reaches the parser unchanged.
        return {{"name", name},
                {"type", type},
                {"x", x},
                {"y", number(kMapHeight - y - height)},
                {"width", std::to_string(width)},
                {"height", std::to_string(height)}};
    }

    // Every kind of item, in the group's order, with some that must be skipped among them.
    static engine::testing::TmxBuilder itemsMap() {
        engine::testing::TmxBuilder builder = mapWithLayers(80);
        builder.objectGroup("objects").object(birthPoint());
        // A property belongs to the object added just before it, so the two may not be moved
        // apart. The end position and the jump order each appear twice, to show which one counts.
        builder.objectGroup("items")
            .object(pointAt("p1", "puzzle", 500, 300))
            .object(pointAt("head", "catHead", 700, 300))
            .objectProperty("selfType", "tree")
            .objectProperty("cardId", "33")
            .objectProperty("cardName", "moon")
            .objectProperty("fallType", "down")
            .object(pointAt("rock", "catHead", 750, 300))
            .objectProperty("selfType", "rock")
            .object(pointAt("trap", "trapEffect", 800, 300))
            .object(pointAt("tree", "musicTree", 900, 300))
            .objectProperty("musicOrder", "1234")
            .objectProperty("bridgeName", "0")
            .object(pointAt("tree", "musicTree", 1100, 310))
            .objectProperty("musicOrder", "4321")
            .objectProperty("bridgeName", "1")
            .object(pointAt("box", "musicBox", 1300, 300))
            .objectProperty("musicPath", "musictree/tune.mp3")
            .object(pointAt("greedy", "greedy", 1500, 250))
            .object(boxAt("box", "disappearFloor", "101.9", 300, 201, 51))
            .objectProperty("coordinate", "x1y13g0,x2y13g0,")
            .object(boxAt("crate", "disappearFloor", "400", 300, 100, 50))
            .object(pointAt("order", "jumpOrderFloor", 0, 0))
            .objectProperty("jumpOrder", "312")
            .object(boxAt("floor", "jumpOrderFloor", "1700", 300, 100, 50))
            .objectProperty("id", "3")
            .objectProperty("musicPath", "a.mp3")
            .object(boxAt("floor", "jumpOrderFloor", "1900", 301, 100, 51))
            .objectProperty("id", "12")
            .objectProperty("musicPath", "b.mp3")
            .object(pointAt("order", "jumpOrderFloor", 0, 0))
            .objectProperty("jumpOrder", kLongOrder)
            .object(pointAt("fire", "fire", 2100, 400))
            .object(pointAt("page", "diary", 2300, 300))
            .objectProperty("id", "5")
            .object(pointAt("page", "diary", 2400, 300))
            .objectProperty("id", "6")
            .object(pointAt("start", "strategy", 1200, 0))
            .object(pointAt("end", "strategy", 5000, 0))
            .object(pointAt("end", "endPos", 7000, 0))
            .object(pointAt("end", "endPos", 7100, 0))
            .object(pointAt("lamp", "lantern", 2500, 300));
        return builder;
    }

    // Map and level go both to the user and to create, and the user has to be set first, as the
    // layer may read it while it is built. Each call writes the same map path again.
    static MapLayer* build(const engine::testing::TmxBuilder& builder, int mapId = 3, int levelId = 1) {
        user()->setPlayMapId(mapId);
        user()->setPlayLevelId(levelId);
        return MapLayer::create(mapId, levelId, builder.writeToMemory("map/items.tmx"), nullptr);
    }
};

TEST_F(LevelItemsTest, RiskModePlacesEveryItemOfTheGroup) {
    user()->setGameMode(UserInfo::MODE_RISK);
    user()->setPlayMapId(3);
    MapLayer* level = build(itemsMap());
    ASSERT_NE(level, nullptr);

    // Stone and music box share this list in the order of the map group; their tags 101 and 102
    // tell them apart.
    ASSERT_EQ(level->clickItems.size(), 2u);
    auto* stone = dynamic_cast<StonePuzzle*>(level->clickItems.at(0));
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(stone->getPuzzleName(), "p1");
    EXPECT_EQ(stone->getTag(), 101);
    EXPECT_EQ(stone->getLocalZOrder(), 10);
    // The object marks the foot of the stone: half of the 60 px frame lifts the centre from 300 to
    // 330. The music box, 90 px high, goes to 345 in the same way.
    EXPECT_EQ(stone->getPosition(), Vec2(500, 330));
    auto* box = dynamic_cast<MusicBox*>(level->clickItems.at(1));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTag(), 102);
    EXPECT_EQ(box->getPosition(), Vec2(1300, 345));

    ASSERT_EQ(level->catHeads.size(), 1u);
    EXPECT_EQ(level->catHeads.at(0)->getParent(), level->getMap());
    EXPECT_EQ(level->catHeads.at(0)->getLocalZOrder(), 10);
    // A head of a type the layer does not know leaves a log line with its position instead of
    // ending the build.
    EXPECT_TRUE(logCapture().contains("cat head of type \"rock\" at x 750 skipped"));

    EXPECT_EQ(level->musicTreeCount, 2);
    const std::vector<MusicTree*> trees = childrenOf<MusicTree>(level);
    ASSERT_EQ(trees.size(), 2u);
    EXPECT_EQ(trees[0]->getAnchorPoint(), Vec2(1, 0));
    EXPECT_EQ(trees[0]->getLocalZOrder(), 7);
    // Each tree is moved by (200, -10) and anchored at its lower right corner: the object at (900,
    // 300) gives (1100, 290), the one at (1100, 310) gives (1300, 300).
    EXPECT_EQ(trees[0]->getPosition(), Vec2(1100, 290));
    EXPECT_EQ(trees[1]->getPosition(), Vec2(1300, 300));

    const std::vector<Greedy*> npcs = childrenOf<Greedy>(level);
    ASSERT_EQ(npcs.size(), 1u);
    EXPECT_EQ(npcs[0]->getPosition(), Vec2(1500, 250));
    EXPECT_EQ(npcs[0]->getLocalZOrder(), 10);

    // The halves are whole pixels and the x is cut to a whole number first.
    ASSERT_EQ(level->disappearBoxes.size(), 1u);
    engine::Sprite* vanishing = level->disappearBoxes.at(0);
    // x 101.9 becomes 101, and 201 / 2 gives 100, hence 201; y is 300 + 51 / 2 = 325. Keeping the
    // fractions would give 202.4 and 325.5.
    EXPECT_EQ(vanishing->getPosition(), Vec2(201, 325));
    EXPECT_EQ(vanishing->getContentSize(), Size(201, 51));
    // The coordinate property travels with the sprite as its name. The box named "crate" in the
    // map is not in the list.
    EXPECT_EQ(vanishing->getName(), "x1y13g0,x2y13g0,");
    EXPECT_EQ(vanishing->getTag(), 1);
    ASSERT_NE(vanishing->getPhysicsBody(), nullptr);
    EXPECT_EQ(vanishing->getPhysicsBody()->getContactTestBitmask(), 16);

    ASSERT_EQ(level->orderFloors.size(), 2u);
    // The tag is the id property read as a number, so an id of two digits must come through whole.
    EXPECT_EQ(level->orderFloors.at(0)->getTag(), 3);
    EXPECT_EQ(level->orderFloors.at(0)->getPosition(), Vec2(1750, 325));
    EXPECT_EQ(level->orderFloors.at(1)->getTag(), 12);
    EXPECT_EQ(level->orderFloors.at(1)->getPosition(), Vec2(1950, 326));
    EXPECT_EQ(level->orderFloors.at(1)->getContentSize(), Size(100, 51));
    // Unlike the vanishing box, an order floor has no body of its own.
    EXPECT_EQ(level->orderFloors.at(1)->getPhysicsBody(), nullptr);
    // Clips and floors run in parallel: entry i of one belongs to entry i of the other.
    EXPECT_EQ(level->orderFloorClips, (std::vector<std::string>{"a.mp3", "b.mp3"}));
    // The last order wins, kept whole however long.
    EXPECT_EQ(level->targetOrder, kLongOrder);

    const std::vector<CastleFire*> torches = childrenOf<CastleFire>(level);
    ASSERT_EQ(torches.size(), 1u);
    EXPECT_FLOAT_EQ(torches[0]->getScale(), 1.5f);
    // The 50 px frame is scaled by 1.5 to 75 px, and half of that, 37.5, is added to 400. Half of
    // the unscaled frame would give 425.
    EXPECT_EQ(torches[0]->getPosition(), Vec2(2100, 437.5f));
    EXPECT_EQ(torches[0]->getLocalZOrder(), 4);

    const std::vector<Diary*> pages = childrenOf<Diary>(level);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0]->getPosition(), Vec2(2400, 310));

    EXPECT_EQ(level->strategyStartX, 1200);
    EXPECT_EQ(level->strategyEndX, 5000);
    // Of the two end objects the later one counts, so 7100 replaces 7000.
    EXPECT_EQ(level->endPosX, 7100);
}

TEST_F(LevelItemsTest, RunningModeCountsMusicTreesButPlacesNoPuzzleOfThem) {
    user()->setGameMode(UserInfo::MODE_RUNNING);
    MapLayer* level = build(itemsMap());
    ASSERT_NE(level, nullptr);
    // The trees are still counted although none is placed, because in running mode their number
    // lengthens the play time at the end of the level.
    EXPECT_EQ(level->musicTreeCount, 2);
    EXPECT_TRUE(childrenOf<MusicTree>(level).empty());
    EXPECT_TRUE(childrenOf<MusicBox>(level).empty());
    // The music box is gone and the stone moves up to be the single entry.
    ASSERT_EQ(level->clickItems.size(), 1u);
    EXPECT_EQ(level->clickItems.at(0)->getTag(), 101);
    EXPECT_TRUE(level->orderFloors.empty());
    EXPECT_TRUE(level->targetOrder.empty());
    // The vanishing floor does not depend on the mode, unlike the order floors.
    EXPECT_EQ(level->disappearBoxes.size(), 1u);
}

TEST_F(LevelItemsTest, WithoutItemsTheWalkthroughRangeIsWideAndThereIsNoEnd) {
    MapLayer* level = build(mapWithLayers(20).objectGroup("objects").object(birthPoint()));
    ASSERT_NE(level, nullptr);
    // These are the values in force when the map has no strategy objects. An end position of 0
    // stands for a level without an end point.
    EXPECT_EQ(level->strategyStartX, 300);
    EXPECT_EQ(level->strategyEndX, 60000);
    EXPECT_EQ(level->endPosX, 0);
    EXPECT_TRUE(level->getCaneInfo().empty());
    EXPECT_TRUE(level->getDoorInfo().empty());
}

TEST_F(LevelItemsTest, TipsAreQueuedOnlyOnTheTutorialLevelsAndOnlyWhenNotRecorded) {
    // Tip 5 is recorded as seen, so even on a tutorial level just tip 4 may be queued.
    user()->ownedTips.push_back(5);
    const std::pair<std::pair<int, int>, bool> cases[] = {
        {{1, 3}, true}, {{2, 1}, true}, {{4, 3}, true}, {{4, 4}, true}, {{2, 2}, false}, {{5, 1}, false},
    };
    for (const auto& [level, queued] : cases) {
        SCOPED_TRACE(std::to_string(level.first) + "-" + std::to_string(level.second));
        engine::testing::TmxBuilder builder = mapWithLayers(20);
        builder.objectGroup("objects").object(birthPoint());
        // The tip's number is the object's name, and its type is left empty.
        builder.objectGroup("tip").object(pointAt("4", "", 600, 300)).object(pointAt("5", "", 800, 300));
        MapLayer* layer = build(builder, level.first, level.second);
        ASSERT_NE(layer, nullptr);
        // Ids and positions form two parallel lists, so a skipped tip must be left out of both: 4
        // goes with 600, and neither 5 nor 800 appears.
        EXPECT_EQ(layer->tipIds, queued ? std::vector<int>{4} : std::vector<int>{});
        EXPECT_EQ(layer->tipPositions, queued ? std::vector<int>{600} : std::vector<int>{});
    }
}

TEST_F(LevelItemsTest, BridgeSitesPairTheirEndsAndDoorFlagsCoverTheLargerDoorGroup) {
    engine::testing::TmxBuilder builder = mapWithLayers(20);
    builder.objectGroup("objects").object(birthPoint());
    // The ends are mixed on purpose: they have to be paired by name and side, not by their order.
    // Five objects make 5 / 2 = 2 sites, so the end named "2" lies beyond the last index, 1, and
    // is skipped.
    builder.objectGroup("bridge")
        .object(pointAt("0", "left", 100, 200))
        .object(pointAt("1", "right", 900, 400))
        .object(pointAt("0", "right", 500, 300))
        .object(pointAt("2", "left", 1200, 300))
        .object(pointAt("1", "left", 700, 350));
    // Three objects here make one whole door, while the four in "door1" make two. The larger
    // number decides; adding the groups would give three flags.
    builder.objectGroup("door")
        .object(pointAt("0", "left", 100, 300))
        .object(pointAt("0", "right", 400, 300))
        .object(pointAt("1", "left", 600, 300));
    builder.objectGroup("door1");
    for (int i = 0; i < 4; ++i) {
        // Names run 0, 0, 1, 1 and sides alternate left and right, which gives two complete doors.
        builder.object(pointAt(std::to_string(i / 2), i % 2 ? "right" : "left", 200 * i, 300));
    }
    MapLayer* level = build(builder);
    ASSERT_NE(level, nullptr);

    const std::vector<CaneInfo>& sites = level->getCaneInfo();
    ASSERT_EQ(sites.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        // A new site starts ungrown, and its index equals its place in the list.
        EXPECT_FALSE(sites[i].grown);
        EXPECT_EQ(sites[i].index, i);
    }
    EXPECT_EQ(sites[0].left, Vec2(100, 200));
    EXPECT_EQ(sites[0].right, Vec2(500, 300));
    EXPECT_EQ(sites[1].left, Vec2(700, 350));
    EXPECT_EQ(sites[1].right, Vec2(900, 400));
    EXPECT_TRUE(logCapture().contains("bridge end of site 2 beyond the level's 2 sites skipped"));
    EXPECT_EQ(level->getDoorInfo(), (std::vector<int>{0, 0}));
}
