#pragma once

class MapLayer;
class Thorn;

// Follows the level's thorn ceiling in the trace: each time it comes to rest or starts to rise.
class ThornWatch {
public:
    explicit ThornWatch(MapLayer* level);

    void step(int frame);

private:
    MapLayer* level;
    Thorn* ceiling = nullptr;
    bool resting = false;
};
