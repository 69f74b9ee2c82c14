#pragma once

#include "scene/Layer.h"

namespace engine {
class Event;
class Node;
class Sprite;
class Touch;
}  // namespace engine

// The main menu's share panel: three WeChat targets, each an icon under a turning halo. A
// share is made only when the finger is lifted on the icon it went down on.
class WeiXinLayer : public engine::Layer {
public:
    enum SHARE_TARGET { SHARE_FRIEND = 0, SHARE_MOMENTS = 1, SHARE_FAVOURITES = 2 };

    static WeiXinLayer* create();
    ~WeiXinLayer() override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void wxCallback(int target);

    engine::Sprite* getIcon(int target) const;
    engine::Sprite* getHalo(int target) const;
    engine::Sprite* getHighlight() const { return highlight; }

protected:
    WeiXinLayer() = default;

private:
    void addBackGround();
    void addWeiXin();
    void addSmallFairy();
    void turnHalo(engine::Sprite* halo);
    // The touch is over: the highlight goes out and the icon's halo turns again.
    void endTouch();
    int targetOf(const engine::Sprite* icon) const;

    engine::Sprite* friendIcon = nullptr;
    engine::Sprite* momentsIcon = nullptr;
    engine::Sprite* favouritesIcon = nullptr;
    engine::Sprite* friendHalo = nullptr;
    engine::Sprite* momentsHalo = nullptr;
    engine::Sprite* favouritesHalo = nullptr;
    engine::Sprite* highlight = nullptr;
    bool isTouching = false;
    engine::Sprite* touchedIcon = nullptr;
    engine::Node* panel = nullptr;
};
