/*
 * Builds a piece from a sprite frame and the screen point where it belongs; if the frame can't be
 * set, create frees the piece and returns null.
 */
#include "mechanisms/Piece.h"

#include <new>

Piece* Piece::create(const std::string& frameName, const engine::Vec2& target) {
    auto* piece = new (std::nothrow) Piece();
    if (piece != nullptr && piece->init(frameName, target)) {
        piece->autorelease();
        return piece;
    }
    delete piece;
    return nullptr;
}

bool Piece::init(const std::string& frameName, const engine::Vec2& target) {
    if (!initWithSpriteFrameName(frameName)) {
        return false;
    }
    targetPos = target;
    return true;
}
