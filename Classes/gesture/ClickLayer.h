#pragma once

#include "base/Vec2.h"
#include "scene/Layer.h"

class MapLayer;
class StonePuzzle;

// Taps on the level's puzzle stones, music boxes and the companion light. A touch that begins on one of them
// is taken whole, so it neither flicks a stone nor draws a spell.
class ClickLayer : public engine::Layer {
public:
    static ClickLayer* create();
    bool init() override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // Set by the light when it points at the first puzzle stone; the next tap on a stone clears it.
    bool isPuzzleGuide = false;

protected:
    ClickLayer() = default;

private:
    MapLayer* getMapLayer() const;
    // False when the tap's handling ends at this stone.
    bool tapPuzzle(StonePuzzle* stone, MapLayer* mapLayer);
    void showTip(MapLayer* mapLayer, int id);
    bool isOnLight(MapLayer* mapLayer, const engine::Vec2& onMap) const;
};
