#pragma once

#include "scene/Node.h"

namespace engine {

// Shows its children only where its stencil is (or, inverted, is not). The stencil is
// retained but is not a child: it keeps its own size and position and enters, exits and is
// cleaned up with the clipping node unless it has a parent of its own.
class ClippingNode : public Node {
public:
    static constexpr float kDefaultAlphaThreshold = 1;

    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    ~ClippingNode() override;

    virtual bool init(Node* stencil);
    bool init() override { return init(nullptr); }

    void setStencil(Node* stencil);
    Node* getStencil() const { return _stencil; }
    void setInverted(bool inverted) { _inverted = inverted; }
    bool isInverted() const { return _inverted; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    float getAlphaThreshold() const { return _alphaThreshold; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    ClippingNode() = default;

private:
    // A stencil placed in a tree elsewhere follows that tree instead.
    bool ownsStencilLifeCycle() const { return _stencil && !_stencil->getParent(); }

    Node* _stencil = nullptr;
    bool _inverted = false;
    float _alphaThreshold = kDefaultAlphaThreshold;
};

}  // namespace engine
