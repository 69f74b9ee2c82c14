#pragma once

class HudPlayer;
class MapLayer;

// Follows the cat card the level drops: each change of its state is traced, a resting card is
// tapped to be shown large and a shown card tapped into the book, where it is recorded; then
// the player walks on.
class CardWatch {
public:
    // After the frame's step.
    void step(int frame, MapLayer* level, HudPlayer& player);

private:
    void traceRecording(int frame) const;

    int _cardId = 0;
    int _state = -1;
    bool _watching = false;
};
