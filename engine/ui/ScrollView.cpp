/*
 * Moves a container node behind a fixed view size, by code, by animation or by one tracked finger.
 * The offset is the container's position, and these ways of changing it meet in applyOffset, which
 * moves the container and tells the delegate. A view that does not bounce clamps each requested
 * offset; one that bounces lets it pass the edges and springs back when the touch finishes. A
 * touch is claimed by its id in onTouchBegan and holds the view until releaseTouch. The content
 * size is the container's, while the node's own size is the view's.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "scene/Director.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/VisibleInTree.h"

namespace engine {

namespace {

const Size kDefaultViewSize(200, 200);
const char* const kOffsetAnimationKey = "ScrollView.offsetAnimation";

// In the range -300 to 0, a value of -350 gives -300 and 40 gives 0. With low at 50 and high at 0,
// 20 is first cut to 0 and then raised to 50.
float clampAxis(float value, float low, float high) {
    // When the content is smaller than the view, low exceeds high and low wins, so the
    // content's far edge stays at the view's.
    return std::max(low, std::min(value, high));
}

}  // namespace

ScrollView* ScrollView::create() { return create(kDefaultViewSize); }

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* view = new ScrollView();
    if (view->initWithViewSize(viewSize, container)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

bool ScrollView::init() { return initWithViewSize(kDefaultViewSize); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    // Layer::init would give the window's size to what is here the container.
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2::ZERO);
    // A view given no container makes an empty one, because the offset methods use _container
    // without testing it.
    setContainer(container ? container : Node::create());
    setViewSize(viewSize);

    // Held here as well, so that removing the view's listeners leaves nothing dangling.
    setRetained(_touchListener, TouchListener::create());
    _touchListener->setSwallowTouches(true);
    _touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    _touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    // A subclass may end a touch without calling the scroll view's own handler; the claim
    // must not outlive the touch either way, or the view would refuse every later touch.
    _touchListener->onTouchEnded = [this](Touch* touch, Event* event) {
        onTouchEnded(touch, event);
        // After finishTouch this does nothing, as the claim is already gone.
        forgetTouch(touch);
    };
    _touchListener->onTouchCancelled = [this](Touch* touch, Event* event) {
        onTouchCancelled(touch, event);
        forgetTouch(touch);
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(_touchListener, this);
    return true;
}

ScrollView::~ScrollView() { clearRetained(_touchListener); }

void ScrollView::setViewSize(const Size& size) {
    _viewSize = size;
    // Node's version is named because the override here would size the container instead.
    Node::setContentSize(size);
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == _container) {
        return;
    }
    // Tested before the old container is removed, so a refusal leaves the view with the one it
    // had.
    if (container->getParent()) {
        log("scroll: container refused, it already has a parent");
        return;
    }
    if (_container) {
        removeChild(_container, true);
    }
    _container = container;
    // With the anchor honoured and set to zero, the container's position is that of its corner,
    // which the offset arithmetic relies on.
    _container->setIgnoreAnchorPointForPosition(false);
    _container->setAnchorPoint(Vec2::ZERO);
    addChild(_container);
}

void ScrollView::setContentSize(const Size& size) {
    if (_container) {
        _container->setContentSize(size);
    }
}

const Size& ScrollView::getContentSize() const {
    return _container ? _container->getContentSize() : Node::getContentSize();
}

void ScrollView::setTouchEnabled(bool enabled) {
    _touchListener->setEnabled(enabled);
    if (!enabled) {
        // A drag under way gives up its claim, so the view is free when touches are enabled again.
        // The content stays where it is, without a spring back.
        releaseTouch();
    }
}

bool ScrollView::isTouchEnabled() const { return _touchListener->isEnabled(); }

Vec2 ScrollView::getContentOffset() const { return _container->getPosition(); }

Vec2 ScrollView::minContainerOffset() const {
    const Size& content = _container->getContentSize();
    // A view 200 wide over content 300 wide at scale 2 gives 200 - 600 = -400, the offset at which
    // the content's right edge meets the view's.
    return Vec2(_viewSize.width - content.width * _container->getScaleX(),
                _viewSize.height - content.height * _container->getScaleY());
}

Vec2 ScrollView::clampOffset(const Vec2& offset) const {
    const Vec2 low = minContainerOffset();
    const Vec2 high = maxContainerOffset();
    return Vec2(clampAxis(offset.x, low.x, high.x), clampAxis(offset.y, low.y, high.y));
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimationSeconds);
        return;
    }
    // A running animation would overwrite the new offset at its next step.
    stopOffsetAnimation();
    applyOffset(_bounceable ? offset : clampOffset(offset));
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float seconds) {
    const Vec2 target = _bounceable ? offset : clampOffset(offset);
    // A duration of zero or less jumps straight to the target, which also keeps the step from
    // dividing by zero.
    if (seconds <= 0) {
        stopOffsetAnimation();
        applyOffset(target);
        return;
    }
    _animating = true;
    // Starts from where the content stands now, so a call during an animation turns it towards the
    // new target without a jump.
    _animationFrom = getContentOffset();
    _animationTo = target;
    _animationDuration = seconds;
    _animationElapsed = 0;
    schedule([this](float dt) { stepOffsetAnimation(dt); }, kOffsetAnimationKey);
}

void ScrollView::stepOffsetAnimation(float dt) {
    _animationElapsed += dt;
    // With a duration of 0.5, an elapsed 0.2 gives 0.4 of the way; a late step at 0.6 is held to
    // 1, so the content does not overshoot.
    const float t = std::min(1.0f, _animationElapsed / _animationDuration);
    const Vec2 target = _animationTo;
    applyOffset(_animationFrom.lerp(_animationTo, t));
    if (t >= 1) {
        stopOffsetAnimation();
        // Lands exactly, whatever the rounding of the steps.
        if (getContentOffset() != target) {
            applyOffset(target);
        }
    }
}

void ScrollView::stopOffsetAnimation() {
    if (_animating) {
        _animating = false;
        unschedule(kOffsetAnimationKey);
    }
}

void ScrollView::applyOffset(const Vec2& offset) {
    // Moved before the delegate is told, so that it reads the new offset.
    _container->setPosition(offset);
    if (_delegate) {
        _delegate->scrollViewDidScroll(this);
    }
}

void ScrollView::springBack() {
    const Vec2 offset = getContentOffset();
    const Vec2 target = clampOffset(offset);
    // Content already within its range starts no animation.
    if (target != offset) {
        setContentOffsetInDuration(target, kAnimationSeconds);
    }
}

Rect ScrollView::getViewRect() const {
    // The rectangle is in world space, to be compared with a touch's location.
    return getNodeToWorldTransform().apply(Rect(0, 0, _viewSize.width, _viewSize.height));
}

float ScrollView::travelAlongDirection(const Vec2& delta) const {
    // A travel of (30, 4) counts as 30 for a horizontal view, 4 for a vertical one and about 30.3
    // for both, so movement across the scroll direction does not start a scroll.
    switch (_direction) {
        case Direction::HORIZONTAL:
            return std::fabs(delta.x);
        case Direction::VERTICAL:
            return std::fabs(delta.y);
        case Direction::BOTH:
            return delta.length();
        case Direction::NONE:
            break;
    }
    return 0;
}

Vec2 ScrollView::keepDirection(const Vec2& delta) const {
    // Drops the axis the view does not scroll along, so a finger drifting sideways leaves that
    // axis still.
    switch (_direction) {
        case Direction::HORIZONTAL:
            return Vec2(delta.x, 0);
        case Direction::VERTICAL:
            return Vec2(0, delta.y);
        case Direction::BOTH:
            return delta;
        case Direction::NONE:
            break;
    }
    return Vec2::ZERO;
}

bool ScrollView::onTouchBegan(Touch* touch, Event*) {
    // The touch is tested against the view's rectangle, so content sticking out of it does not
    // take touches. A second finger is refused during a drag.
    if (_dragging || !isVisibleInTree(this) || !getViewRect().containsPoint(touch->getLocation())) {
        return false;
    }
    // A finger put down catches content that is still moving.
    stopOffsetAnimation();
    _dragging = true;
    _touchMoved = false;
    _touchId = touch->getId();
    // Points are kept in the view's space, not the container's, because the container moves with
    // the drag.
    _lastTouchPoint = convertTouchToNodeSpace(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event*) {
    if (!_dragging || touch->getId() != _touchId) {
        return;
    }
    const Vec2 point = convertTouchToNodeSpace(touch);
    if (!_touchMoved) {
        // Travel is measured from where the touch started, so many small moves add up to the
        // threshold.
        if (travelAlongDirection(touch->getLocation() - touch->getStartLocation()) <= kScrollThreshold) {
            return;
        }
        // The move that crosses the threshold only marks the start of the scroll.
        _touchMoved = true;
        // Leaves the distance covered so far out of the scroll, so the content does not jump when
        // it starts.
        _lastTouchPoint = point;
        return;
    }
    const Vec2 delta = keepDirection(point - _lastTouchPoint);
    // Moves on even when clamping holds the content still, so a finger turning back at an edge
    // scrolls at once.
    _lastTouchPoint = point;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::onTouchEnded(Touch* touch, Event*) { finishTouch(touch); }

void ScrollView::onTouchCancelled(Touch* touch, Event*) { finishTouch(touch); }

void ScrollView::finishTouch(Touch* touch) {
    if (!_dragging || touch->getId() != _touchId) {
        return;
    }
    releaseTouch();
    // Runs after a plain tap as well, since onTouchBegan may have stopped an earlier spring back
    // half way.
    if (_bounceable) {
        springBack();
    }
}

void ScrollView::forgetTouch(Touch* touch) {
    // The id test keeps the end of another touch from dropping the claim.
    if (_dragging && touch->getId() == _touchId) {
        releaseTouch();
    }
}

void ScrollView::onExit() {
    Layer::onExit();
    // Leaving the scene during a drag must free the claim, or onTouchBegan would refuse touches
    // once the view is back.
    releaseTouch();
}

void ScrollView::releaseTouch() {
    _dragging = false;
    _touchMoved = false;
}

}  // namespace engine
