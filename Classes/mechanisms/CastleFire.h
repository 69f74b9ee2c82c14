#pragma once

#include "nodes/Sprite.h"

// A torch on a castle wall, a child of the level's tile map: it burns, with a looping sound,
// only while the hero is near.
class CastleFire : public engine::Sprite {
public:
    enum STATUS {
        STATUS_OUT = 0,
        STATUS_BURNING = 1,
    };

    static CastleFire* create();
    bool init() override;

    void update(float dt) override;
    // The loop must not run on into the next scene.
    void onExit() override;

    void setStatus(STATUS status);
    STATUS getStatus() const { return status; }
    unsigned int getSoundId() const { return soundId; }

protected:
    CastleFire() = default;

private:
    void stopSound();

    STATUS status = STATUS_OUT;
    // 0 while no loop plays.
    unsigned int soundId = 0;
};
