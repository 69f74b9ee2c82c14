/*
 * Draws strokes on a level scene with a flick layer and follows what becomes of them: a stone
 * under the begin point changes status and flies off, or the stroke reaches the spell calls, or it
 * is taken without effect. The helper draw sends the moves of a sample shape between separate
 * begin and end points, so a test can tell whether shape, begin or end decides. Frames are stepped
 * by hand, which lets a flight be inspected before and after it lands.
 */
#include <cmath>
#include <vector>

#include "CTouchManagerFixtures.h"
#include "gesture/NormalTouchLayer.h"
#include "gesture/SampleGestures.h"

using engine::Vec2;
using FingerRecognizer::SampleGestures;

namespace {

constexpr float kWindowWidth = 2048;
// The flight lasts 2048 / 2000 s: not over after 61 frames, over after 63.
constexpr int kFramesBeforeLanding = 61;
// At 60 frames a second 2048 / 2000 s is 61.44 frames, so 61 frames end within the flight and 63
// leave more than a frame to spare.
constexpr int kFramesPastLanding = 63;

}  // namespace

class NormalTouchLayerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        flickLayer = NormalTouchLayer::create();
        ASSERT_NE(flickLayer, nullptr);
        scene()->addChild(flickLayer, 4, 4);
        rightward = SampleGestures().getGestureLeftToRightLine();
        rising = SampleGestures().getGestureLineUpDiagonal_LTR();
        downward = SampleGestures().getGestureUpToDownLine();
    }

    // A stroke from begin whose moves have the shape of the template, ending at end.
    void draw(const Vec2& begin, const FingerRecognizer::Path2D& shape, const Vec2& end, int64_t millis = 150) {
        // The moves get a place of their own at (600, 600), apart from begin and end, so a flight
        // direction taken from them would not go unnoticed.
        stroke(begin, GestureTest::toScene(shape, Vec2(600, 600)), end, millis);
    }

    NormalTouchLayer* flickLayer = nullptr;
    FingerRecognizer::Path2D rightward;
    FingerRecognizer::Path2D rising;
    FingerRecognizer::Path2D downward;
};

TEST_F(NormalTouchLayerTest, FlickSendsTheNewestRestingStoneUnderTheBeginAlongTheStroke) {
    MagicSpecialBullet* older = addSpecialBullet(MagicSpecialBullet::TYPE_STONE, Vec2(1500, 400));
    MagicSpecialBullet* newer = addSpecialBullet(MagicSpecialBullet::TYPE_STONE, Vec2(1530, 400));
    // The test's own reference keeps the stone readable after the landing takes it off the map;
    // the release at the end balances it.
    newer->retain();
    const Vec2 begin = onScreen(Vec2(1515, 400));
    // An offset of (300, 400) has length 500 and so gives the direction (0.6, 0.8).
    const Vec2 end = begin + Vec2(300, 400);

    draw(begin, rising, end);
    EXPECT_TRUE(spellCalls().order.empty());
    EXPECT_EQ(newer->getStatus(), MagicSpecialBullet::STATUS_FLICKED);
    EXPECT_EQ(older->getStatus(), MagicSpecialBullet::STATUS_RESTING);

    // One window width along begin → end, not along the drawn shape.
    stepFrames(kFramesBeforeLanding);
    const Vec2 moved = newer->getPosition() - Vec2(1530, 400);
    const Vec2 direction = (end - begin).getNormalized();
    EXPECT_NEAR(moved.getNormalized().x, direction.x, 1e-4);
    EXPECT_NEAR(moved.getNormalized().y, direction.y, 1e-4);
    // The speed is 2048 / 1.024 = 2000 units a second, so 61 frames cover about 2033; the
    // tolerance of 40 is a little more than one frame's 33.
    EXPECT_NEAR(moved.length(), kWindowWidth * kFramesBeforeLanding / 60.0f / (kWindowWidth / 2000), 40);
    EXPECT_EQ(older->getPosition(), Vec2(1500, 400));
    EXPECT_EQ(newer->getParent(), map());

    stepFrames(kFramesPastLanding - kFramesBeforeLanding);
    EXPECT_EQ(newer->getParent(), nullptr);
    EXPECT_FALSE(cat()->specialBullets.contains(newer));
    EXPECT_FALSE(mapLayer->blocks.contains(newer));
    EXPECT_TRUE(cat()->specialBullets.contains(older));
    EXPECT_TRUE(mapLayer->blocks.contains(older));
    newer->release();
}

TEST_F(NormalTouchLayerTest, StrokesFromAStoneThatFlickNothingAreStillTaken) {
    MagicSpecialBullet* stone = addSpecialBullet(MagicSpecialBullet::TYPE_STONE, Vec2(1500, 400));
    const Vec2 on = onScreen(Vec2(1500, 400));

    // A vertical line, and a tap, reported at once as a click.
    draw(on, downward, on + Vec2(0, -300));
    tap(on);
    stepFrames(20);
    EXPECT_EQ(stone->getStatus(), MagicSpecialBullet::STATUS_RESTING);
    EXPECT_EQ(stone->getNumberOfRunningActions(), 0u);

    // A stone in flight is not flicked again.
    draw(on, rightward, on + Vec2(300, 0));
    ASSERT_EQ(stone->getNumberOfRunningActions(), 1u);
    // The stone has moved, so the new stroke begins at its present place plus the scroll offset. A
    // second flight would raise the action count to 2.
    draw(stone->getPosition() + kScroll, rightward, stone->getPosition() + kScroll + Vec2(0, 300));
    EXPECT_EQ(stone->getNumberOfRunningActions(), 1u);
    EXPECT_TRUE(spellCalls().order.empty());
}

TEST_F(NormalTouchLayerTest, QuickFlickIsJudgedAsAStrokeWhateverTheClockReads) {
    MagicSpecialBullet* stone = addSpecialBullet(MagicSpecialBullet::TYPE_STONE, Vec2(1500, 400));
    clock().setMillis(0);
    const Vec2 on = onScreen(Vec2(1500, 400));
    // The stroke begins at clock reading 0 and lasts 30 ms; neither may turn it into a click.
    draw(on, rightward, on + Vec2(300, 0), 30);
    EXPECT_EQ(stone->getStatus(), MagicSpecialBullet::STATUS_FLICKED);
}

TEST_F(NormalTouchLayerTest, OnlyTheBeginPointDecidesWhoTakesTheTouch) {
    MagicSpecialBullet* stone = addSpecialBullet(MagicSpecialBullet::TYPE_STONE, Vec2(1500, 400));
    addSpecialBullet(MagicSpecialBullet::TYPE_STAR, Vec2(400, 1000));
    addPuzzle("p1", Vec2(900, 300));

    // Begun beside the stone and drawn across it: a spell stroke.
    const Vec2 beside = onScreen(Vec2(1300, 400));
    draw(beside, rightward, beside + Vec2(400, 0));
    ASSERT_EQ(spellCalls().gestures.size(), 1u);
    EXPECT_EQ(spellCalls().gestures[0].kind, FingerRecognizer::INPUT_LEFT_TO_RIGHT_LINE);
    EXPECT_EQ(stone->getStatus(), MagicSpecialBullet::STATUS_RESTING);

    // A star vortex is not the flick layer's; a puzzle stone is.
    draw(onScreen(Vec2(400, 1000)), rightward, onScreen(Vec2(700, 1000)));
    EXPECT_EQ(spellCalls().gestures.size(), 2u);
    draw(onScreen(Vec2(900, 300)), rightward, onScreen(Vec2(1200, 300)));
    EXPECT_EQ(spellCalls().gestures.size(), 2u);
    // The stone at (1500, 400) reaches 50 units to the right with its edge included: 1550 is
    // inside, 1551 is not.
    EXPECT_TRUE(flickLayer->isAreaContaintsPos(onScreen(Vec2(1550, 450))));
    EXPECT_FALSE(flickLayer->isAreaContaintsPos(onScreen(Vec2(1551, 450))));
}
