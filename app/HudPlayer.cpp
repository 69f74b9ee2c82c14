/*
 * Plays a level by sending touches to the event dispatcher, one step a frame. Each step looks up
 * the HUD and an open dialogue afresh. A dialogue comes first: the walk finger is lifted and the
 * dialogue is tapped once it has stood long enough. Without one, and unless the player rests, the
 * walk finger is held, jump is tapped when asked for or hinted at, and the tutorial's hints are
 * followed. Only the walk press lasts from frame to frame; the other fingers go down and up within
 * one call.
 */
#include "HudPlayer.h"

#include <string>

#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hud/DialogLabel.h"
#include "hud/UILayer.h"
#include "input/EventDispatcher.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

namespace {

const char* const kWalkingRight = "right";
constexpr int kFirstTip = 1;

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

// A node's position is in its parent's space, so the parent converts it to the space touches are
// sent in. The node must have a parent.
engine::Vec2 onScreen(const engine::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

}  // namespace

UILayer* HudPlayer::hud() const { return dynamic_cast<UILayer*>(_level->getChildByTag(GameScene::TAG_UI)); }

namespace {

// A dialogue already closing is passed over, so that it neither gets a second tap nor keeps the
// hero from walking.
DialogLabel* standingDialogueOf(const engine::Node* parent) {
    for (engine::Node* child : parent->getChildren()) {
        auto* dialogue = dynamic_cast<DialogLabel*>(child);
        if (dialogue && dialogue->getChildByTag(DialogLabel::kPanelTag) && !dialogue->getIsClosing()) {
            return dialogue;
        }
    }
    return nullptr;
}

}  // namespace

// The dialogues of a level that take touches are those with a panel: the level's own, and the
// lines its enemies speak over their heads, a beaten boss's too.
DialogLabel* HudPlayer::standingDialogue() const {
    if (DialogLabel* dialogue = standingDialogueOf(_level)) {
        return dialogue;
    }
    auto* level = dynamic_cast<MapLayer*>(_level->getChildByTag(GameScene::TAG_MAP));
    if (!level) {
        return nullptr;
    }
    for (const engine::Node* child : level->getMap()->getChildren()) {
        DialogLabel* dialogue = dynamic_cast<const Enemy*>(child) ? standingDialogueOf(child) : nullptr;
        if (dialogue) {
            return dialogue;
        }
    }
    return nullptr;
}

// True for a single call, the first one after the hurt has ended: hurt gives false, the next call
// without hurt true, the one after false again. Each call moves this memory on, so it is to be
// asked once a frame.
bool HudPlayer::heroHurtPassed() {
    auto* level = dynamic_cast<MapLayer*>(_level->getChildByTag(GameScene::TAG_MAP));
    const Cat* cat = level ? level->getCat() : nullptr;
    const bool hurt = cat && cat->getStatus() == Cat::STATUS_HURT;
    const bool passed = _heroHurt && !hurt;
    _heroHurt = hurt;
    return passed;
}

// A jump asked for while a dialogue stands or the player rests is dropped, not kept for a later
// frame.
int HudPlayer::step(bool jumps) {
    UILayer* controls = hud();
    if (!controls) {
        return 0;
    }
    if (DialogLabel* dialogue = standingDialogue()) {
        liftWalk();
        return readAndClose(dialogue);
    }
    // Without this, the next dialogue would inherit the frames counted for one that closed by
    // itself.
    _readingFrames = 0;
    if (_resting) {
        liftWalk();
        return 0;
    }
    holdWalk(controls);
    if (jumps || controls->jumpHintShown) {
        tapJump(controls);
    }
    followHints(controls);
    return 0;
}

// Until the first tip is owned, this taps the middle of the window on every frame where the
// controls are enabled and neither hint stands.
void HudPlayer::followHints(UILayer* controls) {
    if (!controls->controlsEnabled || UserInfo::getInstance()->isTipOwn(kFirstTip) || controls->rightHintShown ||
        controls->jumpHintShown) {
        return;
    }
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 freeSpot(window.width / 2, window.height / 2);
    dispatcher()->dispatchTouchBegan(kTapFinger, freeSpot);
    dispatcher()->dispatchTouchEnded(kTapFinger, freeSpot);
}

int HudPlayer::readAndClose(DialogLabel* dialogue) {
    // With 30 reading frames, the first 29 calls return 0 and the thirtieth taps.
    if (++_readingFrames < kReadingFrames) {
        return 0;
    }
    _readingFrames = 0;
    const engine::Vec2 panel = onScreen(dialogue->getChildByTag(DialogLabel::kPanelTag));
    dispatcher()->dispatchTouchBegan(kTapFinger, panel);
    dispatcher()->dispatchTouchEnded(kTapFinger, panel);
    return dialogue->getTextId();
}

// A press the HUD did not take (its controls still dead, or the hero stopped) is lifted and
// tried again, and so is one held through a hurt.
void HudPlayer::holdWalk(UILayer* controls) {
    // Asked before the test, not inside it, where short-circuiting would skip it while the hero is
    // not walking right and the end of a hurt could be missed.
    const bool hurtPassed = heroHurtPassed();
    if (controls->getLeftOrRightWalk() == kWalkingRight && !hurtPassed) {
        return;
    }
    liftWalk();
    dispatcher()->dispatchTouchBegan(kWalkFinger, onScreen(controls->getRightButton()));
    _walkDown = true;
}

void HudPlayer::liftWalk() {
    if (!_walkDown) {
        return;
    }
    // Not checked for null: step calls this only after it has found the HUD.
    const UILayer* controls = hud();
    dispatcher()->dispatchTouchEnded(kWalkFinger, onScreen(controls->getRightButton()));
    _walkDown = false;
}

void HudPlayer::tapJump(UILayer* controls) {
    const engine::Vec2 button = onScreen(controls->getJumpButton());
    dispatcher()->dispatchTouchBegan(kJumpFinger, button);
    dispatcher()->dispatchTouchEnded(kJumpFinger, button);
}
