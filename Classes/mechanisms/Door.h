#pragma once

#include <memory>

#include "base/Rect.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "nodes/Sprite.h"
#include "scene/Node.h"

class Cat;
class MapLayer;

// A pair of portals the door spell opens: the hero walks into one, shrinks, reappears at the
// other and grows back, and the camera jumps with it. It stands at the tile map's origin, so
// its ends are in the map's coordinates.
class Door : public engine::Node {
public:
    static Door* create(int index, const engine::Vec2& left, const engine::Vec2& right);
    virtual bool init(int index, const engine::Vec2& left, const engine::Vec2& right);

    void update(float dt) override;
    // A pair taken away from a running level lets the hero out of the door state, at once or
    // when the transit under way ends.
    void onExit() override;

    // The pair's index into the level's door flags.
    int getIndex() const { return index; }
    const engine::Size& getLeftContentSize() const;
    const engine::Size& getRightContentSize() const;
    // The thin strips just outside the two ends that put the hero into the door state.
    engine::Rect getLeftBoundingBox() const;
    engine::Rect getRightBoundingBox() const;

protected:
    Door() = default;

private:
    bool addPortal(const engine::Vec2& end, bool mirrored);
    bool isInPassage(const Cat* hero) const;
    void tryTransit(MapLayer* level, Cat* hero);
    void startTransit(MapLayer* level, Cat* hero, bool toRight, bool scrollsLeft);
    bool isOffScreen(const MapLayer* level) const;

    engine::Sprite* leftStencil = nullptr;
    engine::Sprite* rightStencil = nullptr;
    engine::Vec2 leftPos;
    engine::Vec2 rightPos;
    int index = 0;
    // Shared with the steps of a transit, which may outlive the pair.
    std::shared_ptr<bool> removed = std::make_shared<bool>(false);
};
