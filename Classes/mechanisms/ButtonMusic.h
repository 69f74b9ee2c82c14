#pragma once

#include <string>

#include "base/Rect.h"
#include "base/Vec2.h"
#include "base/Vector.h"
#include "nodes/Sprite.h"
#include "scene/Node.h"

// A musical pressure plate of the plate-order puzzle: a plate that sinks into its base under
// whatever stands on it, and sounds and reports once per descent.
class ButtonMusic : public engine::Node {
public:
    static ButtonMusic* create(const std::string& musicPath);
    virtual bool init(const std::string& musicPath);

    // The base standing on the plate's position: what walkers and the block tests see.
    engine::Rect getBoundingBox() const override;
    void update(float dt) override;

    engine::Sprite* getBaseSp() const { return base; }
    engine::Sprite* getPlateSp() const { return plate; }
    const std::string& getMusicPath() const { return musicPath; }
    bool isStepOn() const { return stepOn; }
    void setStepOn(bool on);
    bool isblockTouchButton(const engine::Rect& rect) const;

protected:
    ButtonMusic() = default;

private:
    void collectPressers();
    engine::Rect plateRect(float plateY) const;
    bool pushPlateIn(const engine::Rect& plateBox);
    bool followPresserOut(const engine::Rect& plateBox);

    bool stepOn = false;
    engine::Sprite* base = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Vec2 restPos;
    engine::Vector<engine::Node*> pressers;
    std::string musicPath;
};
