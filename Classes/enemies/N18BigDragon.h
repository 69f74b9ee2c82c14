#pragma once

#include "enemies/Enemy.h"

// The big dragon, a boss. Its fight is moved on by the speech bubbles it says.
class N18BigDragon : public Enemy {
public:
    static N18BigDragon* create();

    // Switches the boss's state; nothing when unchanged.
    void setStatus(int state);
    int getStatus() const { return status; }
    // Leaves the level.
    void dead();

protected:
    N18BigDragon() = default;

private:
    int status = 0;
};
