/*
 * Runs the light that accompanies the hero: it animates a skeleton, keeps a glow on one of its
 * bones, fires at enemies when its kind shoots, and puts guide tips and pointing hints on screen.
 * The light is a child of the hero and the hero a child of the tile map, so the code climbs two
 * parents to reach the map and its layer. Shooting and hints quietly do nothing while part of that
 * chain is absent. Each frame the update moves the glow, then advances the fire timer, which leads
 * to a target search and a new bullet.
 */
#include "hero/Light.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <string>

#include "base/Log.h"
#include "core/UserInfo.h"
#include "enemies/Enemy.h"
#include "gesture/ClickLayer.h"
#include "hero/Cat.h"
#include "hero/MagicBullet.h"
#include "hero/MagicTouchLayer.h"
#include "hud/DialogLabel.h"
#include "hud/UILayer.h"
#include "nodes/ParticleSystem.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "skeleton/Bone.h"
#include "skeleton/SkeletonNode.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"
#include "tilemap/TileMap.h"

using namespace engine;

namespace {

// Skeleton files are this path plus ".json" and ".atlas", by kind - 1.
const char* const kSkeletons[] = {
    "light/light1/light1", "light/light2/light2", "light/light3/light3",
    "light/light4/light4", "light/light5/light5", "light/light6/light6",
};
// Taken from the table's size, so adding a path also widens the range that init accepts.
const int kKindCount = static_cast<int>(sizeof(kSkeletons) / sizeof(kSkeletons[0]));
const float kSkeletonScale = 1;
const char* const kAnimation = "light";
const int kTrack = 0;
const char* const kBone = "bone";

// Light 5 has no glow.
const int kUnlitKind = 5;
const char* const kGlow = "Effect/003.plist";
const int kGlowTag = 1;
const int kGlowZOrder = 1;
const float kGlowScale = 1.5f;

// Kind 5 shoots although it has no glow, so the two traits are tested separately.
const int kShootingKinds[] = {5, 6};
const char* const kBulletFrame = "light00.png";
const int kBulletZOrder = 11;
// Starting value of the nearest-enemy search; the comparison is strict, so an enemy at this
// distance or beyond is not chosen.
const float kFirstBestDistance = 100000;
// The flower enemy is never a target.
const int kFlowerTag = 21;
// Enemies this close to the window's right edge, or past it, are out of reach.
const float kRightMargin = 200;

// Tips that stand in the middle of the window rather than on its bottom edge.
const int kCentredTips[] = {1, 24, 25};
// Tips whose guide also plays its spell pose.
const int kPoseTips[] = {3, 7, 12};
// A tip about the risk mode that means nothing in the running mode.
const int kRiskOnlyTip = 20;
const int kTipZOrder = 15;

const int kMagicTouchLayerTag = 3;
const int kClickLayerTag = 5;

// Ties a tip to the hint text it brings, the tag of the hint node and the guide flag to raise on
// the drawing layer.
struct SpellHint {
    int tip;
    int hint;
    int tag;
    bool MagicTouchLayer::*flag;
};
// The finger waits on the spell-drawing layer until the spell is first cast.
const SpellHint kSpellHints[] = {
    {3, 62, 1, &MagicTouchLayer::isBulletGuide},
    {7, 63, 2, &MagicTouchLayer::isSeedGuide},
    {12, 64, 3, &MagicTouchLayer::isStarGuide},
};
const int kPuzzleTip = 9;
const int kCooldownTip = 14;
const int kPointingHint = 66;
const int kPuzzleStoneTag = 101;
const int kPuzzleHintTag = 51;
const int kPuzzleHintZOrder = 13;

// The array length is deduced from the argument, so a list above can grow without a count being
// kept.
template <size_t N>
bool contains(const int (&values)[N], int value) {
    for (int listed : values) {
        if (listed == value) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns null when allocation or init fails. The result is autoreleased, so the caller has to add
// it to a parent or retain it to keep it.
Light* Light::create(int lightKind) {
    auto* light = new (std::nothrow) Light();
    if (light != nullptr && light->init(lightKind)) {
        light->autorelease();
        return light;
    }
    delete light;
    return nullptr;
}

// A light whose skeleton cannot be read stays without a picture and without a glow, so a
// missing asset never keeps a level from starting.
bool Light::init(int lightKind) {
    // The range test has to come before the table is indexed with kind - 1: kind 1 reads entry 0
    // and kind 6 reads entry 5.
    if (lightKind < 1 || lightKind > kKindCount || !Node::init()) {
        return false;
    }
    kind = lightKind;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    const std::string files = kSkeletons[kind - 1];
    skeleton = SkeletonNode::createWithFiles(files + ".json", files + ".atlas", kSkeletonScale);
    if (skeleton) {
        addChild(skeleton);
        skeleton->setAnimation(kTrack, kAnimation, true);
        if (kind != kUnlitKind) {
            // The glow hangs on the skeleton, so a bone position can be given to it unconverted.
            // If it cannot be created, the light goes on without it and update finds no child
            // under the tag.
            if (ParticleSystem* glow = ParticleSystem::create(kGlow)) {
                skeleton->addChild(glow, kGlowZOrder, kGlowTag);
                glow->setScale(kGlowScale);
                glow->setPosition(Vec2::ZERO);
            }
        }
    } else {
        log("Light: no skeleton %s", files.c_str());
    }
    scheduleUpdate();
    return true;
}

bool Light::shoots() const { return contains(kShootingKinds, kind); }

// The bone's coordinates are relative to the skeleton, not the screen. Without a skeleton or the
// bone the result is the origin, so a shot then starts at the light's own position.
Vec2 Light::bonePosition() const {
    const Bone* bone = skeleton ? skeleton->findBone(kBone) : nullptr;
    return bone ? Vec2(bone->getWorldX(), bone->getWorldY()) : Vec2::ZERO;
}

void Light::update(float dt) {
    if (skeleton && kind != kUnlitKind) {
        if (Node* glow = skeleton->getChildByTag(kGlowTag)) {
            glow->setPosition(bonePosition());
        }
    }
    if (!shoots()) {
        return;
    }
    // The timer is not reset here but in searchEnemy, once a target is found. With no target it
    // stays past the interval, so the search repeats every frame and the first enemy within reach
    // is shot at once.
    fireTimer += dt;
    if (fireTimer >= fireInterval) {
        searchEnemy();
    }
}

MapLayer* Light::mapLayer() const {
    const Node* hero = getParent();
    const Node* map = hero ? hero->getParent() : nullptr;
    return MapLayer::ofMap(map);
}

// Of equal distances the earlier enemy of the list stays the target.
void Light::searchEnemy() {
    const Vec2 bone = bonePosition();
    MapLayer* layer = mapLayer();
    Cat* hero = layer ? layer->getCat() : nullptr;
    TileMap* map = layer ? layer->getMap() : nullptr;
    if (!hero || !map) {
        return;
    }
    // In a window 1000 wide, reach is 800, and only enemies with a screen x strictly between 0 and
    // 800 qualify.
    const float reach = Director::getInstance()->getWinSize().width - kRightMargin;
    Enemy* target = nullptr;
    float bestDistance = kFirstBestDistance;
    for (Enemy* enemy : layer->enemies) {
        // The parent test also protects the conversion below, which goes through the parent.
        if (enemy->getTag() == kFlowerTag || !enemy->getParent()) {
            continue;
        }
        const float screenX = enemy->getParent()->convertToWorldSpace(enemy->getPosition()).x;
        if (screenX <= 0 || screenX >= reach) {
            continue;
        }
        // Nearness is measured from the hero, not from the light.
        const float distance = hero->getPosition().distance(enemy->getPosition());
        if (distance < bestDistance) {
            bestDistance = distance;
            target = enemy;
        }
    }
    if (!target) {
        return;
    }
    // Reset before the bullet is made, so a failed creation costs a full interval instead of a
    // retry on every frame.
    fireTimer = 0;
    MagicBullet* bullet = MagicBullet::create(MagicBullet::BULLET_LIGHT, kBulletFrame);
    if (!bullet) {
        return;
    }
    map->addChild(bullet);
    // From the light's space through world space into the map's, so the bullet starts at the bone
    // but no longer moves with the hero.
    bullet->setPosition(map->convertToNodeSpace(convertToWorldSpace(bone)));
    bullet->setLocalZOrder(kBulletZOrder);
    hero->addNormalBullet(bullet);
    bullet->setLightBulletTargetEnemy(target);
}

// The size stays that of the skeleton's box; only its origin is carried over to the map.
Rect Light::getBoundingBox() const {
    const Rect own = skeleton ? skeleton->getBoundingBox() : Rect();
    const Node* hero = getParent();
    const Node* map = hero ? hero->getParent() : nullptr;
    if (!map) {
        // Without a map there is nothing to convert to, and the box stays in the parent's
        // coordinates.
        return Rect(getPosition() + own.origin, own.size);
    }
    return Rect(map->convertToNodeSpace(convertToWorldSpace(own.origin)), own.size);
}

// Compares screen x only, whichever way the hero faces: a light at 300 and a hero at 340 give
// true, equal values give false.
bool Light::isLightBeforeCat() const { return worldX() < heroWorldX(); }

float Light::lightToCatDistance() const { return std::fabs(worldX() - heroWorldX()); }

// The light's position is in the hero's space, so the hero converts it; heroWorldX converts
// through the map, which makes the two values comparable.
float Light::worldX() const {
    const Node* hero = getParent();
    return hero ? hero->convertToWorldSpace(getPosition()).x : getPositionX();
}

float Light::heroWorldX() const {
    const Node* hero = getParent();
    if (!hero) {
        return 0;
    }
    const Node* map = hero->getParent();
    return map ? map->convertToWorldSpace(hero->getPosition()).x : hero->getPositionX();
}

void Light::addTip(int id) {
    if (UserInfo::getInstance()->getGameMode() == UserInfo::MODE_RUNNING && id == kRiskOnlyTip) {
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    DialogLabel* panel = scene ? DialogLabel::create(DialogLabel::SPEAK_GUIDE, id, contains(kPoseTips, id)) : nullptr;
    if (!panel) {
        return;
    }
    scene->addChild(panel, kTipZOrder);
    const Size window = Director::getInstance()->getWinSize();
    // Half the panel's height rests it on the window's bottom edge: a panel 200 high gets y 100.
    const float y = contains(kCentredTips, id) ? window.height / 2 : panel->getContentSize().height / 2;
    panel->setPosition(window.width / 2, y);
    addHint(id);
}

// Handles the three spell tips, the puzzle tip and the cooldown tip; other ids add nothing. It
// runs only after the tip's panel was shown.
void Light::addHint(int id) {
    MapLayer* layer = mapLayer();
    Node* scene = layer ? layer->getParent() : nullptr;
    if (!scene) {
        return;
    }
    for (const SpellHint& spell : kSpellHints) {
        if (spell.tip != id) {
            continue;
        }
        auto* drawing = dynamic_cast<MagicTouchLayer*>(scene->getChildByTag(kMagicTouchLayerTag));
        DialogLabel* hint = drawing ? DialogLabel::create(DialogLabel::SPEAK_GUIDE, spell.hint, false) : nullptr;
        if (hint) {
            const Size window = Director::getInstance()->getWinSize();
            hint->setPosition(window.width / 2, window.height / 2);
            drawing->addChild(hint, 0, spell.tag);
            // The flag is raised only together with a visible hint; tip 7, for instance, sets
            // isSeedGuide.
            drawing->*spell.flag = true;
        }
        return;
    }
    if (id == kPuzzleTip) {
        TileMap* map = layer->getMap();
        DialogLabel* hint = map ? DialogLabel::create(DialogLabel::SPEAK_GUIDE, kPointingHint, false) : nullptr;
        if (!hint) {
            return;
        }
        // The first item with the puzzle stone's tag gives the place; if none has it, the hint
        // stands at the map's origin.
        Vec2 at = Vec2::ZERO;
        for (const Sprite* item : layer->clickItems) {
            if (item->getTag() == kPuzzleStoneTag) {
                at = item->getPosition();
                break;
            }
        }
        hint->setPosition(at);
        map->addChild(hint, kPuzzleHintZOrder, kPuzzleHintTag);
        if (auto* taps = dynamic_cast<ClickLayer*>(scene->getChildByTag(kClickLayerTag))) {
            taps->isPuzzleGuide = true;
        }
    } else if (id == kCooldownTip) {
        auto* ui = dynamic_cast<UILayer*>(scene->getChildByTag(GameScene::TAG_UI));
        DialogLabel* hint = ui ? DialogLabel::create(DialogLabel::SPEAK_GUIDE, kPointingHint, false) : nullptr;
        if (!hint) {
            return;
        }
        // Points at the first entry of the cooldown list, or at the origin when the list is empty.
        hint->setPosition(layer->magicBulletCDList.empty() ? Vec2::ZERO
                                                           : layer->magicBulletCDList.at(0)->getPosition());
        ui->addChild(hint);
        hint->setRemoveAuto();
    }
}
