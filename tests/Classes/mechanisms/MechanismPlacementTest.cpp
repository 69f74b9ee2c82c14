/*
 * Checks that the object groups of a tile map become the right mechanisms, at the right places and
 * only on the right maps. The static helpers write groups into a TmxBuilder, a level is started
 * from that map, and the tests then search the children of the map node and the level's lists for
 * what was built. Tests that need a level other than 1 build and run their map themselves, because
 * startLevel is fixed to level 1. Loops over several levels put an empty scene in between, so that
 * one case's level does not run on into the next.
 */
#include <string>

#include "MechanismTest.h"
#include "mechanisms/ButtonFloor.h"
#include "mechanisms/ButtonMusic.h"
#include "mechanisms/CastleButton.h"
#include "mechanisms/CircleFloor.h"
#include "mechanisms/LineFloor.h"
#include "mechanisms/MoveFloor.h"
#include "mechanisms/MoveFloorInfo.h"
#include "physics/PhysicsBody.h"

using engine::Node;
using engine::Vec2;
using engine::testing::TmxBuilder;

namespace {

struct SnapCase {
    int x, y, width, height;
    Vec2 expected;
};

}  // namespace

class MechanismPlacementTest : public MechanismTest {
protected:
    // The defaults give a platform that is accepted; a test passes another moveType to see how an
    // unknown word is handled. The object's place (650, 260) is off the grid on purpose, so that
    // snapping shows in the result.
    static void moveFloorGroup(TmxBuilder& builder, const std::string& moveType = "horizontal") {
        builder.objectGroup("moveFloor");
        addObject(builder, "1", "floorInfo", 0, 0, {{"startGidX", "0"}, {"endGidX", "50"}});
        addObject(builder, "1", "floor", 650, 260,
                  {{"path", "floor.png"},
                   {"floorWidth", "300"},
                   {"floorHeight", "100"},
                   {"moveType", moveType},
                   {"startX", "600"},
                   {"endX", "1200"}});
    }

    // Both kinds of pair read the same properties, so one helper serves the groups "circleFloor"
    // and "lineFloor". The platforms are written 600 px apart, at x = 1000, 1600 and so on, which
    // leaves 300 px between two pictures of 300 px.
    static void pairGroup(TmxBuilder& builder, const std::string& group, const std::string& dir, int floors) {
        builder.objectGroup(group);
        // The hero stands left of the range, so the platforms keep their first places.
        addObject(builder, "3", "floorInfo", 0, 0,
                  {{"startGidX", "10"},
                   {"endGidX", "50"},
                   {"path", "floor.png"},
                   {"floorWidth", "300"},
                   {"floorHeight", "100"},
                   {"startY", "300"},
                   {"endY", "1200"},
                   {"dir", dir}});
        for (int i = 0; i < floors; ++i) {
            addObject(builder, "3", "floor", 1000 + 600 * i, 460);
        }
    }

    // The button is numbered 5, and so are two of the three floors; the floor numbered 6 is there
    // to show that a button leaves other numbers alone. Extra attributes are appended to the
    // button only, not to its floors.
    static void buttonGroup(TmxBuilder& builder, const std::string& dir, const Attributes& extra = {}) {
        builder.objectGroup("buttonFloor");
        Attributes button = {{"dir", dir}};
        button.insert(button.end(), extra.begin(), extra.end());
        addObject(builder, "5", "button", 2000, 200, button);
        for (const char* name : {"5", "5", "6"}) {
            addObject(builder, name, "floor", 0, 0,
                      {{"path", "floor.png"},
                       {"startX", "2500"},
                       {"startY", "400"},
                       {"endX", "2500"},
                       {"endY", "900"},
                       {"moveTime", "1"},
                       {"isDoorChange", "true"}});
        }
    }
};

TEST_F(MechanismPlacementTest, PlatformsSnapToTheGridAndAreCentredByTheirSize) {
    // Each coordinate drops to a multiple of 100 and gains half the size: 650 becomes 600 + 150 =
    // 750, and 260 becomes 200 + 50 = 250. Halves are whole numbers, as the third case shows: 301
    // / 2 counts as 150 and 51 / 2 as 25, giving (1550, 325).
    const SnapCase cases[] = {
        {650, 260, 300, 100, Vec2(750, 250)},
        {199, 99, 200, 100, Vec2(100, 50)},
        {1401, 333, 301, 51, Vec2(1550, 325)},
    };
    for (const SnapCase& c : cases) {
        EXPECT_EQ(MapLayer::snapToFloorGrid(c.x, c.y, c.width, c.height), c.expected) << c.x << ", " << c.y;
    }
}

TEST_F(MechanismPlacementTest, MovingPlatformIsASolidFloorAtItsSnappedPlace) {
    ASSERT_NE(startLevel(2, [](TmxBuilder& builder) { moveFloorGroup(builder); }), nullptr);
    auto* group = childOf<MoveFloorInfo>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getLocalZOrder(), 8);
    EXPECT_EQ(group->getPosition(), Vec2::ZERO);
    ASSERT_EQ(group->getChildrenCount(), 1u);
    auto* floor = dynamic_cast<MoveFloor*>(group->getChildren().at(0));
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->getPosition(), Vec2(750, 250));
    EXPECT_EQ(floor->getTag(), 1);
    ASSERT_NE(floor->getPhysicsBody(), nullptr);
    EXPECT_FALSE(floor->getPhysicsBody()->isDynamic());
    EXPECT_EQ(floor->getPhysicsBody()->getContactTestBitmask(), 16);
    EXPECT_TRUE(isBlock(floor));
}

TEST_F(MechanismPlacementTest, MapOneHasNoMovingPlatformsAndOnlyCastleMapsHaveTheOtherFloors) {
    // The same groups go into every map, so the differences in the counts below come from the map
    // number alone. A pair counts as one node, although two platforms are written for it.
    auto everything = [](TmxBuilder& builder) {
        moveFloorGroup(builder);
        pairGroup(builder, "circleFloor", "up", 2);
        pairGroup(builder, "lineFloor", "up", 2);
        buttonGroup(builder, "up");
    };
    struct {
        int mapId;
        int moving, circling, rising, buttons;
    } cases[] = {{1, 0, 0, 0, 0}, {2, 1, 0, 0, 0}, {4, 1, 1, 1, 1}, {7, 1, 1, 1, 1}, {10, 1, 1, 1, 1}};
    for (const auto& c : cases) {
        ASSERT_NE(startLevel(c.mapId, everything), nullptr);
        EXPECT_EQ(countOf<MoveFloorInfo>(), c.moving) << c.mapId;
        EXPECT_EQ(countOf<CircleFloor>(), c.circling) << c.mapId;
        EXPECT_EQ(countOf<LineFloor>(), c.rising) << c.mapId;
        EXPECT_EQ(countOf<CastleButton>(), c.buttons) << c.mapId;
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}

TEST_F(MechanismPlacementTest, EnumTextsOutsideTheirListsSkipTheObjectWithALogLine) {
    ASSERT_NE(startLevel(4,
                         [](TmxBuilder& builder) {
                             moveFloorGroup(builder, "diagonal");
                             pairGroup(builder, "lineFloor", "sideways", 2);
                             buttonGroup(builder, "inward");
                         }),
              nullptr);
    // A bad platform is dropped from its group, but the group's node remains, empty. A bad pair or
    // button leaves no node at all, and a rejected button takes its floors with it, since none of
    // the three is built.
    EXPECT_EQ(childOf<MoveFloorInfo>()->getChildrenCount(), 0u);
    EXPECT_EQ(countOf<LineFloor>(), 0);
    EXPECT_EQ(countOf<CastleButton>(), 0);
    EXPECT_EQ(countOf<ButtonFloor>(), 0);
    for (const char* text : {"\"diagonal\"", "\"sideways\"", "\"inward\""}) {
        EXPECT_TRUE(logCapture().contains(text)) << text;
    }
}

TEST_F(MechanismPlacementTest, PairsTakeTheFirstTwoPlatformsAndTheDirectionWord) {
    ASSERT_NE(startLevel(4,
                         [](TmxBuilder& builder) {
                             pairGroup(builder, "circleFloor", "up", 3);
                             pairGroup(builder, "lineFloor", "down", 2);
                         }),
              nullptr);
    auto* circle = childOf<CircleFloor>();
    ASSERT_NE(circle, nullptr);
    // The objects stand at x = 1000, 1600 and 2200, all at y = 460. The first two snap to 1000 +
    // 150 and 1600 + 150 at 400 + 50, and the third is ignored.
    EXPECT_EQ(circle->getFirstFloor()->getPosition(), Vec2(1150, 450));
    EXPECT_EQ(circle->getSecondFloor()->getPosition(), Vec2(1750, 450));
    EXPECT_TRUE(isBlock(circle->getFirstFloor()));
    EXPECT_TRUE(isBlock(circle->getSecondFloor()));
    auto* line = childOf<LineFloor>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getDir(), LineFloor::DIR_DOWN);
    EXPECT_EQ(line->getSecondFloor()->getTag(), 1);
}

TEST_F(MechanismPlacementTest, AButtonStandsOnItsSupportAndDrivesEveryFloorOfItsNumber) {
    ASSERT_NE(startLevel(4, [](TmxBuilder& builder) { buttonGroup(builder, "left"); }), nullptr);
    auto* button = childOf<CastleButton>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getName(), "castleButton");
    EXPECT_EQ(button->getTag(), 1);
    EXPECT_EQ(button->getLocalZOrder(), 7);
    EXPECT_EQ(button->getPosition(), Vec2(2000, 200));
    EXPECT_TRUE(isBlock(button));
    // Two floors carry the button's number 5. The one numbered 6 is not merely left out of the
    // button's list: the count on the map is two as well, so it is never created.
    EXPECT_EQ(button->getFloors().size(), 2u);
    EXPECT_EQ(countOf<ButtonFloor>(), 2);
    const ButtonFloor* floor = button->getFloors().at(0);
    EXPECT_EQ(floor->getPosition(), Vec2(2500, 400));
    EXPECT_TRUE(floor->getIsDoorChange());
    EXPECT_TRUE(isBlock(floor));
    const Node* support = nullptr;
    for (Node* child : level->getMap()->getChildren()) {
        // The support has the same tag as the button, so the place has to tell them apart. It is
        // expected 20 px left of the button's x, which is half of its own width of 40.
        if (child->getTag() == 1 && child->getPosition() == Vec2(1980, 200)) {
            support = child;
        }
    }
    ASSERT_NE(support, nullptr);
    EXPECT_EQ(support->getContentSize(), engine::Size(40, 120));
    EXPECT_FALSE(isBlock(support));
}

TEST_F(MechanismPlacementTest, OnlyTheWordTrueLetsOtherSolidNodesPressAButton) {
    for (const char* flag : {"true", "yes", ""}) {
        ASSERT_NE(startLevel(4,
                             [flag](TmxBuilder& builder) {
                                 buttonGroup(builder, "up", {{"isEffectByMoveFloor", flag}});
                             }),
                  nullptr);
        // A button floor lowered onto the plate presses it only when floors count as pressers.
        ButtonFloor* floor = childOf<CastleButton>()->getFloors().at(0);
        // This comes to 200 + 80 + 50 - 35 = 295. The platform's position is its centre, so its
        // lower edge is at 245, which is 35 px below the height of two button pictures above the
        // plate's position.
        floor->setPosition(2000, 200 + 2 * kButtonHeight + kFloorHeight / 2 - 35);
        // The pressed state is worked out while frames run, so it can't be read straight after the
        // floor is moved.
        stepFrames(2);
        EXPECT_EQ(childOf<CastleButton>()->isStepOnButton(), std::string(flag) == "true") << flag;
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}

TEST_F(MechanismPlacementTest, AThornLevelRaisesItsCeilingAndItsLayer400Px) {
    struct {
        int mapId;
        int levelId;
        bool thorns;
    } cases[] = {{3, 3, true}, {10, 4, true}, {3, 1, false}};
    for (const auto& c : cases) {
        // All three maps have the same layer and the same empty "thornFloor" group. Whether the
        // ceiling and the layer are raised therefore depends on the map and level numbers, as the
        // pair 3-3 and 3-1 shows.
        TmxBuilder builder = mapWithLayers(kColumns, {"thorn"});
        builder.objectGroup("objects").object(birthPoint());
        builder.objectGroup("thornFloor");
        builder.writeToMemory(GameScene::tileMapPath(c.mapId, c.levelId));
        user()->setPlayMapId(c.mapId);
        user()->setPlayLevelId(c.levelId);
        level = mapLayerOf(runLevel(c.mapId, c.levelId));
        ASSERT_NE(level, nullptr);
        // The ceiling is found by its tag and is null on a plain level, so its position is read
        // only in the branch for thorn levels. The layer exists in every case and must stay at the
        // origin when there are no thorns.
        const Node* ceiling = level->getMap()->getChildByTag(53);
        const Node* layer = level->getMap()->getLayer("thorn");
        EXPECT_EQ(ceiling != nullptr, c.thorns) << c.mapId << "-" << c.levelId;
        EXPECT_EQ(layer->getPosition(), c.thorns ? Vec2(0, 400) : Vec2::ZERO);
        if (c.thorns) {
            EXPECT_EQ(ceiling->getPosition(), Vec2(0, 400));
            EXPECT_EQ(layer->getLocalZOrder(), 7);
        }
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}

TEST_F(MechanismPlacementTest, MusicPlatesStandOnlyOnTheirLevelInRiskMode) {
    auto plates = [](TmxBuilder& builder) {
        builder.objectGroup("buttonMusic");
        // The name of the "order" object is itself the data: it becomes targetButtonOrder. The
        // plate's name, 3, becomes its tag in the same way.
        addObject(builder, "3142", "order", 0, 0);
        addObject(builder, "3", "button", 1500, 200, {{"musicPath", "music/n3.mp3"}});
    };
    struct {
        UserInfo::GAME_MODE mode;
        int levelId;
        bool placed;
    } cases[] = {{UserInfo::MODE_RISK, 3, true}, {UserInfo::MODE_RUNNING, 3, false}, {UserInfo::MODE_RISK, 2, false}};
    for (const auto& c : cases) {
        // The mode has to be set before the level runs, because the plates are placed while it is
        // being built. The second case changes only the mode and the third only the level, so each
        // condition is tested alone.
        user()->setGameMode(c.mode);
        TmxBuilder builder = mapWithLayers(kColumns);
        builder.objectGroup("objects").object(birthPoint());
        plates(builder);
        builder.writeToMemory(GameScene::tileMapPath(7, c.levelId));
        user()->setPlayMapId(7);
        user()->setPlayLevelId(c.levelId);
        level = mapLayerOf(runLevel(7, c.levelId));
        ASSERT_NE(level, nullptr);
        // This has to stop the test on a wrong count, since the first plate is read right after
        // it.
        ASSERT_EQ(level->buttonMusics.size(), c.placed ? 1u : 0u) << c.mode << " " << c.levelId;
        if (c.placed) {
            const ButtonMusic* plate = level->buttonMusics.at(0);
            EXPECT_EQ(plate->getTag(), 3);
            EXPECT_EQ(plate->getName(), "castleButton");
            EXPECT_EQ(plate->getMusicPath(), "music/n3.mp3");
            EXPECT_EQ(plate->getPosition(), Vec2(1500, 200));
            EXPECT_TRUE(isBlock(plate));
            EXPECT_EQ(level->targetButtonOrder, "3142");
        }
        runScene(engine::Scene::create());
        stepFrames(1);
    }
}
