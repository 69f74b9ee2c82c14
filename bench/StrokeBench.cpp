#include <benchmark/benchmark.h>

#include <vector>

#include "engine.h"
#include "gesture/CTouchManager.h"
#include "resources/FileUtils.h"
#include "resources/TextureCache.h"

namespace {

// A wall clock that moves only when told, so that every press is long enough to be a stroke.
class SteppedClock : public engine::Clock {
public:
    void advance(int64_t millis) { now += millis; }
    int64_t nowMillis() const override { return now; }
    double nowSeconds() const override { return static_cast<double>(now) / 1000.0; }
    std::tm localTime(std::time_t) const override { return std::tm(); }
    std::time_t makeTime(std::tm) const override { return 0; }

private:
    int64_t now = 1'700'000'000'000;
};

const char* const kEndlessParticle =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
    "<key>duration</key><real>-1</real><key>maxParticles</key><integer>50</integer></dict></plist>";

class StrokeOwner : public engine::Layer {
public:
    static StrokeOwner* create() {
        auto* owner = new StrokeOwner();
        owner->init();
        owner->autorelease();
        return owner;
    }
    void clickCallback(int, engine::Vec2) {}
    void gestureCallback(int gestureKind, engine::Vec2, engine::Vec2, float, float, float, float) {
        kind = gestureKind;
    }
    int kind = 0;
};

// A rightward spell stroke of 40 move events, drawn by hand: a little off a straight line.
std::vector<engine::Vec2> handDrawnLine() {
    std::vector<engine::Vec2> moves;
    for (int i = 0; i < 40; ++i) {
        moves.emplace_back(300.0f + 12.0f * static_cast<float>(i), 700.0f - static_cast<float>(i % 4));
    }
    return moves;
}

// From the touch's end to the owner's callback: effects removed, the stroke recognised against the magic
// set and reported; the begin and the moves are not timed.
void BM_StrokeEndToCallback(benchmark::State& state) {
    engine::setLogEcho(false);
    SteppedClock clock;
    engine::Clock::install(&clock);
    auto* director = engine::Director::getInstance();
    director->getTextureCache()->registerImage("Effect/steak.png", engine::Size(16, 16));
    engine::FileUtils::getInstance()->addMemoryFile("Effect/TouchEffect.plist", kEndlessParticle);
    auto* scene = engine::Scene::create();
    StrokeOwner* owner = StrokeOwner::create();
    scene->addChild(owner);
    owner->addChild(CTouchManager::create(CTouchManager::TOUCH_MAGIC, owner,
                                          static_cast<CTouchManager::ClickCallback>(&StrokeOwner::clickCallback),
                                          static_cast<CTouchManager::GestureCallback>(&StrokeOwner::gestureCallback)));
    director->runWithScene(scene);
    director->stepFrame(0);
    engine::EventDispatcher* dispatcher = director->getEventDispatcher();
    const std::vector<engine::Vec2> moves = handDrawnLine();

    for (auto _ : state) {
        state.PauseTiming();
        dispatcher->dispatchTouchBegan(0, moves.front());
        for (const engine::Vec2& move : moves) {
            dispatcher->dispatchTouchMoved(0, move);
        }
        clock.advance(200);
        state.ResumeTiming();
        dispatcher->dispatchTouchEnded(0, moves.back());
    }
    benchmark::DoNotOptimize(owner->kind);
    engine::Director::destroyInstance();
    engine::FileUtils::destroyInstance();
    engine::AutoreleasePool::destroyInstance();
    engine::Clock::install(nullptr);
    engine::setLogEcho(true);
}
BENCHMARK(BM_StrokeEndToCallback);

}  // namespace
