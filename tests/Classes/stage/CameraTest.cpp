/*
 * Checks how a level scrolls sideways: the map's x runs from 0 at the left end down to kRightEndX,
 * while backdrop layers, ambient particles and the progress bar are adjusted along with it. Each
 * test builds a level from a map written to memory, places the map and the hero, and calls the
 * camera methods directly instead of stepping the engine. The hero's place on screen is worked out
 * from the map's current x, so the map has to be positioned before him.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "StageTest.h"
#include "hud/UILayer.h"
#include "nodes/ProgressTimer.h"
#include "testing/ParticlePlistBuilder.h"
#include "tilemap/TileLayer.h"

using engine::Vec2;

namespace {

const std::vector<std::string> kAllBackdrops = {"bg1", "bg2", "bg3", "bg4", "bg5", "bgadd1", "bgadd4", "bgadd5"};
constexpr int kColumns = 100;
constexpr float kWindowWidth = 2048;
constexpr float kMapWidth = kColumns * 100;
// The map's x when its right edge meets the window's: 2048 - 10000 = -7952.
constexpr float kRightEndX = kWindowWidth - kMapWidth;
constexpr float kWalkSpeed = 400;
constexpr float kFrame = 1.0f / 60;

// What one backdrop layer is expected to do. When a shift comes with a frame time, the layer
// travels at its own speed in world pixels per second; when only a distance is given, its x inside
// the map changes by this share of the distance, against the shift.
struct Share {
    const char* layer;
    float speed;
    float share;
};

struct WorldCase {
    int mapId;
    std::vector<Share> moving;
};

// Layers left out of a world's list are expected to keep x 0 inside the map, so they scroll
// exactly with it.
const WorldCase kWorldCases[] = {
    {1, {{"bg2", 200, 0.55f}, {"bg3", 100, 0.27f}, {"bg4", 50, 0.15f}}},
    {6, {{"bg2", 200, 0.55f}, {"bg3", 100, 0.27f}, {"bg4", 50, 0.15f}, {"bg5", 10, 0.03f}}},
    {8,
     {{"bg2", 200, 0.55f},
      {"bg3", 100, 0.27f},
      {"bg4", 50, 0.15f},
      {"bgadd4", 50, 0.15f},
      {"bg5", 10, 0.03f},
      {"bgadd5", 10, 0.03f}}},
    {10, {{"bg2", 200, 0.55f}}},
};

}  // namespace

class CameraTest : public StageTest {
protected:
    // Overwrites level and hud, so a test that builds several levels must remove the previous pair
    // from the scene first. A failed create returns null and leaves hud untouched.
    MapLayer* buildLevel(int mapId, int levelId = 1) {
        const std::string path = mapWithLayers(kColumns, kAllBackdrops)
                                     .objectGroup("objects")
                                     .object(birthPoint())
                                     .writeToMemory("map/camera.tmx");
        level = MapLayer::create(mapId, levelId, path, nullptr);
        if (level) {
            scene()->addChild(level, 2, 2);
            hud = UILayer::create();
            scene()->addChild(hud, 6, 6);
        }
        return level;
    }

    engine::TileMap* map() const { return level->getMap(); }
    Cat* hero() const { return level->getCat(); }
    float mapX() const { return map()->getPositionX(); }
    float heroOnScreen() const { return map()->convertToWorldSpace(hero()->getPosition()).x; }
    // Inverts screen x = map x + hero x. With the map at -1200, asking for screen 500 puts the
    // hero at 1700 in the map; moving the map afterwards moves him on screen too.
    void placeHeroOnScreen(float screenX) { hero()->setPositionX(screenX - mapX()); }
    float layerX(const std::string& name) const { return map()->getLayer(name)->getPositionX(); }

    // One frame of walking as the hero does it: its own step first, then the camera.
    void walk(bool right) {
        // One step is 400 / 60, about 6.67 px. The hero's step and the map's shift are equal and
        // opposite, which is what keeps him still on screen.
        const float step = kWalkSpeed * kFrame;
        hero()->setPositionX(hero()->getPositionX() + (right ? step : -step));
        if (right) {
            level->mapMoveLeft(kFrame, kWalkSpeed);
        } else {
            level->mapMoveRight(kFrame, kWalkSpeed);
        }
    }

    MapLayer* level = nullptr;
    UILayer* hud = nullptr;
};

TEST_F(CameraTest, CameraHoldsTheHeroAtItsPointAndStopsAtTheLeftEdge) {
    ASSERT_NE(buildLevel(2), nullptr);
    ASSERT_EQ(level->cameraX, kBirthX);

    walk(true);
    EXPECT_FLOAT_EQ(mapX(), -kWalkSpeed * kFrame);
    EXPECT_FLOAT_EQ(heroOnScreen(), kBirthX);
    walk(false);
    EXPECT_FLOAT_EQ(mapX(), 0);
    // The map is already at 0, so these two steps take the hero about 13.3 px left of the camera
    // point instead.
    walk(false);
    walk(false);
    EXPECT_FLOAT_EQ(mapX(), 0);
    EXPECT_LT(heroOnScreen(), kBirthX);

    // Two steps only bring him back to the camera point; the map may not move until the third.
    walk(true);
    walk(true);
    EXPECT_FLOAT_EQ(mapX(), 0);
    EXPECT_NEAR(heroOnScreen(), kBirthX, 1e-3);
    walk(true);
    EXPECT_LT(mapX(), 0);
    EXPECT_NEAR(heroOnScreen(), kBirthX, 1e-3);
}

TEST_F(CameraTest, StepPastTheRightEndIsRefusedWhole) {
    ASSERT_NE(buildLevel(2), nullptr);
    // Only 3 px are left before the end, less than one step of 6.67, so the step is dropped rather
    // than shortened. The hero stands 10 px past the camera point, so his own place is not what
    // holds the map back.
    map()->setPositionX(kRightEndX + 3);
    placeHeroOnScreen(kBirthX + 10);
    level->mapMoveLeft(kFrame, kWalkSpeed);
    EXPECT_FLOAT_EQ(mapX(), kRightEndX + 3);
    EXPECT_FLOAT_EQ(layerX("bg2"), 0);
    // A bare distance of 3 fits exactly and is accepted; after that even half a pixel is refused.
    level->mapMoveLeft(3);
    EXPECT_FLOAT_EQ(mapX(), kRightEndX);
    level->mapMoveLeft(0.5f);
    EXPECT_FLOAT_EQ(mapX(), kRightEndX);
}

TEST_F(CameraTest, CatchUpStopsExactlyAtEitherEnd) {
    ASSERT_NE(buildLevel(2), nullptr);
    map()->setPositionX(-1200);
    placeHeroOnScreen(kBirthX - 600);
    // A positive distance moves the map towards its left end. 5000 is far more than the 1200 px
    // that remain, so the shift is cut to land on 0.
    level->catchUpCamera(5000, kFrame);
    EXPECT_EQ(mapX(), 0);

    map()->setPositionX(-7000);
    placeHeroOnScreen(kBirthX + 900);
    level->catchUpCamera(-5000, kFrame);
    EXPECT_EQ(mapX(), kRightEndX);

    // Only as far as the hero stands beyond the camera point in that direction.
    map()->setPositionX(-3000);
    placeHeroOnScreen(kBirthX + 50);
    // The shift asks for the left while the hero stands to the right of the camera point, so
    // nothing moves.
    level->catchUpCamera(300, kFrame);
    EXPECT_EQ(mapX(), -3000);
}

TEST_F(CameraTest, CatchUpWithoutAFrameTimeCountsOneFrame) {
    for (float frameTime : {0.0f, -1.0f}) {
        ASSERT_NE(buildLevel(2), nullptr);
        map()->setPositionX(-2000);
        placeHeroOnScreen(kBirthX - 500);
        // With no usable frame time the layer's own travel is reckoned over 1/60 s: 200 / 60 -
        // 500, about -496.67. The finite check below catches a division by the zero time.
        level->catchUpCamera(500, frameTime);
        EXPECT_FLOAT_EQ(mapX(), -1500);
        // bg2 moves at its own 200 px/s in the world, for one frame.
        EXPECT_FLOAT_EQ(layerX("bg2"), 200 * kFrame - 500);
        for (const std::string& name : kAllBackdrops) {
            EXPECT_TRUE(std::isfinite(layerX(name))) << name;
        }
        level->removeFromParent();
        hud->removeFromParent();
    }
}

TEST_F(CameraTest, BackdropLayersOfEachWorldLagBehindTheMap) {
    for (const WorldCase& c : kWorldCases) {
        SCOPED_TRACE("map " + std::to_string(c.mapId));
        ASSERT_NE(buildLevel(c.mapId), nullptr);
        placeHeroOnScreen(kBirthX + 100);
        // 0.1 s at 400 px/s shifts the map by 40. bg2 covers only 20 px of that in the world, so
        // its x inside the map becomes 40 - 20 = 20.
        level->mapMoveLeft(0.1f, kWalkSpeed);
        ASSERT_FLOAT_EQ(mapX(), -40);
        std::vector<std::string> still = kAllBackdrops;
        still.push_back("floor");
        for (const Share& moving : c.moving) {
            // In the world the layer went left at its own speed: map shift plus its own x.
            EXPECT_FLOAT_EQ(layerX(moving.layer), 40 - moving.speed * 0.1f) << moving.layer;
            // Every moving layer must also be named in kAllBackdrops, as erasing the end iterator
            // is undefined.
            still.erase(std::find(still.begin(), still.end(), moving.layer));
        }
        for (const std::string& name : still) {
            EXPECT_EQ(layerX(name), 0) << name;
        }

        placeHeroOnScreen(kBirthX - 100);
        // No speed is passed here, so the shares apply: bg2 goes from 20 to 20 - 0.55 * 30 = 3.5.
        level->mapMoveRight(30);
        ASSERT_FLOAT_EQ(mapX(), -10);
        for (const Share& moving : c.moving) {
            EXPECT_FLOAT_EQ(layerX(moving.layer), 40 - moving.speed * 0.1f - moving.share * 30) << moving.layer;
        }
        level->removeFromParent();
        hud->removeFromParent();
    }
}

TEST_F(CameraTest, AmbientParticlesKeepTheirPlaceOnScreen) {
    // The effect has to be registered before the level is built, because the level creates its
    // particles while being built.
    engine::testing::ParticlePlistBuilder().duration(-1).addTo("Effect/010.plist");
    ASSERT_NE(buildLevel(5), nullptr);
    engine::Node* particles = map()->getChildByTag(54);
    ASSERT_NE(particles, nullptr);
    auto onScreen = [&] { return map()->convertToWorldSpace(particles->getPosition()).x; };
    const float start = onScreen();
    for (int frame = 0; frame < 20; ++frame) {
        walk(true);
    }
    // Twenty steps add up to about 133 px, enough to show that the map really scrolled under the
    // particles.
    EXPECT_LT(mapX(), -100);
    EXPECT_NEAR(onScreen(), start, 0.01);
    walk(false);
    EXPECT_NEAR(onScreen(), start, 0.01);

    placeHeroOnScreen(kBirthX - 100);
    // A shift given as a bare distance is not compensated: the particles ride along with the map
    // by the full 50 px.
    level->mapMoveRight(50);
    EXPECT_NEAR(onScreen(), start + 50, 0.01);
}

TEST_F(CameraTest, ProgressBarFollowsTheHeroEvenWhenTheMapStays) {
    ASSERT_NE(buildLevel(2), nullptr);
    engine::ProgressTimer* bar = hud->getMissionProgress();
    ASSERT_NE(bar, nullptr);
    level->endPosX = 5000;
    hero()->setPositionX(1000);
    // The map rests at its left end and cannot move right, yet the bar must still be refreshed:
    // 1000 / 5000 is 20 percent.
    level->mapMoveRight(kFrame, kWalkSpeed);
    EXPECT_EQ(mapX(), 0);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20);
    hero()->setPositionX(6000);
    // 6000 / 5000 would be 120 percent, so the value is capped at 100.
    level->mapMoveLeft(10);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);

    level->endPosX = 0.5f;
    level->mapMoveLeft(kFrame, kWalkSpeed);
    EXPECT_FALSE(bar->isVisible());
    // Hiding is one-way: a usable end position set later does not bring the bar back.
    level->endPosX = 5000;
    level->mapMoveLeft(kFrame, kWalkSpeed);
    EXPECT_FALSE(bar->isVisible());
}
