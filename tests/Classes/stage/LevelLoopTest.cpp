/*
 * Checks what one frame of a running level does and in which order, with planted enemies and shots
 * that report back. Each test calls startLevel before anything else that needs a level: it writes
 * a map to memory, runs it and fills level, hero and ui. The test then puts nodes into the level's
 * own lists, sets a state, steps frames and compares lists, hit points, sounds or log lines. Some
 * tests call a method of the level directly instead, which leaves the rest of the frame out.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "StageTest.h"
#include "audio/AudioEngine.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyBullet.h"
#include "hero/Light.h"
#include "hero/MagicSpecialBullet.h"
#include "hud/DialogLabel.h"
#include "hud/UILayer.h"
#include "scene/Director.h"

using engine::Node;
using engine::Size;
using engine::Vec2;

namespace {

// Does nothing of its own; tells the test when the loop drives it.
class ProbeEnemy : public Enemy {
public:
    static ProbeEnemy* create(int tag, bool touched) {
        auto* enemy = new ProbeEnemy();
        enemy->init();
        enemy->autorelease();
        enemy->setContentSize(Size(100, 100));
        enemy->setTag(tag);
        // Preset here because the tests do not play out the touch itself: an enemy of tag 25 far
        // behind is dropped only with this set.
        enemy->catTouch = touched;
        return enemy;
    }

    void move(float) override {
        ++moves;
        if (onMove) {
            onMove();
        }
    }

    void collision(Node*) override {
        ++collisions;
        if (onCollision) {
            onCollision();
        }
    }

    int moves = 0;
    int collisions = 0;
    // Both callbacks run in the middle of a frame, so a test can look at the level between two
    // steps or add shots there.
    std::function<void()> onMove;
    std::function<void()> onCollision;
};

class ProbeShot : public EnemyBullet {
public:
    static ProbeShot* create(int tag, int hitPoints) {
        auto* shot = new ProbeShot();
        shot->init();
        shot->autorelease();
        shot->setContentSize(Size(20, 20));
        shot->setTag(tag);
        shot->damage = hitPoints;
        return shot;
    }
};

const char* const kSparkFrames[] = {"m2003.png", "n1101x2.png", "n116601x2.png"};
// A shot without a rule of its own: it is expected to hurt the hero and yet fly on, so it stays
// listed after a hit.
const int kUnknownShotTag = 99;
const int kDamage = 5;

}  // namespace

class LevelLoopTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        user()->setGameMode(UserInfo::MODE_RISK);
        user()->setPlayEffectMusic(true);
        user()->setPlayMapId(1);
        user()->setPlayLevelId(1);
        for (const char* frame : kSparkFrames) {
            engine::testing::registerSpriteFrame(frame, Size(20, 20));
        }
        engine::testing::registerSpriteFrame("m0039.png", Size(100, 100));
    }

    // A running level of 100 columns of ground; an end point when endX is positive. A level
    // already running goes first, together with the skeletons it leaves for disposal.
    void startLevel(int mapId = 1, int levelId = 1, float endX = 0) {
        if (level) {
            runScene(engine::Scene::create());
            stepFrames(1);
        }
        engine::testing::TmxBuilder builder = mapWithLayers(100);
        builder.objectGroup("objects").object(birthPoint());
        if (endX > 0) {
            builder.objectGroup("items").object(pointAt("end", "endPos", endX, 300));
        }
        // The map goes to the very path the level loads from, so this must come before runLevel.
        builder.writeToMemory(GameScene::tileMapPath(mapId, levelId));
        GameScene* scene = runLevel(mapId, levelId);
        level = mapLayerOf(scene);
        ASSERT_NE(level, nullptr);
        hero = level->getCat();
        ui = dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI));
    }

    ProbeEnemy* addEnemy(int tag, const Vec2& at, bool touched = false) {
        ProbeEnemy* enemy = ProbeEnemy::create(tag, touched);
        level->getMap()->addChild(enemy);
        enemy->setPosition(at);
        // The map gives the enemy its place, while this list is what the loop works through. The
        // test on dropping expects the enemy to leave both.
        level->enemies.pushBack(enemy);
        return enemy;
    }

    ProbeShot* addShot(int tag, const Vec2& at, int hitPoints = kDamage) {
        ProbeShot* shot = ProbeShot::create(tag, hitPoints);
        level->getMap()->addChild(shot);
        shot->setPosition(at);
        level->enemyBullets.pushBack(shot);
        return shot;
    }

    // Inside the hero's box and clear of the ground.
    Vec2 onHero() const { return hero->getPosition() + Vec2(0, 100); }

    void giveGlider() {
        glider = Node::create();
        hero->addChild(glider);
        glider->setPosition(0, 300);
        hero->guilder = glider;
        hero->hasGuilder = true;
    }

    // Compares addresses and does not look into the shot, so it can be asked about one that the
    // loop has already dropped.
    bool listed(const EnemyBullet* shot) const {
        for (const EnemyBullet* entry : level->enemyBullets) {
            if (entry == shot) {
                return true;
            }
        }
        return false;
    }

    int sparks() const {
        int count = 0;
        for (Node* child : level->getMap()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            for (const char* frame : kSparkFrames) {
                count += sprite && sprite->getSpriteFrameName() == frame ? 1 : 0;
            }
        }
        return count;
    }

    static int tipsShown(int id) {
        int count = 0;
        for (Node* child : engine::Director::getInstance()->getRunningScene()->getChildren()) {
            auto* label = dynamic_cast<DialogLabel*>(child);
            count += label && label->getTextId() == id ? 1 : 0;
        }
        return count;
    }

    // Finds the sound as part of any call logged since the last clearing, so a test that repeats a
    // sound must clear the log in between.
    static bool played(const std::string& sound) {
        for (const std::string& call : engine::AudioEngine::getInstance()->getCallLog()) {
            if (call.find(sound) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    bool resultShown() const { return level->getParent()->getChildByTag(GameScene::TAG_RESULT) != nullptr; }

    MapLayer* level = nullptr;
    Cat* hero = nullptr;
    UILayer* ui = nullptr;
    Node* glider = nullptr;
};

// Each case sets one state and steps one frame; its row tells which parts of the frame still ran.
// Falling out stops it before the bridge is taken, a dialogue after the bridge but before enemies
// move, and a portal lets enemies move and stray shots go but skips the touches.
TEST_F(LevelLoopTest, FallingOutDialoguesAndPortalsCutTheFrameShort) {
    struct Case {
        const char* name;
        std::function<void(MapLayer*, Cat*)> hold;
        bool moves;
        bool touches;
        bool outOfWindowShotDropped;
        bool bridgeTaken;
    };
    const Case cases[] = {
        {"nothing", [](MapLayer*, Cat*) {}, true, true, true, true},
        {"falling out", [](MapLayer*, Cat* cat) { cat->isFallingOut = true; }, false, false, false, false},
        {"dialogue", [](MapLayer* layer, Cat*) { layer->isDialogShowing = true; }, false, false, false, true},
        {"portal", [](MapLayer*, Cat* cat) { cat->setInDoor(true); }, true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startLevel();
        ProbeEnemy* enemy = addEnemy(25, Vec2(1500, 300));
        ProbeShot* lost = addShot(kUnknownShotTag, Vec2(-3000, 300));
        ProbeShot* hurting = addShot(kUnknownShotTag, onHero());
        // A grown bridge under the hero's feet.
        level->getCaneInfo().push_back({true, 0, Vec2(0, kStandY), Vec2(2000, kStandY)});
        const int hp = hero->getHp();
        // Hidden by hand, so that seeing it again proves the frame ran to the step that shows it.
        ui->setStrategyBtnVisible(false);
        c.hold(level, hero);

        stepFrames(1);
        EXPECT_EQ(enemy->moves, c.moves ? 1 : 0);
        EXPECT_EQ(enemy->collisions, c.touches ? 1 : 0);
        EXPECT_EQ(hero->getHp(), c.touches ? hp - kDamage : hp);
        EXPECT_TRUE(listed(hurting));
        EXPECT_EQ(listed(lost), !c.outOfWindowShotDropped);
        EXPECT_EQ(hero->isOnBridge(), c.bridgeTaken);
        EXPECT_EQ(ui->isStrategyBtnVisible(), c.touches);
    }
}

// Three points of one frame are caught. The hero already stands on the end point, so the panel is
// up when the enemy moves; the shot made during that move is dropped for being outside the window;
// the one made during the touch costs hit points.
TEST_F(LevelLoopTest, WinIsTestedBeforeEnemiesMoveAndShotsMeetTheHeroBeforeTheGround) {
    startLevel(1, 1, 1000);
    ProbeEnemy* enemy = addEnemy(25, Vec2(1500, 300));
    hero->setPositionX(1000);
    bool panelUpWhenMoved = false;
    // A shot that leaves the window as it is made is gone the same frame; one made in the
    // hero's box during the touch tests hits the hero, not the ground it also overlaps.
    enemy->onMove = [&] {
        panelUpWhenMoved = resultShown();
        addShot(5, Vec2(-3000, 300));
    };
    enemy->onCollision = [&] { addShot(5, hero->getPosition()); };
    const int hp = hero->getHp();

    stepFrames(1);
    EXPECT_TRUE(panelUpWhenMoved);
    EXPECT_TRUE(level->levelEnded);
    EXPECT_EQ(enemy->moves, 1);
    EXPECT_TRUE(level->enemyBullets.empty());
    // The ground drops shot 5 as well, so the empty list alone would not tell who met it first;
    // the lost hit points do.
    EXPECT_EQ(hero->getHp(), hp - kDamage);
    EXPECT_EQ(sparks(), 1);

    // The result panel stops the level.
    stepFrames(5);
    EXPECT_EQ(enemy->moves, 1);
}

TEST_F(LevelLoopTest, EachShotKindMeetsTheHeroTheGliderAndTheGroundByItsRule) {
    // A bursting shot leaves the list and the map and logs its effect; a dropped one leaves both
    // without that log line. Shot 14 bursts on all three targets, while shot 4 bursts on hero and
    // glider but flies on through the ground.
    enum Outcome { FLIES_ON, BURSTS, DROPPED };
    struct Case {
        int tag;
        Outcome onHero;
        const char* sound;
        bool spark;
        Outcome onGlider;
        Outcome onGround;
    };
    const Case cases[] = {
        {4, BURSTS, nullptr, false, BURSTS, FLIES_ON},  {5, DROPPED, "s057", true, DROPPED, DROPPED},
        {10, DROPPED, "s061", true, DROPPED, DROPPED},  {12, BURSTS, nullptr, false, BURSTS, FLIES_ON},
        {13, BURSTS, nullptr, false, BURSTS, FLIES_ON}, {14, BURSTS, nullptr, false, BURSTS, BURSTS},
        {15, DROPPED, "s072", true, DROPPED, DROPPED},  {16, BURSTS, nullptr, false, BURSTS, BURSTS},
        {30, DROPPED, nullptr, true, DROPPED, DROPPED}, {kUnknownShotTag, FLIES_ON, nullptr, false, FLIES_ON, FLIES_ON},
    };
    // Reads the log since it was last cleared, so each of the three parts below clears it before
    // its frame.
    auto expectOutcome = [this](EnemyBullet* shot, Outcome outcome) {
        EXPECT_EQ(listed(shot), outcome == FLIES_ON);
        EXPECT_EQ(shot->getParent() != nullptr, outcome == FLIES_ON);
        EXPECT_EQ(logCapture().contains("enemyBulletEffect"), outcome == BURSTS);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        startLevel();
        engine::AudioEngine::getInstance()->clearCallLog();
        logCapture().clear();
        const int hp = hero->getHp();
        ProbeShot* shot = addShot(c.tag, onHero());
        // Keeps the shot alive after the level lets go of it, since expectOutcome reads its
        // parent.
        shot->retain();
        stepFrames(1);
        expectOutcome(shot, c.onHero);
        EXPECT_EQ(hero->getHp(), hp - kDamage);
        EXPECT_EQ(sparks(), c.spark ? 1 : 0);
        EXPECT_EQ(c.sound != nullptr && played(c.sound), c.sound != nullptr);
        EXPECT_EQ(hero->getImpisonTime() > 0, c.tag == 14);
        shot->release();

        startLevel();
        giveGlider();
        logCapture().clear();
        shot = addShot(c.tag, hero->getPosition() + Vec2(100, 300));
        shot->retain();
        stepFrames(1);
        expectOutcome(shot, c.onGlider);
        // hp was read from the hero of the level before, so this relies on a new level starting
        // with the same hit points.
        EXPECT_EQ(hero->getHp(), hp);
        // The glider breaks whatever the shot.
        stepFrames(1);
        EXPECT_EQ(hero->getGuilder(), nullptr);
        shot->release();

        startLevel();
        // The hero part may have played the same sound, so its calls must be gone before the
        // ground part listens.
        engine::AudioEngine::getInstance()->clearCallLog();
        logCapture().clear();
        shot = addShot(c.tag, Vec2(1500, kGroundTop - 5));
        shot->retain();
        stepFrames(1);
        expectOutcome(shot, c.onGround);
        EXPECT_EQ(c.sound != nullptr && played(c.sound), c.sound != nullptr && c.onGround != FLIES_ON);
        shot->release();
    }
}

TEST_F(LevelLoopTest, ShotSevenKnocksTheHeroBackAndBlocksStopGroundShots) {
    startLevel();
    hero->setPositionX(1000);
    addShot(7, onHero());
    stepFrames(1);
    EXPECT_FLOAT_EQ(hero->getPositionX(), 800);
    EXPECT_TRUE(played("s060"));

    // In mid-air, clear of the tiles, a block stops a shot that the tiles would not.
    Node* block = engine::Sprite::create();
    block->setContentSize(Size(100, 100));
    level->getMap()->addChild(block);
    block->setPosition(1500, 800);
    level->blocks.pushBack(block);
    // Taken about its centre, the block covers x 1450 to 1550, so 1540 lies inside and 1700
    // outside. The ground drops tag 10 too.
    ProbeShot* shot = addShot(10, Vec2(1540, 800));
    ProbeShot* free = addShot(10, Vec2(1700, 800));
    stepFrames(1);
    EXPECT_FALSE(listed(shot));
    EXPECT_TRUE(listed(free));
}

TEST_F(LevelLoopTest, OnlySomeEnemiesFarBehindAreDropped) {
    struct Case {
        int tag;
        bool touched;
        float x;
        bool dropped;
    };
    // Far behind means left of the window by more than the window's width and the enemy's.
    const float farX = -(2048 + 100) - 1;
    // The limit is -(2048 + 100) = -2148, where an enemy is still kept; farX is -2149, just past
    // it. There tags 24 and 29 go even untouched, 25 goes only after a touch, and 21 and 23 stay
    // although touched.
    const Case cases[] = {
        {24, false, farX, true},          {29, false, farX, true},           {25, true, farX, true},
        {25, false, farX, false},         {21, true, farX, false},           {23, true, farX, false},
        {25, true, -(2048 + 100), false}, {24, false, -(2048 + 100), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.tag) + (c.touched ? " touched at " : " at ") + std::to_string(c.x));
        startLevel();
        ProbeEnemy* enemy = addEnemy(c.tag, Vec2(c.x, 300), c.touched);
        enemy->retain();
        stepFrames(1);
        EXPECT_EQ(level->enemies.getIndex(enemy) < 0, c.dropped);
        EXPECT_EQ(enemy->getParent() == nullptr, c.dropped);
        enemy->release();
    }
}

TEST_F(LevelLoopTest, LevelIsWonAtItsEndPointWithNoBossLeft) {
    struct Case {
        int mapId;
        int levelId;
        float endX;
        float heroX;
        int enemyTag;
        bool won;
    };
    // The hero wins at the end point or past it: 5000 does, 4999 does not. A listed enemy of tag
    // 23 prevents the win and one of tag 22 does not. Level 10-8 is not won this way, and endX 0
    // means no end point.
    const Case cases[] = {
        {1, 1, 5000, 5000, 0, true},   {1, 1, 5000, 4999, 0, false},  {1, 1, 5000, 6000, 22, true},
        {1, 1, 5000, 6000, 23, false}, {10, 8, 5000, 6000, 0, false}, {1, 1, 0, 6000, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mapId) + "-" + std::to_string(c.levelId) + " at " + std::to_string(c.heroX));
        startLevel(c.mapId, c.levelId, c.endX);
        if (c.enemyTag != 0) {
            // Far behind, where the boss is never dropped.
            addEnemy(c.enemyTag, Vec2(-50000, 300), true);
        }
        hero->setPositionX(c.heroX);
        stepFrames(2);
        EXPECT_EQ(level->levelEnded, c.won);
        EXPECT_EQ(resultShown(), c.won);
        // Both enemies stand far behind, but only tag 23 is kept there; tag 22 is dropped
        // meanwhile.
        EXPECT_EQ(level->enemies.size(), c.enemyTag == 23 ? 1u : 0u);
    }
}

TEST_F(LevelLoopTest, TipsShowInTheirReachUntilRecorded) {
    startLevel();
    // The lists run side by side: one index holds a tip's place and its id, so a recorded tip must
    // leave both. Id 6 goes with the second 600, which leaves 600 and 2000 for ids 5 and 7.
    level->tipPositions = {600, 600, 2000};
    level->tipIds = {5, 6, 7};
    user()->ownedTips.push_back(6);
    hero->setPositionX(1000);

    level->checkTip();
    EXPECT_EQ(level->tipIds, (std::vector<int>{5, 7}));
    EXPECT_EQ(level->tipPositions, (std::vector<int>{600, 2000}));
    EXPECT_EQ(tipsShown(5), 1);
    level->checkTip();
    // Showing a tip does not record it, so a second check adds a second label. At 1000 the hero is
    // 400 past the tip at 600 and still in reach; at 1001 the reach has ended.
    EXPECT_EQ(tipsShown(5), 2);
    EXPECT_EQ(tipsShown(7), 0);

    hero->setPositionX(1001);
    level->checkTip();
    EXPECT_EQ(tipsShown(5), 2);
}

TEST_F(LevelLoopTest, WalkthroughButtonShowsWithinItsRangeEndsIncluded) {
    startLevel();
    level->strategyEndX = 5000;
    // The range starts at 300 and ends at strategyEndX, here 5000; one unit outside either end
    // hides the button.
    const std::pair<float, bool> cases[] = {{299, false}, {300, true}, {5000, true}, {5001, false}};
    for (const auto& [x, shown] : cases) {
        hero->setPositionX(x);
        level->setStrategyBtn();
        EXPECT_EQ(ui->isStrategyBtnVisible(), shown) << x;
    }
}

TEST_F(LevelLoopTest, FeetOnAGrownBridgeTakeTheFirstSuchBridgesSlope) {
    startLevel();
    const Vec2 feet = hero->getPosition();
    std::vector<CaneInfo>& sites = level->getCaneInfo();
    // The feet lie on the first three sites. The first has not grown and is passed over, the
    // second rises one for one, the third falls one for one, and the fourth runs 300 below the
    // feet. The second must be taken, being the first grown match.
    sites.push_back({false, 0, feet + Vec2(-500, 0), feet + Vec2(500, 0)});
    sites.push_back({true, 1, feet + Vec2(-500, -500), feet + Vec2(500, 500)});
    sites.push_back({true, 2, feet + Vec2(-500, 500), feet + Vec2(500, -500)});
    sites.push_back({true, 3, feet + Vec2(-500, -300), feet + Vec2(500, -300)});
    ASSERT_TRUE(level->isCatOnBridge());

    // On the rising bridge a step to the right climbs as far as it goes.
    hero->setOnBridge(true);
    hero->setDir(Cat::DIR_RIGHT);
    hero->setAttackStatus(Cat::STATUS_WALK, hero->getAttackStatus());
    hero->setStatus(Cat::STATUS_WALK);
    stepFrames(1);
    const Vec2 step = hero->getPosition() - feet;
    EXPECT_GT(step.x, 0);
    EXPECT_NEAR(step.y, step.x, 1);

    // Drops the two crossing bridges; what is left has either not grown or runs 300 too low to
    // hold the hero.
    sites.erase(sites.begin() + 1, sites.begin() + 3);
    EXPECT_FALSE(level->isCatOnBridge());
}

TEST_F(LevelLoopTest, StonesThatFellOutOfTheLevelAreRemoved) {
    startLevel();
    struct Case {
        MagicSpecialBullet::TYPE type;
        Vec2 at;
        bool removed;
    };
    // A stone goes when it is below -1536 or left of -6 * 2048 = -12288; at -1536 exactly it
    // stays. Lightning at -5000 stays as well, so the rule depends on the type too.
    const Case cases[] = {
        {MagicSpecialBullet::TYPE_STONE, Vec2(1000, -1537), true},
        {MagicSpecialBullet::TYPE_STONE, Vec2(-6 * 2048 - 1, 500), true},
        {MagicSpecialBullet::TYPE_STONE, Vec2(1000, -1536), false},
        {MagicSpecialBullet::TYPE_LIGHTNING, Vec2(1000, -5000), false},
    };
    for (const Case& c : cases) {
        MagicSpecialBullet* bullet = MagicSpecialBullet::create(c.type);
        ASSERT_NE(bullet, nullptr);
        level->getMap()->addChild(bullet);
        bullet->setPosition(c.at);
        hero->addSpecialBullet(bullet);
        level->blocks.pushBack(bullet);
        bullet->retain();
        level->removeCatSepcialBulletOutOfWindow();
        EXPECT_EQ(hero->specialBullets.getIndex(bullet) < 0, c.removed) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(level->blocks.getIndex(bullet) < 0, c.removed);
        EXPECT_EQ(bullet->getParent() == nullptr, c.removed);
        // The cases share one level, so a bullet that was kept is taken out by hand before the
        // next case; the test's own reference goes last.
        bullet->removeFromParent();
        hero->removeSpecialBulletFromVector(bullet);
        level->blocks.eraseObject(bullet);
        bullet->release();
    }
}

TEST_F(LevelLoopTest, ABlockInsideTheHeroCostsALifeExceptOnABridgeOrInAPortal) {
    for (int held = 0; held < 3; ++held) {
        SCOPED_TRACE(held);
        startLevel();
        Node* block = engine::Sprite::create();
        block->setContentSize(Size(400, 400));
        level->getMap()->addChild(block);
        block->setPosition(hero->getPosition() + Vec2(0, 120));
        level->blocks.pushBack(block);
        const int lives = hero->lifeNum;
        if (held == 1) {
            hero->setInDoor(true);
        } else if (held == 2) {
            level->getCaneInfo().push_back({true, 0, Vec2(0, kStandY), Vec2(2000, kStandY)});
        }
        stepFrames(1);
        // Round 0 holds nothing back and costs one life. Round 1 sets the portal and round 2 a
        // grown bridge under the feet, and both keep the count.
        EXPECT_EQ(hero->lifeNum, held == 0 ? lives - 1 : lives);
    }
}
