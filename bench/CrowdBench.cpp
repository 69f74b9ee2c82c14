#include <benchmark/benchmark.h>

#include <time.h>

#include <string>

#include "BenchLevel.h"
#include "core/UserInfo.h"
#include "enemies/Enemy.h"
#include "enemies/N09Rabbit.h"
#include "engine.h"
#include "hero/Cat.h"
#include "stage/MapLayer.h"

namespace {

// Rabbits patrol ledges of 12 columns past the standing hero, a crowd of them to each ledge,
// each walking from the first timed frame and playing its step sound twice a loop. Every size is
// timed over the same minute of game time, all of it with the hero standing and the whole crowd
// walking: a level whose hero is down stops moving its enemies, which would make a crowd that
// is timed for longer look cheaper.
constexpr int kLedgeColumns = 12;
constexpr int kLedges = (bench::BenchLevel::kColumns - bench::BenchLevel::kHeroColumns) / (kLedgeColumns + 1);
constexpr int kPlacesOnALedge = 5;
constexpr float kPlaceSpacing = 150;
constexpr int kWarmUpFrames = 70;
constexpr int kTimedFrames = 3600;
constexpr double kGoalMicroseconds = 0.5;
const char* const kRabbitKey = "npc/n09/n09";

const char* const kRabbitSkeleton =
    R"({"skeleton":{"hash":"bench","spine":"3.6.53","width":190,"height":325},)"
    R"("bones":[{"name":"root"},{"name":"body","parent":"root","y":162}],)"
    R"("slots":[{"name":"body","bone":"body","attachment":"n09_body"}],)"
    R"("skins":{"default":{"body":{"n09_body":{"width":190,"height":325}}}},"events":{"s048":{}},)"
    R"("animations":{"walk":{"bones":{"body":{"rotate":[{"time":0,"angle":0},{"time":0.25,"angle":5},)"
    R"({"time":0.5,"angle":0}]}},"events":[{"time":0.1,"name":"s048"},{"time":0.35,"name":"s048"}]},)"
    R"("jump":{"bones":{"root":{"translate":[{"time":0,"x":0,"y":0},{"time":0.3,"x":0,"y":200},)"
    R"({"time":0.6,"x":0,"y":0}]}}}}})";
const char* const kRabbitAtlas =
    "\nn09.png\nsize: 256,512\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "n09_body\n  rotate: false\n  xy: 2, 2\n  size: 190, 325\n  orig: 190, 325\n  offset: 0, 0\n  index: -1\n";

engine::Vec2 placeOf(int rabbit) {
    const int ledge = rabbit % kLedges;
    const int place = rabbit / kLedges % kPlacesOnALedge - kPlacesOnALedge / 2;
    const float firstColumn = bench::BenchLevel::kHeroColumns + ledge * (kLedgeColumns + 1) + 1;
    const float middle = (firstColumn + kLedgeColumns / 2.0f) * bench::BenchLevel::kTile;
    return engine::Vec2(middle + place * kPlaceSpacing, bench::BenchLevel::kGroundTop + 1);
}

engine::ValueMap rabbitObject() {
    return engine::ValueMap{
        {"name", engine::Value("rabbit")}, {"type", engine::Value("enemy")}, {"id", engine::Value(0)}};
}

bool addRabbits(MapLayer* level, int count) {
    for (int i = 0; i < count; ++i) {
        auto* rabbit = dynamic_cast<N09Rabbit*>(Enemy::create(rabbitObject()));
        if (!rabbit) {
            return false;
        }
        rabbit->setPosition(placeOf(i));
        level->getMap()->addChild(rabbit);
        level->addEnemyToVector(rabbit);
        rabbit->setStatus(N09Rabbit::STATUS_WALK);
    }
    return true;
}

int walkingCount(const MapLayer* level) {
    int walking = 0;
    for (Enemy* enemy : level->enemies) {
        auto* rabbit = dynamic_cast<N09Rabbit*>(enemy);
        walking += rabbit && rabbit->getStatus() == N09Rabbit::STATUS_WALK ? 1 : 0;
    }
    return walking;
}

// The thread's processor time, so that other work on a busy machine stays out of the ratio.
double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double secondsOfFrames(int count) {
    const double start = threadSeconds();
    bench::BenchLevel::stepFrames(count);
    return threadSeconds() - start;
}

class CrowdBench : public bench::LevelFixture {
public:
    void SetUp(const benchmark::State&) override {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->addMemoryFile(std::string(kRabbitKey) + ".json", kRabbitSkeleton);
        files->addMemoryFile(std::string(kRabbitKey) + ".atlas", kRabbitAtlas);
        bench::BenchLevel::Shape shape;
        shape.ledgeColumns = kLedgeColumns;
        if (buildLevel(shape)) {
            UserInfo::getInstance()->setPlayEffectMusic(true);
            bench::BenchLevel::stepFrames(kWarmUpFrames);
        }
    }
};

// The same level is timed first without its crowd, so "per_enemy_us" is what one walking
// rabbit adds to a frame (the goal is 0.5 at every size, which keeps the growth linear) and
// "ratio" is that cost over the goal.
BENCHMARK_DEFINE_F(CrowdBench, Frame)(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    if (!_level || !_level->getCat()) {
        state.SkipWithError("the level could not be built");
        return;
    }
    const double emptyFrame = secondsOfFrames(kTimedFrames) / kTimedFrames;
    if (!addRabbits(_level, count)) {
        state.SkipWithError("the rabbits could not be made");
        return;
    }
    const int heroHp = _level->getCat()->getHp();
    bench::BenchLevel::stepFrames(1);
    engine::Director* director = engine::Director::getInstance();
    const double start = threadSeconds();
    for (auto _ : state) {
        director->stepFrame(bench::BenchLevel::kFrame);
    }
    const double crowdFrame = (threadSeconds() - start) / static_cast<double>(state.iterations());
    if (_level->getCat()->getHp() != heroHp || walkingCount(_level) != count) {
        state.SkipWithError("the crowd did not walk the whole time past a standing hero");
        return;
    }
    const double perEnemy = (crowdFrame - emptyFrame) / count * 1e6;
    state.counters["empty_us"] = emptyFrame * 1e6;
    state.counters["per_enemy_us"] = perEnemy;
    state.counters["ratio"] = perEnemy / kGoalMicroseconds;
    state.counters["walking"] = walkingCount(_level);
}
BENCHMARK_REGISTER_F(CrowdBench, Frame)
    ->ArgName("enemies")
    ->Arg(10)
    ->Arg(50)
    ->Arg(200)
    ->Arg(800)
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
