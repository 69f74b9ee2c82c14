#pragma once

#include "ui/MenuItemImage.h"

namespace engine {
class Sprite;
}  // namespace engine

// An image item that keeps its image while pressed and lays the shared highlight over it.
class MyMenuItem : public engine::MenuItemImage {
public:
    // Without images; the screen sets the frames, the callback and the position. Null when
    // the highlight's frame is missing.
    static MyMenuItem* create();
    bool init() override;

    void selected() override;
    void unselected() override;

protected:
    MyMenuItem() = default;

private:
    engine::Sprite* _highlight = nullptr;
};
