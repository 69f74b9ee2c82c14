#pragma once

#include "actions/ActionInstant.h"

namespace engine {

// Removes its target from its parent, by default with cleanup (which also stops this action
// and whatever sequence holds it). The action manager keeps the target alive until its step
// is over.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    virtual bool init(bool cleanup);

    void update(float t) override;
    RemoveSelf* clone() const override { return create(_cleanup); }
    // An instant has no direction: the same removal.
    RemoveSelf* reverse() const override { return create(_cleanup); }

protected:
    RemoveSelf() = default;

private:
    bool _cleanup = true;
};

}  // namespace engine
