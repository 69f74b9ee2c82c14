#pragma once

#include "actions/ActionInterval.h"

namespace engine {

// Runs an action over and over until stopped. Each round that ends is stopped and the next
// one starts in the same step with the time left over; a round that takes no time (only
// instants) runs once a step. Its duration is that of one round.
class RepeatForever : public ActionInterval {
public:
    // Null, with a log line, for a null action.
    static RepeatForever* create(FiniteTimeAction* action);
    virtual bool initWithAction(FiniteTimeAction* action);
    ~RepeatForever() override;

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Endless, so no time curve can drive it; it only follows steps.
    void update(float) override {}
    void stop() override;
    RepeatForever* clone() const override;
    // The reversed action forever; null when it has no reverse.
    RepeatForever* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner; }

protected:
    RepeatForever() = default;

private:
    void startRound();

    FiniteTimeAction* _inner = nullptr;
    bool _roundRunning = false;
    // Time the running round has been given since it started.
    float _roundElapsed = 0;
};

}  // namespace engine
