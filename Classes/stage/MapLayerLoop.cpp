#include "stage/MapLayer.h"

#include <cmath>
#include <vector>

#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hero/MagicSpecialBullet.h"
#include "hud/UILayer.h"
#include "shop/AdviewAd.h"
#include "stage/MapLayerShared.h"
#include "tilemap/TileMap.h"

using namespace engine;
using namespace mapLayerShared;

namespace {

const float kTipReach = 400;
const float kBridgeFootDrop = 5;
const int kFlowerTag = 21;

// Enemy kinds dropped once far behind, touched or not.
const int kAlwaysCulledTags[] = {24, 29};

// A stone further below or left of the window than this has fallen out of the level.
const float kStoneFallenShareOfHeight = 1;

const float kStoneFallenShareOfWidth = 6;

void eraseFirst(std::vector<int>& values, int value) {
    auto it = std::find(values.begin(), values.end(), value);
    if (it != values.end()) {
        values.erase(it);
    }
}

}  // namespace

void MapLayer::update(float dt) {
    if (!cat || cat->isFallingOut) {
        return;
    }
    cat->setOnBridge(isCatOnBridge());
    if (isDialogShowing) {
        return;
    }
    checkTip();
    if (!levelEnded && isArriveEnd()) {
        if (UserInfo::getInstance()->haveAD == 0) {
            AdviewAd::showInterAd_LM();
        }
        sendDataToDB();
    }
    if (!floorDisappearing) {
        floorDisappear();
    }
    if (UserInfo::getInstance()->getGameMode() == UserInfo::MODE_RISK) {
        jumpOrderFloor();
    }
    mazeOrderFloor();
    moveEnemies(dt);
    removeEnemyBulletOutOfWindow();
    if (cat->isInDoor()) {
        return;
    }
    touchAndCullEnemies();
    collisionEnemyBullet();
    removeCatSepcialBulletOutOfWindow();
    catCollisionBlock();
    floorCollsionEnemyBullet();
    setStrategyBtn();
}

bool MapLayer::isCatOnBridge() {
    for (const CaneInfo& site : caneInfos) {
        if (!site.grown) {
            continue;
        }
        Rect feet = cat->getFootBoundingBox();
        feet.origin.y -= kBridgeFootDrop;
        if (Global::rectIntersectsLine(feet, site.left, site.right)) {
            const Vec2 slope = site.right - site.left;
            cat->setBridgeRadian(std::atan2(slope.y, slope.x));
            return true;
        }
    }
    return false;
}

// A tip keeps showing every frame the hero is in its reach until it is recorded.
void MapLayer::checkTip() {
    UserInfo* user = UserInfo::getInstance();
    const float heroX = cat->getPositionX();
    for (size_t i = tipIds.size(); i-- > 0;) {
        if (i >= tipIds.size() || i >= tipPositions.size()) {
            continue;
        }
        const int id = tipIds[i];
        const int x = tipPositions[i];
        if (user->isTipOwn(id)) {
            eraseFirst(tipIds, id);
            eraseFirst(tipPositions, x);
        } else if (static_cast<float>(x) <= heroX && heroX <= static_cast<float>(x) + kTipReach && cat->light) {
            cat->light->addTip(id);
        }
    }
}

// Enemies appended during the walk wait for the next frame; an enemy that leaves the list
// during its own call stays alive until the call is over.
void MapLayer::moveEnemies(float dt) {
    for (size_t i = enemies.size(); i-- > 0;) {
        if (i >= enemies.size()) {
            continue;
        }
        Enemy* enemy = enemies.at(i);
        enemy->retain();
        enemy->move(dt);
        enemy->release();
    }
}

void MapLayer::touchAndCullEnemies() {
    for (size_t i = enemies.size(); i-- > 0;) {
        if (i >= enemies.size()) {
            continue;
        }
        Enemy* enemy = enemies.at(i);
        enemy->retain();
        enemy->collision(cat);
        const int tag = enemy->getTag();
        const bool culled =
            tableHas(kAlwaysCulledTags, tag) || (tag != kFlowerTag && tag != kBossTag && enemy->getCatTouch());
        if (culled && isFarBehind(enemy)) {
            removeEnemyFromVector(enemy);
            enemy->removeFromParent();
        }
        enemy->release();
    }
}

bool MapLayer::isFarBehind(Enemy* enemy) const {
    const float worldX = map->convertToWorldSpace(enemy->getPosition()).x;
    return worldX < -(windowWidth() + enemy->getBoundingBox().size.width);
}

void MapLayer::removeCatSepcialBulletOutOfWindow() {
    const Size window = Director::getInstance()->getWinSize();
    for (size_t i = cat->specialBullets.size(); i-- > 0;) {
        if (i >= cat->specialBullets.size()) {
            continue;
        }
        MagicSpecialBullet* bullet = cat->specialBullets.at(i);
        const Node* parent = bullet->getParent();
        const Vec2 world = parent ? parent->convertToWorldSpace(bullet->getPosition()) : bullet->getPosition();
        const bool fallenOut =
            world.y < -kStoneFallenShareOfHeight * window.height || world.x < -kStoneFallenShareOfWidth * window.width;
        if (fallenOut && bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STONE) {
            bullet->retain();
            cat->removeSpecialBulletFromVector(bullet);
            blocks.eraseObject(bullet);
            bullet->removeFromParent();
            bullet->release();
        }
    }
}

void MapLayer::catCollisionBlock() {
    if (cat->isOnBridge() || cat->isInDoor()) {
        return;
    }
    if (Global::isCatIntersectFloor(map, cat) && !cat->isFallingOut) {
        cat->setHp(0);
    }
}

void MapLayer::setStrategyBtn() {
    UILayer* ui = hud();
    if (!ui) {
        return;
    }
    const float heroX = cat->getPositionX();
    ui->setStrategyBtnVisible(heroX >= strategyStartX && heroX <= strategyEndX);
}
