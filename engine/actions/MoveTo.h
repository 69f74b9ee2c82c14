#pragma once

#include "actions/MoveBy.h"

namespace engine {

// Moves its target to a point: a move by the distance from where the target stands when the
// action starts, so it adds up with other moves like MoveBy does.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool initWithDuration(float duration, const Vec2& position) override;

    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    // A move to a point has no inverse.
    MoveTo* reverse() const override { return nullptr; }

    const Vec2& getEndPosition() const { return _endPosition; }

protected:
    MoveTo() = default;

private:
    Vec2 _endPosition;
};

}  // namespace engine
