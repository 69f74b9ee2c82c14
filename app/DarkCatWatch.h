#pragma once

#include <cstddef>

class MagicCard;
class MapLayer;
class N00Cat;

// Follows the level's dark cat in the trace: each change of its state, the copy and the stones
// its fight begins with, its defeat, the card it drops and its leaving with its stones and its
// copy.
class DarkCatWatch {
public:
    explicit DarkCatWatch(MapLayer* level);
    ~DarkCatWatch();
    DarkCatWatch(const DarkCatWatch&) = delete;
    DarkCatWatch& operator=(const DarkCatWatch&) = delete;

    // After the frame's step.
    void step(int frame);
    // The level has a dark cat.
    bool isWatching() const { return cat != nullptr; }

private:
    void traceStatus(int frame);
    void traceCard(int frame);

    MapLayer* level;
    N00Cat* cat = nullptr;
    int status = 0;
    bool listed = false;
    bool onMap = false;
    const MagicCard* card = nullptr;
};
