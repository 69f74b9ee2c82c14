/*
 * Walks up the parents and stops at the first hidden node; null counts as not visible.
 */
#include "ui/VisibleInTree.h"

#include "scene/Node.h"

namespace engine {

bool isVisibleInTree(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return node != nullptr;
}

}  // namespace engine
