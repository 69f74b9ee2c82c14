#pragma once

#include "scene/Layer.h"

namespace engine {
class Menu;
class MenuItem;
class Ref;
}  // namespace engine

// The pause panel over a level: the level and the HUD stand still while it is up, every touch
// ends at it, and its buttons lead to the map's level list, back to the level or home.
class PauseLayer : public engine::Layer {
public:
    static PauseLayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    void chooseLevelCallback(engine::Ref* sender);
    void resumeCallback(engine::Ref* sender);
    void homeCallback(engine::Ref* sender);
    // The level list's second half, once the buttons have faded.
    void chooseLevelAppear(engine::Node* menu);

    engine::Menu* getButtonMenu() const { return buttonMenu; }

protected:
    PauseLayer() = default;

private:
    bool addButtons();
    void swallowTouches();

    engine::Menu* buttonMenu = nullptr;
};
