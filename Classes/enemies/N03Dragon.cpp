/*
 * Moves a small dragon left across the level and times its bolts by its flight animation instead
 * of a clock. move starts the flight when the dragon nears the window; from then on the skeleton's
 * loop and event callbacks count loops and call addBullet. collision hands contact to the shared
 * enemy rules, whose outcome comes back through the become hooks to setStatus. A capture stops the
 * drift but not the callbacks. init must have succeeded first, since setStatus and the callbacks
 * use the skeleton without testing it.
 */
#include "enemies/N03Dragon.h"

#include <iterator>
#include <new>
#include <string>

#include "base/Log.h"
#include "core/Global.h"
#include "enemies/EnemyBullet.h"
#include "hero/Cat.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsMaterial.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct DragonKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
    int boltDamage;
};

// The type is the row number. init turns away numbers outside the table, so addBullet can index it
// again later without a test.
const DragonKind kKinds[] = {
    {110, 45, 4, "npc/n03/n03", 40},
    {125, 50, 5, "npc/n0366/n0366", 50},
};

const float kSkeletonScale = 1.25f;
const float kHeadOffset = 127;
const float kBoxWidth = 452;
const float kDriftSpeed = 40;
const float kBarRise = 15;
const int kLoopsPerBolt = 3;
const int kBoltLoop = 2;

const char* const kFly = "fly";
const char* const kFireEvent = "fire";

const char* const kBoltFrame = "n0300.png";
const int kBoltTag = 4;
const int kBoltZOrder = 12;
const char* const kBoltSound = "sound/s006.mp3";
const PhysicsMaterial kBoltMaterial(100, 0, 1);
const int kBoltCategory = 16;
const int kBoltContacts = 1;
const int kBoltCollisions = 1;
const Vec2 kBoltVelocity(-400, -300);
const float kBoltSpin = 50;

}  // namespace

N03Dragon* N03Dragon::create(int type) {
    auto* dragon = new (std::nothrow) N03Dragon();
    if (dragon && dragon->init(type)) {
        dragon->autorelease();
        return dragon;
    }
    delete dragon;
    return nullptr;
}

bool N03Dragon::init(int dragonType) {
    if (!Sprite::init()) {
        return false;
    }
    if (dragonType < 0 || dragonType >= static_cast<int>(std::size(kKinds))) {
        log("N03Dragon: no small dragon of type %d", dragonType);
        return false;
    }
    type = dragonType;
    const DragonKind& kind = kKinds[type];
    skeleton = cachedSkeleton("N03Dragon", kind.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = kind.maxHp;
    attack = kind.attack;
    gold = kind.gold;
    addChild(skeleton);
    hp = maxHp;
    skeleton->setScale(kSkeletonScale);
    // Far off to the left it may go, touched or not.
    setCatTouch(true);
    skeleton->setCompleteListener([this](int track, int) { onLoopComplete(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) { onEvent(event.name); });
    return true;
}

void N03Dragon::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    switch (value) {
        case STATUS_FLY:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kFly, true);
            break;
        case STATUS_DEAD:
            skeleton->setToSetupPose();
            dieFlung(skeleton);
            break;
        case STATUS_WAIT:
        case STATUS_ABSORBED:
            break;
    }
    status = value;
}

void N03Dragon::onLoopComplete(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (entry && entry->getAnimationName() == kFly) {
        loopCount = (loopCount + 1) % kLoopsPerBolt;
    }
}

void N03Dragon::onEvent(const std::string& name) {
    // The count is 0 during the first loop, 1 during the second and 2 during the third, where the
    // event spits. The end of the third loop gives (2 + 1) % 3 = 0 and the round starts again.
    if (name == kFireEvent && loopCount == kBoltLoop) {
        addBullet();
    }
}

void N03Dragon::move(float dt) {
    if (status == STATUS_WAIT) {
        Node* map = getParent();
        const float reach = Director::getInstance()->getWinSize().width + kHeadOffset;
        // The position is in map coordinates, so it is converted before it is held against the
        // window. In a window 1000 wide the flight starts at x 1127 or less, where the head end of
        // the box, 127 to the left, meets the right edge.
        if (map && map->convertToWorldSpace(getPosition()).x <= reach) {
            setStatus(STATUS_FLY);
        }
    } else if (status == STATUS_FLY) {
        setPositionX(getPositionX() - kDriftSpeed * dt);
    }
}

void N03Dragon::collision(Node* cat) {
    if (status == STATUS_DEAD) {
        return;
    }
    applyHitRules(Cat::ofNode(cat), HitRules{StarAnswer::CAPTURE_OR_SHAKE, false});
}

Rect N03Dragon::getBoundingBox() const {
    const float height = skeleton ? skeleton->getBoundingBox().size.height : 0;
    // The head lies left of the position: at x 500 the box runs from 373 to 825.
    return Rect(getPositionX() - kHeadOffset, getPositionY(), kBoxWidth, height);
}

Vec2 N03Dragon::hpBarPosition() const {
    return Vec2(0, (skeleton ? skeleton->getBoundingBox().getMaxY() : 0) + kBarRise);
}

// The bolt rolls from the head, its circle at the picture's front end, and gravity bends it.
void N03Dragon::addBullet() {
    MapLayer* layer = level();
    EnemyBullet* bolt = layer ? EnemyBullet::create(kBoltFrame) : nullptr;
    if (!bolt) {
        return;
    }
    getParent()->addChild(bolt, kBoltZOrder, kBoltTag);
    layer->enemyBullets.pushBack(bolt);
    bolt->setEnemyBulletDamage(kKinds[type].boltDamage);
    bolt->setPosition(getBoundingBox().origin);
    Global::playEffect(kBoltSound);
    const Size size = bolt->getContentSize();
    // For a picture 60 by 20 the radius is 10 and the centre is shifted by -30 + 10 = -20, so the
    // circle spans -30 to -10 from the middle and ends flush with the left edge.
    PhysicsBody* body =
        PhysicsBody::createCircle(size.height / 2, kBoltMaterial, Vec2(-size.width / 2 + size.height / 2, 0));
    if (!body) {
        return;
    }
    body->setCategoryBitmask(kBoltCategory);
    body->setContactTestBitmask(kBoltContacts);
    body->setCollisionBitmask(kBoltCollisions);
    bolt->setPhysicsBody(body);
    body->setVelocity(kBoltVelocity);
    body->setAngularVelocity(kBoltSpin);
}
