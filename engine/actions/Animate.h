#pragma once

#include "actions/ActionInterval.h"

namespace engine {

class Animation;
class Sprite;

// Shows an animation's frames on a sprite. It lasts delay units x delay x loops; frame i
// of a loop shows from its start time, and the last frame stays when it ends.
class Animate : public ActionInterval {
public:
    // Null for a null animation.
    static Animate* create(Animation* animation);
    virtual bool initWithAnimation(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return _animation; }

    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Animate() = default;

    Animation* _animation = nullptr;
    Sprite* _sprite = nullptr;
    long _shownIndex = -1;
};

}  // namespace engine
