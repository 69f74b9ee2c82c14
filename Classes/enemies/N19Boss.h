#pragma once

#include "enemies/Enemy.h"

// The final boss. Its fight is moved on by the speech bubbles it says.
class N19Boss : public Enemy {
public:
    static N19Boss* create();

    // Switches the boss's state; nothing when unchanged.
    void setStatus(int state);
    int getStatus() const { return status; }
    // Leaves the level.
    void dead();

protected:
    N19Boss() = default;

private:
    int status = 0;
};
