/*
 * Shows dialogue panels, speech bubbles and finger hints on a running level and checks how they
 * affect the hero, the level's dialogue flag, the stored tips and the next line of a chain. The
 * first fixture writes small finger and text assets into memory before it makes the level, then
 * shows dialogues on the scene and closes them by tapping the panel and stepping past the
 * animation. The second adds bosses with small skeletons of their own; their bubbles hang on the
 * speaker, and closing one moves the boss to its next state or sends it away.
 */
#include <gtest/gtest.h>

#include <vector>

#include "HudTest.h"
#include "enemies/N05BigTreeSpirit.h"
#include "enemies/N08Stone.h"
#include "enemies/N12Witch.h"
#include "enemies/N18BigDragon.h"
#include "enemies/N19Boss.h"
#include "hero/MagicTouchLayer.h"
#include "hud/DialogLabel.h"
#include "hud/ResultLayer.h"
#include "mechanisms/CatHead.h"
#include "mechanisms/PuzzleLayer.h"
#include "mechanisms/StonePuzzle.h"
#include "nodes/ParticleSystem.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"
#include "testing/ParticlePlistBuilder.h"
#include "testing/PlistBuilder.h"
#include "testing/SkeletonBuilder.h"
#include "tilemap/TileMap.h"

using engine::Vec2;

namespace {

constexpr int kStonePuzzleTag = 101;

// A dialogue's panel centre on the screen.
Vec2 panelOnScreen(const DialogLabel* dialog) {
    // The panel's position is in the dialogue's own space. A dialogue without a panel, such as
    // hint 62, must not be passed in, because the lookup by tag gives null for it.
    const engine::Node* panel = dialog->getChildByTag(DialogLabel::kPanelTag);
    return dialog->convertToWorldSpace(panel->getPosition());
}

}  // namespace

class DialogLabelTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        // The finger, the sparkle and the texts have to be in place before any dialogue that uses
        // them is created, so they come ahead of the level.
        writeFinger();
        engine::testing::ParticlePlistBuilder().duration(-1).addTo("Effect/TouchEffect.plist");
        writeTips();
        // The light's own first tip stays away unless a test asks for it.
        user()->ownedTips = {1};
        ASSERT_NE(makeLevel(), nullptr);
        cat = level->getCat();
    }

    // A guide dialogue of that id on the running scene, as the tip dispatcher puts it up.
    DialogLabel* showTip(int id, DialogLabel::SPEAK_TYPE type = DialogLabel::SPEAK_GUIDE) {
        DialogLabel* dialog = DialogLabel::create(type, id, false);
        // The double-tap test expects the follow-up line at this same place and order, so a change
        // here must be carried over to it.
        dialog->setPosition(1024, 768);
        scene()->addChild(dialog, 15);
        return dialog;
    }

    // Taps the panel and lets the close animation run out.
    void close(const DialogLabel* dialog) {
        touches.tap(panelOnScreen(dialog));
        // What closing brings about is read only after this wait, so it has to outlast the
        // animation.
        stepSeconds(0.25f);
    }

    // Looks at direct children alone, so hints on the HUD or the map and bubbles on an enemy are
    // not counted among the scene's dialogues.
    std::vector<DialogLabel*> dialogsOn(const engine::Node* parent) const {
        std::vector<DialogLabel*> found;
        for (engine::Node* child : parent->getChildren()) {
            if (auto* dialog = dynamic_cast<DialogLabel*>(child)) {
                found.push_back(dialog);
            }
        }
        return found;
    }

    // Null stands for no dialogue as well as for more than one.
    DialogLabel* onlyDialog() const {
        const std::vector<DialogLabel*> shown = dialogsOn(scene());
        return shown.size() == 1 ? shown.front() : nullptr;
    }

    // The stored item of a tip is its id plus 150: tip 28 gives 178 and tip 9 gives 159. The range
    // keeps items 151 to 229, in the order in which they are stored.
    std::vector<int> tipItems() {
        std::vector<int> tips;
        for (int item : storedItems()) {
            if (item > 150 && item < 230) {
                tips.push_back(item);
            }
        }
        return tips;
    }

    // Points at the hero of the level made in SetUp; a test that builds another level has to fetch
    // its hero again.
    Cat* cat = nullptr;

private:
    static void writeFinger() {
        engine::testing::SkeletonBuilder finger;
        finger.bone("root").bone("bone", "root").slot("finger", "bone", "finger").region("finger", "finger", 60, 90);
        for (const char* name : {"candle", "fire", "seed", "star", "cat"}) {
            // Each animation carries the finger from (0, 0) to (100, 50) in one second. The replay
            // test counts on that length, and the sparkle test on the halfway point (50, 25).
            finger.animation(name).translate("bone", 0, 0, 0).translate("bone", 1.0f, 100, 50);
        }
        finger.writeToMemory("light/finger/finger.json");
        finger.atlas().writeToMemory("light/finger/finger.atlas");
    }

    static void writeTips() {
        engine::ValueVector entries;
        for (int id : {1, 2, 26, 42}) {
            engine::ValueMap entry;
            entry["id"] = engine::Value(id);
            // Id 42 becomes "tip 42", six characters long, from which the expected width of its
            // bubble is worked out.
            entry["content"] = engine::Value("tip " + std::to_string(id));
            entries.emplace_back(entry);
        }
        engine::testing::PlistBuilder(entries).addTo("tips.xml");
    }
};

TEST_F(DialogLabelTest, TheTextIdChoosesTheKind) {
    DialogLabel* help = DialogLabel::create(DialogLabel::SPEAK_GUIDE, 77, false);
    EXPECT_EQ(help->getContentSize(), engine::Size(2048, 347));
    ASSERT_NE(help->getChildByTag(DialogLabel::kPanelTag), nullptr);

    DialogLabel* bubble = DialogLabel::create(DialogLabel::SPEAK_GUIDE, 42, false);
    const engine::Size bubbleSize = bubble->getContentSize();
    // Six characters of 22.5 px and 60 px more make a width of 195, and 65 + 80 a height of 145.
    // The plain text below has two characters and larger additions: 45 + 200 by 65 + 175.
    EXPECT_EQ(bubbleSize, engine::Size(6 * 22.5f + 60, 65 + 80));
    EXPECT_EQ(bubble->getChildByTag(DialogLabel::kPanelTag)->getPosition(), Vec2(0, -20));

    DialogLabel* text = DialogLabel::create(DialogLabel::SPEAK_PLAIN, std::string("ab"));
    EXPECT_EQ(text->getContentSize(), engine::Size(45 + 200, 65 + 175));
    EXPECT_EQ(text->getTextId(), 0);

    DialogLabel* hint = DialogLabel::create(DialogLabel::SPEAK_GUIDE, 62, false);
    // A finger hint has neither size nor panel, so there is nothing on it to tap; it consists of
    // the finger and its sparkle.
    EXPECT_EQ(hint->getContentSize(), engine::Size::ZERO);
    EXPECT_EQ(hint->getChildByTag(DialogLabel::kPanelTag), nullptr);
    ASSERT_NE(hint->getFingerSkeleton(), nullptr);
    EXPECT_EQ(hint->getFingerSkeleton()->getCurrent(0)->getAnimationName(), "fire");
    EXPECT_NE(hint->getTouchParticle(), nullptr);
}

TEST_F(DialogLabelTest, ADialogueTakesEveryTouchButClosesOnlyOnItsPanelOnce) {
    // With the controls on, a press on the right button would set the hero walking, so a standing
    // hero shows that the dialogue took the touch.
    hud->controlsEnabled = true;
    DialogLabel* dialog = showTip(26);
    touches.began(0, kRightAt);
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
    touches.ended(0, kRightAt);
    stepSeconds(0.5f);
    EXPECT_FALSE(dialog->getIsClosing());

    touches.tap(panelOnScreen(dialog));
    EXPECT_TRUE(dialog->getIsClosing());
    stepSeconds(0.1f);
    touches.tap(panelOnScreen(dialog));
    stepSeconds(0.15f);
    const std::vector<DialogLabel*> shown = dialogsOn(scene());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front()->getTextId(), 27);
    EXPECT_EQ(shown.front()->getPosition(), Vec2(1024, 768));
    EXPECT_EQ(shown.front()->getLocalZOrder(), 15);
}

TEST_F(DialogLabelTest, ACancelledTouchLeavesTheDialogueOpenAndTheNextTapOnItsPanelCloses) {
    DialogLabel* dialog = showTip(26);
    // A cancelled touch brings no ended event, so the dialogue has to forget it on the cancel, or
    // the next tap on the panel might not count.
    touches.began(0, panelOnScreen(dialog) + Vec2(0, 600));
    touches.cancelled(0);
    stepSeconds(0.5f);
    EXPECT_FALSE(dialog->getIsClosing());
    touches.tap(panelOnScreen(dialog));
    EXPECT_TRUE(dialog->getIsClosing());
}

TEST_F(DialogLabelTest, GuideAndBossLinesStopTheHeroAndTheLoopOthersDoNot) {
    const struct {
        DialogLabel::SPEAK_TYPE type;
        int id;
        bool stopsHero;
        bool setsFlag;
    } cases[] = {
        {DialogLabel::SPEAK_GUIDE, 3, true, true},    {DialogLabel::SPEAK_LAST_ENEMY, 42, true, true},
        {DialogLabel::SPEAK_GUIDE, 59, true, true},   {DialogLabel::SPEAK_GUIDE, 62, false, false},
        {DialogLabel::SPEAK_GUIDE, 80, false, false}, {DialogLabel::SPEAK_GUIDE, 81, false, false},
        {DialogLabel::SPEAK_PLAIN, 82, false, true},  {DialogLabel::SPEAK_PLAIN, 2, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // A guide line that is removed without being closed leaves the flag set, so every case
        // starts from a cleared flag and a walking hero.
        level->isDialogShowing = false;
        cat->setStatus(Cat::STATUS_WALK);
        DialogLabel* dialog = showTip(c.id, c.type);
        EXPECT_EQ(cat->getStatus(), c.stopsHero ? Cat::STATUS_STAND : Cat::STATUS_WALK);
        EXPECT_EQ(level->isDialogShowing, c.setsFlag);
        dialog->removeFromParent();
        EXPECT_EQ(level->isDialogShowing, c.setsFlag && c.type != DialogLabel::SPEAK_PLAIN);
    }
}

TEST_F(DialogLabelTest, ChainShowsRecordsAndClearsByTheClosedId) {
    // The cases run in order and their items add up. A chain is recorded as a whole at its last
    // line: closing 26 and 27 stores nothing, closing 28 stores all three. The flag stays up while
    // another line follows.
    const struct {
        int closed;
        int next;
        std::vector<int> items;
        bool flagAfter;
    } cases[] = {
        {26, 27, {}, true},
        {27, 28, {}, true},
        {28, 0, {176, 177, 178}, false},
        {30, 31, {176, 177, 178}, true},
        {31, 0, {176, 177, 178, 180, 181}, false},
        {2, 0, {176, 177, 178, 180, 181}, false},
        {9, 0, {176, 177, 178, 180, 181, 159}, false},
        {10, 11, {176, 177, 178, 180, 181, 159, 160}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.closed);
        close(showTip(c.closed));
        DialogLabel* next = onlyDialog();
        EXPECT_EQ(next ? next->getTextId() : 0, c.next);
        EXPECT_EQ(level->isDialogShowing, c.flagAfter);
        EXPECT_EQ(tipItems(), c.items);
        // Without this the next case would find two dialogues on the scene, and onlyDialog would
        // return null.
        if (next) {
            next->removeFromParent();
        }
    }
}

TEST_F(DialogLabelTest, ATipRecordedAgainAddsNoSecondRow) {
    for (int round = 0; round < 2; ++round) {
        close(showTip(28));
    }
    EXPECT_EQ(tipItems(), (std::vector<int>{176, 177, 178}));
    // Tip 1 is owned from SetUp but has no stored item, which is why this list has one entry more
    // than the items.
    EXPECT_EQ(user()->ownedTips, (std::vector<int>{1, 26, 27, 28}));
}

TEST_F(DialogLabelTest, ClosingTheFirstTipTurnsTheControlsOnWithTwoHints) {
    // The level from SetUp started with tip 1 already owned. Clearing the scene and the owned tips
    // lets the new level put that tip up by itself within 0.6 s.
    scene()->removeAllChildren();
    user()->ownedTips.clear();
    ASSERT_NE(makeLevel(), nullptr);
    stepSeconds(0.6f);
    DialogLabel* first = onlyDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTextId(), 1);
    EXPECT_FALSE(hud->controlsEnabled);
    close(first);
    DialogLabel* next = onlyDialog();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getTextId(), 2);
    EXPECT_TRUE(level->isDialogShowing);
    EXPECT_TRUE(hud->controlsEnabled);
    EXPECT_TRUE(hud->rightHintShown);
    EXPECT_TRUE(hud->jumpHintShown);
    auto* right = dynamic_cast<DialogLabel*>(hud->getChildByTag(UILayer::TAG_RIGHT_HINT));
    auto* jump = dynamic_cast<DialogLabel*>(hud->getChildByTag(UILayer::TAG_JUMP_HINT));
    ASSERT_NE(right, nullptr);
    ASSERT_NE(jump, nullptr);
    EXPECT_EQ(right->getTextId(), 66);
    EXPECT_EQ(right->getPosition(), kRightAt);
    EXPECT_EQ(jump->getPosition(), kJumpAt);
    // Closing tip 1 leads to tip 2 without recording either. Tips 1, 2 and 66 are looked for only
    // after tip 2 is closed and the hinted buttons have been tapped.
    EXPECT_TRUE(user()->ownedTips.empty());

    close(next);
    EXPECT_FALSE(level->isDialogShowing);
    touches.tap(kRightAt);
    touches.tap(kJumpAt);
    touches.tap(kFreeAt);
    EXPECT_EQ(user()->ownedTips, (std::vector<int>{1, 2, 66}));
}

TEST_F(DialogLabelTest, UnlistedStoppingIdsFreeTheLevelWhenClosed) {
    // These ids start no chain and store no tip, yet closing them must still clear the flag, or
    // the level would stay stopped.
    for (int id : {13, 16, 21, 40, 59}) {
        SCOPED_TRACE(id);
        close(showTip(id));
        EXPECT_EQ(onlyDialog(), nullptr);
        EXPECT_FALSE(level->isDialogShowing);
    }
    EXPECT_TRUE(tipItems().empty());
}

TEST_F(DialogLabelTest, TheLastLineRecordsTheFinalTipsAndEndsTheLevelTwoSecondsLater) {
    close(showTip(58));
    // Items 205 to 208 are tips 55 to 58, so the last line stores the three before it as well.
    EXPECT_EQ(tipItems(), (std::vector<int>{205, 206, 207, 208}));
    EXPECT_FALSE(level->isDialogShowing);
    // The two checks bracket the delay: nothing has happened after 1.9 s, and 0.15 s later the
    // result layer stands and the level has ended.
    stepSeconds(1.9f);
    EXPECT_EQ(dynamic_cast<ResultLayer*>(scene()->getChildByTag(8)), nullptr);
    EXPECT_FALSE(level->levelEnded);
    stepSeconds(0.15f);
    EXPECT_NE(dynamic_cast<ResultLayer*>(scene()->getChildByTag(8)), nullptr);
    EXPECT_TRUE(level->levelEnded);
}

TEST_F(DialogLabelTest, TheJigsawTipOpensTheFirstStonesPuzzle) {
    engine::testing::registerSpriteFrame("m0012.png", engine::Size(100, 100));
    StonePuzzle* stone = StonePuzzle::create("puzzle1");
    ASSERT_NE(stone, nullptr);
    stone->setTag(kStonePuzzleTag);
    level->clickItems.pushBack(stone);
    // Hint 64 sits on the map under tag 51 so that closing tip 11 has something to take away;
    // without it the null check below would hold from the start.
    level->getMap()->addChild(DialogLabel::create(DialogLabel::SPEAK_GUIDE, 64, false), 13, 51);
    close(showTip(11));
    PuzzleLayer* puzzle = nullptr;
    for (engine::Node* child : scene()->getChildren()) {
        puzzle = puzzle ? puzzle : dynamic_cast<PuzzleLayer*>(child);
    }
    ASSERT_NE(puzzle, nullptr);
    EXPECT_EQ(puzzle->getStone(), stone);
    EXPECT_EQ(puzzle->getLocalZOrder(), 12);
    EXPECT_EQ(level->getMap()->getChildByTag(51), nullptr);
    EXPECT_EQ(tipItems(), (std::vector<int>{161}));
}

TEST_F(DialogLabelTest, CatHeadTipsPointAtTheFirstHeadAndArmTheGuide) {
    engine::testing::registerSpriteFrame("m0042.png", engine::Size(150, 150));
    CatHead* head = CatHead::create(CatHead::TYPE_TREE, 1, "card", "");
    ASSERT_NE(head, nullptr);
    head->setPosition(700, 400);
    level->catHeads.pushBack(head);
    // Closing 15 puts a pointer on the first head under tag 52 and shows 17. Closing 17 takes the
    // pointer away, adds stroke hint 65 under tag 50 and shows 18, which asks for a magic pose.
    close(showTip(15));
    auto* pointer = dynamic_cast<DialogLabel*>(level->getMap()->getChildByTag(52));
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->getPosition(), Vec2(700, 400));
    DialogLabel* next = onlyDialog();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->getTextId(), 17);

    close(next);
    EXPECT_EQ(level->getMap()->getChildByTag(52), nullptr);
    auto* stroke = dynamic_cast<DialogLabel*>(level->getMap()->getChildByTag(50));
    ASSERT_NE(stroke, nullptr);
    EXPECT_EQ(stroke->getTextId(), 65);
    ASSERT_NE(onlyDialog(), nullptr);
    EXPECT_EQ(onlyDialog()->getTextId(), 18);
    EXPECT_TRUE(onlyDialog()->isMagicPose());
}

TEST_F(DialogLabelTest, StrokeHintsReplayAtTheirIntervalsAndHideBetween) {
    const struct {
        int id;
        float interval;
    } cases[] = {{63, 5.0f}, {64, 4.5f}, {65, 4.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        DialogLabel* hint = DialogLabel::create(DialogLabel::SPEAK_GUIDE, c.id, false);
        level->getMap()->addChild(hint);
        engine::SkeletonNode* finger = hint->getFingerSkeleton();
        ASSERT_NE(finger, nullptr);
        // One pass lasts a second, so finger and sparkle are hidden at 1.1 s. For id 63 the next
        // checks fall at 4.9 s, still hidden, and at 5.1 s, playing again; for 64 and 65 they fall
        // at 4.4 and 4.6 s.
        stepSeconds(1.1f);
        EXPECT_FALSE(finger->isVisible());
        EXPECT_FALSE(hint->getTouchParticle()->isVisible());
        stepSeconds(c.interval - 1.2f);
        EXPECT_FALSE(finger->isVisible());
        stepSeconds(0.2f);
        EXPECT_TRUE(finger->isVisible());
        EXPECT_TRUE(hint->getTouchParticle()->isVisible());
        hint->removeFromParent();
    }
    DialogLabel* looping = DialogLabel::create(DialogLabel::SPEAK_GUIDE, 61, false);
    level->getMap()->addChild(looping);
    // Hint 61 loops without a pause: 2.5 s is past two full passes and the finger still shows.
    stepSeconds(2.5f);
    EXPECT_TRUE(looping->getFingerSkeleton()->isVisible());
}

TEST_F(DialogLabelTest, ThePointingHintPulsesWithoutASparkleAndCanRemoveItself) {
    DialogLabel* hint = DialogLabel::create(DialogLabel::SPEAK_GUIDE, 66, false);
    hud->addChild(hint);
    EXPECT_EQ(hint->getTouchParticle(), nullptr);
    stepSeconds(0.2f);
    EXPECT_NEAR(hint->getScale(), 0.8f, 0.01f);
    hint->setRemoveAuto();
    // The three seconds count from setRemoveAuto: the hint is still there after 2.9 s and gone
    // after 3.1 s.
    stepSeconds(2.9f);
    EXPECT_EQ(hint->getParent(), hud);
    stepSeconds(0.2f);
    // This looks for the address alone, since the hint may already have been freed.
    EXPECT_EQ(hud->getChildren().contains(hint), false);
}

TEST_F(DialogLabelTest, TheSparkleFollowsTheFingertip) {
    DialogLabel* hint = DialogLabel::create(DialogLabel::SPEAK_GUIDE, 62, false);
    hint->setPosition(500, 500);
    scene()->addChild(hint);
    stepSeconds(0.5f);
    // Half a second into the sweep the finger's bone is at (50, 25). Scaled by 1.5, the sparkle
    // belongs near (75, 37.5), give or take 5 px.
    EXPECT_NEAR(hint->getTouchParticle()->getPositionX(), 50 * 1.5f, 5);
    EXPECT_NEAR(hint->getTouchParticle()->getPositionY(), 25 * 1.5f, 5);
}

class BossLinesTest : public DialogLabelTest {
protected:
    void SetUp() override {
        DialogLabelTest::SetUp();
        writeTreeSkeleton();
    }

    // The golem stands on a skeleton of one box.
    static N08Stone* makeStone() {
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 225, 500, 0, 250);
        skeleton.animation("stand").translate("root", 0, 0, 0).translate("root", 1, 0, 0);
        skeleton.writeToMemory("npc/n08/n08.json");
        skeleton.atlas().writeToMemory("npc/n08/n08.atlas");
        return N08Stone::create(engine::Vec2(300, 201), engine::Vec2(900, 201));
    }

    // The dragon's flight away lasts kFlyGo.
    static constexpr float kFlyGo = 0.5f;

    // Each of the four animations lasts kFlyGo, half a second, so the defeat test can wait for the
    // flight plus a margin.
    static N18BigDragon* makeDragon() {
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 700, 600, 0, 300);
        for (const char* name : {"stand", "speak", "jump", "flygo"}) {
            skeleton.animation(name).translate("root", 0, 0, 0).translate("root", kFlyGo, 0, 0);
        }
        skeleton.writeToMemory("npc/n18/n18.json");
        skeleton.atlas().writeToMemory("npc/n18/n18.atlas");
        return N18BigDragon::create(0);
    }

    // The witch needs her skeleton too; this one was met before in her own world, so she fights as soon as
    // she is told to rather than wait for her introduction.
    static N12Witch* makeWitch() {
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 255, 425, 0, 212);
        skeleton.animation("stand").translate("root", 0, 0, 0).translate("root", 1, 0, 0);
        skeleton.writeToMemory("npc/n12/n12.json");
        skeleton.atlas().writeToMemory("npc/n12/n12.atlas");
        user()->setPlayMapId(3);
        user()->ownedTips.push_back(43);
        N12Witch* witch = N12Witch::create(0, engine::Vec2(300, 201), engine::Vec2(900, 201));
        // Tip 43 is needed only while the witch is created. Taking it off again lets the defeat
        // test see it recorded as new, as item 193. The play map stays at 3 afterwards.
        user()->ownedTips.pop_back();
        return witch;
    }

    template <class Boss>
    Boss* placeBoss() {
        // Serves bosses whose create takes no arguments; the others are built first and handed to
        // the overload below.
        return placeBoss(Boss::create());
    }

    template <class Boss>
    Boss* placeBoss(Boss* boss) {
        boss->setPosition(900, 201);
        // The boss goes both on the map and into the level's enemy list, because the defeat test
        // checks that it leaves both.
        level->getMap()->addChild(boss);
        level->addEnemyToVector(boss);
        return boss;
    }

    // Bubbles are children of their speaker, so onlyDialog does not see them. The first one is
    // returned, so a test closes or removes a bubble before it asks for the next.
    static DialogLabel* bubbleOf(const engine::Node* speaker) {
        for (engine::Node* child : speaker->getChildren()) {
            if (auto* bubble = dynamic_cast<DialogLabel*>(child)) {
                return bubble;
            }
        }
        return nullptr;
    }

    // The boss says the line and the player taps it away.
    void sayAndClose(Enemy* boss, int line) {
        // Kind 4 becomes speak type 5, by the rule that the bubble test checks.
        boss->speak(4, line);
        DialogLabel* bubble = bubbleOf(boss);
        ASSERT_NE(bubble, nullptr);
        close(bubble);
    }

private:
    // The big tree spirit cannot be made without its skeleton; the others need none.
    static void writeTreeSkeleton() {
        engine::testing::SkeletonBuilder skeleton;
        skeleton.bone("root").slot("body", "root", "body").region("body", "body", 460, 670);
        for (const char* name : {"stand", "hand", "fire1", "fire2"}) {
            // Both keys hold angle 0, so the tree stands still for a second; what counts is that
            // animations of these names exist.
            skeleton.animation(name).rotate("root", 0, 0).rotate("root", 1.0f, 0);
        }
        skeleton.writeToMemory("npc/n05/n05.json");
        skeleton.atlas().writeToMemory("npc/n05/n05.atlas");
    }
};

TEST_F(BossLinesTest, AnEnemysLineIsABubbleOverItsHeadThatStopsTheLevel) {
    auto* witch = placeBoss(makeWitch());
    cat->setStatus(Cat::STATUS_WALK);
    for (int kind : {0, 4, 5, 9}) {
        witch->speak(kind, 43);
        DialogLabel* bubble = bubbleOf(witch);
        ASSERT_NE(bubble, nullptr);
        // Up to kind 4 the type is one higher, so 0 gives 1 and 4 gives 5; the kinds above share
        // type 6, which both 5 and 9 must yield.
        EXPECT_EQ(bubble->getSpeakType(), kind <= 4 ? kind + 1 : 6) << kind;
        EXPECT_EQ(bubble->getPosition(), Vec2(-40, witch->getBoundingBox().size.height - 35));
        // The bubble is removed, not closed, so the checks after the loop see what speaking alone
        // did to the hero and the flag.
        bubble->removeFromParent();
    }
    EXPECT_EQ(cat->getStatus(), Cat::STATUS_STAND);
    EXPECT_TRUE(level->isDialogShowing);
}

TEST_F(BossLinesTest, IntroLinesHandTheFightOn) {
    const struct {
        int line;
        int state;
    } stones[] = {{42, 4}}, witches[] = {{43, 2}, {51, 2}}, dragons[] = {{45, 1}, {53, 1}},
      finals[] = {{49, 2}, {55, 2}};
    auto check = [this](auto* boss, const auto& cases) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.line);
            using State = decltype(boss->getStatus());
            // State 0 is set first, so that the expected state can come only from closing the
            // line. The bosses have status types of their own, and decltype lets one lambda serve
            // them all.
            boss->setStatus(static_cast<State>(0));
            sayAndClose(boss, c.line);
            EXPECT_EQ(boss->getStatus(), c.state);
            EXPECT_FALSE(level->isDialogShowing);
        }
    };
    check(placeBoss(makeStone()), stones);
    check(placeBoss(makeWitch()), witches);
    check(placeBoss(makeDragon()), dragons);
    // A final boss owed its intro would go back to it at once; it is owned on the boss's own map.
    user()->setPlayMapId(10);
    user()->ownedTips.push_back(55);
    check(placeBoss<N19Boss>(), finals);

    // The tree says its introduction by itself once it is on the screen and near the hero.
    auto* tree = placeBoss<N05BigTreeSpirit>();
    stepSeconds(0.1f);
    ASSERT_EQ(tree->getStatus(), N05BigTreeSpirit::STATUS_INTRO);
    DialogLabel* intro = bubbleOf(tree);
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->getTextId(), 47);
    close(intro);
    EXPECT_EQ(tree->getStatus(), N05BigTreeSpirit::STATUS_BATTLE);
    EXPECT_EQ(bubbleOf(tree), nullptr);
    EXPECT_FALSE(level->isDialogShowing);
    // Closing an introduction stores no item; the defeat lines below record it along with
    // themselves.
    EXPECT_TRUE(tipItems().empty());
}

TEST_F(BossLinesTest, DefeatLinesRecordBothLinesAndTheBossLeaves) {
    auto* witch = placeBoss(makeWitch());
    witch->retain();
    sayAndClose(witch, 44);
    // Items 193 and 194 are tips 43 and 44, the witch's introduction and her defeat. She is still
    // on the map at this point and leaves it within the next second.
    EXPECT_EQ(tipItems(), (std::vector<int>{193, 194}));
    EXPECT_EQ(witch->getParent(), level->getMap());
    stepSeconds(1.0f);
    EXPECT_EQ(witch->getParent(), nullptr);
    EXPECT_FALSE(level->enemies.contains(witch));
    witch->release();

    auto* dragon = placeBoss(makeDragon());
    dragon->retain();
    sayAndClose(dragon, 54);
    EXPECT_EQ(dragon->getParent(), level->getMap());
    // The dragon leaves only when its flight is over, so the wait is the 0.5 s animation plus 0.35
    // s to spare.
    stepSeconds(kFlyGo + 0.35f);
    EXPECT_EQ(dragon->getParent(), nullptr);
    EXPECT_FALSE(level->enemies.contains(dragon));
    EXPECT_EQ(tipItems(), (std::vector<int>{193, 194, 203, 204}));
    dragon->release();

    // Beaten for the first time, the tree speaks its own defeat line and fades out once it closes.
    auto* tree = placeBoss<N05BigTreeSpirit>();
    tree->retain();
    tree->setStatus(N05BigTreeSpirit::STATUS_BEATEN);
    DialogLabel* defeat = bubbleOf(tree);
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ(defeat->getTextId(), 48);
    close(defeat);
    EXPECT_TRUE(user()->isTipOwn(47));
    EXPECT_EQ(tree->getParent(), level->getMap());
    stepSeconds(1.0f);
    EXPECT_EQ(tree->getParent(), nullptr);
    EXPECT_FALSE(level->enemies.contains(tree));
    tree->release();
}

TEST_F(BossLinesTest, TheFinalBossSpeaksItsLastLineThenLeaves) {
    user()->setPlayMapId(10);
    auto* boss = placeBoss<N19Boss>();
    boss->retain();
    boss->setStatus(N19Boss::STATUS_BEATEN);
    DialogLabel* defeat = bubbleOf(boss);
    ASSERT_NE(defeat, nullptr);
    EXPECT_EQ(defeat->getTextId(), 56);
    close(defeat);
    DialogLabel* last = bubbleOf(boss);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getTextId(), 57);
    EXPECT_EQ(last->getSpeakType(), DialogLabel::SPEAK_LAST_ENEMY);
    EXPECT_FALSE(level->isDialogShowing);
    close(last);
    EXPECT_EQ(boss->getSkeleton()->getCurrent(0)->getAnimationName(), "door1");
    EXPECT_TRUE(tipItems().empty());

    // Its door closes behind it; the companion light's closing tip ends the level.
    stepSeconds(1.1f);
    EXPECT_EQ(boss->getParent(), level->getMap());
    // The boss is still on the map 1.1 s after its last line closes and gone by 1.6 s, which
    // brackets the closing of its door.
    stepSeconds(0.5f);
    EXPECT_EQ(boss->getParent(), nullptr);
    boss->release();
}
