#pragma once

#include "actions/ActionInstant.h"
#include "base/Vec2.h"

namespace engine {

// Puts its target at a point.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    virtual bool initWithPosition(const Vec2& position);

    void update(float t) override;
    Place* clone() const override { return create(_position); }
    // An instant has no direction: the same placement.
    Place* reverse() const override { return create(_position); }

protected:
    Place() = default;

private:
    Vec2 _position;
};

}  // namespace engine
