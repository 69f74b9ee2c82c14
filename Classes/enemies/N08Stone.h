#pragma once

#include "enemies/Enemy.h"

// The stone golem, a boss. Its fight is moved on by the speech bubbles it says.
class N08Stone : public Enemy {
public:
    static N08Stone* create();

    // Switches the boss's state; nothing when unchanged.
    void setStatus(int state);
    int getStatus() const { return status; }

protected:
    N08Stone() = default;

private:
    int status = 0;
};
