#pragma once

#include "core/UserInfo.h"
#include "scene/Layer.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

// The modal choice of running or risk mode before the world map opens.
class RunningOrRisk : public engine::Layer {
public:
    enum Tag {
        TAG_RUNNING = 1,
        TAG_RISK = 2,
    };

    static RunningOrRisk* create();
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    RunningOrRisk() = default;

private:
    void addBackdrop();
    engine::Sprite* addModeFrame(int tag, const char* picture, float offsetY);
    void addBackButton();
    void listenToTouches();
    engine::Sprite* frameAt(engine::Touch* touch) const;
    bool holds(engine::Sprite* frame, engine::Touch* touch) const;
    void showMarker(engine::Sprite* frame);
    // The press is over: the marker goes, and the frame pressed is handed back.
    engine::Sprite* endPress();
    void choose(UserInfo::GAME_MODE gameMode);

    bool isPressed = false;
    engine::Sprite* pressedFrame = nullptr;
    // Made on the first press, then shown again on each later one.
    engine::Sprite* marker = nullptr;
};
