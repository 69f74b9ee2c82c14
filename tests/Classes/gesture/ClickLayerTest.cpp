/*
 * Plays strokes and taps on a level scene and checks what the click layer does with them. The
 * results are read from outside: the audio engine's call log gives the tunes played, and the
 * scene's children, told apart by type, tag, text id and z-order, give the jigsaws, tip panels and
 * tip lists. Both records pile up during a test, so an open list is removed before the next count.
 * The order string of the spell calls shows whether a touch went on to the layers below.
 */
#include <string>

#include "CTouchManagerFixtures.h"
#include "audio/AudioEngine.h"
#include "gesture/ClickLayer.h"
#include "gesture/NormalTouchLayer.h"
#include "hud/DialogLabel.h"
#include "hud/LightTipLayer.h"
#include "mechanisms/PuzzleLayer.h"
#include "testing/RegisterResources.h"

using engine::Node;
using engine::Vec2;

namespace {

const char* const kClip = "music/box.mp3";

// Looks at direct children only and keeps their order in the node, which the check of the opened
// jigsaws relies on. The pointers stay owned by the scene.
template <class T>
std::vector<T*> childrenOf(const Node* node) {
    std::vector<T*> found;
    for (Node* child : node->getChildren()) {
        if (auto* typed = dynamic_cast<T*>(child)) {
            found.push_back(typed);
        }
    }
    return found;
}

int tunesPlayed() {
    int count = 0;
    for (const std::string& call : engine::AudioEngine::getInstance()->getCallLog()) {
        // A search from the right that may start no later than index 0 is a prefix test: a call
        // counts when it begins with playEffect(music/box.mp3, whatever arguments follow.
        count += call.rfind(std::string("playEffect(") + kClip, 0) == 0 ? 1 : 0;
    }
    return count;
}

}  // namespace

class ClickLayerTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        for (const char* frame : {"u0200.png", "u3047.png", "u0052.png", "u0053.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(40, 40));
        }
        clickLayer = ClickLayer::create();
        ASSERT_NE(clickLayer, nullptr);
        scene()->addChild(clickLayer, 5, 5);
    }

    size_t tipPanels(int id) const {
        size_t count = 0;
        for (DialogLabel* panel : childrenOf<DialogLabel>(scene())) {
            count += panel->getTextId() == id && panel->getLocalZOrder() == 15 ? 1 : 0;
        }
        return count;
    }
    size_t tipLists() const {
        size_t count = 0;
        for (LightTipLayer* list : childrenOf<LightTipLayer>(scene())) {
            count += list->getTag() == 15 && list->getLocalZOrder() == 15 ? 1 : 0;
        }
        return count;
    }
    std::vector<PuzzleLayer*> jigsaws() const { return childrenOf<PuzzleLayer>(scene()); }

    ClickLayer* clickLayer = nullptr;
};

TEST_F(ClickLayerTest, BeginPointClaimsAndEndPointActs) {
    addMusicBox(kClip, Vec2(2000, 300));
    const Vec2 box = onScreen(Vec2(2000, 300));
    const Vec2 light = onScreen(lightOnMap());

    // Pressed on the light and lifted on the box: the tune plays and no list opens, so the press
    // claims the touch and the lift picks the action.
    stroke(light, {box}, box, 300);
    EXPECT_EQ(tunesPlayed(), 1);
    EXPECT_EQ(tipLists(), 0u);

    stroke(box, {light}, light, 300);
    EXPECT_EQ(tipLists(), 1u);
    EXPECT_EQ(tunesPlayed(), 1);
    // The list takes every touch while it is open.
    scene()->removeChildByTag(15);

    // Taken on the box, ended over nothing: no action and nothing for the layers below.
    stroke(box, {Vec2(50, 50)}, Vec2(50, 50), 300);
    // A tap shows up as "c" after the same 20 frames at the end of this test, so a late spell call
    // would be seen here too.
    stepFrames(20);
    EXPECT_TRUE(spellCalls().order.empty());

    // The light's box edge is inside; one pixel beyond, the touch goes on below.
    const engine::Rect lightBox = cat()->light->getBoundingBox();
    const Vec2 corner = onScreen(Vec2(lightBox.getMaxX(), lightBox.getMaxY()));
    tap(corner);
    EXPECT_EQ(tipLists(), 1u);
    scene()->removeChildByTag(15);
    tap(corner + Vec2(1, 0));
    stepFrames(20);
    EXPECT_EQ(spellCalls().order, "c");
}

TEST_F(ClickLayerTest, ACancelledTouchOnTheMusicBoxPlaysNothingAndTheNextTapPlays) {
    addMusicBox(kClip, Vec2(2000, 300));
    const Vec2 box = onScreen(Vec2(2000, 300));
    touches.began(0, box);
    touches.cancelled(0);
    EXPECT_EQ(tunesPlayed(), 0);
    // Exactly one tune shows both that the cancelled touch plays nothing late and that it leaves
    // no claim behind to block this tap.
    tap(box);
    EXPECT_EQ(tunesPlayed(), 1);
}

TEST_F(ClickLayerTest, EveryItemUnderTheEndPointActsInListOrder) {
    // With tip 10 missing, the first stone would bring up the tutorial and end the action before a
    // jigsaw opens.
    UserInfo::getInstance()->ownedTips = {10};
    StonePuzzle* first = addPuzzle("p1", lightOnMap());
    StonePuzzle* second = addPuzzle("p2", lightOnMap() + Vec2(20, 0));
    NormalTouchLayer* flickLayer = NormalTouchLayer::create();
    scene()->addChild(flickLayer, 4, 4);
    MagicSpecialBullet* stone = addSpecialBullet(MagicSpecialBullet::TYPE_STONE, lightOnMap());

    // A drag from the stones, across a spell stone, flicks nothing and draws nothing.
    const Vec2 at = onScreen(lightOnMap());
    // The finger strays 400 units to the right but comes back, so the end point lies over both
    // puzzle stones and the light again.
    stroke(at, {at + Vec2(200, 0), at + Vec2(400, 0)}, at, 300);

    const std::vector<PuzzleLayer*> opened = jigsaws();
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0]->getStone(), first);
    EXPECT_EQ(opened[0]->getPuzzleName(), "p1");
    EXPECT_EQ(opened[1]->getStone(), second);
    EXPECT_EQ(opened[0]->getLocalZOrder(), 12);
    EXPECT_EQ(tipLists(), 1u);
    EXPECT_EQ(stone->getStatus(), MagicSpecialBullet::STATUS_RESTING);
    stepFrames(20);
    EXPECT_TRUE(spellCalls().order.empty());
}

// One row for a single tap: the first three fields set the state before it, the rest are the
// counts expected after it. In the row false, false, true, 0, 1, 0, 0 the tutorial panel appears
// and nothing else happens, although the stone is solved.
struct PuzzleTapCase {
    bool guide;
    bool tipOwned;
    bool solved;
    size_t jigsaws;
    size_t tips;
    // The music box and the light lie under the same point, after the stone.
    int tunes;
    size_t lists;
};

class ClickLayerPuzzleTest : public ClickLayerTest, public ::testing::WithParamInterface<PuzzleTapCase> {};

TEST_P(ClickLayerPuzzleTest, TapOnAPuzzleStone) {
    const PuzzleTapCase& c = GetParam();
    if (c.tipOwned) {
        UserInfo::getInstance()->ownedTips = {10};
    }
    clickLayer->isPuzzleGuide = c.guide;
    addPuzzle("p1", lightOnMap())->setIsPass(c.solved);
    addMusicBox(kClip, lightOnMap());

    tap(onScreen(lightOnMap()));

    EXPECT_FALSE(clickLayer->isPuzzleGuide);
    EXPECT_EQ(jigsaws().size(), c.jigsaws);
    EXPECT_EQ(tipPanels(10), c.tips);
    EXPECT_EQ(tunesPlayed(), c.tunes);
    EXPECT_EQ(tipLists(), c.lists);
}

INSTANTIATE_TEST_SUITE_P(ClickLayer, ClickLayerPuzzleTest,
                         ::testing::Values(
                             // The guide's tap only clears the flag, or shows the tutorial, and goes on.
                             PuzzleTapCase{true, true, false, 0, 0, 1, 1},
                             PuzzleTapCase{true, false, false, 0, 1, 1, 1},
                             // The tutorial comes first, even over a solved stone, and ends the tap.
                             PuzzleTapCase{false, false, true, 0, 1, 0, 0},
                             PuzzleTapCase{false, true, false, 1, 0, 1, 1},
                             PuzzleTapCase{false, true, true, 0, 0, 1, 1}));
