/*
 * Plays a witch's fight frame by frame and checks what comes of it: speech, hit points, shots,
 * summoned dogs and bats, gold. The fixture writes stub skeletons whose gestures carry sound
 * events, so a test can force a status, step until the sound is heard and measure from that
 * moment. Whether she speaks first or fights at once depends on user data, which is set before the
 * level starts. Loops over maps or types start a new level per case, and objects that leave the
 * scene while still being looked at are retained.
 */
#include <iterator>
#include <vector>

#include "EnemyTest.h"
#include "enemies/N12Witch.h"
#include "enemies/N13Bat.h"
#include "enemies/N14Dog.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"
#include "tilemap/TileMap.h"

using engine::Vec2;

// Her summoning gesture calls its dogs and bats at kGesture / 2, her volley gesture starts
// the volley at kGesture / 2; both gestures last kGesture.
class N12WitchTest : public EnemyTest {
protected:
    static constexpr float kGesture = 1.2f;
    // Tests compare these plain numbers with getStatus() and pass them to setStatus(), so they
    // have to stay equal to the witch's own numbering.
    static constexpr int kWait = 0;
    static constexpr int kIntro = 1;
    static constexpr int kIdle = 2;
    static constexpr int kWalk = 3;
    static constexpr int kSummon = 4;
    static constexpr int kVolley = 5;
    static constexpr int kBeaten = 6;

    void SetUp() override {
        EnemyTest::SetUp();
        // Both keys get identical clips, so no timing below depends on which of them is loaded.
        for (const char* key : {"npc/n12/n12", "npc/n1266/n1266"}) {
            writeSkeleton(key, 250, 400,
                          {{"stand", 1.5f, {}},
                           {"walk", 1.0f, {}},
                           {"fire1", kGesture, {"s066"}},
                           {"fire2", kGesture, {"s065"}}});
        }
        for (const char* key : {"npc/n14/n14", "npc/n1466/n1466"}) {
            writeSkeleton(key, 210, 255, {{"walk", 0.5f, {}}, {"fire", 0.5f, {}}});
        }
        engine::testing::registerSpriteFrame("n1200.png", engine::Size(100, 100));
    }

    // The level of that map, its first level; her lines of that map owned when asked.
    void startOn(int mapId, bool linesOwned = false) {
        user()->setPlayMapId(mapId);
        // Assigned afresh rather than extended, so a line owned in one pass of a loop is not still
        // owned in the next.
        user()->ownedTips = {1};
        if (linesOwned) {
            user()->ownedTips.push_back(mapId == 8 ? 51 : 43);
        }
        startLevel({}, mapId);
    }

    N12Witch* addWitch(const Vec2& at, int type = 0) {
        // Her path reaches 1000 px to either side of her place: put at 5000, she has 4000 to 6000.
        return addEnemy(N12Witch::create(type, at - Vec2(1000, 0), at + Vec2(1000, 0)), at);
    }

    // Scrolls the map so that the witch stands in the window's middle, as she does when she
    // fights, and her shots fall inside the window.
    void lookAt(const N12Witch* witch) { level->getMap()->setPositionX(1024 - witch->getPositionX()); }

    static int bubblesOf(const N12Witch* witch, int textId) { return dialogsOf(witch, textId); }

    // Null means she is saying nothing, which is what the silent cases check for.
    static DialogLabel* bubbleOf(const N12Witch* witch) {
        for (engine::Node* child : witch->getChildren()) {
            if (auto* bubble = dynamic_cast<DialogLabel*>(child)) {
                return bubble;
            }
        }
        return nullptr;
    }

    // Dogs, bats and the witch share the level's one list, so a kind is picked out by its dynamic
    // type, in list order.
    template <class Kind>
    std::vector<Kind*> listedOf() const {
        std::vector<Kind*> found;
        for (Enemy* enemy : level->enemies) {
            if (auto* one = dynamic_cast<Kind*>(enemy)) {
                found.push_back(one);
            }
        }
        return found;
    }

    // Frames stepped until the level holds that many shots, at most two seconds' worth.
    int framesUntilShots(size_t count) {
        for (int frame = 1; frame <= 120; ++frame) {
            stepFrames(1);
            // The match is exact and comes after a step, so 1 waits for a shot to appear and 0 for
            // the last one to go. A count that already holds still costs a frame.
            if (level->enemyBullets.size() == count) {
                return frame;
            }
        }
        return -1;
    }

    // Returns in the frame the sound is first played, about 36 frames into a gesture of 1.2 s. A
    // failed ASSERT leaves just this helper; the calling test goes on.
    void stepUntilPlayed(const char* sound) {
        for (int i = 0; i < 120 && playCount(sound) == 0; ++i) {
            stepFrames(1);
        }
        ASSERT_EQ(playCount(sound), 1) << sound;
    }
};

TEST_F(N12WitchTest, OnAFirstMeetingSheSpeaksWhenTheHeroComesNearAndIsOutOfReachUntilTheLineCloses) {
    struct Case {
        int mapId;
        // 0: away from her world she has no line.
        int line;
    };
    const Case cases[] = {{3, 43}, {8, 51}, {1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapId);
        startOn(c.mapId);
        N12Witch* witch = addWitch(Vec2(hero->getPositionX() + 1500, 201));
        stepFrames(1);
        // Entering the intro takes two frames; after the first she is still idle.
        EXPECT_EQ(witch->getStatus(), kIdle);
        stepFrames(1);
        ASSERT_EQ(witch->getStatus(), kIntro);

        // 1500 px from the hero she waits silently, and a bullet passes through her.
        MagicBullet* bullet = addBullet(witch->getPosition() + Vec2(0, 200), 0, 50);
        stepFrames(1);
        EXPECT_EQ(bubbleOf(witch), nullptr);
        EXPECT_TRUE(hero->normalBullets.contains(bullet));
        EXPECT_EQ(witch->hp, 2060);
        // Left in the list, this bullet could strike once she is vulnerable, and the single
        // 50-point hit checked below would no longer leave 2010.
        hero->normalBullets.clear();

        // At 1000 px she speaks, at 1500 px she did not; the limit lies somewhere between.
        hero->setPositionX(witch->getPositionX() - 1000);
        stepFrames(2);
        if (c.line == 0) {
            EXPECT_EQ(bubbleOf(witch), nullptr);
            // With no line to close, nothing ends the intro: two seconds near the hero leave her
            // in it.
            stepSeconds(2);
            EXPECT_EQ(witch->getStatus(), kIntro);
            continue;
        }
        ASSERT_EQ(bubblesOf(witch, c.line), 1);
        EXPECT_EQ(bubbleOf(witch)->getSpeakType(), 4);
        EXPECT_TRUE(level->isDialogShowing);
        // Closing the line ends the intro and makes her vulnerable, so the next bullet takes 50
        // from 2060.
        bubbleOf(witch)->callback();
        EXPECT_EQ(witch->getStatus(), kIdle);
        addBullet(witch->getPosition() + Vec2(0, 200), 0, 50);
        stepFrames(1);
        EXPECT_EQ(witch->hp, 2010);
        EXPECT_EQ(witch->getHpBar()->getPosition(), Vec2(0, 450));
    }
}

TEST_F(N12WitchTest, OnceHerLinesAreOwnedSheFightsAtOnceAndFadesOutSilently) {
    for (int mapId : {3, 8}) {
        SCOPED_TRACE(mapId);
        startOn(mapId, true);
        N12Witch* witch = addWitch(Vec2(hero->getPositionX() + 1500, 201));
        // Her parent is read after she has left the map, so the test holds its own reference until
        // then.
        witch->retain();
        stepFrames(1);
        ASSERT_EQ(witch->getStatus(), kIdle);
        // The first attack comes a second into the fight.
        stepFrames(58);
        EXPECT_EQ(witch->getStatus(), kIdle);
        // 59 frames have passed; the one-second mark at frame 60 falls within these three.
        stepFrames(3);
        const int attack = witch->getStatus();
        EXPECT_TRUE(attack == kSummon || attack == kVolley) << attack;
        EXPECT_EQ(bubbleOf(witch), nullptr);

        // A hit of exactly her remaining points is enough to beat her.
        witch->hp = 50;
        addBullet(witch->getPosition() + Vec2(0, 200), 0, 50);
        stepFrames(1);
        // She leaves the enemy list in the frame of the hit but stays on the map for the fade,
        // which is over within about 1.3 s.
        EXPECT_FALSE(listed(witch));
        stepSeconds(0.25f);
        EXPECT_EQ(witch->getStatus(), kBeaten);
        EXPECT_EQ(level->getGoldCount(), 60);
        EXPECT_EQ(bubbleOf(witch), nullptr);
        stepSeconds(1.05f);
        EXPECT_EQ(witch->getParent(), nullptr);
        witch->release();
    }
}

TEST_F(N12WitchTest, AVolleyDropsThreeSlantingShotsASecondApartToHerLeft) {
    struct Case {
        int type;
        int damage;
    };
    const Case cases[] = {{0, 60}, {1, 70}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        startOn(3, true);
        N12Witch* witch = addWitch(Vec2(5000, 201), c.type);
        lookAt(witch);
        witch->setStatus(kVolley);
        stepUntilPlayed("sound/s065.mp3");
        // The first shot starts 300 px left of her 5000, each later one 190 px further left.
        const float starts[] = {4700, 4510, 4320};
        for (size_t k = 0; k < std::size(starts); ++k) {
            SCOPED_TRACE(k);
            // A second is 60 frames. Before the second and third shots, 36 of them have gone into
            // following the previous shot down for 0.6 s, which leaves 24.
            EXPECT_NEAR(framesUntilShots(1), 60 - (k == 0 ? 0 : 36), 1);
            ASSERT_EQ(level->enemyBullets.size(), 1u);
            EnemyBullet* shot = level->enemyBullets.at(0);
            shot->retain();
            EXPECT_EQ(shot->getTag(), 12);
            EXPECT_EQ(shot->getLocalZOrder(), 14);
            EXPECT_EQ(shot->getParent(), level->getMap());
            EXPECT_EQ(shot->getEnemyBulletDamage(), c.damage);
            EXPECT_FLOAT_EQ(shot->getScaleX(), -1.5f);
            EXPECT_FLOAT_EQ(shot->getScaleY(), 1.5f);
            EXPECT_EQ(shot->getPosition(), Vec2(starts[k], 1436));
            // She is idle again by the frame in which the third shot appears, while that shot
            // still has its whole fall ahead.
            EXPECT_EQ(witch->getStatus(), k < 2 ? kVolley : kIdle);
            // Halfway through its 0.6 s fall it has come half of (-669.6, -986).
            stepSeconds(0.3f);
            EXPECT_NEAR(shot->getPositionX(), starts[k] - 334.8f, 0.5f);
            EXPECT_NEAR(shot->getPositionY(), 1436 - 493, 0.5f);
            stepSeconds(0.3f);
            EXPECT_EQ(shot->getParent(), nullptr);
            EXPECT_TRUE(level->enemyBullets.empty());
            shot->release();
        }
    }
}

TEST_F(N12WitchTest, HerSummonsFadeInOutOfReachAndThenFight) {
    struct Case {
        int type;
        int dogHp;
        int batHp;
    };
    // Her type carries over to her summons: type 1 calls dogs with 150 points and bats with 75,
    // not 120 and 70.
    const Case cases[] = {{0, 120, 70}, {1, 150, 75}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        startOn(3, true);
        N12Witch* witch = addWitch(Vec2(5000, 201), c.type);
        lookAt(witch);
        witch->setStatus(kSummon);
        stepUntilPlayed("sound/s066.mp3");
        const std::vector<N14Dog*> dogs = listedOf<N14Dog>();
        const std::vector<N13Bat*> bats = listedOf<N13Bat>();
        ASSERT_EQ(dogs.size(), 2u);
        ASSERT_EQ(bats.size(), 2u);
        std::vector<Enemy*> summoned(dogs.begin(), dogs.end());
        summoned.insert(summoned.end(), bats.begin(), bats.end());
        for (N14Dog* dog : dogs) {
            EXPECT_EQ(dog->maxHp, c.dogHp);
            EXPECT_EQ(dog->getStatus(), N14Dog::STATUS_SUMMONED);
            // Dogs appear 200 px above her own 201, somewhere from 4801 to 5200, so on either side
            // of her.
            EXPECT_FLOAT_EQ(dog->getPositionY(), 401);
            EXPECT_GE(dog->getPositionX(), 5000 - 199);
            EXPECT_LE(dog->getPositionX(), 5000 + 200);
        }
        for (N13Bat* bat : bats) {
            EXPECT_EQ(bat->maxHp, c.batHp);
            EXPECT_EQ(bat->getStatus(), N13Bat::STATUS_SUMMONED);
            // Bats stay well to her left, from 3901 to 4500, and high up.
            EXPECT_GE(bat->getPositionX(), 5000 - 1099);
            EXPECT_LE(bat->getPositionX(), 5000 - 500);
            EXPECT_GE(bat->getPositionY(), 800);
            EXPECT_LT(bat->getPositionY(), 1350);
        }
        std::vector<Vec2> places;
        for (Enemy* one : summoned) {
            // Summons carry tag 23, the same as a witch made from a map object, whereas a dog made
            // from one is expected to have 27.
            EXPECT_EQ(one->getTag(), 23);
            EXPECT_EQ(one->getLocalZOrder(), 12);
            EXPECT_EQ(one->getOpacity(), 0);
            ASSERT_NE(one->getHpBar(), nullptr);
            places.push_back(one->getPosition());
            addBullet(one->getPosition() + Vec2(0, 80), 0, 30);
        }

        // Fading in, they neither move nor take the bullets over them.
        stepSeconds(0.65f);
        for (size_t i = 0; i < summoned.size(); ++i) {
            EXPECT_EQ(summoned[i]->hp, summoned[i]->maxHp) << i;
            EXPECT_EQ(summoned[i]->getPosition(), places[i]) << i;
        }
        // The fade ends within the next 0.1 s. Bullets still lying over the dogs would then hit,
        // and the later check for a loss of exactly 30 would fail.
        hero->normalBullets.clear();
        stepSeconds(0.1f);
        for (N14Dog* dog : dogs) {
            EXPECT_EQ(dog->getStatus(), N14Dog::STATUS_RUN);
            EXPECT_EQ(dog->getOpacity(), 255);
        }
        for (N13Bat* bat : bats) {
            EXPECT_EQ(bat->getStatus(), N13Bat::STATUS_HUNT);
        }
        addBullet(dogs[0]->getPosition() + Vec2(0, 80), 0, 30);
        stepFrames(1);
        EXPECT_EQ(dogs[0]->hp, c.dogHp - 30);

        // The gesture has ended meanwhile and left her standing.
        EXPECT_EQ(witch->getStatus(), kIdle);
    }
}

TEST_F(N12WitchTest, AWalkLastsASecondAndAtAnEndSheTurnsOnTheSpot) {
    startOn(3, true);
    N12Witch* witch = addEnemy(N12Witch::create(0, Vec2(1950, 0), Vec2(3000, 0)), Vec2(2000, 201));
    stepFrames(1);
    witch->setStatus(kWalk);
    float before = witch->getPositionX();
    int frame = 0;
    while (witch->getDir() == N12Witch::DIR_LEFT && frame < 60) {
        // Keeps the place from which the turning frame starts. At 200 px/s the limit at 1950 is
        // about 15 frames from 2000.
        before = witch->getPositionX();
        stepFrames(1);
        ++frame;
    }
    ASSERT_EQ(witch->getDir(), N12Witch::DIR_RIGHT);
    EXPECT_FLOAT_EQ(witch->getPositionX(), before);
    EXPECT_LE(before, 1950);
    // She may overshoot the limit, but by less than one step of 3.33 px.
    EXPECT_GT(before, 1950 - 200.0f / 60);
    stepFrames(1);
    EXPECT_NEAR(witch->getPositionX(), before + 200.0f / 60, 0.01f);
    EXPECT_EQ(witch->getStatus(), kWalk);
    // Brings the walk to 61 frames in all, just past its second; turning did not restart the
    // clock.
    stepFrames(60 - frame);
    EXPECT_EQ(witch->getStatus(), kIdle);
    EXPECT_EQ(witch->getDir(), N12Witch::DIR_RIGHT);
}

TEST_F(N12WitchTest, BeatenInHerFirstFightSheSpeaksHerDefeatLineAndHerVolleyGoesOn) {
    startOn(3);
    hero->setPositionX(4200);
    N12Witch* witch = addWitch(Vec2(5000, 201));
    lookAt(witch);
    stepFrames(3);
    ASSERT_EQ(bubblesOf(witch, 43), 1);
    bubbleOf(witch)->callback();
    witch->setStatus(kVolley);
    stepUntilPlayed("sound/s065.mp3");
    EXPECT_NEAR(framesUntilShots(1), 60, 1);
    // The first shot has to be gone, so that the ones awaited after her defeat can't be mistaken
    // for it.
    EXPECT_NE(framesUntilShots(0), -1);

    witch->hp = 50;
    addBullet(witch->getPosition() + Vec2(0, 200), 0, 50);
    stepSeconds(0.3f);
    EXPECT_EQ(witch->getStatus(), kBeaten);
    EXPECT_EQ(level->getGoldCount(), 60);
    ASSERT_EQ(bubblesOf(witch, 44), 1);
    EXPECT_TRUE(level->isDialogShowing);
    EXPECT_EQ(witch->getParent(), level->getMap());
    // About 0.9 s after the first shot the second is not yet due, so both remaining shots start
    // after her defeat.
    EXPECT_EQ(shotsTagged(12), 0);
    EXPECT_NE(framesUntilShots(1), -1);
    EXPECT_NE(framesUntilShots(0), -1);
    EXPECT_NE(framesUntilShots(1), -1);
    // In an undisturbed volley she is idle by the third shot; once beaten, she must keep her
    // status through it.
    EXPECT_EQ(witch->getStatus(), kBeaten);
}

TEST_F(N12WitchTest, AStarOnlyShakesHerAndASecondOneWaitsForTheShake) {
    startOn(3, true);
    N12Witch* witch = addWitch(Vec2(1500, 201));
    stepFrames(1);
    MagicSpecialBullet* star = addSpecial(MagicSpecialBullet::TYPE_STAR, witch->getPosition() + Vec2(0, 600));
    stepFrames(1);
    EXPECT_TRUE(listed(witch));
    EXPECT_TRUE(hero->specialBullets.contains(star));
    EXPECT_EQ(witch->getNumberOfRunningActions(), 1u);
    addSpecial(MagicSpecialBullet::TYPE_STAR, witch->getPosition() + Vec2(0, 600));
    stepSeconds(1.65f);
    // Two stars are there, yet 75 points are lost just once, because the running shake keeps the
    // second one waiting.
    EXPECT_EQ(witch->hp, 2060 - 75);
    // The second one, still there when the first shake is over, shakes her once more.
    stepSeconds(1.65f);
    EXPECT_EQ(witch->hp, 2060 - 150);
    // A shake must leave no offset behind, or two of them would have moved her.
    EXPECT_FLOAT_EQ(witch->getPositionX(), 1500);
}

TEST_F(N12WitchTest, TheFactoryMakesHerFromAWitchObjectAndRefusesAnUnknownType) {
    user()->setPlayMapId(3);
    startLevel({enemyAt("witch", 3000, 201, {{"id", "1"}, {"leftPosX", "2000"}, {"leftPosY", "201"}}),
                enemyAt("witch", 3500, 201, {{"id", "2"}})},
               3);
    // The object's id is her type. Id 2 is refused with a log entry and adds nothing to the list,
    // while the level still starts.
    ASSERT_EQ(level->enemies.size(), 1u);
    auto* witch = dynamic_cast<N12Witch*>(level->enemies.at(0));
    ASSERT_NE(witch, nullptr);
    EXPECT_EQ(witch->getTag(), 23);
    EXPECT_EQ(witch->getLocalZOrder(), 12);
    EXPECT_EQ(witch->hp, 5160);
    EXPECT_EQ(witch->gold, 75);
    // Half of 255 is cut to 127, so the box runs from 2873 to 3128, with her y as its lower edge.
    EXPECT_EQ(witch->getBoundingBox(), engine::Rect(3000 - 127, witch->getPositionY(), 255, 425));
    EXPECT_TRUE(logCapture().contains("no witch of type 2"));
}
