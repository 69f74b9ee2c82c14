#pragma once

#include "scene/Layer.h"

// The credits, opened over the settings panel, which stays inert beneath them.
class ProducerLayer : public engine::Layer {
public:
    enum Tag {
        // Under the running scene.
        TAG_IN_SCENE = 6,
    };

    static ProducerLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

protected:
    ProducerLayer() = default;

private:
    void addCloseButton();
};
