/*
 * Runs one spell's cooldown as an action on a radial timer that goes from full to empty. Its
 * length comes from the table row of its type, cut for two kinds of light. When the action ends,
 * remove takes the cooldown out of the level's list, slides the later ones up and leaves the HUD.
 * The list is reached through the HUD's scene, so the node has to be a child of the HUD by then.
 */
#include "hero/MagicProgress.h"

#include <new>

#include "actions/CallFuncN.h"
#include "actions/MoveBy.h"
#include "actions/ProgressFromTo.h"
#include "actions/Sequence.h"
#include "core/UserInfo.h"
#include "nodes/ProgressTimer.h"
#include "nodes/Sprite.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct Cooldown {
    const char* icon;
    int seconds;
};
// Indexed by ProgressType.
const Cooldown kCooldowns[] = {
    {"u0061.png", 30},
    {"u0062.png", 6},
    {"u0063.png", 3},
    {"u0064.png", 50},
};
const int kCooldownCount = static_cast<int>(sizeof(kCooldowns) / sizeof(kCooldowns[0]));

const char* const kTimerFrame = "u0060.png";
const int kIconZOrder = 1;
const float kFullPercent = 100;
const float kEmptyPercent = 0;

const int kQuickLights[] = {3, 6};
const float kQuickLightFactor = 0.6f;

const float kRestackGap = 25;
const float kRestackSeconds = 0.2f;
// No cooldown of the list found yet.
const size_t kNotFound = 1000;

// Lives as long as the program, because getContentSize returns a reference.
const Size kNoSize;

bool isQuickLight(int lightType) {
    for (int quick : kQuickLights) {
        if (quick == lightType) {
            return true;
        }
    }
    return false;
}

// Whole seconds: the light's cut drops the fraction.
int durationOf(int cooldown) {
    const int seconds = kCooldowns[cooldown].seconds;
    if (!isQuickLight(UserInfo::getInstance()->getPlayLightType())) {
        return seconds;
    }
    // With the cut, 30 seconds become 18, 6 become 3 (from 3.6), 3 become 1 (from 1.8) and 50
    // become 30.
    return static_cast<int>(static_cast<float>(seconds) * kQuickLightFactor);
}

}  // namespace

MagicProgress* MagicProgress::create(ProgressType progressType) {
    auto* progress = new (std::nothrow) MagicProgress();
    if (progress != nullptr && progress->init(progressType)) {
        progress->autorelease();
        return progress;
    }
    delete progress;
    return nullptr;
}

// A missing picture leaves the cooldown without it: the countdown is what refuses the spell.
bool MagicProgress::init(ProgressType progressType) {
    // The type is used as a table index from here on, so the range is tested before anything is
    // built.
    if (progressType < 0 || progressType >= kCooldownCount || !Node::init()) {
        return false;
    }
    type = progressType;
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrameName(kTimerFrame));
    if (!timer) {
        return false;
    }
    addChild(timer);
    timer->setType(ProgressTimer::Type::RADIAL);
    timer->setReverseDirection(true);
    icon = Sprite::createWithSpriteFrameName(kCooldowns[type].icon);
    if (icon) {
        addChild(icon, kIconZOrder);
    }
    timer->runAction(
        Sequence::create(ProgressFromTo::create(static_cast<float>(durationOf(type)), kFullPercent, kEmptyPercent),
                         CallFuncN::create([this](Node* ended) { remove(ended); })));
    return true;
}

const Size& MagicProgress::getContentSize() const { return icon ? icon->getContentSize() : kNoSize; }

// Every icon below this one moves up by one slot.
void MagicProgress::remove(Node*) {
    Node* hud = getParent();
    Node* scene = hud ? hud->getParent() : nullptr;
    auto* level = scene ? dynamic_cast<MapLayer*>(scene->getChildByTag(GameScene::TAG_MAP)) : nullptr;
    if (level) {
        // Starts above any index of a list of up to 1000 entries, so own < i stays false until
        // this cooldown has been met. At index 1 of 4, entries 2 and 3 move and entry 0 stays.
        size_t own = kNotFound;
        Vector<MagicProgress*>& cooldowns = level->magicBulletCDList;
        for (size_t i = 0; i < cooldowns.size(); ++i) {
            MagicProgress* cooldown = cooldowns.at(i);
            if (cooldown == this) {
                own = i;
            } else if (own < i) {
                // A cooldown with an icon 60 high rises by 85.
                cooldown->runAction(
                    MoveBy::create(kRestackSeconds, Vec2(0, cooldown->getContentSize().height + kRestackGap)));
            }
        }
        // Erased after the loop so that the indexes hold while it runs. The HUD's own reference
        // keeps the node alive until removeFromParent.
        cooldowns.eraseObject(this);
    }
    removeFromParent();
}
