#pragma once

#include "base/Ref.h"

namespace engine {

class Node;

// Something done to a node over time. The action manager starts it on its target at
// once, then steps it each frame from the next one until it is done.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    virtual Action* clone() const = 0;
    // The inverse action, or null for kinds that have none (absolute ones).
    virtual Action* reverse() const = 0;

    virtual bool isDone() const = 0;
    virtual void startWithTarget(Node* target);
    // Called once, at completion or when stopped early.
    virtual void stop();
    virtual void step(float dt) = 0;
    // t runs from 0 to 1 over the action's time.
    virtual void update(float t) = 0;

    Node* getTarget() const { return _target; }
    Node* getOriginalTarget() const { return _originalTarget; }
    void setTarget(Node* target) { _target = target; }
    int getTag() const { return _tag; }
    void setTag(int tag) { _tag = tag; }

protected:
    Action() = default;

    // Changes at every start and stop, so a composite that steps its parts can tell that a
    // callback inside the step stopped or restarted it.
    unsigned getGeneration() const { return _generation; }

    Node* _target = nullptr;
    Node* _originalTarget = nullptr;
    int _tag = INVALID_TAG;

private:
    unsigned _generation = 0;
};

}  // namespace engine
