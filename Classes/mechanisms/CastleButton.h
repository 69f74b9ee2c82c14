#pragma once

#include "base/Rect.h"
#include "base/Vec2.h"
#include "base/Vector.h"
#include "mechanisms/ButtonFloor.h"
#include "nodes/Sprite.h"
#include "scene/Node.h"

// A pressure button: a solid base and a plate in front of it that whatever presses in pushes
// toward the base. Pushed to within a few pixels of the base it counts as pressed and sends its
// floors to their ends; once nothing touches the plate's rest place the floors travel home.
class CastleButton : public engine::Node {
public:
    // The side on which the plate stands out from the base.
    enum DIR {
        DIR_LEFT = 0,
        DIR_RIGHT = 1,
        DIR_UP = 2,
        DIR_DOWN = 3,
    };

    // Besides the hero, the level's other solid nodes press it when isEffectByMoveFloor is set,
    // and the hero's stones otherwise.
    static CastleButton* create(DIR dir, bool isEffectByMoveFloor);
    virtual bool init(DIR dir, bool isEffectByMoveFloor);

    // The base's box in the tile map; the plate is not part of it.
    engine::Rect getBoundingBox() const override;
    void update(float dt) override;

    engine::Sprite* getBaseSp() const { return baseSp; }
    engine::Sprite* getPlateSp() const { return plateSp; }
    void setDir(DIR value);
    DIR getDir() const { return dir; }
    // Starts the floors forward when pressed and home when released; nothing when unchanged.
    void setStepOn(bool pressed);
    bool isStepOnButton() const { return isStepOn; }
    bool isblockTouchButton(const engine::Rect& rect) const;
    void addFloor(ButtonFloor* floor) { floors.pushBack(floor); }
    const engine::Vector<ButtonFloor*>& getFloors() const { return floors; }

protected:
    CastleButton() = default;

private:
    void layOut();
    void collectPressers();
    engine::Rect plateRect(const engine::Vec2& platePos) const;
    // The plate's current box, and its rest box with the margin of wall buttons.
    engine::Rect currentPlateRect() const;
    engine::Rect restPlateRect() const;
    bool pushPlateIn(const engine::Rect& plate);
    bool followPresserOut(const engine::Rect& plate);
    bool isPressedAt(const engine::Rect& plate) const;
    void startForward(ButtonFloor* floor);
    void startReturn(ButtonFloor* floor);

    DIR dir = DIR_UP;
    bool isEffectByMoveFloor = false;
    bool isStepOn = false;
    engine::Sprite* baseSp = nullptr;
    engine::Sprite* plateSp = nullptr;
    engine::Vec2 plateRestPos;
    engine::Vector<ButtonFloor*> floors;
    engine::Vector<engine::Node*> pressers;
};
