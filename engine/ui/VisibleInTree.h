#pragma once

namespace engine {

class Node;

// Whether the node and every ancestor are visible: widgets take no touch while any of them
// is hidden, although the dispatcher still calls their listeners.
bool isVisibleInTree(const Node* node);

}  // namespace engine
