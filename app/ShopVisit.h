#pragma once

#include "base/Vec2.h"

class SceneFrames;
class ShopLayer;
class StartScene;

// The shop as a player uses it, by touches: the main menu's shop button, the shop's tabs, the
// light table's arrows and the price buttons, whose amount and currency are read off the button
// as a player reads them. Each step is traced.
class ShopVisit {
public:
    // By the main menu's shop button; null, after a line saying so, when no shop opens.
    static ShopLayer* open(SceneFrames& frames, StartScene* menu);

    ShopVisit(SceneFrames& frames, ShopLayer* shop) : _frames(frames), _shop(shop) {}

    void openGoldTab();
    void openLightTab();
    // On the light page: reads each light's price through the arrows, goes to the cheapest
    // light sold for gold and taps its price. The light, 0 when none is sold for gold.
    int buyCheapestGoldLight();
    // The shop's close button; true once the shop is gone.
    bool close(StartScene* menu);
    // The trace's name of the shop's page: "cat", "light" or "gold".
    static const char* pageName(const ShopLayer* shop);

private:
    struct Price {
        int amount = 0;
        bool inGold = false;
    };

    void openTab(const engine::Vec2& tab, const char* name);
    void goToLight(int light);
    // The price the chosen light's button shows; false when it shows none (the light is owned).
    bool readPrice(Price* price) const;

    SceneFrames& _frames;
    ShopLayer* _shop;
};
