#pragma once

#include "base/Vec2.h"

namespace engine {
class Node;
}  // namespace engine

// A button of a screen as the player finds it: by the picture it shows.
class MenuButton {
public:
    // Where on the screen the first button under the node that shows the frame stands; false
    // when none does.
    static bool find(const engine::Node* screen, const char* frame, engine::Vec2* where);
    // Where the shop and the collection book put their close button, in the window.
    static const engine::Vec2 kPopupClose;
};
