#pragma once

#include <cstddef>
#include <initializer_list>
#include <type_traits>

#include "actions/ActionInterval.h"
#include "base/Vector.h"

namespace engine {

// Runs actions one after the other. When one ends it is stopped and the next one starts in
// the same step with the time left over, so an instant or a zero delay after an action runs
// in the frame that action ends.
class Sequence : public ActionInterval {
public:
    // Null, with a log line, for an empty list or a null entry.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const Vector<FiniteTimeAction*>& actions);
    // Sequence::create(a, b, c); the list takes no end marker.
    template <class... Rest>
    static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        static_assert((!std::is_null_pointer_v<Rest> && ...), "Sequence::create takes no nullptr end marker");
        return create({first, rest...});
    }
    static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    virtual bool initWithActions(const Vector<FiniteTimeAction*>& actions);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Places the actions on the sequence's time line, for an easing that drives the whole
    // sequence: the last one takes what goes past the end.
    void update(float t) override;
    void stop() override;
    Sequence* clone() const override;
    // The reversed actions in the opposite order; null when one of them has no reverse.
    Sequence* reverse() const override;

    const Vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    Sequence() = default;

private:
    void startCurrent();
    // Stops the running action and starts the next; false when that stopped this sequence.
    bool finishCurrent(unsigned generation);

    Vector<FiniteTimeAction*> _actions;
    // The running action's index; the size when none runs.
    size_t _current = 0;
    // Time the running action has been given since it started.
    float _currentElapsed = 0;
    // Where the running action starts on the sequence's time line.
    float _currentStart = 0;
};

}  // namespace engine
