#pragma once

#include "scene/Node.h"

// The not-enough popup of a currency: 1 gold, 2 diamonds, 3 cards, 4 balls.
class NotEnough : public engine::Node {
public:
    static NotEnough* create(int kind);
    virtual bool init(int kind);

    int getKind() const { return kind; }

protected:
    NotEnough() = default;

private:
    int kind = 0;
};
