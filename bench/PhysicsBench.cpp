/*
 * Times physics stepping alone, without drawing, for 250 bodies laid out on a grid under one map
 * node. Setup builds the scene and starts it before the timed loop; each iteration then
 * repositions the platforms, optionally the map, and steps the world by hand. The two registered
 * arguments run the same load with the map still and scrolling, so their difference is the price
 * of the scroll.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchEngine.h"
#include "engine.h"

namespace {

constexpr int kStaticBoxes = 200;
constexpr int kMovingBoxes = 30;
constexpr int kDynamicBodies = 20;
constexpr int kColumns = 20;
constexpr float kCell = 150;
constexpr float kSubStep = 1.0f / 180;
const engine::PhysicsMaterial kFloorMaterial(1, 0, 1);

engine::Node* addBodyNode(engine::Node* parent, engine::PhysicsBody* body, const engine::Vec2& position) {
    engine::Node* node = engine::Node::create();
    node->setPosition(position);
    node->setPhysicsBody(body);
    parent->addChild(node);
    return node;
}

// Fills rows of 20 from the left: index 25 with offset 75 is column 5 of row 1, at (750, 225).
engine::Vec2 cellPosition(int index, float rowOffset) {
    return engine::Vec2((index % kColumns) * kCell, (index / kColumns) * kCell + rowOffset);
}

// A level's physics frame: three sub-steps, moving platforms, and with range(0) = 1 the map
// scrolling under everything. The map is not the world's root here, so every body follows it
// each sub-step: the cost of an ancestor that moves below the root.
void BM_PhysicsLevelFrame(benchmark::State& state) {
    const bool scrolling = state.range(0) != 0;
    engine::Scene* scene = engine::Scene::createWithPhysics();
    engine::PhysicsWorld* world = scene->getPhysicsWorld();
    world->setGravity(engine::Vec2(0, -900));
    // Leaves the explicit steps in the loop as what advances the world.
    world->setAutoStep(false);
    engine::Node* map = engine::Node::create();
    scene->addChild(map);
    for (int i = 0; i < kStaticBoxes; ++i) {
        addBodyNode(map, engine::PhysicsBody::createEdgeBox(engine::Size(120, 40), kFloorMaterial), cellPosition(i, 0));
    }
    std::vector<engine::Node*> platforms;
    for (int i = 0; i < kMovingBoxes; ++i) {
        platforms.push_back(addBodyNode(map, engine::PhysicsBody::createEdgeBox(engine::Size(100, 20), kFloorMaterial),
                                        cellPosition(i, 75)));
    }
    for (int i = 0; i < kDynamicBodies; ++i) {
        addBodyNode(map, engine::PhysicsBody::createBox(engine::Size(30, 30), kFloorMaterial), cellPosition(i, 40));
    }
    bench::startScene(scene);

    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // Added to the platform's home cell rather than its last position, so it never drifts more
        // than 20 away.
        const float swing = 20 * std::sin(frame * 0.05f);
        for (int i = 0; i < kMovingBoxes; ++i) {
            platforms[static_cast<size_t>(i)]->setPositionX(cellPosition(i, 75).x + swing);
        }
        if (scrolling) {
            // Runs from 0 down to -499.5, then jumps back to 0 at every thousandth frame.
            map->setPositionX(-0.5f * static_cast<float>(frame % 1000));
        }
        for (int i = 0; i < 3; ++i) {
            world->step(kSubStep);
        }
    }
    bench::resetEngine();
}
BENCHMARK(BM_PhysicsLevelFrame)->Arg(0)->Arg(1);

}  // namespace
