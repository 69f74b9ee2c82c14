#pragma once

#include "actions/JumpBy.h"

namespace engine {

// Jumps its target to a point: a jump by the distance from where the target stands when the
// action starts.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
    bool initWithDuration(float duration, const Vec2& position, float height, int jumps) override;

    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    // A jump to a point has no inverse.
    JumpTo* reverse() const override { return nullptr; }

    const Vec2& getEndPosition() const { return _endPosition; }

protected:
    JumpTo() = default;

private:
    Vec2 _endPosition;
};

}  // namespace engine
