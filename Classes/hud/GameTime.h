#pragma once

#include "scene/Node.h"

namespace engine {
class Label;
}  // namespace engine

// The level clock at the top of the HUD: minutes and seconds, ticking once a second. The
// shown seconds follow the time the ticks hand over, the count only the ticks, so the two can
// part after slow frames.
class GameTime : public engine::Node {
public:
    static GameTime* create();
    bool init() override;

    void changeTime(float dt);
    // Stops the ticks until the node is resumed.
    void pauseTime();
    // Whole seconds of play: the ticks counted so far.
    int getTimeKeeping() const { return timeKeeping; }

    engine::Label* getMinutesLabel() const { return minutesLabel; }
    engine::Label* getSecondsLabel() const { return secondsLabel; }

protected:
    GameTime() = default;

private:
    engine::Label* addDigits(const char* text, const engine::Vec2& anchor, const engine::Vec2& position);

    int minutes = 0;
    int seconds = 0;
    int timeKeeping = 0;
    engine::Label* minutesLabel = nullptr;
    engine::Label* secondsLabel = nullptr;
};
