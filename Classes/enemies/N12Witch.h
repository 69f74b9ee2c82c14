#pragma once

#include "enemies/Enemy.h"

// The witch, a boss. Its fight is moved on by the speech bubbles it says.
class N12Witch : public Enemy {
public:
    static N12Witch* create();

    // Switches the boss's state; nothing when unchanged.
    void setStatus(int state);
    int getStatus() const { return status; }
    // Fades out over a second, then leaves the level.
    void dead();

protected:
    N12Witch() = default;

private:
    int status = 0;
};
