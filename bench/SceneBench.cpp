#include <benchmark/benchmark.h>

#include "engine.h"

namespace {

void BM_NodeTreeFrame(benchmark::State& state) {
    auto* director = engine::Director::getInstance();
    auto* scene = engine::Scene::create();
    for (int i = 0; i < 10000; ++i) {
        scene->addChild(engine::Node::create(), i % 7);
    }
    director->runWithScene(scene);
    director->stepFrame(0);
    for (auto _ : state) {
        director->stepFrame(1.0f / 60);
    }
    engine::Director::destroyInstance();
    engine::AutoreleasePool::destroyInstance();
}
BENCHMARK(BM_NodeTreeFrame);

}  // namespace
