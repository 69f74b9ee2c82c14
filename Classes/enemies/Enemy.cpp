#include "enemies/Enemy.h"

#include "audio/AudioEngine.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hud/UILayer.h"
#include "scene/Scene.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kGoldSound = "sound/s026.mp3";

}  // namespace

Enemy* Enemy::create(const ValueMap&) { return nullptr; }

void Enemy::move(float) {}

void Enemy::collision(Node*) {}

void Enemy::catGainEnemyGold(int reward) {
    Node* map = getParent();
    auto* level = map ? dynamic_cast<MapLayer*>(map->getParent()) : nullptr;
    if (!level) {
        return;
    }
    level->setGoldCount(level->getGoldCount() + reward);
    UserInfo* user = UserInfo::getInstance();
    Node* scene = level->getParent();
    if (auto* ui = scene ? dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI)) : nullptr) {
        ui->modifyGold(user->getGold() + level->getGoldCount());
    }
    Global::playEffect(kGoldSound);
}
