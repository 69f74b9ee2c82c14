#pragma once

#include "actions/ActionInterval.h"
#include "base/Vec2.h"

namespace engine {

// Moves its target by a distance in a number of hops of a given height. Like MoveBy it only
// adds what it advanced since the step before, so it combines with other moves.
class JumpBy : public ActionInterval {
public:
    // Null, with a log line, for a negative number of jumps.
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    virtual bool initWithDuration(float duration, const Vec2& delta, float height, int jumps);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

    const Vec2& getDelta() const { return _delta; }
    float getHeight() const { return _height; }
    int getJumps() const { return _jumps; }

protected:
    JumpBy() = default;

    Vec2 _delta;
    float _height = 0;
    int _jumps = 0;

private:
    Vec2 _applied;
};

}  // namespace engine
