/*
 * Holds many enemy kinds to two shared rules by running one loop over a table of cases. SetUp adds
 * skeletons that the base fixture does not write. In the first test a maker puts an enemy into a
 * freshly started level, a star vortex is kept on top of it, and its hp is compared frame by
 * frame. In the second test the enemies stand in one level, outside its enemy list, and their hit
 * boxes are read facing left and then facing right.
 */
#include <functional>
#include <vector>

#include "EnemyTest.h"
#include "enemies/N02Phantom.h"
#include "enemies/N04SmallTreeSpirit.h"
#include "enemies/N05BigTreeSpirit.h"
#include "enemies/N07FlyDragon.h"
#include "enemies/N08Stone.h"
#include "enemies/N09Rabbit.h"
#include "enemies/N10Roller.h"
#include "enemies/N11ThreeEye.h"
#include "enemies/N13Bat.h"
#include "enemies/N14Dog.h"
#include "enemies/N15Sorcerer.h"
#include "enemies/N16IceBird.h"
#include "enemies/N18BigDragon.h"
#include "enemies/N19Boss.h"

using engine::Rect;
using engine::Vec2;

// Rules that every kind of a group follows alike, one case per kind. The kinds' skeletons are
// boxes centred on their origins, without events, so no kind attacks.
class EnemyKindsTest : public EnemyTest {
protected:
    // The base runs first because it prepares the user and the skeletons shared by all enemy
    // tests. What follows must be in place before a test creates an enemy of these kinds.
    void SetUp() override {
        EnemyTest::SetUp();
        writeSkeleton("npc/n08/n08", 225, 500,
                      {{"stand", 0.6f, {}},
                       {"walk", 0.6f, {}},
                       {"jingzhi", 0.6f, {}},
                       {"dazhao", 0.6f, {}},
                       {"pengzhuang", 0.6f, {}}});
        writeSkeleton("npc/n10/n10", 230, 230, {{"move1", 1.0f, {}}});
        writeSkeleton("npc/n11/n11", 228, 500, {{"walk", 1.0f, {}}, {"fire", 0.6f, {}}});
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

    // A kind that mirrors itself by its facing, and the boxes it tests hits with.
    struct MirrorCase {
        const char* kind;
        std::function<Enemy*()> make;
        // Takes a plain Enemy so that all kinds fit one table, but the enemy must come from the
        // same case's make, since it is cast back to that kind.
        std::function<void(Enemy*, bool facingRight)> face;
        std::function<std::vector<Rect>(Enemy*)> boxes;
    };

    // Turns callbacks written for one kind T into the untyped ones of MirrorCase. The lambdas
    // capture make and boxes by value, as the case outlives this call. The static_cast holds
    // because a case is handed the enemies that its own make built.
    template <class T>
    static MirrorCase mirrorCase(const char* kind, std::function<T*()> make,
                                 std::function<std::vector<Rect>(T*)> boxes = {}) {
        return {kind, [make]() -> Enemy* { return make(); },
                [](Enemy* enemy, bool facingRight) {
                    static_cast<T*>(enemy)->setDir(facingRight ? T::DIR_RIGHT : T::DIR_LEFT);
                },
                [boxes](Enemy* enemy) {
                    // The bounding box always comes first, so a kind without further boxes is
                    // still tested with one.
                    std::vector<Rect> all{enemy->getBoundingBox()};
                    // An empty std::function throws when called, and boxes is empty for the kinds
                    // that pass no third argument.
                    if (boxes) {
                        for (const Rect& box : boxes(static_cast<T*>(enemy))) {
                            all.push_back(box);
                        }
                    }
                    return all;
                }};
    }
};

TEST_F(EnemyKindsTest, OneStarVortexShakesAnEnemyOnceInItsWholeLife) {
    // The ids have defaults, so a case that ends after weakAfterTheShake runs on map 1, level 1;
    // the final boss overrides them with 10 and 8.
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
             // With the enemy's place at (1300, 201) the two bounds are x 1050 and 1550, and the
             // dragon itself hangs at (1300, 601).
             return addEnemy(N07FlyDragon::create(0, at.x - 250, at.x + 250), at + Vec2(0, 400));
         },
         true},
        {"ice bird",
         [this](const Vec2& at) { return addEnemy(N16IceBird::create(0, at.x - 2000, at.x), at + Vec2(0, 600)); },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The user's ids are set to the same pair as the level that is started next, so both agree
        // when the enemy is made.
        user()->setPlayMapId(c.mapId);
        user()->setPlayLevelId(c.levelId);
        startLevel({}, c.mapId, c.levelId);
        Enemy* enemy = c.make(Vec2(1300, 201));
        ASSERT_NE(enemy, nullptr);
        stepFrames(1);
        // Put exactly on the enemy, so the two overlap from the vortex's first frame.
        MagicSpecialBullet* star = addSpecial(MagicSpecialBullet::TYPE_STAR, enemy->getPosition());
        const int damage = star->getDamage();
        if (c.weakAfterTheShake) {
            // Makes a second hurt fatal. With a damage of 30 the enemy starts at 31 and the first
            // hurt leaves 1, so another would beat it and the checks after the loop would fail.
            enemy->hp = damage + 1;
        }
        // Read after the override above, so the final comparison starts from the hp the enemy
        // really had.
        const int hp = enemy->hp;
        // The vortex removes itself from the map during the loop. The extra reference keeps the
        // pointer valid for the getParent calls until the release below.
        star->retain();
        int hurts = 0;
        // The vortex's life and shrink, and the length of a shake that it might start at its end.
        for (int frame = 0; frame < frames(1.7f + 1.6f + 0.2f); ++frame) {
            // The vortex follows an enemy that moves, so a missing second hurt cannot be explained
            // by the enemy having walked away. Once it has left the map there is nothing to move.
            if (star->getParent()) {
                star->setPosition(enemy->getPosition());
            }
            const int before = enemy->hp;
            stepFrames(1);
            // Counts frames in which hp fell, not single hits. Two hits within one frame would
            // count as one, which is why the total loss is compared with the damage as well.
            hurts += enemy->hp < before ? 1 : 0;
        }
        EXPECT_EQ(star->getParent(), nullptr);
        star->release();
        EXPECT_EQ(hurts, 1);
        EXPECT_EQ(enemy->hp, hp - damage);
        // Still listed and still a child of the map means that the enemy outlived the vortex.
        EXPECT_TRUE(listed(enemy));
        EXPECT_EQ(enemy->getParent(), level->getMap());
    }
}

TEST_F(EnemyKindsTest, AMirroredEnemysBoxesAreTheMirrorImagesOfItsBoxesFacingLeft) {
    const MirrorCase cases[] = {
        mirrorCase<N02Phantom>(
            "phantom",
            []() {
                // The glider is added before the boxes are read, because its own box is one of the
                // two compared for this kind.
                N02Phantom* phantom = N02Phantom::create(0, Vec2(1300, 400));
                phantom->addGuilder();
                return phantom;
            },
            [](N02Phantom* phantom) { return std::vector<Rect>{phantom->getGuilderBoundingBox()}; }),
        mirrorCase<N04SmallTreeSpirit>("small tree spirit", []() { return N04SmallTreeSpirit::create(0); }),
        mirrorCase<N07FlyDragon>("fly dragon", []() { return N07FlyDragon::create(0, 1000, 1600); }),
        mirrorCase<N08Stone>(
            "stone golem", []() { return N08Stone::create(Vec2(700, 201), Vec2(1300, 201)); },
            [](N08Stone* golem) {
                return std::vector<Rect>{golem->getStandBoundingBox(), golem->getSleepBoundingBox()};
            }),
        mirrorCase<N09Rabbit>("rabbit", []() { return N09Rabbit::create(0); }),
        mirrorCase<N10Roller>(
            "roller", []() { return N10Roller::create(0); },
            [](N10Roller* roller) {
                // The head and the shell are compared beside the bounding box, three boxes in all
                // for this kind.
                return std::vector<Rect>{roller->getHeadBoundingBox(), roller->getShellBoundingBox()};
            }),
        mirrorCase<N11ThreeEye>("three-eye", []() { return N11ThreeEye::create(0); }),
        mirrorCase<N13Bat>("bat", []() { return N13Bat::create(0, Vec2(1300, 600)); }),
        mirrorCase<N14Dog>("dog", []() { return N14Dog::create(0); }),
        mirrorCase<N16IceBird>("ice bird", []() { return N16IceBird::create(0, -700, 1300); }),
        mirrorCase<N19Boss>("final boss", []() { return N19Boss::create(0); }),
    };
    startLevel();
    const float x = 1300;
    for (const MirrorCase& c : cases) {
        SCOPED_TRACE(c.kind);
        Enemy* enemy = c.make();
        ASSERT_NE(enemy, nullptr);
        // On the map but out of the enemy list: nothing moves it.
        level->getMap()->addChild(enemy);
        // The x must be the same as in the mirror formula below, since the boxes are mirrored
        // about the enemy's own x.
        enemy->setPosition(x, 201);
        stepFrames(1);
        c.face(enemy, false);
        const std::vector<Rect> left = c.boxes(enemy);
        c.face(enemy, true);
        const std::vector<Rect> right = c.boxes(enemy);
        // A fatal check, because the loop below uses one index for both vectors.
        ASSERT_EQ(left.size(), right.size());
        // Within a pixel: a box of fixed size may be an odd number of pixels wide about x.
        const float pixel = 1;
        for (size_t i = 0; i < left.size(); ++i) {
            SCOPED_TRACE(i);
            // An empty box would pass the comparisons below without proving anything.
            EXPECT_GT(left[i].size.width, 0);
            // A point p mirrored about x lies at 2x - p, so the left box's right edge becomes the
            // right box's left edge. With x 1300, a box from 1250 to 1330 must turn into one that
            // starts at 2600 - 1330 = 1270.
            EXPECT_NEAR(right[i].getMinX(), 2 * x - left[i].getMaxX(), pixel);
            EXPECT_FLOAT_EQ(right[i].size.width, left[i].size.width);
            EXPECT_FLOAT_EQ(right[i].getMinY(), left[i].getMinY());
            EXPECT_FLOAT_EQ(right[i].size.height, left[i].size.height);
        }
    }
}
