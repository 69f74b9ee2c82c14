#pragma once

#include <cstdint>

#include "scene/Node.h"

namespace engine {

// A dynamic_cast answer kept for the last node it was asked about. A node takes a fresh
// transform stamp when it is made and whenever it moves, joins or leaves a parent (also when
// its parent goes), and no two nodes ever share one: while the asked node keeps the stamp it
// had, it is the same object under the same parent, and the kept answer stands. A frame's walk
// over a crowd asks about the same hero or the same map many times.
template <typename Target>
class KeptCast {
public:
    // The node itself as a Target.
    Target* of(Node* node) { return answer(node, node); }
    // The node's parent as a Target.
    Target* parentOf(const Node* node) { return answer(node, node ? node->getParent() : nullptr); }

private:
    Target* answer(const Node* asked, Node* subject) {
        if (asked == nullptr) {
            return nullptr;
        }
        if (asked != _asked || asked->getTransformStamp() != _stamp) {
            _answer = dynamic_cast<Target*>(subject);
            _asked = asked;
            _stamp = asked->getTransformStamp();
        }
        return _answer;
    }

    const Node* _asked = nullptr;
    uint64_t _stamp = 0;
    Target* _answer = nullptr;
};

}  // namespace engine
