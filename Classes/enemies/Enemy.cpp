#include "enemies/Enemy.h"

#include "audio/AudioEngine.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hud/DialogLabel.h"
#include "hud/UILayer.h"
#include "scene/Scene.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kGoldSound = "sound/s026.mp3";
constexpr int kLastOwnSpeaker = 4;
constexpr int kCommonSpeakType = 6;
// From the enemy's bottom left corner to the bubble's centre, less the box's height.
const Vec2 kBubbleOffset(-40, -35);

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

void Enemy::speak(int speakerKind, int textId) {
    const int type = speakerKind >= 0 && speakerKind <= kLastOwnSpeaker ? speakerKind + 1 : kCommonSpeakType;
    DialogLabel* bubble = DialogLabel::create(static_cast<DialogLabel::SPEAK_TYPE>(type), textId, false);
    if (!bubble) {
        return;
    }
    bubble->setPosition(kBubbleOffset.x, getBoundingBox().size.height + kBubbleOffset.y);
    addChild(bubble);
}

// The parent's reference may be the last one, so the list lets go first.
void Enemy::leaveLevel() {
    Node* map = getParent();
    if (auto* level = map ? dynamic_cast<MapLayer*>(map->getParent()) : nullptr) {
        level->removeEnemyFromVector(this);
    }
    removeFromParent();
}
