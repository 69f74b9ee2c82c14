/*
 * Keeps a tree of scene nodes: it inserts and removes children in drawing order, hands opacity and
 * colour down, and computes transforms and draw indices. Adding funnels into insertChild and
 * removal into detachChild, which also drive onEnter, onExit and cleanup. A moved node does not
 * touch its descendants: it takes a higher stamp from a shared counter, and
 * getNodeToWorldTransform compares stamps up the chain to see whether its cached product still
 * holds. Timers and actions live in the director's scheduler and action manager, keyed by node, so
 * cleanup and the destructor withdraw them there. The counters are unlocked integers, so nodes
 * belong to one thread.
 */
#include "scene/Node.h"

#include <algorithm>

#include "actions/Action.h"
#include "actions/ActionManager.h"
#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "physics/PhysicsBody.h"
#include "scene/Director.h"
#include "scene/Scene.h"

namespace engine {

namespace {

// Shared by all nodes, so two siblings never hold the same arrival number and drawsBefore always
// has an answer for them.
uint64_t sArrivalCounter = 0;
uint64_t sTransformStamps = 0;
uint64_t sDrawOrderStamps = 0;

// Lower z first, then earlier arrival. Insertion, sorting and the split in visit all rely on the
// children being in this order.
bool drawsBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) {
        return a->getLocalZOrder() < b->getLocalZOrder();
    }
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// False, with a log line, for a child that cannot join this parent.
bool canAdopt(const Node* parent, const Node* child) {
    if (!child) {
        log("node: addChild of a null child");
        return false;
    }
    if (child->getParent()) {
        log("node: addChild refused, the child already has a parent");
        return false;
    }
    if (child == parent) {
        log("node: addChild refused, a node cannot be its own child");
        return false;
    }
    return true;
}

}  // namespace

// A fresh stamp from the start keeps every node's stamps its own, never one an earlier node had.
Node::Node() : _transformStamp(++sTransformStamps) {}

// A failed init deletes the node at once; its destructor then withdraws whatever init had already
// scheduled or started.
Node* Node::create() {
    auto* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::~Node() {
    // The director may already be gone, in which case there is nothing to withdraw from. Otherwise
    // the scheduler would keep a raw pointer to a dead node.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getActionManager()->removeAllActionsFromTarget(this);
        if (EventDispatcher* dispatcher = director->getEventDispatcher()) {
            dispatcher->removeEventListenersForTarget(this);
        }
    }
    // A child that someone else still holds outlives this node. Its parent pointer would dangle on
    // the next walk up the tree, and its new stamp drops a world transform cached through this
    // parent.
    for (Node* child : _children) {
        child->_parent = nullptr;
        child->_transformStamp = ++sTransformStamps;
    }
    if (_physicsBody) {
        // Gives back the reference taken in setPhysicsBody, after telling the body that its node
        // is going away.
        _physicsBody->nodeDestroyed(this);
        _physicsBody->release();
    }
}

bool Node::init() { return true; }

uint64_t Node::getLatestTransformStamp() { return sTransformStamps; }

uint64_t Node::getDrawOrderStamp() { return sDrawOrderStamps; }

// Every setter that alters the local transform must end up here. The raised stamp makes this node
// and its descendants recompute their world transforms on the next read, at no cost per descendant
// now. The hook comes last, so an override that reads the transform gets the new one.
void Node::markTransformChanged() {
    _transformStamp = ++sTransformStamps;
    _nodeToParentDirty = true;
    transformChanged();
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

void Node::setPosition(const Vec2& position) {
    _position = position;
    markTransformChanged();
    // Told only after the new position is stored and marked, so a body that reads the node back
    // sees where it is now.
    if (_physicsBody) {
        _physicsBody->nodeMoved();
    }
}

void Node::setAnchorPoint(const Vec2& anchor) {
    _anchorPoint = anchor;
    markTransformChanged();
}

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    _ignoreAnchorPointForPosition = ignore;
    markTransformChanged();
}

// The anchor is a fraction of the size, so resizing shifts the anchor in points and with it the
// whole transform.
void Node::setContentSize(const Size& size) {
    _contentSize = size;
    markTransformChanged();
}

// The one-value, x and y setters all go through the two-value virtual, so overriding that one
// catches each way of scaling.
void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    markTransformChanged();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, _scaleY); }

void Node::setScaleY(float scaleY) { setScale(_scaleX, scaleY); }

void Node::setRotation(float degrees) {
    _rotation = degrees;
    markTransformChanged();
    if (_physicsBody) {
        _physicsBody->nodeMoved();
    }
}

void Node::setVisible(bool visible) {
    // Setting the same value again leaves the draw order stamp alone, so it does not make the
    // given indices look out of date.
    if (visible != _visible) {
        _visible = visible;
        ++sDrawOrderStamps;
    }
}

// 255 is the neutral factor: own × 255 / 255 is the own value. It stands in for a missing parent
// or one that does not cascade.
uint8_t Node::parentDisplayedOpacity() const {
    return (_parent && _parent->_cascadeOpacityEnabled) ? _parent->_displayedOpacity : 255;
}

Color3B Node::parentDisplayedColor() const {
    return (_parent && _parent->_cascadeColorEnabled) ? _parent->_displayedColor : Color3B::WHITE;
}

void Node::setOpacity(uint8_t opacity) {
    _opacity = opacity;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

// Multiplies as int, so 255 × 255 cannot overflow, and rounds down: 128 under a parent's 128 is
// 16384 / 255 = 64. The own opacity is left untouched, so repeated fades lose no precision.
void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    _displayedOpacity = static_cast<uint8_t>(_opacity * parentOpacity / 255);
    for (Node* child : _children) {
        // A node that does not cascade passes on 255, which also shuts its children off from
        // anything faded further up.
        child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    }
}

void Node::setColor(const Color3B& color) {
    _color = color;
    updateDisplayedColor(parentDisplayedColor());
}

// The same rule as for opacity, channel by channel, with white as the neutral factor.
void Node::updateDisplayedColor(const Color3B& parentColor) {
    _displayedColor.r = static_cast<uint8_t>(_color.r * parentColor.r / 255);
    _displayedColor.g = static_cast<uint8_t>(_color.g * parentColor.g / 255);
    _displayedColor.b = static_cast<uint8_t>(_color.b * parentColor.b / 255);
    for (Node* child : _children) {
        child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    }
}

// The flag changes what the children receive, not this node's own value; the walk from here brings
// them up to date.
void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacityEnabled = enabled;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColorEnabled = enabled;
    updateDisplayedColor(parentDisplayedColor());
}

void Node::setLocalZOrder(int z) {
    _localZOrder = z;
    // A fresh arrival number moves the node behind its equals even when z stays the same: with A
    // and B both at 0, setting A to 0 again gives B, A.
    _orderOfArrival = ++sArrivalCounter;
    ++sDrawOrderStamps;
    if (_parent) {
        _parent->sortChildren();
        _parent->childrenChanged(this);
    }
}

void Node::sortChildren() { _children.stableSort(drawsBefore); }

// Checks the parent first, as setLocalZOrder would otherwise reorder the node inside whatever
// parent it really has.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) {
        log("node: reorderChild of a node that is not a child");
        return;
    }
    child->setLocalZOrder(localZOrder);
}

// The shorter forms fill in the child's present z and tag and end in the form with a tag, so an
// override of that one sees them too. The form with a name goes straight to insertChild.
void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    // Needed before canAdopt gets its turn, because the next call already reads the child's tag.
    if (!child) {
        log("node: addChild of a null child");
        return;
    }
    addChild(child, localZOrder, child->_tag);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!canAdopt(this, child)) {
        return;
    }
    // Written only once the child is accepted, so a refused child keeps the tag it had.
    child->_tag = tag;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!canAdopt(this, child)) {
        return;
    }
    child->_name = name;
    insertChild(child, localZOrder);
}

// Callers have already passed canAdopt. The order matters: z and arrival must be set before the
// search compares them, and the displayed opacity and colour are settled before onEnter runs, so
// an override of it can read them.
void Node::insertChild(Node* child, int localZOrder) {
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++sArrivalCounter;
    // The newcomer arrived last, so it goes after every child of lower or equal z.
    auto position = std::upper_bound(_children.begin(), _children.end(), child, drawsBefore);
    // With children at z 0, 0, 1, a newcomer at 0 goes to index 2 and one at 1 goes to index 3.
    _children.insert(static_cast<size_t>(position - _children.begin()), child);
    child->_parent = this;
    child->_transformStamp = ++sTransformStamps;
    ++sDrawOrderStamps;
    childrenChanged(child);
    child->updateDisplayedOpacity(_cascadeOpacityEnabled ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColorEnabled ? _displayedColor : Color3B::WHITE);
    // Under a parent that is not running the child just waits; the parent's own onEnter will enter
    // it.
    if (_running) {
        child->onEnter();
    }
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) {
        return;
    }
    const long index = _children.getIndex(child);
    if (index < 0) {
        return;
    }
    detachChild(static_cast<size_t>(index), cleanup);
}

// The only way out of the child list. onExit and cleanup are virtual and may add or remove
// siblings, or remove this very child, so the index is trusted only up to those calls.
void Node::detachChild(size_t index, bool cleanup) {
    Node* child = _children.at(index);
    // Keeps the child alive through its exit and cleanup, and while the list shrinks.
    ScopedRetain hold(child);
    if (child->_running) {
        child->onExit();
    }
    if (cleanup) {
        child->cleanup();
    }
    // Looked up again: if an earlier sibling left meanwhile, the old index would now erase a
    // different child. A negative result means a nested removal has already done the rest.
    const long current = _children.getIndex(child);
    if (current >= 0) {
        child->_parent = nullptr;
        child->_transformStamp = ++sTransformStamps;
        ++sDrawOrderStamps;
        _children.erase(static_cast<size_t>(current));
        // Runs after the erase, so an override sees the list without the child; the hold above
        // still keeps the child valid for it.
        childrenChanged(child);
    }
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("node: removeChildByTag found no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) {
        removeChild(child, cleanup);
    }
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Takes the last child each time and reads the size afresh, so children that an onExit adds or
    // removes are dealt with as well. The last drawn exits first.
    while (!_children.empty()) {
        detachChild(_children.size() - 1, cleanup);
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) {
        _parent->removeChild(this, cleanup);
    }
}

// Looks at direct children only. When several share a tag, the first in drawing order wins;
// removeChildByTag therefore removes just that one.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : _children) {
        if (child->_tag == tag) {
            return child;
        }
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : _children) {
        if (child->_name == name) {
            return child;
        }
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->_parent) {
        root = root->_parent;
    }
    // A tree whose root is not a Scene, such as a detached branch, gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::onEnter() {
    // A child removed by a sibling's onEnter must not be entered, so walk a copy.
    Vector<Node*> children = _children;
    for (Node* child : children) {
        if (child->_parent == this && !child->_running) {
            child->onEnter();
        }
    }
    // Set after the children have entered, so they run before their parent does. Code that follows
    // the base call in an override can add children and have them entered at once by insertChild.
    _running = true;
    if (_physicsBody) {
        _physicsBody->nodeEntered();
    }
}

void Node::onExit() {
    // Cleared first, so a nested removal of this node from within its exit does not call onExit a
    // second time, and a child added during the exit is not entered.
    _running = false;
    if (_physicsBody) {
        _physicsBody->nodeExited();
    }
    Vector<Node*> children = _children;
    // The copy keeps the walk steady while exits change the list; the checks skip children that
    // left or were already exited on the way.
    for (Node* child : children) {
        if (child->_parent == this && child->_running) {
            child->onExit();
        }
    }
}

// Leaves the tree itself as it is: children stay attached and keep their parent, but their
// actions, timers and bodies are gone and must be set up again before reuse.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    detachPhysicsBody();
    Vector<Node*> children = _children;
    for (Node* child : children) {
        child->cleanup();
    }
}

// The node holds one reference to its body, given back in detachPhysicsBody or the destructor.
void Node::setPhysicsBody(PhysicsBody* body) {
    if (body == _physicsBody) {
        return;
    }
    if (body) {
        // Taken before the previous node lets go, since that node's release may drop the last
        // other reference and destroy the body.
        body->retain();
        if (Node* previous = body->getNode(); previous && previous->_physicsBody == body) {
            previous->detachPhysicsBody();
        }
    }
    detachPhysicsBody();
    if (body) {
        _physicsBody = body;
        body->attachToNode(this);
    }
}

void Node::detachPhysicsBody() {
    if (!_physicsBody) {
        return;
    }
    PhysicsBody* body = _physicsBody;
    // Cleared before the body is told, so nothing called from detachFromNode finds it still on
    // this node. The release comes last because it may destroy the body.
    _physicsBody = nullptr;
    body->detachFromNode(this);
    body->release();
}

void Node::removeFromPhysicsWorld() {
    if (_physicsBody) {
        _physicsBody->removeFromWorld();
    }
}

void Node::scheduleUpdate() { getScheduler()->scheduleUpdate(this); }

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

bool Node::isUpdateScheduled() const { return getScheduler()->isUpdateScheduled(this); }

void Node::update(float) {}

void Node::schedule(const SchedulerFunc& callback, const std::string& key) {
    schedule(callback, 0, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(const SchedulerFunc& callback, float interval, const std::string& key) {
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0, key);
}

// The repeat count is the number of calls after the first: 2 gives three calls in all.
void Node::schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    getScheduler()->schedule(callback, this, interval, repeat, delay, key);
}

void Node::scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key) {
    // No repeats means a single call, after the delay, or on the first later pass that reaches the
    // timer when the delay is 0.
    schedule(callback, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// Only sets a flag. The scheduler reads it on each pass, so timers keep their elapsed time and go
// on from there after resume.
void Node::pause() { _paused = true; }

void Node::resume() { _paused = false; }

Action* Node::runAction(Action* action) {
    if (!action) {
        log("node: runAction of a null action");
        return nullptr;
    }
    getActionManager()->addAction(action, this);
    return action;
}

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

// With width 100, anchor 0.5, scale 2 and x 10, the anchor is 50 points and the shift is 10 - 50 ×
// 2 = -90. When the anchor is ignored for the position, the origin becomes 60 and the shift -40,
// so an unscaled node would land exactly on 10.
const AffineTransform& Node::computeNodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = _position;
    if (_ignoreAnchorPointForPosition) {
        origin += anchor;
    }
    // Most nodes never turn: unturned, the product of the anchor's shift, the scale, the turn
    // and the move is the one below, the same without its multiplications by 0 and 1.
    _nodeToParent =
        _rotation == 0
            ? AffineTransform{_scaleX, 0, 0, _scaleY, origin.x - anchor.x * _scaleX, origin.y - anchor.y * _scaleY}
            : AffineTransform::translation(-anchor.x, -anchor.y)
                  .concat(AffineTransform::scaling(_scaleX, _scaleY))
                  .concat(AffineTransform::rotationClockwise(_rotation))
                  .concat(AffineTransform::translation(origin.x, origin.y));
    _nodeToParentDirty = false;
    return _nodeToParent;
}

// Multiplies from this node outwards, its own transform being applied first and the root's last.
AffineTransform Node::getNodeToWorldTransform() const {
    if (!isNodeToWorldCurrent()) {
        AffineTransform transform = getNodeToParentTransform();
        for (const Node* p = _parent; p; p = p->_parent) {
            transform = transform.concat(p->getNodeToParentTransform());
        }
        _nodeToWorld = transform;
        // Keeps the latest stamp of all nodes, not this node's own. If that is 40, a later move of
        // an unrelated node to 41 changes nothing here, while a grandparent moved to 42 makes the
        // cache stale.
        _nodeToWorldStamp = sTransformStamps;
        _nodeToWorldKnown = true;
    }
    return _nodeToWorld;
}

// Comparing the stamps up the chain costs far less than multiplying its transforms again.
bool Node::isNodeToWorldCurrent() const {
    if (!_nodeToWorldKnown) {
        return false;
    }
    for (const Node* node = this; node; node = node->_parent) {
        if (node->_transformStamp > _nodeToWorldStamp) {
            return false;
        }
    }
    return true;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

// With size 100 × 50 and anchor (0.5, 0.5), a point at (60, 30) from the corner comes out as (10,
// 5).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    // The anchor is added before converting because it is in this node's own units and must be
    // scaled and turned with the point.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    if (!touch) {
        log("node: convertTouchToNodeSpace of a null touch");
        return Vec2::ZERO;
    }
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    if (!touch) {
        log("node: convertTouchToNodeSpaceAR of a null touch");
        return Vec2::ZERO;
    }
    return convertToNodeSpaceAR(touch->getLocation());
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

// The counter is shared by the whole walk. If it stands at 5 and the children have z -1, 0 and 2
// and no children of their own, they get 5, 7 and 8, and this node gets 6.
void Node::visit(int& drawCounter) {
    ++sDrawOrderStamps;
    if (!_visible) {
        // Resets the whole branch, as descendants would otherwise keep the indices of an earlier
        // visit and seem to be drawn.
        markDrawnSubtree(-1);
        return;
    }
    // One index serves both loops: the children are sorted, so the second loop takes up exactly
    // where the negative ones end.
    size_t i = 0;
    for (; i < _children.size() && _children.at(i)->_localZOrder < 0; ++i) {
        _children.at(i)->visit(drawCounter);
    }
    _drawIndex = drawCounter++;
    draw();
    for (; i < _children.size(); ++i) {
        _children.at(i)->visit(drawCounter);
    }
}

void Node::markDrawnSubtree(int index) {
    _drawIndex = index;
    for (Node* child : _children) {
        child->markDrawnSubtree(index);
    }
}

}  // namespace engine
