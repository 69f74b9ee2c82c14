#pragma once

#include "enemies/Enemy.h"

// The big tree spirit, a boss of the forest. Its fight is moved on by the speech bubbles it says.
class N05BigTreeSpirit : public Enemy {
public:
    static N05BigTreeSpirit* create();

    // Switches the boss's state; nothing when unchanged.
    void setStatus(int state);
    int getStatus() const { return status; }
    // Fades out over a second, then leaves the level.
    void dead();

protected:
    N05BigTreeSpirit() = default;

private:
    int status = 0;
};
