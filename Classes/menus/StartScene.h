#pragma once

#include "scene/Scene.h"

// The main menu.
class StartScene : public engine::Scene {
public:
    static StartScene* create();
    bool init() override;

    // Popups over the menu switch its buttons off while they are open.
    void setMenuEnable(bool enabled) { menuEnabled = enabled; }
    bool isMenuEnabled() const { return menuEnabled; }

protected:
    StartScene() = default;

private:
    bool menuEnabled = true;
};
