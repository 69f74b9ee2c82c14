/*
 * Checks the bullets shot by the hero and by his light: damage, picture, hit box, and the homing
 * that only light bullets do. Simple properties are read from bullets made on their own, without a
 * level. Homing needs a level, because a bullet without a target searches the level's enemies,
 * measured from the hero, and a bullet that fades out leaves the hero's list. The lightBullet
 * helper sets up that state by hand, without waiting for a light to fire.
 */
#include "MagicTest.h"

using engine::Rect;
using engine::Vec2;

class MagicBulletTest : public MagicTest {
protected:
    // Places the bullet on the map at the same depth as a fired one and enters it in the hero's
    // list, where the tests watch it go. The target may be null, which makes the bullet look for
    // one itself.
    MagicBullet* lightBullet(const Vec2& at, Enemy* target) {
        MagicBullet* bullet = MagicBullet::create(MagicBullet::BULLET_LIGHT, "light00.png");
        map()->addChild(bullet, 11);
        bullet->setPosition(at);
        bullet->setLightBulletTargetEnemy(target);
        level->getCat()->addNormalBullet(bullet);
        return bullet;
    }
};

TEST_F(MagicBulletTest, HeroBulletDamageByCatAndLight) {
    struct Case {
        int cat;
        int light;
        int damage;
    };
    // The cat sets the base: 45 for cats 1, 2 and 4, 55 for cat 3 and 75 for cat 5. Lights 2 and 6
    // add a fifth, so 45 becomes 54, 55 becomes 66 and 75 becomes 90; the other lights leave it
    // alone.
    const Case cases[] = {
        {1, 1, 45}, {2, 3, 45}, {3, 1, 55}, {4, 5, 45}, {5, 4, 75}, {1, 2, 54}, {3, 6, 66}, {5, 2, 90}, {5, 3, 75},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cat " << c.cat << " light " << c.light);
        user()->setPlayCatType(c.cat);
        user()->setPlayLightType(c.light);
        MagicBullet* bullet = MagicBullet::create(MagicBullet::BULLET_HERO, 0.5f);
        ASSERT_NE(bullet, nullptr);
        EXPECT_EQ(bullet->getDamage(), c.damage);
        EXPECT_EQ(bullet->getSpriteFrameName(), "cat0" + std::to_string(c.cat) + "01.png");
        EXPECT_FLOAT_EQ(bullet->getRadian(), 0.5f);
    }
}

TEST_F(MagicBulletTest, LightBulletAlwaysDoes75) {
    // With this pair a hero bullet would do 90, so 75 shows that neither the cat nor the light's
    // bonus counts.
    user()->setPlayCatType(5);
    user()->setPlayLightType(6);
    MagicBullet* bullet = MagicBullet::create(MagicBullet::BULLET_LIGHT, "light00.png");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->getDamage(), 75);
    EXPECT_FLOAT_EQ(bullet->getRadian(), 0);
    EXPECT_FLOAT_EQ(bullet->getScale(), 2);
}

TEST_F(MagicBulletTest, MissingPictureMakesNoBullet) {
    user()->setPlayCatType(3);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("cat0301.png");
    EXPECT_EQ(MagicBullet::create(MagicBullet::BULLET_HERO, 0), nullptr);
    EXPECT_EQ(MagicBullet::create(MagicBullet::BULLET_LIGHT, "nothing.png"), nullptr);
}

TEST_F(MagicBulletTest, HitBoxIsAFixedSquareWhateverTheTurn) {
    MagicBullet* hero = MagicBullet::create(MagicBullet::BULLET_HERO, 0);
    MagicBullet* light = MagicBullet::create(MagicBullet::BULLET_LIGHT, "light00.png");
    for (MagicBullet* bullet : {hero, light}) {
        bullet->setPosition(1000, 500);
        bullet->setRotation(33);
    }
    hero->setScale(3);
    // The box is centred on the position: 1000 - 43 = 957 for the 86 px square and 1000 - 55 = 945
    // for the 110 px one. Scale and rotation don't enter. The length is the square's diagonal, 86
    // times the root of 2, or about 121.62.
    EXPECT_EQ(hero->getBoundingBox(), Rect(957, 457, 86, 86));
    EXPECT_EQ(light->getBoundingBox(), Rect(945, 445, 110, 110));
    EXPECT_EQ(hero->getContentSize(), engine::Size(86, 86));
    EXPECT_NEAR(hero->getBulletLength(), 121.62f, 0.01f);
    EXPECT_NEAR(light->getBulletLength(), 155.56f, 0.01f);
}

TEST_F(MagicBulletTest, LightBulletHomesOnItsTarget) {
    makeSpellLevel();
    StubEnemy* target = addEnemy(Vec2(1000, 400));
    MagicBullet* bullet = lightBullet(Vec2(700, 800), target);
    stepFrames(1);
    // The target is 300 px right and 400 px down, 500 px away, so the direction is (0.6, -0.8). At
    // 30 px a frame the bullet reaches (718, 776).
    EXPECT_NEAR(bullet->getPositionX(), 700 + 30 * 0.6f, 1e-3);
    EXPECT_NEAR(bullet->getPositionY(), 800 - 30 * 0.8f, 1e-3);
}

TEST_F(MagicBulletTest, GoneTargetGivesWayToTheEnemyNearestTheHero) {
    makeSpellLevel();
    StubEnemy* target = addEnemy(Vec2(1500, 400));
    addEnemy(Vec2(1200, 400));
    // Both 400 px from the hero; the earlier one in the list is chosen.
    const Vec2 nearest(kBirthX + 400, kStandY);
    addEnemy(nearest);
    // This enemy is nearer to the bullet than the chosen one, about 483 px against 671, which
    // shows that the distance is taken from the hero.
    addEnemy(Vec2(kBirthX, kStandY + 400));
    MagicBullet* bullet = lightBullet(Vec2(700, 800), target);
    level->removeEnemyFromVector(target);
    target->removeFromParent();
    // The first frame only picks the new target and leaves the bullet in place; it moves from the
    // next frame on.
    stepFrames(1);
    EXPECT_EQ(bullet->getPosition(), Vec2(700, 800));
    stepFrames(1);
    const Vec2 step = (nearest - Vec2(700, 800)).getNormalized() * 30;
    EXPECT_NEAR(bullet->getPositionX(), 700 + step.x, 1e-3);
    EXPECT_NEAR(bullet->getPositionY(), 800 + step.y, 1e-3);
}

TEST_F(MagicBulletTest, NoCandidateFadesTheBulletOut) {
    struct Case {
        const char* name;
        Vec2 at;
        int tag;
    };
    const Case cases[] = {
        {"flower", Vec2(800, 400), 21},
        {"at the right margin", Vec2(kWindowWidth - 200, 400), 0},
        {"left of the window", Vec2(-10, 400), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cat* hero = makeSpellLevel();
        addEnemy(c.at)->setTag(c.tag);
        MagicBullet* bullet = lightBullet(Vec2(700, 800), nullptr);
        bullet->retain();
        stepFrames(1);
        EXPECT_EQ(bullet->getPosition(), Vec2(700, 800));
        // The bullet fades before it goes: it is still listed after 0.15 s and gone 0.1 s later.
        // The retain above lets its parent be read after that.
        stepSeconds(0.15f);
        EXPECT_EQ(hero->normalBullets.size(), 1u);
        stepSeconds(0.1f);
        EXPECT_TRUE(hero->normalBullets.empty());
        EXPECT_EQ(bullet->getParent(), nullptr);
        bullet->release();
        scene()->removeAllChildren();
    }
}

TEST_F(MagicBulletTest, HeroBulletNeverHomes) {
    makeSpellLevel();
    addEnemy(Vec2(1000, 400));
    MagicBullet* bullet = MagicBullet::create(MagicBullet::BULLET_HERO, 0);
    map()->addChild(bullet, 11);
    bullet->setPosition(700, 800);
    level->getCat()->addNormalBullet(bullet);
    // Half a second outlasts the fade of a light bullet without a target, so a hero bullet neither
    // moves toward the enemy nor removes itself for lack of one.
    stepSeconds(0.5f);
    EXPECT_EQ(bullet->getPosition(), Vec2(700, 800));
    EXPECT_EQ(level->getCat()->normalBullets.size(), 1u);
}
