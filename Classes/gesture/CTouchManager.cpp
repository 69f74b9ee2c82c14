/*
 * Turns the touches of one finger at a time into clicks, double clicks and gestures, and hands
 * them to an owner through two callbacks. A touch collects points while it moves, and its release
 * decides what it was: a stroke is recognised and reported at once, while a tap waits on a short
 * timer in case a second one follows. clickPending links the tap, the timer and the next touch.
 * Outside TOUCH_NORMAL the finger also draws a trail, unless it came down on a level button.
 */
#include "gesture/CTouchManager.h"

#include "base/Clock.h"
#include "base/Color3B.h"
#include "gesture/GeometricRecognizer.h"
#include "gesture/NormalTouchLayer.h"
#include "gesture/PathWriter.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "nodes/MotionStreak.h"
#include "nodes/ParticleSystem.h"
#include "scene/Director.h"
#include "worldmap/ChooseLevelLayer.h"
#include "worldmap/LevelSprite.h"

using namespace engine;

namespace {

// A press this long or longer is a stroke; a shorter one is a tap.
const int64_t kStrokeMillis = 100;
// How long a tap waits for a second one before it is reported alone.
const float kDoubleClickSeconds = 0.2f;

// The bounds start inverted, so the first recorded location replaces all four; this holds for
// coordinates above 0 and below 10000.
const float kNoMinBound = 10000;
const float kNoMaxBound = 0;

const int kEffectZOrder = 10;
const float kStreakFade = 0.8f;
const float kStreakMinSegment = 1;
const float kStreakStroke = 10;
const Color3B kStreakColor(255, 255, 255);
const char* const kStreakTexture = "Effect/steak.png";
const char* const kFollowParticle = "Effect/TouchEffect.plist";
const char* const kClickBurstParticle = "Effect/showClick.plist";
const Vec2 kClickBurstOffset(0, -10);

const char* const kTemplateFile = "TimeBackRightPath";
const char* const kTemplateName = "TimeBackRight";

}  // namespace

CTouchManager* CTouchManager::create(TOUCH_TYPE type, Ref* owner, ClickCallback click, GestureCallback gesture) {
    auto* manager = new CTouchManager();
    if (manager->init(type, owner, click, gesture)) {
        manager->autorelease();
        return manager;
    }
    delete manager;
    return nullptr;
}

// Destroying the recognizer needs its complete type, which this file includes.
CTouchManager::~CTouchManager() = default;

bool CTouchManager::init(TOUCH_TYPE type, Ref* callbackOwner, ClickCallback click, GestureCallback gesture) {
    if (!Layer::init()) {
        return false;
    }
    touchType = type;
    clickCallback = click;
    gestureCallback = gesture;
    owner = callbackOwner;
    clearStroke();

    auto* listener = TouchListener::create();
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // A touch that onTouchBegan accepts goes no further; one it refuses still reaches the layers
    // below.
    listener->setSwallowTouches(true);

    recognizer = std::make_unique<FingerRecognizer::GeometricRecognizer>();
    if (type == TOUCH_MAGIC) {
        recognizer->loadMagicTemplates();
    } else {
        recognizer->loadNormalTemplates();
    }
    // The effect nodes exist only for the types that use them: endEffects returns early for
    // TOUCH_NORMAL, and clickLevelEffect is reached only for TOUCH_CHOOSE_LEVEL. Code that touches
    // these nodes has to keep to the same types.
    if (type != TOUCH_NORMAL) {
        effectNode = Node::create();
        addChild(effectNode, kEffectZOrder);
    }
    if (type == TOUCH_CHOOSE_LEVEL) {
        clickEffectNode = Node::create();
        addChild(clickEffectNode, kEffectZOrder);
    }
    clickPending = false;
    return true;
}

bool CTouchManager::onTouchBegan(Touch* touch, Event*) {
    const Vec2 location = touch->getLocation();
    if (touchType == TOUCH_NORMAL && !ownerClaimsArea(location)) {
        return false;
    }
    if (fingerDown) {
        // A further finger is kept from the layers below but never joins the stroke being drawn.
        return true;
    }
    fingerDown = true;
    followedTouchId = touch->getId();
    beginPos = location;
    clearStroke();
    levelButtonHit = false;
    if (touchType == TOUCH_NORMAL) {
        return true;
    }
    if (touchType == TOUCH_CHOOSE_LEVEL) {
        // beginPos and the cleared levelButtonHit must be in place by now, as the hit test reads
        // the one and sets the other.
        hitLevelButton();
    }
    if (!levelButtonHit) {
        startTrail(touch);
    }
    beginTime = MilliSecondNow();
    return true;
}

void CTouchManager::onTouchMoved(Touch* touch, Event*) {
    if (!isFollowed(touch)) {
        return;
    }
    if (touchType != TOUCH_NORMAL) {
        // A drag that began on a level button draws no trail, yet its bounds and points are still
        // gathered, so it can end as a gesture.
        if (!levelButtonHit) {
            if (streak) {
                streak->setPosition(touch->getLocation());
            }
            EffectFollow(touch);
        }
        growBounds(touch->getLocation());
    }
    FingerRecord(touch);
}

// Releases are what count for a double click: the second tap has to end before the timer fires, or
// the two are reported as separate clicks.
void CTouchManager::onTouchEnded(Touch* touch, Event*) {
    if (!isFollowed(touch)) {
        return;
    }
    // Cleared before any reporting, because DoSomething wipes the stroke only when no finger is
    // down.
    fingerDown = false;
    endEffects();
    const bool stroke = isStroke();
    if (stroke) {
        // This has to come before endPos is overwritten, since the waiting tap is reported at
        // endPos. After a tap at (100, 100) and a quick stroke ending at (300, 100), the owner
        // hears a click at (100, 100), then the stroke.
        settlePendingClick();
    }
    endPos = touch->getLocation();
    if (stroke) {
        FingerJudge();
        DoSomething();
    } else if (clickPending) {
        DoubleClick();
        DoSomething();
    } else {
        armClickTimer();
        clickPending = true;
    }
}

// A cancelled touch reports nothing, and it also drops a tap that was still waiting for its
// second.
void CTouchManager::onTouchCancelled(Touch* touch, Event*) {
    if (!isFollowed(touch)) {
        return;
    }
    fingerDown = false;
    endEffects();
    clearStroke();
    clickPending = false;
}

void CTouchManager::customTemplate() {
    FingerRecognizer::Path2D copy = points;
    DollarRecognizer::PathWriter::writeToFile(copy, kTemplateFile, kTemplateName);
}

int64_t CTouchManager::MilliSecondNow() { return Clock::get()->nowMillis(); }

bool CTouchManager::isFollowed(const Touch* touch) const { return fingerDown && touch->getId() == followedTouchId; }

// Under a parent that is not a NormalTouchLayer, no location is claimed and a TOUCH_NORMAL manager
// refuses each touch.
bool CTouchManager::ownerClaimsArea(const Vec2& location) const {
    auto* flickLayer = dynamic_cast<NormalTouchLayer*>(getParent());
    return flickLayer && flickLayer->isAreaContaintsPos(location);
}

void CTouchManager::hitLevelButton() {
    auto* chooser = dynamic_cast<ChooseLevelLayer*>(getParent());
    if (!chooser) {
        return;
    }
    // The first button in the list that contains the point wins where buttons overlap.
    for (LevelSprite* button : chooser->levelSprites) {
        if (button->getBoundingBox().containsPoint(beginPos)) {
            levelButtonHit = true;
            clickLevelEffect(button->getPosition());
            return;
        }
    }
}

void CTouchManager::clickLevelEffect(const Vec2& position) {
    ParticleSystem* burst = ParticleSystem::create(kClickBurstParticle);
    if (!burst) {
        return;
    }
    clickEffectNode->addChild(burst);
    burst->setPosition(position + kClickBurstOffset);
    burst->setAutoRemoveOnFinish(true);
}

void CTouchManager::startTrail(const Touch* touch) {
    streak = MotionStreak::create(kStreakFade, kStreakMinSegment, kStreakStroke, kStreakColor, kStreakTexture);
    if (streak) {
        addChild(streak);
        streak->setPosition(touch->getLocation());
    }
    if (ParticleSystem* follower = ParticleSystem::create(kFollowParticle)) {
        effectNode->addChild(follower);
        // The follower stays at the origin of effectNode; EffectFollow moves the node, and the
        // particles go with it.
        follower->setPosition(Vec2::ZERO);
    }
    EffectFollow(touch);
}

void CTouchManager::removeTrail() {
    if (streak) {
        streak->removeFromParent();
        // Removal from the tree may free the streak, so the pointer is cleared with it;
        // onTouchMoved tests it before use.
        streak = nullptr;
    }
    effectNode->removeAllChildren();
}

void CTouchManager::endEffects() {
    if (touchType == TOUCH_NORMAL) {
        return;
    }
    // A touch on a level button started no trail, so there is just the flag to reset.
    if (levelButtonHit) {
        levelButtonHit = false;
        return;
    }
    removeTrail();
}

void CTouchManager::EffectFollow(const Touch* touch) { effectNode->setPosition(touch->getLocation()); }

// The four tests are independent because one location may set both ends: from the starting values,
// x = 300 makes minX and maxX both 300.
void CTouchManager::growBounds(const Vec2& location) {
    if (minX > location.x) {
        minX = location.x;
    }
    if (minY > location.y) {
        minY = location.y;
    }
    if (maxX < location.x) {
        maxX = location.x;
    }
    if (maxY < location.y) {
        maxY = location.y;
    }
}

void CTouchManager::FingerRecord(const Touch* touch) {
    // Points are kept in view coordinates, while the bounds and the begin and end positions come
    // from getLocation, so the two sets must not be mixed.
    const Vec2 view = touch->getLocationInView();
    points.push_back(FingerRecognizer::Point2D(view.x, view.y));
}

bool CTouchManager::isStroke() const {
    // The flick layer never stamps a begin time: every touch it claims is judged as a stroke.
    return touchType == TOUCH_NORMAL || MilliSecondNow() - beginTime >= kStrokeMillis;
}

void CTouchManager::armClickTimer() {
    // One timer per manager: a tap while it runs is reported when it fires, at its first time.
    if (!isScheduled(&CTouchManager::Click)) {
        // The running timer is not extended: with taps released at 0, 0.1 and 0.15 seconds, the
        // first two make a double click and the third is reported at 0.2, not 0.35.
        scheduleOnce(&CTouchManager::Click, kDoubleClickSeconds);
    }
}

void CTouchManager::settlePendingClick() {
    if (!clickPending) {
        return;
    }
    // The tap came first, so the owner hears it first; the stroke's own data stays for its judging.
    clickPending = false;
    inputKind = FingerRecognizer::INPUT_CLICK;
    // Called directly instead of through DoSomething, which would clear the points that
    // FingerJudge needs next, as the finger is already up.
    callOwner();
}

void CTouchManager::FingerJudge() {
    // A long press that never moved has no points; it counts as a click and the recognizer is not
    // run on an empty path.
    inputKind = points.empty() ? FingerRecognizer::INPUT_CLICK : recognizer->recognize(points).kind;
}

void CTouchManager::Click(float) {
    // The timer is not stopped by a double click, a stroke or a cancelled touch; each clears the
    // flag, and the timer then finds nothing to report.
    if (!clickPending) {
        return;
    }
    inputKind = FingerRecognizer::INPUT_CLICK;
    clickPending = false;
    DoSomething();
}

void CTouchManager::DoubleClick() {
    inputKind = FingerRecognizer::INPUT_DOUBLE_CLICK;
    clickPending = false;
}

void CTouchManager::DoSomething() {
    callOwner();
    // The timer may fire while a new stroke is being drawn; that stroke keeps its data.
    if (!fingerDown) {
        clearStroke();
    }
}

// Both kinds of click carry just endPos, so a double click is placed at its second tap. Other
// kinds carry both ends and the bounds, which keep their starting values in TOUCH_NORMAL. Without
// an owner or the matching callback, the input is dropped.
void CTouchManager::callOwner() {
    if (!owner) {
        return;
    }
    if (inputKind == FingerRecognizer::INPUT_CLICK || inputKind == FingerRecognizer::INPUT_DOUBLE_CLICK) {
        if (clickCallback) {
            (owner->*clickCallback)(inputKind, endPos);
        }
    } else if (gestureCallback) {
        (owner->*gestureCallback)(inputKind, beginPos, endPos, minX, maxX, minY, maxY);
    }
}

// endPos and clickPending are left alone, so a waiting tap survives the start of the next touch.
void CTouchManager::clearStroke() {
    points.clear();
    minX = kNoMinBound;
    maxX = kNoMaxBound;
    minY = kNoMinBound;
    maxY = kNoMaxBound;
}
