#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "BareSpace.h"
#include "BenchEngine.h"
#include "engine.h"

namespace {

// A level's standing floors: edge boxes in a row in the map, which is the world's root and
// scrolls under them as the hero walks. The same bodies are also built straight in chipmunk, so
// that one run shows what the world adds to the bare step.
constexpr float kFloorSpan = 200;
const engine::Size kFloorSize(180, 40);
constexpr float kFloorY = 100;
constexpr float kBorder = 1;
const engine::PhysicsMaterial kFloorMaterial(1, 0, 1);
constexpr int kFloorContactBits = 16;
constexpr float kGravityY = -900;
constexpr float kSubStep = 1.0f / 180;
constexpr int kSubSteps = 3;
constexpr float kScrollPerFrame = 8;
// A frame of standing floors takes well under a microsecond, so frames are timed in runs.
constexpr int kFramesPerSample = 64;

engine::Vec2 floorAt(int i) { return engine::Vec2(i * kFloorSpan, kFloorY); }

class WorldFloors {
public:
    explicit WorldFloors(int floors) : _levelWidth(floors * kFloorSpan) {
        engine::Scene* scene = engine::Scene::createWithPhysics();
        _world = scene->getPhysicsWorld();
        _world->setGravity(engine::Vec2(0, kGravityY));
        _world->setAutoStep(false);
        _map = engine::Node::create();
        scene->addChild(_map);
        _world->setRoot(_map);
        for (int i = 0; i < floors; ++i) {
            engine::PhysicsBody* body = engine::PhysicsBody::createEdgeBox(kFloorSize, kFloorMaterial, kBorder);
            body->setContactTestBitmask(kFloorContactBits);
            engine::Node* floor = engine::Node::create();
            floor->setPosition(floorAt(i));
            floor->setPhysicsBody(body);
            _map->addChild(floor);
        }
        bench::startScene(scene);
    }

    void frame(int number) {
        _map->setPositionX(-std::fmod(kScrollPerFrame * number, _levelWidth));
        for (int i = 0; i < kSubSteps; ++i) {
            _world->step(kSubStep);
        }
    }

private:
    float _levelWidth;
    engine::PhysicsWorld* _world;
    engine::Node* _map;
};

// The same floors, shapes and material straight in a chipmunk space.
class BareFloors {
public:
    explicit BareFloors(int floors) : _space(kGravityY) {
        for (int i = 0; i < floors; ++i) {
            _space.addEdgeBox(kFloorSize, floorAt(i), kFloorMaterial, kBorder);
        }
    }

    void frame(int) { _space.step(kSubStep, kSubSteps); }

private:
    bench::BareSpace _space;
};

template <class Floors>
double secondsOfFrames(Floors& floors, int& frame) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFramesPerSample; ++i) {
        floors.frame(++frame);
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The world's frames of range(0) standing floors against the bare chipmunk frames of the same
// bodies in the same run. An iteration is a run of frames; "world_us" and "bare_us" are per frame,
// "ratio" is the world's cost over the bare step's.
void BM_StaticFloorsFrame(benchmark::State& state) {
    const int floors = static_cast<int>(state.range(0));
    WorldFloors world(floors);
    BareFloors bare(floors);
    int worldFrame = 0;
    int bareFrame = 0;
    double worldSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const double sample = secondsOfFrames(world, worldFrame);
        bareSeconds += secondsOfFrames(bare, bareFrame);
        worldSeconds += sample;
        state.SetIterationTime(sample);
    }
    const double frames = static_cast<double>(state.iterations()) * kFramesPerSample;
    state.counters["world_us"] = worldSeconds / frames * 1e6;
    state.counters["bare_us"] = bareSeconds / frames * 1e6;
    state.counters["ratio"] = bareSeconds > 0 ? worldSeconds / bareSeconds : 0;
    bench::resetEngine();
}
BENCHMARK(BM_StaticFloorsFrame)
    ->ArgName("floors")
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Arg(800)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace
