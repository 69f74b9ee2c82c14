/*
 * Keeps the cooldown icons of the magic bullets: a type can be fired only while no entry of that
 * type is in magicBulletCDList, and starting a cooldown adds one to the list and to the HUD.
 */
#include "stage/MapLayer.h"

#include "hud/UILayer.h"
#include "stage/MapLayerShared.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

const float kCooldownLeft = 20;
const float kCooldownGap = 25;

}  // namespace

bool MapLayer::canDrawMagicBullet(MagicProgress::ProgressType type) const {
    for (MagicProgress* cooldown : magicBulletCDList) {
        if (cooldown->getType() == type) {
            return false;
        }
    }
    return true;
}

// Without the HUD the countdown could never run out, so no cooldown starts.
void MapLayer::addMagicBulletCD(MagicProgress::ProgressType type) {
    UILayer* ui = hud();
    MagicProgress* cooldown = ui ? MagicProgress::create(type) : nullptr;
    if (!cooldown) {
        return;
    }
    ui->addChild(cooldown);
    const Node* book = ui->getMagicBook();
    const float bookBottom =
        book ? book->getPositionY() - book->getContentSize().height / 2 : Director::getInstance()->getWinSize().height;
    // The list size before the insertion is the new icon's row below the book. With icons 60 high,
    // row 0 is centred 30 below the book and row 1 is centred 115 below.
    const float slot = static_cast<float>(magicBulletCDList.size());
    const Size icon = cooldown->getContentSize();
    cooldown->setPosition(icon.width / 2 + kCooldownLeft,
                          bookBottom - (icon.height / 2 * (2 * slot + 1) + kCooldownGap * slot));
    magicBulletCDList.pushBack(cooldown);
}
