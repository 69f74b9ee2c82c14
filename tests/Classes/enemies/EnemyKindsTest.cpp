#include <functional>
#include <vector>

#include "EnemyTest.h"
#include "enemies/N05BigTreeSpirit.h"
#include "enemies/N07FlyDragon.h"
#include "enemies/N08Stone.h"
#include "enemies/N14Dog.h"
#include "enemies/N15Sorcerer.h"
#include "enemies/N16IceBird.h"
#include "enemies/N18BigDragon.h"
#include "enemies/N19Boss.h"

using engine::Vec2;

// Rules that every kind of a group follows alike, one case per kind. The kinds' skeletons are
// boxes centred on their origins, without events, so no kind attacks.
class EnemyKindsTest : public EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        writeSkeleton("npc/n08/n08", 225, 500,
                      {{"stand", 0.6f, {}},
                       {"walk", 0.6f, {}},
                       {"jingzhi", 0.6f, {}},
                       {"dazhao", 0.6f, {}},
                       {"pengzhuang", 0.6f, {}}});
        writeSkeleton("npc/n14/n14", 210, 255, {{"walk", 0.5f, {}}, {"fire", 0.5f, {}}});
        writeSkeleton("npc/n15/n15", 190, 310, {{"walk", 1.2f, {}}, {"fire", 0.5f, {}}});
        writeSkeleton("npc/n18/n18", 700, 600,
                      {{"stand", 1.5f, {}},
                       {"standfire", 1.0f, {}},
                       {"standfire2", 1.0f, {}},
                       {"jump", 0.4f, {}},
                       {"flystand", 1.0f, {}},
                       {"flyup", 1.0f, {}},
                       {"flyfire", 1.0f, {}},
                       {"flydown", 0.4f, {}}});
        writeSkeleton(
            "npc/n19/n19", 400, 500,
            {{"stand", 1.5f, {}}, {"fire1", 1.0f, {}}, {"fire2", 1.0f, {}}, {"door1", 1.0f, {}}, {"door2", 1.0f, {}}});
        // The intro lines of the bosses are read.
        for (int tip : {47, 49, 55}) {
            user()->ownedTips.push_back(tip);
        }
    }

    // An enemy of the kind, ready to be hurt, at a place.
    using Maker = std::function<Enemy*(const Vec2&)>;
};

TEST_F(EnemyKindsTest, OneStarVortexShakesAnEnemyOnceInItsWholeLife) {
    struct Case {
        const char* kind;
        Maker make;
        // One vortex's damage would beat the enemy once the vortex's shake has hurt it.
        bool weakAfterTheShake;
        // The final boss fights on its own map alone.
        int mapId = 1;
        int levelId = 1;
    };
    const Case cases[] = {
        {"stone golem",
         [this](const Vec2& at) {
             N08Stone* golem = addEnemy(N08Stone::create(at - Vec2(600, 0), at), at);
             golem->setStatus(N08Stone::STATUS_STAND);
             return golem;
         },
         false},
        {"dog", [this](const Vec2& at) { return addEnemy(N14Dog::create(0), at); }, true},
        {"sorcerer", [this](const Vec2& at) { return addEnemy(N15Sorcerer::create(0), at); }, true},
        {"big dragon", [this](const Vec2& at) { return addEnemy(N18BigDragon::create(0), at); }, false},
        {"final boss",
         [this](const Vec2& at) {
             N19Boss* boss = addEnemy(N19Boss::create(0), at);
             boss->setStatus(N19Boss::STATUS_BATTLE);
             return boss;
         },
         false, 10, 8},
        {"big tree spirit", [this](const Vec2& at) { return addEnemy(N05BigTreeSpirit::create(), at); }, false},
        {"fly dragon",
         [this](const Vec2& at) {
             return addEnemy(N07FlyDragon::create(0, at.x - 250, at.x + 250), at + Vec2(0, 400));
         },
         true},
        {"ice bird",
         [this](const Vec2& at) { return addEnemy(N16IceBird::create(0, at.x - 2000, at.x), at + Vec2(0, 600)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        user()->setPlayMapId(c.mapId);
        user()->setPlayLevelId(c.levelId);
        startLevel({}, c.mapId, c.levelId);
        Enemy* enemy = c.make(Vec2(1300, 201));
        ASSERT_NE(enemy, nullptr);
        stepFrames(1);
        MagicSpecialBullet* star = addSpecial(MagicSpecialBullet::TYPE_STAR, enemy->getPosition());
        const int damage = star->getDamage();
        if (c.weakAfterTheShake) {
            enemy->hp = damage + 1;
        }
        const int hp = enemy->hp;
        star->retain();
        int hurts = 0;
        // The vortex's life and shrink, and the length of a shake that it might start at its end.
        for (int frame = 0; frame < frames(1.7f + 1.6f + 0.2f); ++frame) {
            if (star->getParent()) {
                star->setPosition(enemy->getPosition());
            }
            const int before = enemy->hp;
            stepFrames(1);
            hurts += enemy->hp < before ? 1 : 0;
        }
        EXPECT_EQ(star->getParent(), nullptr);
        star->release();
        EXPECT_EQ(hurts, 1);
        EXPECT_EQ(enemy->hp, hp - damage);
        EXPECT_TRUE(listed(enemy));
        EXPECT_EQ(enemy->getParent(), level->getMap());
    }
}
