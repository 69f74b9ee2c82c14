#include "mechanisms/StonePuzzle.h"

namespace {

const char* const kStoneFrame = "m0012.png";

}  // namespace

StonePuzzle* StonePuzzle::create(const std::string& puzzleName) {
    auto* stone = new StonePuzzle();
    if (stone->init(puzzleName)) {
        stone->autorelease();
        return stone;
    }
    delete stone;
    return nullptr;
}

bool StonePuzzle::init(const std::string& name) {
    if (!initWithSpriteFrameName(kStoneFrame)) {
        return false;
    }
    puzzleName = name;
    return true;
}
