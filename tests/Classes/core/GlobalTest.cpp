/*
 * Checks the static helpers of Global that draw random numbers, restyle tile rows, pause node
 * trees, build the progress note, and format or compare times. Tests that depend on time or
 * seeding first set the fake clock, since setSrand and the date getters take their value from it.
 * RowEffectTest builds a small tile map in memory and reads the tiles back after each effect. The
 * two node classes near the middle override pause so that a test can count the calls or change the
 * tree while it is being walked. Pure conversions run through tables of input and expected output,
 * mostly placed on either side of a limit.
 */
#include <climits>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "core/Global.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "testing/RegisterResources.h"
#include "testing/TmxBuilder.h"
#include "tilemap/TileLayer.h"
#include "tilemap/TileMap.h"

using engine::Color3B;
using engine::Node;
using engine::Sprite;
using engine::Vec2;

// Adds nothing to CoreTest; it names the suite and is the base of RowEffectTest.
class GlobalTest : public CoreTest {};

TEST_F(GlobalTest, RandIntStaysInItsHalfOpenRange) {
    Global::setSrand();
    // Equal bounds give the bound itself although the range is empty, and reversed bounds give -1.
    // A caller whose range includes -1 can't tell that result from a draw.
    EXPECT_EQ(Global::randInt(5, 5), 5);
    EXPECT_EQ(Global::randInt(5, 4), -1);
    struct Range {
        int a;
        int b;
    };
    // The span from INT_MIN to INT_MAX is 4294967295, too large for an int, so subtracting the
    // bounds as ints would overflow. The last range holds a single value, INT_MAX - 1.
    for (const Range& range : {Range{0, 1}, Range{-3, 3}, Range{INT_MIN, INT_MAX}, Range{INT_MAX - 1, INT_MAX}}) {
        for (int draw = 0; draw < 500; ++draw) {
            const int value = Global::randInt(range.a, range.b);
            ASSERT_GE(value, range.a);
            ASSERT_LT(value, range.b);
        }
    }
    bool sawLowest = false;
    bool sawHighest = false;
    // The range holds six values, -3 to 2. A fair draw would miss a given one 500 times in a row
    // with a chance of (5/6)^500, which is practically zero.
    for (int draw = 0; draw < 500; ++draw) {
        const int value = Global::randInt(-3, 3);
        sawLowest = sawLowest || value == -3;
        sawHighest = sawHighest || value == 2;
    }
    EXPECT_TRUE(sawLowest && sawHighest);
}

TEST_F(GlobalTest, ReseedingInTheSameMillisecondRepeatsTheDraws) {
    // The seed comes from the clock, so it must stand still between the two runs for the draws to
    // match. One millisecond later the seed differs, and so do the eight values.
    clock().setMillis(1709629623456);
    auto draws = [] {
        Global::setSrand();
        std::vector<int> values;
        for (int n = 0; n < 8; ++n) {
            values.push_back(Global::randInt(0, 1000));
        }
        return values;
    };
    const std::vector<int> first = draws();
    EXPECT_EQ(draws(), first);
    clock().advance(1);
    EXPECT_NE(draws(), first);
}

TEST_F(GlobalTest, RandFloatAndRandIndexStayInRange) {
    Global::setSrand();
    for (int draw = 0; draw < 500; ++draw) {
        const float value = Global::randFloat(-2.5f, 4.0f);
        ASSERT_GE(value, -2.5f);
        ASSERT_LT(value, 4.0f);
        // The upper index is excluded in both parts: i may be 1, 2 or 3, while j runs from 2 up to
        // but not including 3 and can only be 2.
        const Index cell = Global::randIndex(Index(1, 2), Index(4, 3));
        ASSERT_GE(cell.i, 1);
        ASSERT_LT(cell.i, 4);
        ASSERT_EQ(cell.j, 2);
    }
    EXPECT_EQ(Global::randIndex(Index(3, 3), Index(3, 3)), Index(3, 3));
}

TEST_F(GlobalTest, IndexToPosGivesCellCentresFromTheWindowCorner) {
    // The test window is 2048 x 1536.
    EXPECT_EQ(Global::indexToPos(Index(0, 0), 4, 8, 0, 0, 0, 0), Vec2(128, 192));
    // The margins shrink the cells but don't move the grid. Width: (2048 - 24 - 24) / 8 = 250, and
    // column 1 has its centre at 1.5 * 250 = 375. Height: (1536 - 100 - 36) / 4 = 350, and row 2
    // has its centre at 2.5 * 350 = 875.
    EXPECT_EQ(Global::indexToPos(Index(1, 2), 4, 8, 100, 36, 24, 24), Vec2(375, 875));
    // A zero or negative cell count gives the zero vector instead of a division by it.
    EXPECT_EQ(Global::indexToPos(Index(1, 1), 0, 8, 0, 0, 0, 0), Vec2::ZERO);
    EXPECT_EQ(Global::indexToPos(Index(1, 1), 3, -1, 0, 0, 0, 0), Vec2::ZERO);
}

class RowEffectTest : public GlobalTest {
protected:
    void SetUp() override {
        GlobalTest::SetUp();
        // Row 0 of the effects is the bottom tile row.
        const std::string path = engine::testing::TmxBuilder(4, 3, 32, 32)
                                     .tileSet("tiles", 1, "tiles.png", engine::Size(64, 64))
                                     .layer("bg", {{1, 0, 2, 3}, {4, 4, 4, 4}, {0, 1, 0, 1}})
                                     .writeToMemory("map/rows.tmx");
        map = engine::TileMap::create(path);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use map
        // without checking it again.
        ASSERT_NE(map, nullptr);
        layer = map->getLayer("bg");
    }

    // Takes tile rows counted from the top, the reverse of the rows passed to Global. In this map
    // of three rows, effect row r is tile row 2 - r. The result is null for an empty cell.
    Sprite* tile(int column, int tileRow) { return layer->getTileAt(Vec2(column, tileRow)); }

    // Empty cells have no sprite and are skipped, so this proves something only for the cells that
    // hold a tile.
    void expectUntouched(int tileRow) {
        for (int column = 0; column < 4; ++column) {
            if (Sprite* sprite = tile(column, tileRow)) {
                EXPECT_EQ(sprite->getColor(), Color3B::WHITE);
                EXPECT_FLOAT_EQ(sprite->getScale(), 1.0f);
                EXPECT_FALSE(sprite->isFlippedX());
            }
        }
    }

    engine::TileMap* map = nullptr;
    engine::TileLayer* layer = nullptr;
};

TEST_F(RowEffectTest, ColourAndScaleEffectsChangeOnlyTheirRow) {
    // Effect row 0 is tile row 2, which has tiles in columns 1 and 3. Effect row 2 is tile row 0,
    // with tiles in columns 0, 2 and 3. Row 1 is the same counted from either end.
    Global::darker(map, "bg", 0);
    Global::black(map, "bg", 2);
    Global::scale(map, "bg", 1.5f, 1);
    for (int column : {1, 3}) {
        EXPECT_EQ(tile(column, 2)->getColor(), Color3B(120, 120, 120));
        EXPECT_FLOAT_EQ(tile(column, 2)->getScale(), 0.8f);
    }
    for (int column : {0, 2, 3}) {
        EXPECT_EQ(tile(column, 0)->getColor(), Color3B(70, 70, 70));
        EXPECT_FLOAT_EQ(tile(column, 0)->getScale(), 0.6f);
    }
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(tile(column, 1)->getColor(), Color3B::WHITE);
        EXPECT_FLOAT_EQ(tile(column, 1)->getScale(), 1.5f);
    }
    // The effects must pass over the gaps in a row without putting a tile there.
    EXPECT_EQ(layer->getTileGIDAt(Vec2(0, 2)), 0u);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(1, 0)), 0u);
}

TEST_F(RowEffectTest, FlipDrawsOncePerTileOfTheRow) {
    Global::setSrand();
    std::vector<bool> expected;
    for (int column = 0; column < 4; ++column) {
        // Predicts the flips by making the same draws first. Values 0 to 4 out of 0 to 10 mean a
        // flip, so about 5 tiles in 11 turn.
        expected.push_back(Global::randInt(0, 11) <= 4);
    }
    // Seeding again at the same clock time replays the sequence. The comparison holds only if flip
    // makes one draw per tile, from left to right; an extra draw would shift the later columns.
    Global::setSrand();
    Global::flip(map, "bg", 1);
    for (int column = 0; column < 4; ++column) {
        EXPECT_EQ(tile(column, 1)->isFlippedX(), expected[column]) << column;
    }
    expectUntouched(0);
    expectUntouched(2);
}

TEST_F(RowEffectTest, MissingLayerMapOrRowChangesNothing) {
    Global::darker(map, "nothing", 0);
    Global::black(nullptr, "bg", 0);
    // The map has effect rows 0 to 2, so 3 is the first row past the top and -1 lies below the
    // bottom.
    Global::scale(map, "bg", 2.0f, 3);
    Global::flip(map, "bg", -1);
    for (int tileRow = 0; tileRow < 3; ++tileRow) {
        expectUntouched(tileRow);
    }
}

namespace {

// Counts its pauses and resumes, as a node with its own pause does.
class CountingNode : public Node {
public:
    // The node is autoreleased, so the caller doesn't own it and must add it to a parent or retain
    // it to keep it.
    static CountingNode* make() {
        auto* node = new CountingNode();
        node->init();
        node->autorelease();
        return node;
    }
    void pause() override {
        ++pauses;
        Node::pause();
    }
    void resume() override {
        ++resumes;
        Node::resume();
    }
    int pauses = 0;
    int resumes = 0;
};

// Leaves its parent while it is paused.
class LeavingNode : public Node {
public:
    static LeavingNode* make() {
        auto* node = new LeavingNode();
        node->init();
        node->autorelease();
        return node;
    }
    void pause() override {
        Node::pause();
        // Changes the parent's child list while Global::pause may be walking it, which would upset
        // a loop running directly over that list.
        removeFromParent();
    }
};

}  // namespace

TEST_F(GlobalTest, PauseAndResumeReachTheWholeSubtree) {
    Node* root = Node::create();
    CountingNode* middle = CountingNode::make();
    Node* leaf = Node::create();
    Node* sibling = Node::create();
    scene()->addChild(root);
    root->addChild(middle);
    middle->addChild(leaf);
    root->addChild(sibling);

    Global::pause(root);
    EXPECT_TRUE(root->isPaused());
    EXPECT_TRUE(middle->isPaused());
    EXPECT_TRUE(leaf->isPaused());
    EXPECT_TRUE(sibling->isPaused());
    // The count shows that the walk calls the overridden pause, and just once, before or after
    // going on to the leaf below it.
    EXPECT_EQ(middle->pauses, 1);
    // The walk goes down from the given node and leaves its parent running.
    EXPECT_FALSE(scene()->isPaused());

    Global::resume(root);
    EXPECT_FALSE(root->isPaused());
    EXPECT_FALSE(leaf->isPaused());
    EXPECT_FALSE(sibling->isPaused());
    EXPECT_EQ(middle->resumes, 1);
}

TEST_F(GlobalTest, PausingAChildlessNodePausesOnlyIt) {
    Node* leaf = Node::create();
    Node* sibling = Node::create();
    scene()->addChild(leaf);
    scene()->addChild(sibling);
    Global::pause(leaf);
    EXPECT_TRUE(leaf->isPaused());
    EXPECT_FALSE(sibling->isPaused());
    EXPECT_FALSE(scene()->isPaused());
    Global::pause(nullptr);
}

TEST_F(GlobalTest, PauseSurvivesANodeThatLeavesDuringItsPause) {
    Node* root = Node::create();
    LeavingNode* leaving = LeavingNode::make();
    Node* child = Node::create();
    Node* last = Node::create();
    scene()->addChild(root);
    root->addChild(leaving);
    leaving->addChild(child);
    root->addChild(last);
    // The test's own reference lets it inspect the node after root has dropped it; the release at
    // the end balances it.
    leaving->retain();

    Global::pause(root);
    EXPECT_EQ(leaving->getParent(), nullptr);
    // The subtree of the departed node is still paused, although it no longer hangs below root.
    EXPECT_TRUE(child->isPaused());
    EXPECT_EQ(root->getChildrenCount(), 1u);
    leaving->release();
}

TEST_F(GlobalTest, ConvertSecond) {
    struct Case {
        int seconds;
        const char* text;
    };
    // Hours don't wrap into days and may grow past two digits: 360000 / 3600 = 100 gives
    // "100:00:00".
    const Case cases[] = {
        {0, "00:00:00"},     {9, "00:00:09"},     {59, "00:00:59"},      {60, "00:01:00"},
        {61, "00:01:01"},    {3599, "00:59:59"},  {3600, "01:00:00"},    {3661, "01:01:01"},
        {36000, "10:00:00"}, {86399, "23:59:59"}, {360000, "100:00:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Global::convertSecond(c.seconds), c.text) << c.seconds;
    }
}

TEST_F(GlobalTest, PlayTimeConvertToBallAtItsThresholds) {
    struct Case {
        int seconds;
        int map;
        int level;
        int balls;
    };
    // The limits are inclusive: on 1-1, 150 s still earns 3, 151 s drops to 2 and 241 s to 1. They
    // vary by level within a map, as 480 s earns 3 on 3-6 but 1 on 3-5. Map 42 gets 3 for 750 s,
    // just as map 10 does.
    const Case cases[] = {
        {150, 1, 1, 3}, {151, 1, 1, 2},  {240, 1, 1, 2},   {241, 1, 1, 1},   {180, 1, 2, 3},  {270, 1, 3, 2},
        {271, 1, 3, 1}, {215, 1, 4, 3},  {305, 1, 4, 2},   {306, 1, 4, 1},   {300, 2, 1, 3},  {400, 6, 5, 2},
        {401, 7, 1, 1}, {301, 9, 2, 2},  {480, 3, 6, 3},   {480, 3, 5, 1},   {580, 8, 6, 2},  {581, 8, 6, 1},
        {300, 8, 1, 3}, {400, 3, 1, 2},  {390, 4, 2, 2},   {391, 4, 2, 1},   {200, 5, 3, 3},  {290, 5, 3, 2},
        {291, 5, 1, 1}, {750, 10, 1, 3}, {1000, 10, 8, 2}, {1001, 10, 8, 1}, {750, 42, 1, 3}, {0, 1, 1, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Global::playTimeConvertToBall(c.seconds, c.map, c.level), c.balls)
            << c.seconds << " s on " << c.map << "-" << c.level;
    }
}

TEST_F(GlobalTest, ProgressNoteCarriesADialThatRunsDownInThreeMinutes) {
    engine::testing::registerImage("Effect/note.png", engine::Size(60, 80));
    engine::testing::registerSpriteFrame("u0060.png", engine::Size(90, 90));
    Sprite* note = Global::addProgressMusicTime();
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->getTag(), 3);
    EXPECT_FLOAT_EQ(note->getScale(), 3.0f);
    EXPECT_EQ(note->getColor(), Color3B(0, 168, 168));
    EXPECT_EQ(note->getPosition(), Vec2(0, 30 + 240 + 90));
    ASSERT_EQ(note->getChildrenCount(), 2u);

    Node* background = note->getChildren().at(0);
    auto* dial = dynamic_cast<engine::ProgressTimer*>(note->getChildren().at(1));
    ASSERT_NE(dial, nullptr);
    EXPECT_EQ(background->getLocalZOrder(), -1);
    EXPECT_EQ(background->getColor(), Color3B(120, 255, 255));
    EXPECT_EQ(background->getPosition(), Vec2(15, 15));
    EXPECT_EQ(dial->getPosition(), Vec2(15, 15));
    // The 90 px frame is drawn 32 px wide in the note's own space, since 90 * 16 / 45 = 32.
    EXPECT_NEAR(dial->getScale(), 16.0f / 45.0f, 1e-6);
    EXPECT_TRUE(dial->isReverseDirection());

    scene()->addChild(note);
    // A frame of zero length starts the dial at 100 before any time counts. The note must be in
    // the scene by then for its action to run. After 90 of the 180 seconds the dial stands at 50.
    stepFrames(1, 0);
    EXPECT_FLOAT_EQ(dial->getPercentage(), 100);
    stepFrames(90, 1.0f);
    EXPECT_NEAR(dial->getPercentage(), 50, 0.01);
    stepFrames(90, 1.0f);
    EXPECT_FLOAT_EQ(dial->getPercentage(), 0);
}

TEST_F(GlobalTest, ProgressNoteNeedsItsPicture) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Points file lookup at the writable folder, where the note's picture isn't found, so no
    // half-built note may come back.
    files->setAssetRoot(files->getWritablePath());
    EXPECT_EQ(Global::addProgressMusicTime(), nullptr);
}

TEST_F(GlobalTest, CurrentDatesUseTheLocalClockWithTwoDigitFields) {
    clock().setLocal(2024, 3, 5, 9, 7, 3);
    EXPECT_EQ(Global::getCurrentDate(), "20240305");
    EXPECT_TRUE(logCapture().contains("year = 2024"));
    // Despite its name this returns only the date, with dashes; the time of day comes from
    // getCompleteCurrentTime.
    EXPECT_EQ(Global::getCurrentTime(), "2024-03-05");
    EXPECT_EQ(Global::getCompleteCurrentTime(), "2024-03-05 09:07:03");

    clock().setLocal(2023, 12, 25, 23, 59, 58);
    EXPECT_EQ(Global::getCompleteCurrentTime(), "2023-12-25 23:59:58");

    // 20:00 UTC on the 4th is already the 5th eight hours east.
    clock().setUtcOffset(8 * 3600);
    clock().setMillis(1709582400000LL);
    EXPECT_EQ(Global::getCurrentDate(), "20240305");
    EXPECT_EQ(Global::getCompleteCurrentTime(), "2024-03-05 04:00:00");
}

TEST_F(GlobalTest, CompareDatesAcrossDayBoundaries) {
    struct Case {
        const char* a;
        const char* b;
        int order;
        int secondsFromAToB;
    };
    // The two results have opposite signs: compareDate is 1 when a is later, while
    // getSecCompareDate counts from a to b and is then negative. From 28 February to 1 March 2024
    // is two days because of the leap day. Fields without leading zeros read the same as padded
    // ones.
    const Case cases[] = {
        {"2024-03-05 10:00:00", "2024-03-05 10:00:00", 0, 0},
        {"2024-03-06 00:00:00", "2024-03-05 23:59:59", 1, -1},
        {"2024-03-05 23:59:59", "2024-03-06 00:00:00", -1, 1},
        {"2024-03-06 00:00:01", "2024-03-05 23:59:59", 1, -2},
        {"2023-12-31 23:59:59", "2024-01-01 00:00:00", -1, 1},
        {"2024-02-28 12:00:00", "2024-03-01 12:00:00", -1, 2 * 86400},
        {"2024-3-5 9:7:3", "2024-03-05 09:07:03", 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Global::compareDate(c.a, c.b), c.order) << c.a << " vs " << c.b;
        EXPECT_EQ(Global::getSecCompareDate(c.a, c.b), c.secondsFromAToB) << c.a << " to " << c.b;
    }
}

TEST_F(GlobalTest, OverlongDateFieldsAreCutNotOverrun) {
    // Each field is read up to its width; what cannot be read counts as 0.
    EXPECT_EQ(Global::getSecCompareDate("2024-03-05 10:00:0012345678901234567890", "2024-03-05 10:00:00"), 0);
    // The month field takes "00" and the next character isn't a dash, so reading stops there.
    // Month, day and time all stay 0, which equals the second date.
    EXPECT_EQ(Global::compareDate("2024-0000000000003-05 10:00:00", "2024-00-00 00:00:00"), 0);
    EXPECT_EQ(Global::compareDate("2024-03-05 10:00000000000000000000:00", "2024-03-05 10:00:00"), 0);
    EXPECT_EQ(Global::compareDate("123456789012345678901234567890", "123456789"), 0);
    EXPECT_EQ(Global::compareDate("", "not a date"), 0);
    EXPECT_EQ(Global::compareDate("2024-03-05 10:00:00", ""), 1);
}

TEST_F(GlobalTest, ConvertTimeToIntReadsOneOrTwoDigits) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"07", 7}, {"12", 12}, {"123", 12}, {"7", 7}, {"00", 0}, {"0", 0}, {"", 0}, {nullptr, 0}, {"x5", 0}, {"0x", 0},
    };
    for (const Case& c : cases) {
        // Streaming a null char pointer is undefined, so the null case gets a printable name.
        EXPECT_EQ(Global::convertTimeToInt(c.text), c.value) << (c.text ? c.text : "null");
    }
}

TEST_F(GlobalTest, TimeFormatPadsToTwoDigitsWithinItsBuffer) {
    char buffer[8];
    Global::getTimeFormat(5, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "05");
    Global::getTimeFormat(10, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "10");
    Global::getTimeFormat(2024, buffer, sizeof(buffer));
    EXPECT_STREQ(buffer, "2024");
    char tight[2];
    // One of the two bytes is needed for the terminator, which leaves room for a single digit.
    Global::getTimeFormat(12, tight, sizeof(tight));
    EXPECT_STREQ(tight, "1");
}
