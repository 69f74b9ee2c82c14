#pragma once

#include "scene/Layer.h"

namespace engine {
class Event;
class Menu;
class Ref;
class Sprite;
class Touch;
class TouchListener;
}  // namespace engine

// The main menu's settings panel: music and effects switches, the credits and the exit notice.
// A touch off its buttons closes it.
class MusicLayer : public engine::Layer {
public:
    enum Tag {
        TAG_PANEL = 1,
        // Under the main menu scene.
        TAG_IN_MENU = 7,
    };

    static MusicLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // The panel's menu and its closing touch together.
    void setMenuEnable(bool enabled);

    void musicCallBack(engine::Ref* sender);
    void effectCallBack(engine::Ref* sender);
    void aboutCallback(engine::Ref* sender);
    void exitCallback(engine::Ref* sender);

protected:
    MusicLayer() = default;

private:
    void addAndroidUi();
    engine::Sprite* addCaption(const char* frame, bool fromTop);
    void addSwitch(engine::Sprite* caption, bool on, void (MusicLayer::*handler)(engine::Ref*));

    engine::Menu* menu = nullptr;
    engine::TouchListener* touchListener = nullptr;
};
