/*
 * Moves a plate up and down with the undersides of the nodes on it and triggers once it has sunk
 * far enough. Each update gathers the hero and the blocks, tries to push the plate in, then to let
 * it rise under a presser, and only when neither applies puts it back at rest and rearms it. Plate
 * heights are local to this node while the box tests use its parent's coordinates, so the
 * pressers' boxes have to be in that same space.
 */
#include "mechanisms/ButtonMusic.h"

#include <algorithm>
#include <new>

#include "audio/AudioEngine.h"
#include "core/Global.h"
#include "hero/Cat.h"
#include "mechanisms/FloorRider.h"
#include "mechanisms/MusicBox.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kBaseFrame = "m0342.png";
const char* const kPlateFrame = "m0343.png";
const int kBaseZOrder = 1;
const int kPlateZOrder = 0;
// Plates and pressure buttons do not press each other.
const char* const kButtonName = "castleButton";
const float kNoPenetration = -100;
const float kNoGap = 100;
const float kPressReach = 2;
const float kRestLift = 5;
const char* const kSolvedPlateSound = "sound/s074.mp3";

}  // namespace

ButtonMusic* ButtonMusic::create(const std::string& musicPath) {
    auto* plate = new (std::nothrow) ButtonMusic();
    if (plate != nullptr && plate->init(musicPath)) {
        plate->autorelease();
        return plate;
    }
    delete plate;
    return nullptr;
}

bool ButtonMusic::init(const std::string& note) {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.5f, 0.5f));
    musicPath = note;
    base = Sprite::createWithSpriteFrameName(kBaseFrame);
    plate = Sprite::createWithSpriteFrameName(kPlateFrame);
    if (!base || !plate) {
        return false;
    }
    const float baseHeight = base->getContentSize().height;
    // The base is drawn over the plate, so the plate disappears behind it as it sinks.
    addChild(base, kBaseZOrder);
    base->setPosition(0, baseHeight / 2);
    addChild(plate, kPlateZOrder);
    plate->setPosition(0, baseHeight + plate->getContentSize().height / 2);
    restPos = plate->getPosition();
    scheduleUpdate();
    return true;
}

Rect ButtonMusic::getBoundingBox() const {
    const Size& size = base->getContentSize();
    return Rect(getPositionX() - size.width / 2, getPositionY(), size.width, size.height);
}

void ButtonMusic::update(float) {
    collectPressers();
    const Rect plateBox = plateRect(plate->getPositionY());
    if (pushPlateIn(plateBox) || followPresserOut(plateBox)) {
        return;
    }
    plate->setPosition(restPos);
    setStepOn(false);
}

void ButtonMusic::collectPressers() {
    pressers.clear();
    MapLayer* level = FloorRider::levelOf(this);
    Cat* hero = level ? level->getCat() : nullptr;
    // Without a hero the list stays empty, blocks included, and update returns the plate to rest.
    if (!hero) {
        return;
    }
    pressers.pushBack(hero);
    for (Node* block : level->blocks) {
        if (block->getName() != kButtonName) {
            pressers.pushBack(block);
        }
    }
}

Rect ButtonMusic::plateRect(float plateY) const {
    const Size& size = plate->getContentSize();
    return Rect(getPositionX() - size.width / 2, getPositionY() + plateY - size.height / 2, size.width, size.height);
}

bool ButtonMusic::pushPlateIn(const Rect& plateBox) {
    if (!isblockTouchButton(plateBox)) {
        return false;
    }
    // The deepest overlap belongs to the lowest underside. With the plate's top at 60 and
    // undersides at 45 and 52 the overlaps are 15 and 8, so the plate drops by 15. The starting
    // value is always replaced, as at least one presser overlaps here.
    float deepest = kNoPenetration;
    for (Node* presser : pressers) {
        const Rect box = presser->getBoundingBox();
        if (box.intersectsRect(plateBox)) {
            deepest = std::max(deepest, plateBox.getMaxY() - box.getMinY());
        }
    }
    plate->setPositionY(plate->getPositionY() - deepest);
    // plateBox was measured before this push, so the step registers only on a tick that began with
    // the plate's top at most 2 px above the base's.
    if (plateBox.getMaxY() <= getBoundingBox().getMaxY() + kPressReach) {
        setStepOn(true);
    }
    return true;
}

// The plate follows the presser's underside back up while it still touches the rest place.
bool ButtonMusic::followPresserOut(const Rect& plateBox) {
    Rect rest = plateRect(restPos.y);
    // The raised box lets a presser just above the rest height still hold the plate, which can
    // therefore ride up to 5 px above its rest place.
    rest.origin.y += kRestLift;
    if (!isblockTouchButton(rest)) {
        return false;
    }
    float nearest = kNoGap;
    for (Node* presser : pressers) {
        const Rect box = presser->getBoundingBox();
        if (box.intersectsRect(rest)) {
            nearest = std::min(nearest, box.getMinY() - plateBox.getMaxY());
        }
    }
    // The lowest presser limits the rise: with the plate's top at 45 and an underside at 50 it
    // goes up by 5. stepOn is left alone, so shifting about on the plate does not sound it again.
    plate->setPositionY(plate->getPositionY() + nearest);
    return true;
}

bool ButtonMusic::isblockTouchButton(const Rect& rect) const {
    for (Node* presser : pressers) {
        if (presser->getBoundingBox().intersectsRect(rect)) {
            return true;
        }
    }
    return false;
}

// A level without a music box counts as unsolved: the plates sound and report.
void ButtonMusic::setStepOn(bool on) {
    if (on == stepOn) {
        return;
    }
    if (on) {
        MapLayer* level = FloorRider::levelOf(this);
        MusicBox* box = level ? level->getMusicBox() : nullptr;
        if (box && box->getPass()) {
            Global::playEffect(kSolvedPlateSound);
        } else {
            AudioEngine::getInstance()->playEffect(musicPath, false, 1, 0, 1);
            if (level) {
                level->compareButtomMusicOrder(this);
            }
        }
    }
    // Set only after the level has compared the order, so isStepOn() still returns false during
    // that call.
    stepOn = on;
}
