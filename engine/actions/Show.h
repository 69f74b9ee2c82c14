#pragma once

#include "actions/ActionInstant.h"

namespace engine {

// Makes its target visible.
class Show : public ActionInstant {
public:
    static Show* create();

    void update(float t) override;
    Show* clone() const override { return create(); }
    // A Hide.
    ActionInstant* reverse() const override;

protected:
    Show() = default;
};

}  // namespace engine
