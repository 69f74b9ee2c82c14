#include "mechanisms/CastleFire.h"

#include <new>

namespace {

const char* const kTorchFrame = "x0200.png";

}  // namespace

CastleFire* CastleFire::create() {
    auto* torch = new (std::nothrow) CastleFire();
    if (torch != nullptr && torch->init()) {
        torch->autorelease();
        return torch;
    }
    delete torch;
    return nullptr;
}

bool CastleFire::init() { return initWithSpriteFrameName(kTorchFrame); }
