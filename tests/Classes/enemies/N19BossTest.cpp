/*
 * Checks the boss in its fight and at the end of its level: the waves it summons, its jump back to
 * the hero, its attacks, its intro, and the result, save and upload that follow its defeat.
 * N19BossTest builds a skeleton with known lengths and helpers to place the boss and count what it
 * brings. N19BossLevelEndTest adds the profile and the Java calls that closing a level needs. Map,
 * level and owned tips decide which lines appear, so they are set before the boss acts. Many tests
 * then set a status by hand and wait just past the end of the matching animation.
 */
#include <string>
#include <utility>
#include <vector>

#include "EnemyTest.h"
#include "core/Global.h"
#include "data/MySqlite.h"
#include "enemies/FireBullet.h"
#include "enemies/N13Bat.h"
#include "enemies/N19Boss.h"
#include "hud/ResultLayer.h"
#include "platform/analytics/Analytics.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"
#include "tilemap/TileLayer.h"
#include "tilemap/TileMap.h"

using engine::Vec2;

namespace {

const char* const kActivityClass = "com/Tovrin/Quellmoor/MainCppActivity";
const int kFinalMap = 10;
const int kFinalLevel = 8;

}  // namespace

// The boss's skeleton is a box 400 wide and 500 high standing on its origin; its fire column
// and gust fire halfway through "fire1" and "fire2".
class N19BossTest : public EnemyTest {
protected:
    // Also the measure for how far out of view the boss starts in the jump back test.
    static constexpr float kWidth = 400;
    static constexpr float kJumpSeconds = 1.2f;
    static constexpr float kFireSeconds = 1.0f;
    static constexpr float kDoorSeconds = 1.0f;

    void SetUp() override {
        EnemyTest::SetUp();
        engine::testing::registerSpriteFrame("x1800.png", engine::Size(100, 100));
        for (const char* frame : {"x1600.png", "x1601.png", "x1602.png"}) {
            engine::testing::registerSpriteFrame(frame, engine::Size(200, 940));
        }
        // The lengths are shared by both skeletons, so a wait counted in these constants fits
        // either type of boss.
        for (const char* key : {"npc/n19/n19", "npc/n1966/n1966"}) {
            writeSkeleton(key, kWidth, 500,
                          {{"stand", 1.5f, {}},
                           {"fire1", kFireSeconds, {"s009"}},
                           {"fire2", kFireSeconds, {"s016"}},
                           {"fire3walk", kJumpSeconds, {"s020"}},
                           {"door1", kDoorSeconds, {"s012"}},
                           {"door2", kDoorSeconds, {}}});
        }
    }

    void startFinalLevel(int mapId = kFinalMap) {
        // The map and level go to the user's data as well as to startLevel, so that code reading
        // either of them sees the same level.
        user()->setPlayMapId(mapId);
        user()->setPlayLevelId(kFinalLevel);
        startLevel({}, mapId, kFinalLevel);
    }

    // In battle where it stands, its intro read already unless the test says otherwise.
    N19Boss* addBoss(const Vec2& at, bool introOwned = true) {
        if (introOwned) {
            // Tip 49 is the intro on map 6 and 55 the one on map 10. With both owned the helper
            // works on either map.
            user()->ownedTips.push_back(49);
            user()->ownedTips.push_back(55);
        }
        N19Boss* boss = addEnemy(N19Boss::create(0), at);
        boss->setTag(23);
        // Goes past the waiting status. No frame is stepped here, so a test can still change the
        // boss before it first acts.
        boss->setStatus(N19Boss::STATUS_BATTLE);
        return boss;
    }

    Enemy* addOther(int tag) {
        // The kind of enemy does not matter to the wave test, which tells enemies apart by their
        // tag, so a bat serves for each.
        Enemy* other = addEnemy(N13Bat::create(0, Vec2(3000, 900)), Vec2(3000, 900));
        other->setTag(tag);
        return other;
    }

    int portals() const {
        int count = 0;
        for (engine::Node* child : level->getMap()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // Enemies are left out before the frame name is compared, as an enemy may be a sprite
            // too. The cast result is tested first, so a child that is no sprite is never asked
            // for its frame.
            count += sprite && !dynamic_cast<Enemy*>(child) && sprite->getSpriteFrameName() == "n137700.png" ? 1 : 0;
        }
        return count;
    }

    // Returns a copy of the pointers, so a caller can remove enemies from the level while it walks
    // the result. Walking level->enemies itself would break as soon as one was taken out.
    std::vector<Enemy*> summoned(const N19Boss* boss) const {
        std::vector<Enemy*> found;
        for (Enemy* enemy : level->enemies) {
            if (enemy != boss) {
                found.push_back(enemy);
            }
        }
        return found;
    }

    static std::string animationOf(const N19Boss* boss) {
        engine::TrackEntry* entry = boss->getSkeleton()->getCurrent(0);
        return entry ? entry->getAnimationName() : "";
    }
};

TEST_F(N19BossTest, TheTileMapMakesItByItsType) {
    const struct {
        const char* id;
        int maxHp;
        int gold;
    } cases[] = {{"0", 10000, 100}, {"1", 4250, 90}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        startLevel({enemyAt("boss", 3000, 201, {{"id", c.id}})}, kFinalMap, kFinalLevel);
        ASSERT_EQ(level->enemies.size(), 1u);
        auto* boss = dynamic_cast<N19Boss*>(level->enemies.at(0));
        ASSERT_NE(boss, nullptr);
        EXPECT_EQ(boss->getTag(), 23);
        EXPECT_EQ(boss->hp, c.maxHp);
        EXPECT_EQ(boss->maxHp, c.maxHp);
        EXPECT_EQ(boss->attack, 200);
        EXPECT_EQ(boss->gold, c.gold);
        // No frame has passed since the level started, so the boss still has the status it was
        // created with.
        EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_WAIT);
    }
    // Only types 0 and 1 exist, and creation answers an unknown one with null.
    EXPECT_EQ(N19Boss::create(2), nullptr);
}

TEST_F(N19BossTest, TheWaveIsGoneWhenOnlyTheBossAndTurretFlowersAreLeft) {
    struct Case {
        int mapId;
        std::vector<int> otherTags;
        bool gone;
    };
    // Tag 21 never holds the wave back, be it one or two of them, while a single 22 or 23 does.
    // The boss carries 23 as well but does not count itself, or the empty cases could not be gone.
    const Case cases[] = {
        {6, {}, true},    {6, {21}, true},      {6, {21, 21}, true}, {6, {23}, false},      {10, {}, true},
        {10, {21}, true}, {10, {21, 21}, true}, {10, {23}, false},   {10, {22, 21}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapId);
        SCOPED_TRACE(c.otherTags.size());
        startFinalLevel(c.mapId);
        N19Boss* boss = addBoss(Vec2(1300, 200));
        for (int tag : c.otherTags) {
            addOther(tag);
        }
        EXPECT_EQ(boss->isWaveGone(), c.gone);

        // The summon state waits on the same test once its first enemy has come.
        boss->setStatus(N19Boss::STATUS_SUMMON);
        // A bare node is enough in place of a portal, since the callback is only expected to take
        // it out of the map.
        engine::Node* portal = engine::Node::create();
        level->getMap()->addChild(portal);
        // With -1 the summon counts as arrived but adds no enemy that would hold the wave back.
        // Otherwise the cases marked gone could not go on to the teleport.
        boss->addEnemyCallback(portal, Vec2(0, 0), -1);
        EXPECT_EQ(portal->getParent(), nullptr);
        stepFrames(1);
        EXPECT_EQ(boss->getStatus(), c.gone ? N19Boss::STATUS_TELEPORT : N19Boss::STATUS_SUMMON);
    }
}

TEST_F(N19BossTest, ASummonOpensPortalsAndTheBossIsOutOfReachUntilItsWaveIsBeaten) {
    startFinalLevel();
    N19Boss* boss = addBoss(Vec2(1300, 200));
    boss->setStatus(N19Boss::STATUS_SUMMON);
    EXPECT_TRUE(boss->isDoorBusy());
    EXPECT_EQ(animationOf(boss), "door1");
    stepSeconds(kDoorSeconds + 0.05f);
    // The door has closed at 1 s, but the portals open only during the second after it.
    EXPECT_EQ(portals(), 0);
    stepSeconds(1.0f);
    const int opened = portals();
    // The number is drawn, so a range is checked and not one value.
    EXPECT_GE(opened, 6);
    EXPECT_LE(opened, 7);
    EXPECT_EQ(playCount("sound/s062.mp3"), 1);
    EXPECT_TRUE(boss->isSummonPending());

    // The portals live for a short time and then close, each handing its place to what comes out
    // of it. The summon stops being pending once they have done so.
    stepSeconds(0.55f);
    EXPECT_EQ(portals(), 0);
    EXPECT_FALSE(boss->isSummonPending());
    const std::vector<Enemy*> wave = summoned(boss);
    ASSERT_FALSE(wave.empty());
    for (Enemy* enemy : wave) {
        EXPECT_EQ(enemy->getTag(), 23);
        EXPECT_EQ(enemy->getLocalZOrder(), 12);
        EXPECT_NE(enemy->getHpBar(), nullptr);
    }

    // However long the wave lives, nothing hits the boss.
    addBullet(boss->getPosition() + Vec2(0, 250), 0, 50);
    stepSeconds(2.0f);
    EXPECT_EQ(boss->hp, 10000);
    EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_SUMMON);

    // Taking the wave out of the list is what the boss looks at, so no enemy has to be beaten in a
    // fight.
    for (Enemy* enemy : summoned(boss)) {
        level->removeEnemyFromVector(enemy);
    }
    stepFrames(1);
    EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_TELEPORT);
    // The boss returns at least 1000 and less than 1500 px to the right of the hero, through
    // "door2", and fights again when that door has closed.
    EXPECT_GE(boss->getPositionX(), hero->getPositionX() + 1000);
    EXPECT_LT(boss->getPositionX(), hero->getPositionX() + 1500);
    EXPECT_EQ(animationOf(boss), "door2");
    EXPECT_TRUE(boss->isDoorBusy());
    stepSeconds(kDoorSeconds + 0.05f);
    EXPECT_FALSE(boss->isDoorBusy());
    EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_BATTLE);
}

TEST_F(N19BossTest, PortalsStillOpenOutliveABossThatLeftTheLevel) {
    startFinalLevel();
    N19Boss* boss = addBoss(Vec2(1300, 200));
    boss->addEnemy(0);
    ASSERT_GT(portals(), 0);
    // The boss goes while the portals' delays are still running. They have to close on their own
    // afterwards and must not bring enemies into a level without a boss.
    boss->remove(0);
    stepSeconds(0.6f);
    EXPECT_EQ(portals(), 0);
    EXPECT_TRUE(level->enemies.empty());
}

TEST_F(N19BossTest, LeftBehindItJumpsBackBesideTheHeroAndThenFacesLeft) {
    struct Case {
        const char* name;
        int mapId;
        float x;
        float y;
        N19Boss::DIR jumpFacing;
        float landingY;
    };
    const float window = engine::Director::getInstance()->getWinSize().width;
    // The boss starts a body width and 10 px beyond the right edge, or two widths and 10 px left
    // of the map's start, which is -810. It has to face the way it jumps, so the first case turns
    // it left and the second right.
    const Case cases[] = {
        {"past the right edge", 10, window + kWidth + 10, 200, N19Boss::DIR_LEFT, 200},
        {"far behind on the left", 10, -2 * kWidth - 10, 200, N19Boss::DIR_RIGHT, 200},
        // The ground of this map reaches 400: landing at 200 would bury it.
        {"over a higher floor", 6, window + kWidth + 10, 400, N19Boss::DIR_LEFT, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startFinalLevel(c.mapId);
        const float landingX = hero->getPositionX() + 700;
        if (c.mapId == 6) {
            engine::TileLayer* floor = level->getMap()->getLayer("floor");
            // Tile rows count down from the top, so these two tiles lie one on the other in the
            // column where the boss will land.
            const float column = landingX / kTile;
            floor->setTileGID(1, Vec2(column, kRows - 3));
            floor->setTileGID(1, Vec2(column, kRows - 4));
        }
        N19Boss* boss = addBoss(Vec2(c.x, c.y));
        stepFrames(1);
        EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_JUMP_BACK);
        EXPECT_EQ(boss->getDir(), c.jumpFacing);
        EXPECT_EQ(animationOf(boss), "fire3walk");
        // Just past the end of the jump, when the boss has landed 700 px right of the hero and
        // gone straight into its first attack.
        stepSeconds(kJumpSeconds + 0.05f);
        EXPECT_NEAR(boss->getPositionX(), landingX, 0.5f);
        EXPECT_NEAR(boss->getPositionY(), c.landingY, 0.5f);
        EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_FIRE1);
        EXPECT_EQ(boss->getDir(), N19Boss::DIR_LEFT);
        EXPECT_EQ(animationOf(boss), "fire1");
    }
}

TEST_F(N19BossTest, OwedItsIntroItWaitsForTheLineAndNothingTouchesItMeanwhile) {
    startFinalLevel();
    N19Boss* boss = addBoss(Vec2(1300, 200), false);
    // Takes back the battle status the helper gave, because this test needs the boss to wake by
    // itself: one frame to the battle, one more to the owed intro.
    boss->setStatus(N19Boss::STATUS_WAIT);
    stepFrames(1);
    EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_BATTLE);
    stepFrames(1);
    EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_INTRO);
    addBullet(boss->getPosition() + Vec2(0, 250), 0, 50);
    stepFrames(2);
    // The bullet was aimed at the middle of the body, so full hit points show that the boss cannot
    // be hurt while its line is open.
    EXPECT_EQ(boss->hp, 10000);
    EXPECT_EQ(dialogsOf(boss, 55), 1);
    EXPECT_TRUE(level->isDialogShowing);
}

TEST_F(N19BossTest, OnlyItsOwnMapsTipMakesItsIntroRead) {
    struct Case {
        // On map 6 only tip 49 counts and on map 10 only 55. Map 3 has no tip of its own here, so
        // even both together leave the intro unread.
        int mapId;
        std::vector<int> ownedTips;
        N19Boss::STATUS afterWaking;
    };
    const Case cases[] = {
        {6, {49}, N19Boss::STATUS_BATTLE}, {6, {55}, N19Boss::STATUS_INTRO},     {10, {55}, N19Boss::STATUS_BATTLE},
        {10, {49}, N19Boss::STATUS_INTRO}, {3, {49, 55}, N19Boss::STATUS_INTRO},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mapId);
        startFinalLevel(c.mapId);
        // Replaces the whole list, so tips from the case before are gone. addBoss is not used, as
        // it would either add both tips or skip the waking that is tested here.
        user()->ownedTips = c.ownedTips;
        N19Boss* boss = addEnemy(N19Boss::create(0), Vec2(1300, 200));
        stepFrames(2);
        EXPECT_EQ(boss->getStatus(), c.afterWaking);
    }
}

TEST_F(N19BossTest, ItChoosesAnAttackEveryTwoSecondsAndItsGustFliesLeft) {
    startFinalLevel();
    N19Boss* boss = addBoss(Vec2(1300, 200));
    stepSeconds(1.95f);
    EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_BATTLE);
    stepSeconds(0.1f);
    EXPECT_NE(boss->getStatus(), N19Boss::STATUS_BATTLE);

    // The gust starts 200 px left of it and 200 px below its middle.
    boss->fanning();
    ASSERT_EQ(shotsTagged(19), 1);
    EnemyBullet* gust = level->enemyBullets.back();
    EXPECT_EQ(gust->getLocalZOrder(), 14);
    EXPECT_EQ(gust->getEnemyBulletDamage(), 110);
    EXPECT_FLOAT_EQ(gust->getScale(), 2.5f);
    // 200 px under the middle of a 500 px body, so 50 px above its feet.
    EXPECT_EQ(gust->getPosition(), boss->getPosition() + Vec2(-200, 250 - 200));
    EXPECT_EQ(playCount("sound/s016.mp3"), 1);
}

TEST_F(N19BossTest, HalfwayThroughItsFirstAttackItBreathesAFireColumnOfItsType) {
    const struct {
        int type;
        int damage;
    } cases[] = {{0, 110}, {1, 85}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        startFinalLevel();
        user()->ownedTips.push_back(55);
        N19Boss* boss = addEnemy(N19Boss::create(c.type), Vec2(1300, 200));
        boss->setStatus(N19Boss::STATUS_FIRE1);
        // Just after the event at 0.5 s, so the column is found while it is new and the attack
        // still runs.
        stepSeconds(kFireSeconds / 2 + 0.02f);
        auto* column = dynamic_cast<FireBullet*>(level->getMap()->getChildByTag(15));
        ASSERT_NE(column, nullptr);
        EXPECT_EQ(column->getLocalZOrder(), 7);
        EXPECT_EQ(column->getPosition(), boss->getPosition() + Vec2(-550, 390));
        EXPECT_NEAR(column->getRotation(), 20, 1);
        EXPECT_EQ(column->getEnemyBulletDamage(), c.damage);
        EXPECT_EQ(playCount("sound/s009.mp3"), 1);
        // Brings the total to 1.02 s, past the end of the attack, which hands the boss back to the
        // battle.
        stepSeconds(kFireSeconds / 2);
        EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_BATTLE);
    }
}

TEST_F(N19BossTest, BeatenMidAttackItStaysBeatenWhenTheAttackEnds) {
    for (const N19Boss::STATUS attack : {N19Boss::STATUS_FIRE1, N19Boss::STATUS_FIRE2, N19Boss::STATUS_JUMP_BACK}) {
        SCOPED_TRACE(attack);
        startFinalLevel();
        N19Boss* boss = addBoss(Vec2(1300, 200), false);
        // Facing right makes a turn visible: a jump that still finishes turns the boss left, while
        // the two fire attacks leave it as it was.
        boss->setDir(N19Boss::DIR_RIGHT);
        boss->setStatus(attack);
        boss->hp = 10;
        // Aimed at the middle of the hit box and not at the boss's own x, so it hits whichever way
        // the boss faces.
        addBullet(Vec2(boss->getBoundingBox().getMidX(), boss->getPositionY() + 250), 0, 50);
        // Shorter than half of any of the three animations, so the boss is beaten while its attack
        // is still under way.
        stepSeconds(0.3f);
        ASSERT_EQ(boss->getStatus(), N19Boss::STATUS_BEATEN);
        EXPECT_EQ(dialogsOf(boss, 56), 1);
        // With the 0.3 s before, this outlasts even the jump of 1.2 s. The end of the attack has
        // come by then and must not have replaced the beaten status.
        stepSeconds(kJumpSeconds);
        EXPECT_EQ(boss->getStatus(), N19Boss::STATUS_BEATEN);
        // Only the jump back turns it to face left.
        EXPECT_EQ(boss->getDir(), attack == N19Boss::STATUS_JUMP_BACK ? N19Boss::DIR_LEFT : N19Boss::DIR_RIGHT);
    }
}

TEST_F(N19BossTest, AStarOnlyShakesItAndHurtsWhenTheShakeEnds) {
    startFinalLevel();
    N19Boss* boss = addBoss(Vec2(1300, 200));
    // Within reach of its middle, though 750 px from its feet.
    addSpecial(MagicSpecialBullet::TYPE_STAR, boss->getPosition() + Vec2(0, 750));
    stepFrames(1);
    // The boss stays in the level's list at full size, so the star has not swallowed it.
    EXPECT_TRUE(listed(boss));
    EXPECT_NEAR(boss->getScaleX(), 1, 0.001f);
    stepSeconds(1.65f);
    EXPECT_EQ(boss->hp, 10000 - 75);
}

TEST_F(N19BossTest, AStarIsAnsweredInTheSameWalkAsABoltThatBeatsIt) {
    startFinalLevel();
    N19Boss* boss = addBoss(Vec2(1300, 200));
    // One hit point left, so the bolt is sure to beat the boss in the frame in which the star
    // reaches it.
    boss->hp = 1;
    const Vec2 middle = boss->getPosition() + Vec2(0, 250);
    addSpecial(MagicSpecialBullet::TYPE_LIGHTNING, middle);
    // The last of the hero's list is met first: the star starts its shake before the bolt.
    addSpecial(MagicSpecialBullet::TYPE_STAR, middle);
    stepFrames(1);
    EXPECT_LT(boss->hp, 1);
    stepFrames(6);
    // The boss was beaten at once, yet it has moved from 1300, which shows that the shake had
    // started before the bolt struck.
    EXPECT_GT(boss->getPositionX(), 1300 + 1);
}

// Prepares what the end of a level touches: a profile whose records can be read and written, and a
// Java side that answers the ad call. Its tests beat the boss or call its closing steps directly
// and then look for the result panel.
class N19BossLevelEndTest : public N19BossTest {
protected:
    void SetUp() override {
        N19BossTest::SetUp();
        createProfile();
        user()->ownedTips.push_back(1);
        // Registered before a boss is beaten, since closing the level calls showInterAd_LM when
        // haveAD is 0.
        bridge().addStaticObjectMethod(kActivityClass, "getInstatnce", "()Ljava/lang/Object;",
                                       engine::testing::RecordingBridge::object(1));
        bridge().addVoidMethod(kActivityClass, "showInterAd_LM", "()V");
    }

    // Picks the bonus events out of the recorded analytics and keeps their order, so the first
    // pair is the first bonus reported.
    static std::vector<std::pair<std::string, int>> bonuses() {
        std::vector<std::pair<std::string, int>> events;
        for (const auto& record : engine::Analytics::getInstance()->getRecords()) {
            if (record.kind == engine::Analytics::Kind::BONUS) {
                events.emplace_back(record.key, record.amount);
            }
        }
        return events;
    }
};

TEST_F(N19BossLevelEndTest, BeatenOnMapTenItClosesTheLevelWithTheResultTheSaveAndTheUpload) {
    for (const int haveAD : {0, 1}) {
        SCOPED_TRACE(haveAD);
        db()->openSqlite();
        // Set anew in each pass. The first pass stores 90 s, and without this reset the second
        // could not beat the record and would earn no score.
        db()->setLevelFastTime(kFinalMap, kFinalLevel, 100);
        db()->setLevelBall(kFinalMap, kFinalLevel, 0);
        const std::string schedule = db()->getLevelSchedule(kFinalMap);
        db()->closeSqlite();
        user()->setGameMode(UserInfo::MODE_RISK);
        user()->haveAD = haveAD;
        const int score = user()->score;
        const int gold = user()->getGold();
        startFinalLevel();
        // Its door and the pause after it bring the clock to 90 s.
        stepFrames(89, 1.0f);
        ASSERT_EQ(ui->getPlayTime(), 89);
        level->setGoldCount(30);
        // Cleared once the level is running, so that what is counted later comes from the boss's
        // defeat. Requests are not cleared, so their number is remembered and compared.
        engine::Analytics::getInstance()->clearRecords();
        bridge().clear();
        const size_t uploads = httpTransport().requests().size();

        N19Boss* boss = addBoss(Vec2(1300, 200));
        // The boss has left the map when the level closes, and its parent is read after that.
        boss->retain();
        boss->setStatus(N19Boss::STATUS_BEATEN);
        EXPECT_EQ(level->getGoldCount(), 30 + 100);
        EXPECT_EQ(animationOf(boss), "door1");
        // Back to short frames, as one-second steps could not tell 1.7 s, when the panel must
        // still be absent, from 1.85 s, when it must be there.
        stepFrames(frames(kDoorSeconds + 0.7f), 1.0f / 60);
        EXPECT_EQ(level->getParent()->getChildByTag(GameScene::TAG_RESULT), nullptr);
        stepFrames(frames(0.15f), 1.0f / 60);

        auto* panel = dynamic_cast<ResultLayer*>(level->getParent()->getChildByTag(GameScene::TAG_RESULT));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->getLocalZOrder(), 8);
        EXPECT_EQ(panel->getPlayTime(), 90);
        EXPECT_EQ(panel->getBestTime(), 90);
        EXPECT_EQ(panel->getBalls(), Global::playTimeConvertToBall(90, kFinalMap, kFinalLevel));
        EXPECT_EQ(bridge().callCount("showInterAd_LM"), haveAD == 0 ? 1u : 0u);
        // The 30 gold collected before and the 100 for the boss are reported as one sum, the same
        // amount that is added to the user's gold.
        EXPECT_EQ(bonuses().at(0), std::make_pair(std::string("gold"), 130));
        // Only the gain over the stored time counts: 1800 / 90 - 1800 / 100 = 20 - 18 = 2.
        EXPECT_EQ(user()->score, score + 2);
        EXPECT_EQ(user()->getGold(), gold + 130);
        EXPECT_EQ(httpTransport().requests().size(), uploads + 1);
        EXPECT_EQ(boss->getParent(), nullptr);
        EXPECT_TRUE(level->levelEnded);

        db()->openSqlite();
        EXPECT_EQ(db()->getLevelFastTime(kFinalMap, kFinalLevel), 90);
        // Beating the last level of the map changes the best time but leaves the map's progress as
        // it was.
        EXPECT_EQ(db()->getLevelSchedule(kFinalMap), schedule);
        db()->closeSqlite();
        boss->release();
    }
}

TEST_F(N19BossLevelEndTest, BeatenWhileItsSummoningDoorOpensItLeavesWithoutAWave) {
    startFinalLevel();
    N19Boss* boss = addBoss(Vec2(1300, 200));
    boss->setStatus(N19Boss::STATUS_SUMMON);
    stepSeconds(kDoorSeconds / 2);
    // The summoning door is only half open. Its remaining steps must not bring portals, neither
    // when the leaving door closes nor later, and the silent portal sound confirms that none
    // opened in between.
    boss->setStatus(N19Boss::STATUS_BEATEN);
    stepSeconds(kDoorSeconds + 0.05f);
    EXPECT_EQ(portals(), 0);
    stepSeconds(0.8f);
    EXPECT_NE(level->getParent()->getChildByTag(GameScene::TAG_RESULT), nullptr);
    EXPECT_EQ(portals(), 0);
    EXPECT_EQ(playCount("sound/s062.mp3"), 0);
}

TEST_F(N19BossLevelEndTest, ABossBeatenInTheFirstSecondScoresAsInOne) {
    db()->openSqlite();
    // The score stored for the level is read before the boss is beaten, because closing the level
    // may replace it.
    const int stored = db()->getLevelScore(kFinalMap, kFinalLevel);
    db()->closeSqlite();
    user()->ownedTips.push_back(55);
    const int score = user()->score;
    startFinalLevel();
    N19Boss* boss = addBoss(Vec2(1300, 200));
    // Called with no time played. The panel shows the 0 s as they are, but the score divides 1800
    // by the seconds and so takes them as one, which gives the full 1800 less what was stored.
    boss->sendDataToDB(0);
    auto* panel = dynamic_cast<ResultLayer*>(level->getParent()->getChildByTag(GameScene::TAG_RESULT));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPlayTime(), 0);
    EXPECT_EQ(user()->score, score + 1800 - stored);
}

TEST_F(N19BossLevelEndTest, BeatenBeforeTheClosingTipTheLightShowsItAndTheBossLeaves) {
    startFinalLevel();
    N19Boss* boss = addBoss(Vec2(1300, 200), false);
    boss->retain();
    boss->setStatus(N19Boss::STATUS_BEATEN);
    EXPECT_EQ(dialogsOf(boss, 56), 1);
    // Starts the departure by hand, since the defeat line is still open and would otherwise hold
    // the boss back.
    boss->dead();
    stepSeconds(kDoorSeconds + 0.05f);
    EXPECT_EQ(tipsShown(58), 1);
    EXPECT_EQ(boss->getParent(), level->getMap());
    // The closing tip appears when the door has shut, with the boss still in the map, and within
    // another half second the boss is gone. No result panel has opened by then.
    stepSeconds(0.5f);
    EXPECT_EQ(boss->getParent(), nullptr);
    EXPECT_EQ(level->getParent()->getChildByTag(GameScene::TAG_RESULT), nullptr);
    boss->release();
}
