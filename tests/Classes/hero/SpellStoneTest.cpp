/*
 * Checks where a stone may be placed, how a pending one reacts to a second drawing and how many
 * can stand. Drawings go straight to the layer's stone method, so neither a learnt spell nor free
 * arms are required. An accepted drawing raises dust at once, and the stone follows after a delay,
 * joining both the hero's special bullets and the level's blocks. The tests therefore step frames
 * between drawing and checking, and the exact frame counts are part of what they prove.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "MagicTest.h"
#include "nodes/ParticleSystem.h"

using engine::Size;
using engine::Vec2;

namespace {

constexpr int kStoneTag = 2;
constexpr int kStoneZOrder = 11;
constexpr int kDustZOrder = 10;
// The stone falls 0.2 s after it is drawn, in frame 12 at 60 per second.
constexpr int kAfterFall = 14;

}  // namespace

// MagicTest's level at the window's origin, so a drawing's window point is its map point.
class SpellStoneTest : public MagicTest {
protected:
    // The spell gets the figure's box in whole numbers and the stone lands at its middle. With a
    // half width of 40, centres on whole pixels survive the conversion to int unchanged.
    void drawStoneAt(const Vec2& centre) {
        const engine::Rect box = around(centre);
        spells->drawStone(static_cast<int>(box.getMaxX()), static_cast<int>(box.getMinX()),
                          static_cast<int>(box.getMaxY()), static_cast<int>(box.getMinY()));
    }

    // Keeps the order of the hero's list, in which the oldest stone comes first; the last test
    // relies on that to find the one that must go.
    std::vector<MagicSpecialBullet*> stones() const {
        std::vector<MagicSpecialBullet*> found;
        for (MagicSpecialBullet* bullet : level->getCat()->specialBullets) {
            if (bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STONE) {
                found.push_back(bullet);
            }
        }
        return found;
    }

    // Tells dust from other children by class and z-order, which a moon effect would match as
    // well.
    int dustClouds() const {
        int count = 0;
        for (engine::Node* child : map()->getChildren()) {
            count += dynamic_cast<engine::ParticleSystem*>(child) && child->getLocalZOrder() == kDustZOrder ? 1 : 0;
        }
        return count;
    }

    // Counts calls that begin with playEffect since makeSpellLevel cleared the log, whichever
    // sound they name.
    static int effectsPlayed() {
        const auto& calls = engine::AudioEngine::getInstance()->getCallLog();
        return static_cast<int>(std::count_if(
            calls.begin(), calls.end(), [](const std::string& call) { return call.rfind("playEffect(", 0) == 0; }));
    }

    // A bare sprite with a size is enough, as the placement check works on its box. It has to be
    // in the level's blocks as well as on the map.
    engine::Sprite* addBlock(const Vec2& at) {
        engine::Sprite* block = engine::Sprite::create();
        block->setContentSize(Size(100, 100));
        block->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        map()->addChild(block);
        block->setPosition(at);
        level->blocks.pushBack(block);
        return block;
    }
};

// The stone's square reaches 95 px each way from the centre; every box counts its edges. The hero's
// box is x 230 to 370 and y 129 to 369, the ground's top is y 128, the enemy's box x 1450 to 1550
// and y 450 to 550, the block's x 1950 to 2050 and y 450 to 550.
TEST_F(SpellStoneTest, AStoneFallsOnlyWhereNoCornerTouchesAFloorABlockTheHeroOrAnEnemy) {
    struct Case {
        const char* name;
        Vec2 centre;
        bool falls;
    };
    // Each refused centre puts an edge or corner exactly on a box and its partner moves one pixel
    // away. On the ground, 223 - 95 = 128 touches and 224 - 95 = 129 does not. Beside the enemy,
    // the centre (1355, 405) has its upper right corner at (1450, 500), on the left edge.
    const Case cases[] = {
        {"open air", Vec2(1000, 500), true},
        {"bottom corners on the ground", Vec2(1000, 128 + 95), false},
        {"a pixel above the ground", Vec2(1000, 129 + 95), true},
        {"a corner on the hero's right edge", Vec2(370 + 95, 300), false},
        {"a pixel right of the hero", Vec2(371 + 95, 300), true},
        {"a corner on the enemy's left edge", Vec2(1450 - 95, 500 - 95), false},
        {"a pixel left of the enemy", Vec2(1449 - 95, 500 - 95), true},
        {"a corner on the block's left edge", Vec2(1950 - 95, 500 - 95), false},
        {"a pixel left of the block", Vec2(1949 - 95, 500 - 95), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Cat* hero = makeSpellLevel();
        ASSERT_NE(hero, nullptr);
        addEnemy(Vec2(1500, 500));
        addBlock(Vec2(2000, 500));
        // Taken after the test's own block was added, so a refused stone must leave exactly this
        // number.
        const size_t blocks = level->blocks.size();
        drawStoneAt(c.centre);
        // Checked before any frame passes: the dust belongs to the drawing, not to the fall.
        EXPECT_EQ(dustClouds(), c.falls ? 1 : 0);
        stepFrames(kAfterFall);
        const std::vector<MagicSpecialBullet*> standing = stones();
        ASSERT_EQ(standing.size(), c.falls ? 1u : 0u);
        EXPECT_EQ(effectsPlayed(), 0);
        if (c.falls) {
            MagicSpecialBullet* stone = standing.front();
            EXPECT_EQ(stone->getPosition(), c.centre);
            EXPECT_EQ(stone->getTag(), kStoneTag);
            EXPECT_EQ(stone->getLocalZOrder(), kStoneZOrder);
            EXPECT_EQ(stone->getParent(), map());
            // A stone that has landed is a block itself, so it counts when the next one is placed.
            EXPECT_TRUE(level->blocks.contains(stone));
            EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_SPELL);
            EXPECT_EQ(hero->getDir(), c.centre.x >= hero->getPositionX() ? Cat::DIR_RIGHT : Cat::DIR_LEFT);
        } else {
            EXPECT_EQ(level->blocks.size(), blocks);
            EXPECT_EQ(hero->getAttackStatus(), Cat::ATTACK_FREE);
        }
        scene()->removeAllChildren();
    }
}

// A second drawing while a stone is pending moves it but keeps the first drawing's timer.
TEST_F(SpellStoneTest, ADrawingWhileAStoneIsPendingMovesThePendingStone) {
    struct Case {
        const char* name;
        int secondAfterFrames;
        bool firstLandsAtSecond;
        size_t stonesAtTheEnd;
    };
    // In the first case the second drawing comes at frame 6 and the stone must stand at frame 14.
    // Had the timer started again, it would fall at frame 18 and none would be found. In the
    // second case the first stone fell at frame 12, before the drawing at frame 16, so both stay.
    const Case cases[] = {
        {"within 0.2 s", 6, true, 1},
        {"after the first fell", 16, false, 2},
    };
    const Vec2 first(800, 500);
    const Vec2 second(1200, 600);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(makeSpellLevel(), nullptr);
        drawStoneAt(first);
        stepFrames(c.secondAfterFrames);
        drawStoneAt(second);
        // Steps 8 more frames in the first case and none in the second, where the new stone is
        // still pending and the first stands alone.
        stepFrames(std::max(0, kAfterFall - c.secondAfterFrames));
        ASSERT_EQ(stones().size(), 1u);
        EXPECT_EQ(stones().front()->getPosition(), c.firstLandsAtSecond ? second : first);
        // Long enough for a stray second timer to show itself as an extra stone in the first case.
        stepFrames(2 * kAfterFall);
        ASSERT_EQ(stones().size(), c.stonesAtTheEnd);
        EXPECT_EQ(stones().back()->getPosition(), second);
        scene()->removeAllChildren();
    }
}

TEST_F(SpellStoneTest, TheFourthStoneFadesTheOldestOutAndThreeStand) {
    Cat* hero = makeSpellLevel();
    ASSERT_NE(hero, nullptr);
    // Only stones count, wherever they stand in the list.
    MagicSpecialBullet* bolt = MagicSpecialBullet::create(MagicSpecialBullet::TYPE_LIGHTNING);
    // Put in ahead of the stones, the bolt is the first entry of the hero's list; removing simply
    // the first entry would take it instead of the oldest stone.
    map()->addChild(bolt);
    bolt->setPosition(500, 700);
    hero->addSpecialBullet(bolt);
    // Centres 300 px apart leave 110 px between stones 190 px wide, so none is refused for
    // touching a neighbour.
    for (float x : {700.0f, 1000.0f, 1300.0f}) {
        drawStoneAt(Vec2(x, 500));
        stepFrames(kAfterFall);
    }
    std::vector<MagicSpecialBullet*> standing = stones();
    ASSERT_EQ(standing.size(), 3u);
    MagicSpecialBullet* oldest = standing.front();
    // The oldest stone is still examined after the game has dropped it; the release at the end
    // balances this.
    oldest->retain();

    drawStoneAt(Vec2(1600, 500));
    // Frame 6 lies before the fourth stone's fall at frame 12: the oldest is already fading but
    // remains a block until it is gone.
    stepFrames(6);
    EXPECT_LT(oldest->getOpacity(), 255);
    EXPECT_GT(oldest->getOpacity(), 0);
    EXPECT_TRUE(level->blocks.contains(oldest));
    // Completes the 14 frames, by which the oldest has left the map and the blocks and the fourth
    // has landed.
    stepFrames(kAfterFall - 6);
    EXPECT_EQ(oldest->getParent(), nullptr);
    EXPECT_FALSE(level->blocks.contains(oldest));
    standing = stones();
    ASSERT_EQ(standing.size(), 3u);
    std::vector<float> xs;
    for (MagicSpecialBullet* stone : standing) {
        xs.push_back(stone->getPositionX());
    }
    EXPECT_EQ(xs, (std::vector<float>{1000, 1300, 1600}));
    EXPECT_TRUE(hero->specialBullets.contains(bolt));
    oldest->release();
}
