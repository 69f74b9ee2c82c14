/*
 * Checks two things that react to how far away the hero is: a torch that burns with a looping
 * sound, and a skeleton NPC that talks, stands or is off screen. A test makes the spell level,
 * places the node relative to the hero's start, steps some frames and then reads the node's
 * status, its running action or animation track, and the log of audio calls. The node must be
 * placed after the level is made, since it goes onto that level's map. Loops clear the scene after
 * a case so that one node at a time is observed.
 */
#include <string>

#include "../hero/MagicTest.h"
#include "mechanisms/CastleFire.h"
#include "mechanisms/Greedy.h"
#include "testing/RegisterResources.h"

using engine::Vec2;

namespace {

const char* const kFlameSound = "sound/s029.mp3";

// Counts the log entries that begin with "stopEffect(", whatever sound id follows; rfind with
// position 0 matches only at the start of the text.
int stopCount() {
    const auto& calls = engine::AudioEngine::getInstance()->getCallLog();
    return static_cast<int>(std::count_if(calls.begin(), calls.end(),
                                          [](const std::string& call) { return call.rfind("stopEffect(", 0) == 0; }));
}

}  // namespace

// The spell level, the hero at x 300, with the torch's frames and the NPC's skeleton.
class CastleFireGreedyTest : public MagicTest {
protected:
    // The torch's picture frames and the NPC's skeleton and atlas are made up in memory under the
    // paths the nodes load, so they must exist before a test creates either node. The "stand" and
    // "talk" animations only need to be there by name; the rotations give them a length of 1 s and
    // 0.5 s.
    void SetUp() override {
        MagicTest::SetUp();
        engine::testing::registerSpriteFrame("x0200.png", engine::Size(40, 50));
        engine::testing::registerSpriteFrame("x0201.png", engine::Size(40, 50));
        engine::testing::registerAnimation("fire", {"x0200.png", "x0201.png"}, 0.12f);
        engine::testing::SkeletonBuilder npc;
        npc.bone("root").slot("body", "root", "body").region("body", "body", 100, 200);
        npc.animation("stand").rotate("root", 0, 0).rotate("root", 1, 30);
        npc.animation("talk").rotate("root", 0, 0).rotate("root", 0.5f, 60);
        npc.writeToMemory("npc/n06/n06.json");
        npc.atlas().writeToMemory("npc/n06/n06.atlas");
    }

    // The position is set after the node joins the map but before any frame is stepped, so its
    // first update already sees the right distance to the hero.
    template <class T>
    T* place(T* node, float x) {
        map()->addChild(node, 4);
        node->setPosition(x, 200);
        return node;
    }
};

// The limit is strict and holds on both sides: 1999 px burns, 2000 px does not. With effects off
// the torch still burns and runs its action but starts no sound.
TEST_F(CastleFireGreedyTest, TorchBurnsWithOneLoopOnlyNearerThan2000) {
    struct Case {
        float torchX;
        bool effects;
        bool burns;
        int loops;
    };
    const Case cases[] = {
        {kBirthX + 1999, true, true, 1},
        {kBirthX - 1999, true, true, 1},
        {kBirthX + 2000, true, false, 0},
        {kBirthX + 1999, false, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "torch x " << c.torchX << " effects " << c.effects);
        user()->setPlayEffectMusic(c.effects);
        makeSpellLevel();
        CastleFire* torch = place(CastleFire::create(), c.torchX);
        stepSeconds(0.5f);
        EXPECT_EQ(torch->getStatus() == CastleFire::STATUS_BURNING, c.burns);
        // After half a second of frames a count of 1 shows that the loop is not started again on
        // each update. The counts belong to the current case alone, so the call log has to be
        // empty again by the time the next torch is placed.
        EXPECT_EQ(playCount(kFlameSound), c.loops);
        EXPECT_EQ(torch->getNumberOfRunningActions(), c.burns ? 1u : 0u);
        EXPECT_EQ(stopCount(), 0);
        scene()->removeAllChildren();
    }
}

TEST_F(CastleFireGreedyTest, TorchStopsItsLoopWhenTheHeroGoesAndWhenItLeavesTheScene) {
    Cat* hero = makeSpellLevel();
    CastleFire* torch = place(CastleFire::create(), kBirthX + 100);
    stepFrames(1);
    // The torch's call has to be the last one logged in that frame. In the entry, "true" after the
    // file name is the loop argument.
    const std::string loop = engine::AudioEngine::getInstance()->getCallLog().back();
    EXPECT_EQ(loop.rfind(std::string("playEffect(") + kFlameSound + ", true", 0), 0u);
    const unsigned int id = torch->getSoundId();
    EXPECT_NE(id, 0u);
    // The torch stands at 100 px from the birth point, so this puts the hero exactly 2000 px from
    // it, the first distance at which it goes out.
    hero->setPositionX(kBirthX + 2100);
    stepFrames(1);
    EXPECT_EQ(torch->getStatus(), CastleFire::STATUS_OUT);
    EXPECT_EQ(engine::AudioEngine::getInstance()->getCallLog().back(), "stopEffect(" + std::to_string(id) + ")");
    EXPECT_EQ(torch->getNumberOfRunningActions(), 0u);

    hero->setPositionX(kBirthX);
    stepFrames(1);
    ASSERT_EQ(torch->getStatus(), CastleFire::STATUS_BURNING);
    // The id is read now because the torch leaves the scene on the next line. Lighting up again
    // started a new loop, and it is that one which must be stopped, exactly once.
    const std::string again = std::to_string(torch->getSoundId());
    scene()->removeAllChildren();
    const auto& calls = engine::AudioEngine::getInstance()->getCallLog();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "stopEffect(" + again + ")"), 1);
}

// Unlike the torch's range, this one includes its limit: at 700 px on either side the NPC talks,
// at 701 it stands. Both animations loop.
TEST_F(CastleFireGreedyTest, NpcTalksWithin700AndStandsBeyond) {
    struct Case {
        float npcX;
        Greedy::STATUS status;
        const char* animation;
    };
    const Case cases[] = {
        {kBirthX + 700, Greedy::STATUS_TALK, "talk"},
        {kBirthX - 700, Greedy::STATUS_TALK, "talk"},
        {kBirthX + 701, Greedy::STATUS_STAND, "stand"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.npcX);
        makeSpellLevel();
        Greedy* npc = place(Greedy::create(), c.npcX);
        ASSERT_NE(npc, nullptr);
        stepFrames(1);
        EXPECT_EQ(npc->getStatus(), c.status);
        ASSERT_NE(npc->getSkeleton()->getCurrent(0), nullptr);
        EXPECT_EQ(npc->getSkeleton()->getCurrent(0)->getAnimationName(), c.animation);
        EXPECT_TRUE(npc->getSkeleton()->getCurrent(0)->getLoop());
        scene()->removeAllChildren();
    }
}

// Off screen the NPC has no animation on track 0 at all, so coming back has to set one anew. At
// 1000 px from the hero it is on screen but outside the 700 px talking range, hence "stand".
TEST_F(CastleFireGreedyTest, NpcBeyondTheRightEdgeIsOffScreenAndStandsAfreshOnScreen) {
    makeSpellLevel();
    const float width = engine::Director::getInstance()->getWinSize().width;
    Greedy* npc = place(Greedy::create(), width + 400);
    stepFrames(1);
    EXPECT_EQ(npc->getStatus(), Greedy::STATUS_OFF_SCREEN);
    EXPECT_EQ(npc->getSkeleton()->getCurrent(0), nullptr);

    npc->setPositionX(kBirthX + 1000);
    stepFrames(1);
    EXPECT_EQ(npc->getStatus(), Greedy::STATUS_STAND);
    ASSERT_NE(npc->getSkeleton()->getCurrent(0), nullptr);
    EXPECT_EQ(npc->getSkeleton()->getCurrent(0)->getAnimationName(), "stand");
}
