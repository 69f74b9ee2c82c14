/*
 * Times one frame of a crowded level stepped through the engine's physics world, and the same
 * bodies stepped directly in chipmunk as the baseline. WorldLevel and BareLevel draw sizes,
 * materials and starting places from the same constants and helpers, so a change to a helper
 * reaches both; a body added to one by hand must be added to the other too. The benchmark settles
 * both levels, then runs one frame of each per iteration with the same frame number, which fixes
 * where the platforms stand. Only the world's time is reported as the iteration's own.
 */
#include <benchmark/benchmark.h>
#include <chipmunk/chipmunk.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "BareSpace.h"
#include "BenchEngine.h"
#include "engine.h"

namespace {

// A busy level in its map's space: a long row of floors, moving platforms above them, enemies
// and the hero (on a bridge, so with a body) resting on the floors, and shots flying over
// everything. The same bodies are also built straight in chipmunk, so that one run shows what
// the world adds to the bare step.
constexpr int kFloors = 200;
constexpr int kMovingFloors = 30;
constexpr int kEnemies = 40;
constexpr int kShots = 20;
constexpr float kFloorSpan = 200;
const engine::Size kFloorSize(180, 40);
constexpr float kFloorY = 100;
const engine::Size kPlatformSize(150, 20);
constexpr float kPlatformY = 500;
constexpr float kPlatformSwing = 40;
const engine::Size kEnemySize(100, 140);
const engine::Size kHeroSize(80, 240);
constexpr float kShotRadius = 12;
constexpr float kShotY = 900;
constexpr float kShotSpeed = 400;
// 200 floors of 200 give a level 40000 wide, the distance after which shots and scrolling wrap
// round.
constexpr float kLevelWidth = kFloors * kFloorSpan;
constexpr float kBorder = 1;
const engine::PhysicsMaterial kFloorMaterial(1, 0, 1);
const engine::PhysicsMaterial kEnemyMaterial(10, 0, 1);
const engine::PhysicsMaterial kHeroMaterial(100, 0, 1);
const engine::PhysicsMaterial kShotMaterial(1, 0, 0.5f);
constexpr int kFloorContactBits = 16;
constexpr int kHeroContactBits = 1;
constexpr int kShotTag = 4;
constexpr float kGravityY = -900;
constexpr float kSubStep = 1.0f / 180;
// Three sub-steps of 1/180 s make up one frame of 1/60 s.
constexpr int kSubSteps = 3;
constexpr int kSettleFrames = 120;
constexpr float kScrollPerFrame = 8;

// The border is the radius of the outline's segments and so adds to the height: 100 + 20 + 1 =
// 121. Bodies placed on this line start touching the floor without sinking into it.
float floorTop() { return kFloorY + kFloorSize.height / 2 + kBorder; }

engine::Vec2 floorAt(int i) { return engine::Vec2(i * kFloorSpan, kFloorY); }
// One enemy stands on every fifth floor, beginning with floor 2 at x 400; the last, enemy 39, is
// on floor 197, so the row fits the 200 floors.
engine::Vec2 enemyAt(int i) { return engine::Vec2((5 * i + 2) * kFloorSpan, floorTop() + kEnemySize.height / 2); }
engine::Vec2 heroAt() { return engine::Vec2(kFloorSpan, floorTop() + kHeroSize.height / 2); }
// Shots start 2000 apart and cycle through four heights, 900 to 1050. Even ones fly right and odd
// ones left.
engine::Vec2 shotAt(int i) { return engine::Vec2(i * kLevelWidth / kShots, kShotY + (i % 4) * 50); }
float shotSpeed(int i) { return i % 2 == 0 ? kShotSpeed : -kShotSpeed; }
// The place depends only on the index and the frame number, so both levels put their platforms in
// the same spot. The index also shifts the phase, which keeps the platforms from swinging in step.
engine::Vec2 platformAt(int i, int frame) {
    const float swing = kPlatformSwing * std::sin(0.05f * frame + static_cast<float>(i));
    return engine::Vec2((6 * i + 3) * kFloorSpan + swing, kPlatformY);
}

// A shot leaving the level comes back in at the other end.
float wrapped(float x) {
    // One level width is enough, since a shot covers about 7 units a frame: -5 becomes 39995.
    if (x < 0) {
        return x + kLevelWidth;
    }
    return x > kLevelWidth ? x - kLevelWidth : x;
}

class WorldLevel {
public:
    WorldLevel() {
        _scene = engine::Scene::createWithPhysics();
        _world = _scene->getPhysicsWorld();
        _world->setGravity(engine::Vec2(0, kGravityY));
        // The world must advance only through the sub-steps in frame(), as the bare space does,
        // and not also when the director runs a frame.
        _world->setAutoStep(false);
        _map = engine::Node::create();
        _scene->addChild(_map);
        _world->setRoot(_map);
        for (int i = 0; i < kFloors; ++i) {
            addFloor(kFloorSize, floorAt(i));
        }
        for (int i = 0; i < kMovingFloors; ++i) {
            _platforms.push_back(addFloor(kPlatformSize, platformAt(i, 0)));
        }
        for (int i = 0; i < kEnemies; ++i) {
            addUpright(engine::PhysicsBody::createBox(kEnemySize, kEnemyMaterial), enemyAt(i));
        }
        // The hero is the only upright body given a contact mask, 1 | 16 = 17; the enemies keep
        // their default.
        addUpright(engine::PhysicsBody::createBox(kHeroSize, kHeroMaterial), heroAt())
            ->getPhysicsBody()
            ->setContactTestBitmask(kHeroContactBits | kFloorContactBits);
        for (int i = 0; i < kShots; ++i) {
            engine::PhysicsBody* body = engine::PhysicsBody::createCircle(kShotRadius, kShotMaterial);
            // Keeps a shot at its starting height; withoutGravity does the same for the bare
            // level.
            body->setGravityEnable(false);
            body->setContactTestBitmask(kFloorContactBits);
            engine::Node* shot = addNode(body, shotAt(i));
            shot->setTag(kShotTag);
            body->setVelocity(engine::Vec2(shotSpeed(i), 0));
            _shots.push_back(shot);
        }
        auto* listener = engine::PhysicsContactListener::create();
        // Both handlers accept the contact and do nothing else, so the collisions are left to play
        // out while the cost of calling a listener stays within the timed frame.
        listener->onContactBegin = [](engine::PhysicsContact&) { return true; };
        listener->onContactPreSolve = [](engine::PhysicsContact&, engine::PhysicsContactPreSolve&) { return true; };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, _map);
        // The scene is started once everything is in place, so the work of its first frame falls
        // outside the timing.
        bench::startScene(_scene);
    }

    void frame(int number) {
        // Scrolls the map left by 8 a frame and starts over after 5000 frames, when 40000 is
        // reached. The bare level has no counterpart, so the cost of a moving parent node counts
        // towards the world's share.
        _map->setPositionX(-std::fmod(kScrollPerFrame * number, kLevelWidth));
        for (size_t i = 0; i < _platforms.size(); ++i) {
            _platforms[i]->setPosition(platformAt(static_cast<int>(i), number));
        }
        for (engine::Node* shot : _shots) {
            // Shots are children of the map, so this position is in map coordinates and the
            // scrolling does not disturb the wrap.
            shot->setPositionX(wrapped(shot->getPositionX()));
        }
        for (int i = 0; i < kSubSteps; ++i) {
            _world->step(kSubStep);
        }
    }

private:
    engine::Node* addNode(engine::PhysicsBody* body, const engine::Vec2& position) {
        engine::Node* node = engine::Node::create();
        node->setPosition(position);
        node->setPhysicsBody(body);
        _map->addChild(node);
        return node;
    }
    engine::Node* addFloor(const engine::Size& size, const engine::Vec2& position) {
        engine::PhysicsBody* body = engine::PhysicsBody::createEdgeBox(size, kFloorMaterial, kBorder);
        body->setContactTestBitmask(kFloorContactBits);
        return addNode(body, position);
    }
    engine::Node* addUpright(engine::PhysicsBody* body, const engine::Vec2& position) {
        body->setRotationEnable(false);
        return addNode(body, position);
    }

    // These pointers are borrowed from the engine's scene and are not to be used once resetEngine
    // has run.
    engine::Scene* _scene;
    engine::PhysicsWorld* _world;
    engine::Node* _map;
    std::vector<engine::Node*> _platforms;
    std::vector<engine::Node*> _shots;
};

// Replaces chipmunk's own velocity update for a shot: the gravity passed in is ignored and zero is
// used, while damping still applies.
void withoutGravity(cpBody* body, cpVect, cpFloat damping, cpFloat dt) {
    cpBodyUpdateVelocity(body, cpvzero, damping, dt);
}

// The same bodies, shapes and materials straight in a chipmunk space.
class BareLevel {
public:
    BareLevel() : _space(kGravityY) {
        for (int i = 0; i < kFloors; ++i) {
            _space.addEdgeBox(kFloorSize, floorAt(i), kFloorMaterial, kBorder);
        }
        for (int i = 0; i < kMovingFloors; ++i) {
            _platforms.push_back(_space.addEdgeBox(kPlatformSize, platformAt(i, 0), kFloorMaterial, kBorder));
        }
        for (int i = 0; i < kEnemies; ++i) {
            addUprightBox(kEnemySize, kEnemyMaterial, enemyAt(i));
        }
        addUprightBox(kHeroSize, kHeroMaterial, heroAt());
        for (int i = 0; i < kShots; ++i) {
            // Chipmunk wants a mass, so it is worked out as density times area; a radius of 12
            // gives an area of about 452.
            const cpFloat mass = kShotMaterial.density * cpAreaForCircle(0, kShotRadius);
            cpBody* body = _space.addBody(cpBodyNew(mass, cpMomentForCircle(mass, 0, kShotRadius, cpvzero)));
            cpBodySetPosition(body, cpv(shotAt(i).x, shotAt(i).y));
            cpBodySetVelocity(body, cpv(shotSpeed(i), 0));
            cpBodySetVelocityUpdateFunc(body, withoutGravity);
            _space.addShape(cpCircleShapeNew(body, kShotRadius, cpvzero), kShotMaterial);
            _shots.push_back(body);
        }
    }

    void frame(int number) {
        for (size_t i = 0; i < _platforms.size(); ++i) {
            const engine::Vec2 at = platformAt(static_cast<int>(i), number);
            cpBodySetPosition(_platforms[i], cpv(at.x, at.y));
            // Chipmunk does not refresh the shapes of a static body by itself; without this call
            // collisions would still be tested where the platform used to be.
            cpSpaceReindexShapesForBody(_space.get(), _platforms[i]);
        }
        for (cpBody* shot : _shots) {
            const cpVect at = cpBodyGetPosition(shot);
            // Only x is wrapped; the height and the velocity carry over, so the shot flies on from
            // the other end.
            cpBodySetPosition(shot, cpv(wrapped(static_cast<float>(at.x)), at.y));
        }
        _space.step(kSubStep, kSubSteps);
    }

private:
    void addUprightBox(const engine::Size& size, const engine::PhysicsMaterial& material,
                       const engine::Vec2& position) {
        const cpFloat mass = material.density * size.width * size.height;
        // An infinite moment of inertia keeps the box from turning, as setRotationEnable(false)
        // does in WorldLevel.
        cpBody* body = _space.addBody(cpBodyNew(mass, INFINITY));
        cpBodySetPosition(body, cpv(position.x, position.y));
        _space.addShape(cpBoxShapeNew(body, size.width, size.height, 0), material);
    }

    // Owns the bodies that the two lists below merely point to.
    bench::BareSpace _space;
    std::vector<cpBody*> _platforms;
    std::vector<cpBody*> _shots;
};

// Being a template, it measures both levels with the same code, one whole call of frame() by the
// steady clock.
template <class Level>
double secondsOf(Level& level, int frame) {
    const auto start = std::chrono::steady_clock::now();
    level.frame(frame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The level's frame, timed, against the bare chipmunk frame of the same bodies in the same run;
// "ratio" is the world's cost over the bare step's.
void BM_BusyLevelFrame(benchmark::State& state) {
    WorldLevel world;
    BareLevel bare;
    int frame = 0;
    // Lets the resting bodies settle for two seconds of game time, so that the first contacts are
    // not part of the measurement.
    for (; frame < kSettleFrames; ++frame) {
        world.frame(frame);
        bare.frame(frame);
    }
    double worldSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        ++frame;
        const double worldFrame = secondsOf(world, frame);
        // The bare frame follows the world's within the same iteration, so a slow spell of the
        // machine tends to weigh on both sums.
        bareSeconds += secondsOf(bare, frame);
        worldSeconds += worldFrame;
        // With manual timing this is all the benchmark counts; the bare frame's time goes only
        // into the counters.
        state.SetIterationTime(worldFrame);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["bare_us"] = bareSeconds / frames * 1e6;
    // If the world takes 150 us against 100 us bare, the ratio is 1.5; a bare sum of zero gives 0
    // in place of a division by zero.
    state.counters["ratio"] = bareSeconds > 0 ? worldSeconds / bareSeconds : 0;
    // Both levels are still alive here, which works because WorldLevel's destructor does not touch
    // its engine pointers and BareLevel frees only chipmunk objects.
    bench::resetEngine();
}
BENCHMARK(BM_BusyLevelFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
