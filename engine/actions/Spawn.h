#pragma once

#include <cstddef>
#include <initializer_list>
#include <type_traits>
#include <vector>

#include "actions/ActionInterval.h"
#include "base/Vector.h"

namespace engine {

// Runs actions together: all start with the spawn and each gets every step until it ends.
// The spawn lasts as long as its longest action and hands on the time left past that.
class Spawn : public ActionInterval {
public:
    // Null, with a log line, for an empty list or a null entry.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const Vector<FiniteTimeAction*>& actions);
    // Spawn::create(a, b, c); the list takes no end marker.
    template <class... Rest>
    static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        static_assert((!std::is_null_pointer_v<Rest> && ...), "Spawn::create takes no nullptr end marker");
        return create({first, rest...});
    }
    static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
    virtual bool initWithActions(const Vector<FiniteTimeAction*>& actions);

    bool isDone() const override;
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // For an easing that drives the whole spawn: shorter actions end at their own length,
    // the longest take what goes past the end.
    void update(float t) override;
    void stop() override;
    Spawn* clone() const override;
    // Each action reversed, the shorter ones delayed so that all still end together; null
    // when one of them has no reverse.
    Spawn* reverse() const override;

    const Vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    Spawn() = default;

private:
    // False when stopping the action stopped this spawn.
    bool finishAction(size_t index, unsigned generation);

    Vector<FiniteTimeAction*> _actions;
    std::vector<bool> _running;
};

}  // namespace engine
