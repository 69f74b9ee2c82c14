#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "base/AffineTransform.h"
#include "base/Color3B.h"
#include "base/Rect.h"
#include "base/Ref.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "base/Vector.h"
#include "scene/Scheduler.h"

namespace engine {

class Action;
class ActionManager;
class PhysicsBody;
class Scene;
class Touch;

// A node of the scene tree. The parent owns its children; children are kept sorted by
// (local z-order, arrival), which is also their drawing order.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    ~Node() override;

    virtual bool init();

    // Position, anchor and size.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Places the node by its bottom-left corner whatever its anchor (scenes, layers, menus).
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }
    virtual void setContentSize(const Size& size);
    virtual const Size& getContentSize() const { return _contentSize; }

    // Scale (negative mirrors) and rotation in degrees, clockwise.
    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    // Visibility, opacity and colour. A parent with cascading on passes its displayed
    // value on: displayed = own × parent's displayed / 255.
    virtual void setVisible(bool visible);
    bool isVisible() const { return _visible; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return _opacity; }
    uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    virtual void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacityEnabled; }
    virtual void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColorEnabled; }

    // Identity.
    void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }
    void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    // Order of the last insertion or reordering among all nodes; breaks ties of equal z.
    uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // Children.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder);
    const Vector<Node*>& getChildren() const { return _children; }
    size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return _parent; }
    // The scene at the root of this node's tree, or null.
    Scene* getScene() const;

    // Life cycle. Overrides call the base first.
    virtual void onEnter();
    virtual void onExit();
    // Stops the actions and timers of the whole subtree and detaches its physics bodies.
    virtual void cleanup();
    bool isRunning() const { return _running; }

    // The body takes part in the scene's physics world while this node is running. A new body
    // replaces the old one; null detaches it.
    void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const { return _physicsBody; }
    // Takes the body out of the world; the node keeps it.
    void removeFromPhysicsWorld();

    // Per-frame update and timers; nothing advances while the node is not running or paused.
    void scheduleUpdate();
    void unscheduleUpdate();
    bool isUpdateScheduled() const;
    virtual void update(float dt);
    // The scheduler's per-frame call for a scheduled update; kinds with a clock of their own
    // (a skeleton's time scale) change the dt they pass on to update.
    virtual void onScheduledUpdate(float dt) { update(dt); }
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0, unsigned int repeat = Scheduler::REPEAT_FOREVER,
                  float delay = 0) {
        getScheduler()->schedule(static_cast<SEL_SCHEDULE>(selector), this, interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        schedule(selector, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*selector)(float)) {
        getScheduler()->unschedule(static_cast<SEL_SCHEDULE>(selector), this);
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const {
        return getScheduler()->isScheduled(static_cast<SEL_SCHEDULE>(selector), this);
    }
    void schedule(const SchedulerFunc& callback, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, const std::string& key);
    void schedule(const SchedulerFunc& callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const SchedulerFunc& callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses this node's actions, timers, update and listeners; children are untouched.
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return _paused; }

    // Actions.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopAllActions();
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // Transforms and conversions. The transforms to the parent and to the world are computed
    // when first read after a change, and kept.
    AffineTransform getNodeToParentTransform() const {
        return _nodeToParentDirty ? computeNodeToParentTransform() : _nodeToParent;
    }
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().invert(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().invert(); }
    // Rises whenever the node's transform in its parent changes or it joins or leaves a parent,
    // so a transform cached over a chain of nodes stays valid while none of them has a stamp
    // above the latest one taken when it was computed. No two nodes ever hold the same stamp.
    uint64_t getTransformStamp() const { return _transformStamp; }
    static uint64_t getLatestTransformStamp();
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, measured from the anchor point.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // A touch's location in this node's space; the origin for a null touch.
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
    // The node's box (0, 0, content size) in its parent's space, as an axis-aligned rectangle.
    virtual Rect getBoundingBox() const;

    // Drawing. The visit walks the tree in drawing order (z < 0, the node, z >= 0) and gives
    // each drawn node its index; invisible subtrees are not drawn and get -1.
    virtual void visit(int& drawCounter);
    int getDrawIndex() const { return _drawIndex; }
    // Rises whenever a visit could give out other indices than the last one did: a child joins
    // or leaves, a z order or a visibility changes, or a visit gives indices out.
    static uint64_t getDrawOrderStamp();

    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;

protected:
    Node();

    // Called after the local transform changed (position, rotation, scale, anchor, size).
    virtual void transformChanged() {}
    // Called after that child came, left, or moved in the children's order.
    virtual void childrenChanged(Node* /*child*/) {}
    // Drawing hook of a visited node; the base only records its index. The director visits only
    // after the drawing order may have changed, not every frame.
    virtual void draw() {}

    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

private:
    void insertChild(Node* child, int localZOrder);
    void detachChild(size_t index, bool cleanup);
    void sortChildren();
    void markDrawnSubtree(int index);
    uint8_t parentDisplayedOpacity() const;
    Color3B parentDisplayedColor() const;
    void detachPhysicsBody();
    void markTransformChanged();
    const AffineTransform& computeNodeToParentTransform() const;
    bool isNodeToWorldCurrent() const;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1;
    float _scaleY = 1;
    float _rotation = 0;
    bool _ignoreAnchorPointForPosition = false;
    uint64_t _transformStamp;
    mutable AffineTransform _nodeToParent;
    mutable bool _nodeToParentDirty = true;
    // Current while no node from this one up to the root has a stamp above the kept one.
    mutable AffineTransform _nodeToWorld;
    mutable uint64_t _nodeToWorldStamp = 0;
    mutable bool _nodeToWorldKnown = false;

    bool _visible = true;
    uint8_t _opacity = 255;
    uint8_t _displayedOpacity = 255;
    Color3B _color = Color3B::WHITE;
    Color3B _displayedColor = Color3B::WHITE;
    bool _cascadeOpacityEnabled = false;
    bool _cascadeColorEnabled = false;

    int _tag = INVALID_TAG;
    std::string _name;
    int _localZOrder = 0;
    uint64_t _orderOfArrival = 0;

    Node* _parent = nullptr;
    Vector<Node*> _children;
    bool _running = false;
    bool _paused = false;
    int _drawIndex = -1;
    void* _userData = nullptr;
    PhysicsBody* _physicsBody = nullptr;
};

}  // namespace engine
