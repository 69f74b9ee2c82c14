#pragma once

#include "scene/Scene.h"

// The main menu.
class StartScene : public engine::Scene {
public:
    static StartScene* create();
    bool init() override;

    // The one menu that holds every main-menu button.
    void setMenuEnable(bool enabled);
    bool isMenuEnabled() const { return menuEnabled; }
    // Timer handlers of the free-diamond video; the elapsed time is ignored.
    void showAdFailTip(float dt);
    void watchAdsSuccess(float dt);

protected:
    StartScene() = default;

private:
    bool menuEnabled = true;
};
