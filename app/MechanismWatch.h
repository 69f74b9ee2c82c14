#pragma once

#include <cstddef>

class CastleButton;
class MapLayer;
class MoveFloor;

// What the level's mechanisms show in the trace: the first moving platform, the first pressure
// button with its first floor, the hero's portal state, the first vine and the maze.
class MechanismWatch {
public:
    explicit MechanismWatch(MapLayer* level);

    // After the frame's step: whether any of them changed since the last call.
    bool changed();
    // Their part of a trace line, each field led by two spaces.
    void print() const;

private:
    struct State {
        bool pressed = false;
        bool inDoor = false;
        bool inTransit = false;
        bool riding = false;
        bool vineGrowing = false;
        bool onBridge = false;
        size_t mazeSteps = 0;
        bool mazeSolved = false;

        bool operator!=(const State& other) const;
    };

    State read() const;
    void printFloorButtonAndPortal(const State& state) const;
    void printVineAndMaze(const State& state) const;

    MapLayer* _level;
    MoveFloor* _moveFloor = nullptr;
    CastleButton* _button = nullptr;
    State _last;
};
