#pragma once

#include "base/Vec2.h"
#include "scene/Layer.h"

class MapLayer;

// Flicks the stones of the stone spell: a straight line drawn from a resting stone sends it flying.
class NormalTouchLayer : public engine::Layer {
public:
    static NormalTouchLayer* create();
    bool init() override;

    void clickCallback(int kind, engine::Vec2 end);
    void gestureCallback(int kind, engine::Vec2 begin, engine::Vec2 end, float minX, float maxX, float minY,
                         float maxY);
    void launchSpecialBullet(int kind, engine::Vec2 begin, engine::Vec2 end);
    void removeSpecialBullet(engine::Node* stone);
    // Whether a touch beginning at this scene point is this layer's: it lies on a stone or a tappable item.
    bool isAreaContaintsPos(const engine::Vec2& pos);

protected:
    NormalTouchLayer() = default;

private:
    MapLayer* getMapLayer() const;
};
