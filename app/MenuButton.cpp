/*
 * Searches a node tree depth first, each child before its own descendants, for a button whose
 * background sprite shows a given frame, and hands back its world position.
 */
#include "MenuButton.h"

#include "SceneFrames.h"
#include "core/MyButton.h"
#include "nodes/Sprite.h"

namespace {

bool shows(const MyButton* button, const char* frame) {
    // A background that is not a Sprite never matches.
    const auto* picture = dynamic_cast<const engine::Sprite*>(button->getButtonBg());
    return picture && picture->getSpriteFrameName() == frame;
}

}  // namespace

const engine::Vec2 MenuButton::kPopupClose(103, 1426.5f);

bool MenuButton::find(const engine::Node* screen, const char* frame, engine::Vec2* where) {
    for (const engine::Node* child : screen->getChildren()) {
        const auto* button = dynamic_cast<const MyButton*>(child);
        if (button && shows(button, frame)) {
            *where = SceneFrames::worldPosition(button);
            return true;
        }
        if (find(child, frame, where)) {
            return true;
        }
    }
    // The caller's position is left untouched here.
    return false;
}
