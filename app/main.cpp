// Desktop host: boots the engine headless and runs a short demo scene for a fixed number
// of frames, printing a trace of what happened.
#include <cstdio>

#include "engine.h"

namespace {

constexpr int kFrames = 180;
constexpr float kFrameSeconds = 1.0f / 60;
// The walker bobs up and down, rests, and reports each round.
constexpr float kBobSeconds = 0.5f;
constexpr float kBobHeight = 40;
constexpr float kRestSeconds = 0.25f;

class DemoLayer : public engine::Layer {
public:
    static DemoLayer* create() {
        auto* layer = new DemoLayer();
        if (layer->init()) {
            layer->autorelease();
            return layer;
        }
        delete layer;
        return nullptr;
    }

    bool init() override {
        if (!Layer::init()) {
            return false;
        }
        _walker = engine::Sprite::create();
        _walker->setContentSize(engine::Size(64, 64));
        _walker->setPosition(100, 300);
        addChild(_walker, 1, 7);
        _walker->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::MoveBy::create(kBobSeconds, engine::Vec2(0, kBobHeight)),
            engine::MoveBy::create(kBobSeconds, engine::Vec2(0, -kBobHeight)), engine::DelayTime::create(kRestSeconds),
            engine::CallFunc::create([this] { bobbed(); }))));
        scheduleUpdate();
        schedule(&DemoLayer::tick, 1.0f);
        return true;
    }

    void update(float dt) override { _walker->setPositionX(_walker->getPositionX() + 120 * dt); }

private:
    void tick(float) {
        ++_ticks;
        std::printf("t=%ds walker at (%.1f, %.1f), frame %llu\n", _ticks, _walker->getPositionX(),
                    _walker->getPositionY(),
                    static_cast<unsigned long long>(engine::Director::getInstance()->getTotalFrames()));
    }

    void bobbed() {
        ++_bobs;
        std::printf("bob %d done, walker at (%.1f, %.1f), frame %llu\n", _bobs, _walker->getPositionX(),
                    _walker->getPositionY(),
                    static_cast<unsigned long long>(engine::Director::getInstance()->getTotalFrames()));
    }

    engine::Sprite* _walker = nullptr;
    int _ticks = 0;
    int _bobs = 0;
};

}  // namespace

int main() {
    auto* director = engine::Director::getInstance();
    auto* scene = engine::Scene::create();
    scene->addChild(DemoLayer::create());
    director->runWithScene(scene);
    for (int i = 0; i < kFrames; ++i) {
        director->stepFrame(kFrameSeconds);
    }
    std::printf("ran %llu frames\n", static_cast<unsigned long long>(director->getTotalFrames()));
    engine::Director::destroyInstance();
    engine::AutoreleasePool::destroyInstance();
    return 0;
}
