#pragma once

#include "actions/ActionInterval.h"
#include "base/Vec2.h"

namespace engine {

// Moves its target by a distance. Each step adds only what the move advanced since the step
// before to the current position, so moves running together add up and what code or physics
// does to the position between frames is kept.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    virtual bool initWithDuration(float duration, const Vec2& delta);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

    const Vec2& getDelta() const { return _delta; }

protected:
    MoveBy() = default;

    Vec2 _delta;

private:
    Vec2 _applied;
};

}  // namespace engine
