/*
 * Times whole director frames over a flat tree of 10,000 siblings, with actions and timers running
 * on some of them.
 */
#include <benchmark/benchmark.h>

#include "BenchEngine.h"
#include "engine.h"

namespace {

// A busy scene: 10,000 nodes, 1,000 of them running an endless action and 500 a timer.
constexpr int kNodes = 10000;
constexpr int kActionEvery = 10;
// A multiple of kActionEvery, so each node with a timer also runs an action.
constexpr int kTimerEvery = 20;
constexpr int kZLevels = 7;

// The two moves cancel out, so a node is back at its start after each 1.25-second cycle, or 75
// frames, however long the run.
engine::Action* wanderForever() {
    return engine::RepeatForever::create(engine::Sequence::create(engine::MoveBy::create(0.5f, engine::Vec2(8, 0)),
                                                                  engine::RotateBy::create(0.25f, 90),
                                                                  engine::MoveBy::create(0.5f, engine::Vec2(-8, 0))));
}

void BM_NodeTreeFrame(benchmark::State& state) {
    auto* scene = engine::Scene::create();
    long timerCalls = 0;
    for (int i = 0; i < kNodes; ++i) {
        engine::Node* node = engine::Node::create();
        scene->addChild(node, i % kZLevels);
        if (i % kActionEvery == 0) {
            node->runAction(wanderForever());
        }
        if (i % kTimerEvery == 0) {
            // Captures a local by reference, so the engine is reset before the function returns.
            node->schedule([&timerCalls](float) { ++timerCalls; }, "bench");
        }
    }
    bench::startScene(scene);
    engine::Director* director = engine::Director::getInstance();
    for (auto _ : state) {
        director->stepFrame(1.0f / 60);
    }
    benchmark::DoNotOptimize(timerCalls);
    bench::resetEngine();
}
BENCHMARK(BM_NodeTreeFrame);

}  // namespace
