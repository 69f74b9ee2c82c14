#pragma once

#include "scene/Layer.h"

// The panel that sells lives after the last one is lost.
class ReviveLayer : public engine::Layer {
public:
    static ReviveLayer* create(int type);
    virtual bool init(int type);

    // The panel drops into view from above the window.
    void moveIn();

protected:
    ReviveLayer() = default;

private:
    engine::Node* _panelHolder = nullptr;
};
