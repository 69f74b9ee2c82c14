#pragma once

#include <string>

#include "nodes/Sprite.h"

// A puzzle stone on the ground, a child of the tile map: a tap opens its jigsaw, and it
// sparkles on the tutorial levels until the jigsaw is solved.
class StonePuzzle : public engine::Sprite {
public:
    static StonePuzzle* create(const std::string& puzzleName);
    virtual bool init(const std::string& puzzleName);

    bool isPass() const { return pass; }
    // Solving it puts out the sparkles.
    void setIsPass(bool passed);
    std::string getPuzzleName() const { return puzzleName; }
    engine::Node* getEffectNode() const { return effectNode; }

protected:
    StonePuzzle() = default;

private:
    void addSparkles();

    bool pass = false;
    std::string puzzleName;
    engine::Node* effectNode = nullptr;
};
