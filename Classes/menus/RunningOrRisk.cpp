/*
 * Offers two picture frames, one for each game mode, over a backdrop as large as the window, and
 * opens the world map in the mode picked. A pick needs a press and a release on the same frame:
 * onTouchBegan() remembers the frame and shows a marker on it, and onTouchEnded() clears the press
 * and calls choose() if the touch is still over that frame. The frames' tags link the pictures,
 * the hit test and the modes.
 */
#include "menus/RunningOrRisk.h"

#include <new>

#include "base/Rect.h"
#include "base/Size.h"
#include "base/Vec2.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hud/PanelParts.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "ui/MenuItemImage.h"
#include "worldmap/ChooseMapScene.h"

using namespace engine;

namespace {

const char* const kBackdropFrame = "u0200.png";
const char* const kModeFrame = "u2002.png";
const char* const kRunningPicture = "mode01.png";
const char* const kRiskPicture = "mode02.png";
const char* const kMarkerFrame = "u2003.png";
const char* const kBackFrame = "u0052.png";
const char* const kBackPressedFrame = "u0053.png";
const char* const kButtonSound = "sound/s024.mp3";

constexpr float kModeFrameOffsetY = 170;
// Measured from the lower left corner of the mode frame, whose child the picture is.
const Vec2 kPicturePosition(290.5f, 115);
const Vec2 kMarkerOffset(11, 2);
const Vec2 kBackInset(10, 10);
constexpr float kBackScale = 1.5f;
// The world map opened to choose a map to play.
constexpr int kMapPlayMode = 1;

// Both the hit test and the choice walk this table, so a frame added in init() answers to touches
// only once it has a row here.
const struct {
    int tag;
    UserInfo::GAME_MODE mode;
} kModes[] = {
    {RunningOrRisk::TAG_RUNNING, UserInfo::MODE_RUNNING},
    {RunningOrRisk::TAG_RISK, UserInfo::MODE_RISK},
};

}  // namespace

RunningOrRisk* RunningOrRisk::create() {
    auto* layer = new (std::nothrow) RunningOrRisk();
    if (layer != nullptr && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool RunningOrRisk::init() {
    if (!Layer::init()) {
        return false;
    }
    addBackdrop();
    // One frame goes above the window's centre and one below: in a window 1080 high they are
    // centred at 710 and 370.
    addModeFrame(TAG_RUNNING, kRunningPicture, kModeFrameOffsetY);
    addModeFrame(TAG_RISK, kRiskPicture, -kModeFrameOffsetY);
    addBackButton();
    listenToTouches();
    return true;
}

void RunningOrRisk::addBackdrop() {
    NineSliceSprite* backdrop = NineSliceSprite::createWithSpriteFrameName(kBackdropFrame);
    if (backdrop == nullptr) {
        return;
    }
    const Size window = Director::getInstance()->getWinSize();
    backdrop->setPosition(window.width / 2, window.height / 2);
    // Sized rather than scaled, so the corners of the sliced picture keep their proportions while
    // its middle stretches.
    backdrop->setContentSize(window);
    addChild(backdrop, 0);
}

Sprite* RunningOrRisk::addModeFrame(int tag, const char* picture, float offsetY) {
    Sprite* frame = Sprite::createWithSpriteFrameName(kModeFrame);
    // With no frame under its tag the mode cannot be picked, but the layer still opens. If just
    // the picture is missing, the bare frame still takes touches.
    if (frame == nullptr) {
        return nullptr;
    }
    const Size window = Director::getInstance()->getWinSize();
    frame->setPosition(window.width / 2, window.height / 2 + offsetY);
    if (Sprite* look = Sprite::createWithSpriteFrameName(picture)) {
        look->setPosition(kPicturePosition);
        frame->addChild(look, 0);
    }
    addChild(frame, 0, tag);
    return frame;
}

void RunningOrRisk::addBackButton() {
    if (MenuItemImage* back =
            PanelParts::addButton(this, kBackFrame, kBackPressedFrame, PanelParts::closeWithSound(this))) {
        PanelParts::placeTopRight(back, Vec2(1, 1), kBackInset, kBackScale);
    }
}

void RunningOrRisk::listenToTouches() {
    auto* listener = TouchListener::create();
    // Together with onTouchBegan(), which returns true wherever the touch lands, this keeps
    // touches from the listeners beneath and makes the layer modal.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    listener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchCancelled(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
}

// The bounding box is in the coordinates of the frame's parent, this layer, so the touch is
// converted to them first. A null frame holds no touch, which lets frameAt() pass on a failed
// lookup.
bool RunningOrRisk::holds(Sprite* frame, Touch* touch) const {
    return frame != nullptr && frame->getBoundingBox().containsPoint(convertToNodeSpace(touch->getLocation()));
}

Sprite* RunningOrRisk::frameAt(Touch* touch) const {
    for (const auto& mode : kModes) {
        auto* frame = dynamic_cast<Sprite*>(getChildByTag(mode.tag));
        if (holds(frame, touch)) {
            return frame;
        }
    }
    return nullptr;
}

bool RunningOrRisk::onTouchBegan(Touch* touch, Event*) {
    // A second touch during a press is claimed too, but does not move the press to another frame.
    if (!isPressed) {
        if (Sprite* frame = frameAt(touch)) {
            pressedFrame = frame;
            isPressed = true;
            showMarker(frame);
        }
    }
    return true;
}

void RunningOrRisk::showMarker(Sprite* frame) {
    if (marker == nullptr) {
        marker = Sprite::createWithSpriteFrameName(kMarkerFrame);
        if (marker == nullptr) {
            return;
        }
        // A child of the frames' parent and not of a frame, so that one marker can serve both and
        // be placed in the same coordinates as they are.
        frame->getParent()->addChild(marker, 0);
    }
    marker->setPosition(frame->getPosition() + kMarkerOffset);
    marker->setVisible(true);
}

void RunningOrRisk::onTouchMoved(Touch*, Event*) {}

void RunningOrRisk::onTouchEnded(Touch* touch, Event*) {
    // The press ends before anything is decided, so no way out of this method leaves it standing.
    Sprite* released = endPress();
    // The frame is null when the touch began off both frames. A press on one frame released over
    // the other chooses nothing.
    if (released == nullptr || !holds(released, touch)) {
        return;
    }
    for (const auto& mode : kModes) {
        if (released->getTag() == mode.tag) {
            choose(mode.mode);
        }
    }
}

// A touch the engine cancels chooses nothing, but its press ends: a press left standing would
// keep its marker and choose a mode for the next touch wherever that began.
void RunningOrRisk::onTouchCancelled(Touch*, Event*) { endPress(); }

// The frame is copied before the field is cleared. With no press under way the result is null, and
// before the first press there may be no marker to hide.
Sprite* RunningOrRisk::endPress() {
    Sprite* released = pressedFrame;
    if (marker != nullptr) {
        marker->setVisible(false);
    }
    pressedFrame = nullptr;
    isPressed = false;
    return released;
}

// The mode is set before the map is made, since the map's level choice reads it while building.
void RunningOrRisk::choose(UserInfo::GAME_MODE gameMode) {
    Global::playEffect(kButtonSound);
    UserInfo::getInstance()->setGameMode(gameMode);
    // If the map cannot be made, this layer stays on screen with the new mode already set.
    if (ChooseMapScene* map = ChooseMapScene::create(kMapPlayMode)) {
        Director::getInstance()->replaceScene(map);
    }
}
