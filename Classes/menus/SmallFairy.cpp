/*
 * Keeps a fairy moving by passing it between two skeletons of the same data, one shown and one
 * hidden. The shown copy stands for a random time and then plays a random flight; when that ends,
 * relay() puts the other copy where the first one landed, shows it and lets it stand in turn. The
 * end listeners drive this cycle, while update() just turns a fairy that stands outside the
 * window. Each copy has a record of its own for status, facing and turning back, and visibleFairy
 * must name the one shown.
 */
#include "menus/SmallFairy.h"

#include <new>
#include <string>

#include "base/Size.h"
#include "base/Vec2.h"
#include "core/Global.h"
#include "core/SpineCache.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "skeleton/TrackEntry.h"

using namespace engine;

namespace {

// Its ".json" and ".atlas" at scale 1, read once through the skeleton cache: the shop
// scatters six fairies of two skeletons each in the frame it opens.
const char* const kSkeleton = "npc/n00/n00";
const char* const kStand = "stand";
const char* const kFlights[] = {"fly1", "fly2", "fly3", "fly4", "fly5", "fly6"};
const char* const kFlyPrefix = "fly";
constexpr float kMixSeconds = 0.15f;
constexpr uint8_t kShown = 255;
constexpr uint8_t kHidden = 0;
constexpr float kPlacedScale = 0.75f;
// Placed fairies stay this far in from the window's edges.
constexpr int kPlaceInset = 300;

// Stand delays in whole seconds, [low, high).
constexpr int kFirstDelayLow = 2;
constexpr int kFirstDelayHigh = 7;
constexpr int kSecondDelayLow = 1;
constexpr int kSecondDelayHigh = 10;
// Half open too: the draws are 1 to 6, which give the names "fly1" to "fly6" of kFlights.
constexpr int kFlightLow = 1;
constexpr int kFlightHigh = 7;
// A draw above kFaceRightAbove of [1, 11) faces right.
constexpr int kFacingLow = 1;
constexpr int kFacingHigh = 11;
// Draws 6 to 10 face right and 1 to 5 left, so both sides are equally likely.
constexpr int kFaceRightAbove = 5;
// The next copy takes over this far from the ended flight's box origin.
const Vec2 kRelayOffset(77, 5);
// The columns an out-of-window fairy turns toward, inset from the window's sides.
constexpr int kFirstTurnInset = 300;
constexpr int kSecondTurnInset = 500;

// A flight that is not in kFlights would end without a relay and stop the cycle, so a new one
// needs an entry there as well as a wider draw.
bool isFlight(const std::string& name) {
    for (const char* flight : kFlights) {
        if (name == flight) {
            return true;
        }
    }
    return false;
}

}  // namespace

SmallFairy* SmallFairy::create() {
    auto* fairy = new (std::nothrow) SmallFairy();
    if (fairy != nullptr && fairy->init()) {
        fairy->autorelease();
        return fairy;
    }
    delete fairy;
    return nullptr;
}

SmallFairy* SmallFairy::placeOn(Node* popup) {
    SmallFairy* fairy = create();
    if (!fairy) {
        return nullptr;
    }
    const Size window = Director::getInstance()->getWinSize();
    popup->addChild(fairy);
    fairy->setScale(kPlacedScale);
    // In a window 1920 wide x is drawn from 300 up to 1620. The window has to be larger than 600
    // both ways for the range to hold a value.
    const int x = Global::randInt(kPlaceInset, static_cast<int>(window.width) - kPlaceInset);
    const int y = Global::randInt(kPlaceInset, static_cast<int>(window.height) - kPlaceInset);
    fairy->setPosition(static_cast<float>(x), static_cast<float>(y));
    // init() starts no animation; this call sets the cycle going with the first copy.
    fairy->setStatus(fairy->getSmallFairy1(), STATUS_STAND);
    return fairy;
}

SmallFairy::~SmallFairy() = default;

bool SmallFairy::init() {
    if (!Node::init()) {
        return false;
    }
    SpineCache* cache = SpineCache::getInstance();
    SkeletonData* data = cache ? cache->getSkeletonDataFromCache(kSkeleton) : nullptr;
    first = data ? SkeletonNode::createWithData(data) : nullptr;
    second = data ? SkeletonNode::createWithData(data) : nullptr;
    // The relay needs both copies, so a fairy with one or none is given up and create() returns
    // null.
    if (!first || !second) {
        return false;
    }
    addChild(first);
    addChild(second);
    second->setOpacity(kHidden);
    // Mixing is set in both directions for each flight, so the pose blends over 0.15 seconds
    // instead of jumping.
    for (SkeletonNode* skeleton : {first, second}) {
        for (const char* flight : kFlights) {
            skeleton->setMix(kStand, flight, kMixSeconds);
            skeleton->setMix(flight, kStand, kMixSeconds);
        }
    }
    // Each listener names its own skeleton first and the one to take over second.
    first->setEndListener([this](int track) { onEnd(first, second, track); });
    second->setEndListener([this](int track) { onEnd(second, first, track); });
    scheduleUpdate();
    return true;
}

// Whatever is not the first skeleton counts as the second, so pass only these two.
SmallFairy::Copy& SmallFairy::copyOf(const SkeletonNode* skeleton) {
    return skeleton == first ? firstCopy : secondCopy;
}

const SmallFairy::Copy& SmallFairy::copyOf(const SkeletonNode* skeleton) const {
    return skeleton == first ? firstCopy : secondCopy;
}

int SmallFairy::getStatus(const SkeletonNode* skeleton) const { return copyOf(skeleton).status; }

int SmallFairy::getDir(const SkeletonNode* skeleton) const { return copyOf(skeleton).dir; }

// Only a change to standing starts animations. A repeated status returns early, so it neither
// restarts the stand nor queues a second flight.
void SmallFairy::setStatus(SkeletonNode* skeleton, int status) {
    Copy& copy = copyOf(skeleton);
    if (status == copy.status) {
        return;
    }
    if (status == STATUS_STAND) {
        skeleton->setToSetupPose();
        skeleton->setAnimation(0, kStand, true);
        Global::setSrand();
        const bool isFirst = skeleton == first;
        const int delay = isFirst ? Global::randInt(kFirstDelayLow, kFirstDelayHigh)
                                  : Global::randInt(kSecondDelayLow, kSecondDelayHigh);
        const int flight = Global::randInt(kFlightLow, kFlightHigh);
        // Queued behind the looping stand on the same track: with a delay of 3 the fairy stands
        // for three seconds, then flies once. The stand giving way is what brings onEnd() its
        // name.
        skeleton->addAnimation(0, kFlyPrefix + std::to_string(flight), false, static_cast<float>(delay));
    }
    copy.status = status;
}

void SmallFairy::setDir(SkeletonNode* skeleton, int dir) {
    Copy& copy = copyOf(skeleton);
    if (dir == copy.dir) {
        return;
    }
    // The scale is overwritten, not multiplied, so a fairy's size belongs on its own node, as in
    // placeOn(), and not on a copy.
    skeleton->setScaleX(dir == DIR_RIGHT ? 1.0f : -1.0f);
    copy.dir = dir;
}

void SmallFairy::onEnd(SkeletonNode* self, SkeletonNode* other, int track) {
    TrackEntry* entry = self->getCurrent(track);
    if (!entry) {
        return;
    }
    // The name is taken as that of the animation now ending, so its entry must still be the
    // track's current one when the listener runs.
    const std::string name = entry->getAnimationName();
    if (name == kStand) {
        Copy& copy = copyOf(self);
        copy.status = STATUS_FLY;
        if (!copy.turnBack) {
            Global::setSrand();
            setDir(self, Global::randInt(kFacingLow, kFacingHigh) > kFaceRightAbove ? DIR_RIGHT : DIR_LEFT);
        }
        // The flag holds for one flight; the next one draws its facing again.
        copy.turnBack = false;
    } else if (isFlight(name)) {
        relay(self, other);
    }
}

// The landing is read from the flight's last pose: the engine's reset to the setup pose takes
// effect at once, and a box read after it would send the other copy back to where the flight began.
void SmallFairy::relay(SkeletonNode* self, SkeletonNode* other) {
    copyOf(self).status = STATUS_IDLE;
    // Both the box and the other copy's position are in the fairy's own coordinates, so no
    // conversion is needed: a box origin of (40, 10) gives a landing at (117, 15).
    const Vec2 landing = self->getBoundingBox().origin + kRelayOffset;
    self->setToSetupPose();
    setDir(other, copyOf(self).dir);
    other->setPosition(landing);
    other->setOpacity(kShown);
    self->setOpacity(kHidden);
    // Changes along with the two opacities, because getBoundingBox() and update() go by this
    // number to find the shown copy.
    visibleFairy = other == first ? 1 : 2;
    setStatus(other, STATUS_STAND);
}

// Covers the shown copy alone. If visibleFairy is neither 1 nor 2, the box is empty and lies at
// the fairy's own origin.
Rect SmallFairy::getBoundingBox() const {
    Rect box;
    if (visibleFairy == 1) {
        box = first->getBoundingBox();
    } else if (visibleFairy == 2) {
        box = second->getBoundingBox();
    }
    box.origin = convertToWorldSpace(box.origin);
    return box;
}

bool SmallFairy::isOutOfWindow() const {
    const Size window = Director::getInstance()->getWinSize();
    const Rect screen(0, 0, window.width, window.height);
    const Rect box = getBoundingBox();
    const Vec2 corners[] = {
        Vec2(box.getMaxX(), box.getMaxY()),
        Vec2(box.getMaxX(), box.getMinY()),
        Vec2(box.getMinX(), box.getMaxY()),
        Vec2(box.getMinX(), box.getMinY()),
    };
    // One corner inside is enough to count as in the window: with a width of 1920, a box starting
    // at x = 1900 is still in, one starting at 1930 is out.
    for (const Vec2& corner : corners) {
        if (screen.containsPoint(corner)) {
            return false;
        }
    }
    return true;
}

void SmallFairy::update(float) {
    if (!isOutOfWindow()) {
        return;
    }
    Global::setSrand();
    const int width = static_cast<int>(Director::getInstance()->getWinSize().width);
    // Only a standing copy is turned; one in flight keeps its facing until it has landed and the
    // other copy stands.
    if (visibleFairy == 1 && firstCopy.status == STATUS_STAND) {
        turnTowardWindow(first, kFirstTurnInset, width - kFirstTurnInset);
    } else if (visibleFairy == 2 && secondCopy.status == STATUS_STAND) {
        turnTowardWindow(second, kSecondTurnInset, width - kSecondTurnInset);
    }
}

// The flight that follows keeps this facing, instead of drawing one.
void SmallFairy::turnTowardWindow(SkeletonNode* skeleton, int low, int high) {
    // Set even if the facing turns out to be right already, since the end of the stand would
    // otherwise draw a new one.
    copyOf(skeleton).turnBack = true;
    const Vec2 position = skeleton->getParent()->convertToWorldSpace(skeleton->getPosition());
    const int column = Global::randInt(low, high);
    // With a width of 1920 the first copy's column lies from 300 up to 1620. At x = -80 it is left
    // of every such column and faces right, at 2000 it faces left; above or below the window, at x
    // = 900, the draw decides.
    setDir(skeleton, position.x < static_cast<float>(column) ? DIR_RIGHT : DIR_LEFT);
}
