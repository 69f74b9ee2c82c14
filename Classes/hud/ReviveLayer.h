#pragma once

#include "scene/Layer.h"

namespace engine {
class Menu;
class Ref;
}  // namespace engine

// The panel after the hero's last life: the level list of the map, replay, home and the
// shop. The HUD stands still under it; each button gives the level up.
class ReviveLayer : public engine::Layer {
public:
    // The panel after the hero's last death.
    static constexpr int kLastDeathType = 1;

    static ReviveLayer* create(int type);
    virtual bool init(int type);

    void onEnter() override;
    void onExit() override;

    // The board slides down from above to the window's centre.
    void moveIn();

    engine::Node* getPanelHolder() const { return panelHolder; }
    engine::Menu* getPanelMenu() const { return panelMenu; }

protected:
    ReviveLayer() = default;

private:
    void addGoToShopNode();
    void addMenu(engine::Node* board);
    void swallowTouches();
    void chooseLevelCallback(engine::Ref* sender);
    void replayCallback(engine::Ref* sender);
    void homeCallback(engine::Ref* sender);
    void shopCallback(engine::Ref* sender);
    void fail_chooseLevelAppear();

    int panelType = 0;
    engine::Node* panelHolder = nullptr;
    engine::Menu* panelMenu = nullptr;
};
