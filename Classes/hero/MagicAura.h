#pragma once

#include "scene/Node.h"

// The glow of turning rings around a planted seed, centred on its node.
class MagicAura : public engine::Node {
public:
    static MagicAura* create();
    bool init() override;
    ~MagicAura() override;

protected:
    MagicAura() = default;
};
