#pragma once

#include "scene/Layer.h"

class TipLayer : public engine::Layer {
public:
    static TipLayer* create(int kind, engine::Node* owner, int, int, int);
    virtual bool init(int kind, engine::Node* owner, int, int, int);

    // Pauses the trees of the parent's other children; those tagged 1000 keep running.
    void pause() override;
    void moveIn();

protected:
    TipLayer() = default;

private:
    engine::Node* _panelHolder = nullptr;
};
