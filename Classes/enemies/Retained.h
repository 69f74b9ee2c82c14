#pragma once

#include <memory>

// A hold on a node for a callback that another node's action runs later: the node lives at
// least as long as the callback does, and is let go when the callback goes, run or not.
template <class T>
std::shared_ptr<T> retained(T* node) {
    node->retain();
    return std::shared_ptr<T>(node, [](T* held) { held->release(); });
}
