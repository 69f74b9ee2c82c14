/*
 * Runs a flying enemy that waits off the screen, turns toward the hero, flies once to a fixed
 * destination and hangs out a lantern there. move drives the waking and the flight, and the end of
 * the flight calls addGuilder. From then on collision stops testing the body and follows the
 * lantern's rules: it breaks the hero's glider, swallows ordinary shots and lets a star capture
 * the phantom. On map 1 level 1 the lantern also begins the lesson about the star.
 */
#include "enemies/N02Phantom.h"

#include <cmath>
#include <iterator>
#include <new>

#include "actions/Animate.h"
#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/GameConstants.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hero/MagicBullet.h"
#include "hero/MagicSpecialBullet.h"
#include "hud/DialogLabel.h"
#include "nodes/ParticleSystem.h"
#include "nodes/Sprite.h"
#include "resources/AnimationCache.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct PhantomKind {
    int maxHp;
    int attack;
    int gold;
    const char* skeleton;
};

// The row number is the phantom type; init checks it against the table's size.
const PhantomKind kKinds[] = {
    {30, 30, 5, "npc/n02/n02"},
    {50, 40, 5, "npc/n0266/n0266"},
};

const char* const kFly = "fly";
const char* const kBodyGlow = "Effect/001.plist";
const Vec2 kBodyGlowAt(-74, 194);

const float kBoxHalfWidth = 138;
const float kBoxLift = 100;
const float kBoxWidth = 276;
const float kBoxHeight = 289;
const float kFlightReach = 1000;
const float kFlightSeconds = 0.5f;

const char* const kLanternFrame = "n0202.png";
const char* const kLanternGlow = "Effect/002.plist";
const float kLanternDrop = 90;
const float kLanternGlowShift = 7;
// The lantern's box leaves out its frame: its corner moves in, its size shrinks.
const Vec2 kLanternInset(40, 50);
const Size kLanternShrink(110, 100);

const float kShieldRadius = 150;
// 700 px, squared.
const float kStarReachSquared = 490000;

const int kGuideMap = 1;
const int kGuideLevel = 1;
const int kStarTip = 12;
const int kStarGuideText = 80;
const int kGuideZOrder = 15;
const float kFingerTipReach = 650;

bool onGuideLevel() {
    UserInfo* user = UserInfo::getInstance();
    return user->getPlayMapId() == kGuideMap && user->getPlayLevelId() == kGuideLevel;
}

}  // namespace

N02Phantom* N02Phantom::create(int type, const Vec2& target) {
    auto* phantom = new (std::nothrow) N02Phantom();
    if (phantom && phantom->init(type, target)) {
        phantom->autorelease();
        return phantom;
    }
    delete phantom;
    return nullptr;
}

bool N02Phantom::init(int type, const Vec2& target) {
    if (!Sprite::init()) {
        return false;
    }
    if (type < 0 || type >= static_cast<int>(std::size(kKinds))) {
        log("N02Phantom: no phantom of type %d", type);
        return false;
    }
    destination = target;
    const PhantomKind& kind = kKinds[type];
    skeleton = cachedSkeleton("N02Phantom", kind.skeleton);
    if (!skeleton) {
        return false;
    }
    maxHp = kind.maxHp;
    attack = kind.attack;
    gold = kind.gold;
    addChild(skeleton);
    hp = maxHp;
    // Decoration only: without the effect init still succeeds. As a child of the skeleton, the
    // glow is mirrored along with it when the phantom turns.
    if (ParticleSystem* glow = ParticleSystem::create(kBodyGlow)) {
        skeleton->addChild(glow);
        glow->setPosition(kBodyGlowAt);
        glow->setPositionType(ParticleSystem::PositionType::RELATIVE);
    }
    return true;
}

void N02Phantom::setDir(DIR value) {
    if (value == dir) {
        return;
    }
    // The unmirrored picture faces left. A negative scale turns everything hung on the phantom
    // too, so the lantern changes sides with it.
    setScaleX(value == DIR_LEFT ? 1 : -1);
    dir = value;
}

void N02Phantom::setStatus(STATUS value) {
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
        // These start nothing here. Being absorbed takes effect through the early returns in move
        // and collision.
        case STATUS_WAIT:
        case STATUS_UNUSED:
        case STATUS_ABSORBED:
            break;
    }
    status = value;
}

void N02Phantom::move(float) {
    if (status == STATUS_ABSORBED || status == STATUS_DEAD) {
        return;
    }
    MapLayer* layer = level();
    Cat* cat = layer ? layer->getCat() : nullptr;
    if (!cat) {
        return;
    }
    // At equal x the phantom faces left.
    setDir(getPositionX() >= cat->getPositionX() ? DIR_LEFT : DIR_RIGHT);
    // Waking and take-off never share a call: the status set here is acted on by the next move at
    // the earliest. The flight depends on the hero's distance from the destination, not from the
    // phantom: for a destination at x 3000 it starts with the hero between 2000 and 4000.
    if (status == STATUS_WAIT) {
        wakeUp();
    } else if (status == STATUS_FLY && !flying && std::fabs(destination.x - cat->getPositionX()) <= kFlightReach) {
        flyToDestination();
    }
}

void N02Phantom::wakeUp() {
    Node* map = getParent();
    // In a window 1000 wide the phantom wakes below a screen x of 1276, one box width before the
    // right edge.
    if (map && map->convertToWorldSpace(getPosition()).x < Director::getInstance()->getWinSize().width + kBoxWidth) {
        setStatus(STATUS_FLY);
    }
}

void N02Phantom::flyToDestination() {
    // Set before the action starts and not cleared on arrival, so move launches a single flight.
    flying = true;
    // The raw this is sound because the phantom runs the action itself, so the callback cannot
    // outlive it.
    runAction(
        Sequence::create(MoveTo::create(kFlightSeconds, destination), CallFunc::create([this]() { addGuilder(); })));
}

void N02Phantom::addGuilder() {
    Sprite* hung = Sprite::createWithSpriteFrameName(kLanternFrame);
    // Without the picture lantern stays null, and collision goes on treating the phantom as bare:
    // it hurts by contact and no star can capture it.
    if (!hung) {
        return;
    }
    const Size size = hung->getContentSize();
    addChild(hung);
    // A frame of 200 by 160 hangs at (-150, -10) from the phantom.
    hung->setPosition(Vec2(-size.width * 3 / 4, size.height / 2 - kLanternDrop));
    lantern = hung;
    if (ParticleSystem* glow = ParticleSystem::create(kLanternGlow)) {
        lantern->addChild(glow);
        glow->setPosition(Vec2(size.width / 4 + kLanternGlowShift, size.height / 2));
        glow->setPositionType(ParticleSystem::PositionType::GROUPED);
    }
    // A missing animation leaves a still lantern that works like a moving one.
    if (Animation* animation = AnimationCache::getInstance()->getAnimation(ANIM_PHANTOM_GUILDER)) {
        lantern->runAction(RepeatForever::create(Animate::create(animation)));
    } else {
        log("N02Phantom: no animation %s", ANIM_PHANTOM_GUILDER);
    }
    if (onGuideLevel()) {
        showStarGuide();
    }
}

// Before the star is learnt a guide text says how to get it; once learnt, the light shows
// how to draw it.
void N02Phantom::showStarGuide() {
    UserInfo* user = UserInfo::getInstance();
    if (user->isMagicMaster(Global::MAGIC_STAR)) {
        MapLayer* layer = level();
        Cat* cat = layer ? layer->getCat() : nullptr;
        if (!user->isTipOwn(kStarTip) && cat && cat->light) {
            cat->light->addTip(kStarTip);
        }
        return;
    }
    Scene* scene = Director::getInstance()->getRunningScene();
    DialogLabel* guide = scene ? DialogLabel::create(DialogLabel::SPEAK_GUIDE, kStarGuideText, false) : nullptr;
    if (!guide) {
        return;
    }
    // Added to the scene, not the map, so the text stays put in the window while the map scrolls.
    scene->addChild(guide, kGuideZOrder);
    guide->setPosition(Vec2(Director::getInstance()->getWinSize().width / 2, guide->getContentSize().height / 2));
    // Remembered so that checkNeedFingerTip can give the drawing tip later, once the star has been
    // learnt, and only from the phantom that showed this text.
    user->guidePhantom = this;
}

// Covers the hero who learns the star after the guide text appeared. The tip comes when he is less
// than 650 away, and tipShown keeps it from being added again on each later call.
void N02Phantom::checkNeedFingerTip() {
    UserInfo* user = UserInfo::getInstance();
    if (!onGuideLevel() || user->guidePhantom != this || tipShown || !user->isMagicMaster(Global::MAGIC_STAR) ||
        user->isTipOwn(kStarTip)) {
        return;
    }
    MapLayer* layer = level();
    Cat* cat = layer ? layer->getCat() : nullptr;
    if (cat && cat->light && std::fabs(cat->getPositionX() - getPositionX()) < kFingerTipReach) {
        cat->light->addTip(kStarTip);
        tipShown = true;
    }
}

// Without its lantern the phantom only hurts by contact, glider or not; shots pass through.
void N02Phantom::collision(Node* node) {
    if (status == STATUS_ABSORBED || status == STATUS_DEAD) {
        return;
    }
    checkNeedFingerTip();
    auto* cat = dynamic_cast<Cat*>(node);
    if (!cat) {
        return;
    }
    // The lantern is the switch between two sets of rules. Once it hangs, touching the body no
    // longer hurts; only the lantern's box counts.
    if (lantern) {
        lanternRules(cat);
    } else {
        touch(cat, getBoundingBox(), &touchCount, touchPeriod);
    }
}

void N02Phantom::lanternRules(Cat* cat) {
    const Rect box = getGuilderBoundingBox();
    if (Node* glider = cat->getGuilder()) {
        // The glider's height is added to the cat's own, so the circle of 150 lies around the
        // glider and not around the cat's foot.
        const Vec2 centre(cat->getPositionX(), cat->getPositionY() + glider->getPositionY());
        if (box.intersectsCircle(centre, kShieldRadius)) {
            cat->destroyGuilder();
            // The glider takes this blow in place of health. With the counter at zero, a hero who
            // stays in the box gets a full period before the first damage; one who leaves it first
            // is hurt at once on the next touch.
            lanternTouchCount = 0;
            setCatTouch(true);
        }
    } else {
        touch(cat, box, &lanternTouchCount, lanternTouchPeriod);
    }
    swallowBullets(cat, box);
    answerSpells(cat, box);
}

// Counts calls, not seconds. With a period of 3, unbroken contact hurts on calls 1, 4 and 7, and
// leaving the box refills the counter so that the next touch hurts at once. The equality test
// needs a counter that never passes the period.
void N02Phantom::touch(Cat* cat, const Rect& box, int* count, int period) {
    if (!cat->getBoundingBox().intersectsRect(box)) {
        *count = period;
        return;
    }
    if (*count == period) {
        setCatTouch(true);
        cat->setHp(cat->getHp() - attack);
        *count = 0;
    }
    ++*count;
}

void N02Phantom::swallowBullets(Cat* cat, const Rect& box) {
    // Walks backwards so that a removal does not shift the shots still to be seen. The index is
    // tested again in case the list has shrunk by more than one.
    for (size_t i = cat->normalBullets.size(); i-- > 0;) {
        if (i >= cat->normalBullets.size()) {
            continue;
        }
        MagicBullet* bullet = cat->normalBullets.at(i);
        if (bullet->getBoundingBox().intersectsRect(box)) {
            // The list or the map may hold the last reference, so the shot is held until it has
            // left both.
            bullet->retain();
            cat->removeNormalBulletFromVector(bullet);
            bullet->removeFromParent();
            bullet->release();
        }
    }
}

// The star is measured from the phantom, bolts from the lantern; bolts do no harm.
void N02Phantom::answerSpells(Cat* cat, const Rect& box) {
    for (size_t i = cat->specialBullets.size(); i-- > 0;) {
        if (i >= cat->specialBullets.size()) {
            continue;
        }
        MagicSpecialBullet* bullet = cat->specialBullets.at(i);
        if (bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STAR) {
            // Needs no contact with the lantern: a star within 700 of the phantom's position is
            // enough. Comparing squares avoids a root.
            if (getPosition().distanceSquared(bullet->getPosition()) < kStarReachSquared) {
                captureBy(bullet);
            }
        } else if (bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_LIGHTNING &&
                   bullet->getBoundingBox().intersectsRect(box)) {
            Global::enemyBulletEffect(bullet);
        }
    }
}

// Fixed numbers, so the box ignores the animation and the facing. At (1000, 300) it spans x 862 to
// 1138 and y 400 to 689.
Rect N02Phantom::getBoundingBox() const {
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY() + kBoxLift, kBoxWidth, kBoxHeight);
}

Rect N02Phantom::getGuilderBoundingBox() const {
    if (!lantern) {
        return Rect();
    }
    // The lantern's box is in the phantom's space and boxInParent carries it to the map's. The
    // inset and shrink together cut 40 from the left, 70 from the right and 50 each from bottom
    // and top.
    const Rect own = lantern->getBoundingBox();
    return boxInParent(Rect(own.origin + kLanternInset,
                            Size(own.size.width - kLanternShrink.width, own.size.height - kLanternShrink.height)));
}
