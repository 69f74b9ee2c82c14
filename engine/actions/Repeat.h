#pragma once

#include "actions/ActionInterval.h"

namespace engine {

// Runs an action a number of times. Each round that ends is stopped and the next one starts
// in the same step with the time left over.
class Repeat : public ActionInterval {
public:
    // Null, with a log line, for a null action or zero times.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    virtual bool initWithAction(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // For an easing that drives the whole repeat: the last round takes what goes past the end.
    void update(float t) override;
    void stop() override;
    Repeat* clone() const override;
    // The reversed action as often; null when it has no reverse.
    Repeat* reverse() const override;

    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned int getTimes() const { return _times; }

protected:
    Repeat() = default;

private:
    void startRound();
    // Stops the round and starts the next one if any; false when that stopped this repeat.
    bool finishRound(unsigned generation);

    FiniteTimeAction* _inner = nullptr;
    unsigned int _times = 0;
    unsigned int _roundsDone = 0;
    bool _roundRunning = false;
    // Time the running round has been given since it started.
    float _roundElapsed = 0;
};

}  // namespace engine
