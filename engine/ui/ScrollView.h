#pragma once

#include "base/Size.h"
#include "base/Vec2.h"
#include "scene/Layer.h"

namespace engine {

class ScrollViewDelegate;
class TouchListener;

// A window of viewSize onto a larger container node; the content offset is the container's
// position. One finger drags the container once it has travelled far enough from where it
// landed; without bounce the offset stays between minContainerOffset and (0, 0), with it a
// released drag springs back. There is no inertia.
//
// The node's own size is the view size; getContentSize and setContentSize speak of the
// container.
class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

    // Travel from the touch's start, in design units along the direction, after which it scrolls.
    static constexpr float kScrollThreshold = 7;
    // Length of spring-back and animated offset changes.
    static constexpr float kAnimationSeconds = 0.15f;

    static ScrollView* create();
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool init() override;
    // A null container gets an empty node.
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return _viewSize; }
    void setContainer(Node* container);
    Node* getContainer() const { return _container; }
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;

    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setBounceable(bool bounceable) { _bounceable = bounceable; }
    bool isBounceable() const { return _bounceable; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const;
    void setDelegate(ScrollViewDelegate* delegate) { _delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return _delegate; }

    // Clamped to the offsets' range unless bounceable; animated over kAnimationSeconds.
    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float seconds);
    Vec2 getContentOffset() const;
    // View size minus scaled content size; the offset that shows the content's far corner.
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return Vec2::ZERO; }
    bool isAnimatingOffset() const { return _animating; }

    // The view's rectangle in world space.
    Rect getViewRect() const;
    bool isDragging() const { return _dragging; }
    // Whether the tracked touch has become a scroll.
    bool isTouchMoved() const { return _touchMoved; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // A touch in progress is dropped: its claim does not survive the exit.
    void onExit() override;

protected:
    ScrollView() = default;
    ~ScrollView() override;

    Vec2 clampOffset(const Vec2& offset) const;

private:
    void applyOffset(const Vec2& offset);
    void stopOffsetAnimation();
    void stepOffsetAnimation(float dt);
    void springBack();
    void finishTouch(Touch* touch);
    void releaseTouch();
    void forgetTouch(Touch* touch);
    float travelAlongDirection(const Vec2& delta) const;
    Vec2 keepDirection(const Vec2& delta) const;

    Size _viewSize;
    Node* _container = nullptr;
    Direction _direction = Direction::BOTH;
    bool _bounceable = true;
    ScrollViewDelegate* _delegate = nullptr;
    TouchListener* _touchListener = nullptr;

    bool _dragging = false;
    bool _touchMoved = false;
    int _touchId = 0;
    Vec2 _lastTouchPoint;

    bool _animating = false;
    Vec2 _animationFrom;
    Vec2 _animationTo;
    float _animationDuration = 0;
    float _animationElapsed = 0;
};

}  // namespace engine
