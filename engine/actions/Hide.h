#pragma once

#include "actions/ActionInstant.h"

namespace engine {

// Makes its target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();

    void update(float t) override;
    Hide* clone() const override { return create(); }
    // A Show.
    ActionInstant* reverse() const override;

protected:
    Hide() = default;
};

}  // namespace engine
