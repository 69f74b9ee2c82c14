#pragma once

#include "base/Vector.h"
#include "scene/Layer.h"

namespace engine {
class Event;
class Label;
class Touch;
}  // namespace engine

// The modal please-wait panel shown while the game server or a video is awaited: a row of
// zero to four dots that grows every half second. It takes every touch and never goes by itself;
// whoever ends the wait removes it.
class WaitLayer : public engine::Layer {
public:
    static WaitLayer* create();
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    void pointUpdate(float dt);
    size_t getDotCount() const { return dots.size(); }

protected:
    WaitLayer() = default;

private:
    void addPanel();
    void swallowTouches();

    int dotCounter = 0;
    engine::Vector<engine::Label*> dots;
};
