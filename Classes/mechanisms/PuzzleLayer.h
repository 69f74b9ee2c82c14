#pragma once

#include <string>

#include "scene/Layer.h"

class StonePuzzle;

class PuzzleLayer : public engine::Layer {
public:
    static PuzzleLayer* create(const std::string& puzzleName, StonePuzzle* stone);
    virtual bool init(const std::string& puzzleName, StonePuzzle* stone);

    const std::string& getPuzzleName() const { return puzzleName; }
    StonePuzzle* getStone() const { return stone; }

protected:
    PuzzleLayer() = default;

private:
    std::string puzzleName;
    // The stone belongs to the tile map, which outlives the overlay.
    StonePuzzle* stone = nullptr;
};
