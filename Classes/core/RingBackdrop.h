#pragma once

namespace engine {
class Node;
}  // namespace engine

// The backdrop of the full-screen popups: a still ring and four rings turning for ever in
// alternate directions, centred in the window at double size.
class RingBackdrop {
public:
    RingBackdrop() = delete;

    static void addTo(engine::Node* parent);
    // Drops the rings' pictures from the texture cache, for a scene that leaves them behind.
    static void removeTextures();
};
