#pragma once

#include "base/Vec2.h"
#include "scene/Node.h"

namespace engine {

class Sprite;

// Shows part of a sprite, as a radial sweep or a bar, by percentage. The sprite is kept
// (retained) but is not a child; the timer takes its size and passes its opacity and
// colour on to its children.
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    static constexpr float kMinPercentage = 0;
    static constexpr float kMaxPercentage = 100;

    static ProgressTimer* create(Sprite* sprite);
    ~ProgressTimer() override;

    // A null sprite gives an empty timer of size 0.
    virtual bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return _sprite; }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    // Clamped to [0, 100].
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setMidpoint(const Vec2& midpoint) { _midpoint = midpoint; }
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate) { _barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return _barChangeRate; }
    void setReverseDirection(bool reverse) { _reverseDirection = reverse; }
    bool isReverseDirection() const { return _reverseDirection; }

protected:
    ProgressTimer();

private:
    Sprite* _sprite = nullptr;
    Type _type = Type::RADIAL;
    float _percentage = 0;
    Vec2 _midpoint = Vec2::ANCHOR_MIDDLE;
    Vec2 _barChangeRate = Vec2(1, 1);
    bool _reverseDirection = false;
};

}  // namespace engine
