#pragma once

#include "scene/Layer.h"

// The collection book opened from the main menu: the turning halo, the book on its card pages
// and a close button.
class CardBookLayer : public engine::Layer {
public:
    static CardBookLayer* create();

    void onEnter() override;
    void onExit() override;
    bool init() override;

protected:
    CardBookLayer() = default;

private:
    void addHaloBackGround();
    void addBook();
    void addCloseButton();
};
