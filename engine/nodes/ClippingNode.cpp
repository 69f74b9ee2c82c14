/*
 * Passes enter, exit and cleanup on to a parentless stencil after the base class has handled them,
 * and catches up on enter or exit when the stencil is swapped while running. The isRunning checks
 * keep a stencil from entering or exiting twice.
 */
#include "nodes/ClippingNode.h"

namespace engine {

ClippingNode::~ClippingNode() { clearRetained(_stencil); }

ClippingNode* ClippingNode::create() { return create(nullptr); }

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = new ClippingNode();
    if (node->init(stencil)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil) {
        return;
    }
    // The old stencil has to exit before setRetained, which may drop the last reference to it.
    if (isRunning() && ownsStencilLifeCycle() && _stencil->isRunning()) {
        _stencil->onExit();
    }
    setRetained(_stencil, stencil);
    if (isRunning() && ownsStencilLifeCycle() && !_stencil->isRunning()) {
        _stencil->onEnter();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (ownsStencilLifeCycle() && !_stencil->isRunning()) {
        _stencil->onEnter();
    }
}

void ClippingNode::onExit() {
    Node::onExit();
    if (ownsStencilLifeCycle() && _stencil->isRunning()) {
        _stencil->onExit();
    }
}

void ClippingNode::cleanup() {
    Node::cleanup();
    if (ownsStencilLifeCycle()) {
        _stencil->cleanup();
    }
}

}  // namespace engine
