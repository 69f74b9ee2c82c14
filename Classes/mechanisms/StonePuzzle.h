#pragma once

#include <string>

#include "nodes/Sprite.h"

class StonePuzzle : public engine::Sprite {
public:
    static StonePuzzle* create(const std::string& puzzleName);
    virtual bool init(const std::string& puzzleName);

    bool isPass() const { return pass; }
    void setIsPass(bool passed) { pass = passed; }
    std::string getPuzzleName() const { return puzzleName; }

protected:
    StonePuzzle() = default;

private:
    std::string puzzleName;
    bool pass = false;
};
