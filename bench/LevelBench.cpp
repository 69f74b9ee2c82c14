#include <benchmark/benchmark.h>

#include <chrono>

#include "BenchLevel.h"
#include "engine.h"
#include "hero/Cat.h"
#include "stage/MapLayer.h"

namespace {

// Past the first second, when the level steps its world itself.
constexpr int kWarmUpFrames = 70;
// The hero turns before it reaches either end, so every timed frame is a walking one.
constexpr float kTurnMargin = 1500;

void walk(Cat* hero, Cat::DIR dir) {
    hero->setDir(dir);
    hero->setAttackStatus(Cat::STATUS_WALK, hero->getAttackStatus());
    hero->setStatus(Cat::STATUS_WALK);
}

class LevelBench : public bench::LevelFixture {
public:
    void SetUp(const benchmark::State&) override {
        if (!buildLevel(bench::BenchLevel::Shape())) {
            return;
        }
        walk(_level->getCat(), Cat::DIR_RIGHT);
        bench::BenchLevel::stepFrames(kWarmUpFrames);
    }
};

// Walking scrolls the map; being the physics world's root, it moves no floor body, so a walking
// frame costs about what a standing one does.
BENCHMARK_DEFINE_F(LevelBench, Frame)(benchmark::State& state) {
    if (!_level) {
        state.SkipWithError("the level could not be built");
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    Cat* hero = _level->getCat();
    if (state.range(0) == 0) {
        hero->setStatus(Cat::STATUS_STAND);
    }
    const float mapWidth = _level->getMap()->getContentSize().width;
    for (auto _ : state) {
        director->stepFrame(bench::BenchLevel::kFrame);
        const float x = hero->getPositionX();
        if (hero->getStatus() != Cat::STATUS_WALK) {
            continue;
        }
        if (hero->getDir() == Cat::DIR_RIGHT && x > mapWidth - kTurnMargin) {
            walk(hero, Cat::DIR_LEFT);
        } else if (hero->getDir() == Cat::DIR_LEFT && x < kTurnMargin) {
            walk(hero, Cat::DIR_RIGHT);
        }
    }
    state.counters["mapX"] = _level->getMap()->getPositionX();
}
BENCHMARK_REGISTER_F(LevelBench, Frame)->ArgName("walking")->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

double secondsOfFrame() {
    const auto start = std::chrono::steady_clock::now();
    engine::Director::getInstance()->stepFrame(bench::BenchLevel::kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A standing level's frame, which changes nothing drawn, against the same frame after a node of
// the map was shown or hidden, when the director walks the whole tree as it once did every frame;
// "ratio" is the steady frame's cost over the walking one's.
BENCHMARK_DEFINE_F(LevelBench, FrameAgainstWholeVisit)(benchmark::State& state) {
    if (!_level) {
        state.SkipWithError("the level could not be built");
        return;
    }
    _level->getCat()->setStatus(Cat::STATUS_STAND);
    engine::Node* marker = engine::Node::create();
    _level->getMap()->addChild(marker);
    bench::BenchLevel::stepFrames(1);
    double steadySeconds = 0;
    double visitedSeconds = 0;
    for (auto _ : state) {
        marker->setVisible(!marker->isVisible());
        visitedSeconds += secondsOfFrame();
        const double steady = secondsOfFrame();
        steadySeconds += steady;
        state.SetIterationTime(steady);
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["whole_visit_us"] = visitedSeconds / frames * 1e6;
    state.counters["ratio"] = visitedSeconds > 0 ? steadySeconds / visitedSeconds : 0;
}
BENCHMARK_REGISTER_F(LevelBench, FrameAgainstWholeVisit)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
