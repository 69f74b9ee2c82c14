/*
 * Runs a boss fight in which a timer alternates between two attacks by chance: a ground slam that
 * raises a wave under the hero, and a summon of two small tree spirits. move handles waking, the
 * intro and the timer, while the attacks advance through animation callbacks. A slam runs from the
 * end of its first animation through beatGround and the wave's action sequence to endWave, which
 * plays the second animation, and its end returns the boss to battle. The waves stay in a list of
 * the boss's own, and collision tests them after the boss's body.
 */
#include "enemies/N05BigTreeSpirit.h"

#include <new>
#include <string>

#include "actions/CallFunc.h"
#include "actions/DelayTime.h"
#include "actions/FadeOut.h"
#include "actions/MoveBy.h"
#include "actions/Sequence.h"
#include "base/Log.h"
#include "core/Global.h"
#include "core/UserInfo.h"
#include "enemies/EnemyBullet.h"
#include "enemies/N04SmallTreeSpirit.h"
#include "enemies/Retained.h"
#include "hero/Cat.h"
#include "scene/Director.h"
#include "skeleton/SkeletonNode.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kSkeleton = "npc/n05/n05";
const int kMaxHp = 3050;
const int kAttack = 200;
const int kGold = 50;

const float kBoxHalfWidth = 230;
const float kBoxWidth = 460;
const float kBoxHeight = 670;
const float kWakeMargin = 10;
const float kBarRise = 20;
const float kIntroReach = 1000;
const float kAttackSeconds = 4;
const int kSpeaker = 5;
const int kIntroText = 47;
const int kDefeatText = 48;
const int kBattleZOrder = 12;
const int kSlamZOrder = 4;
const int kBeatenTag = 12;
const float kFadeSeconds = 1;
const float kMixSeconds = 0.2f;

const char* const kStand = "stand";
const char* const kHand = "hand";
const char* const kFire1 = "fire1";
const char* const kFire2 = "fire2";
const char* const kSummonSound = "sound/s056.mp3";
const char* const kSlamSound = "sound/s059.mp3";

const char* const kWaveFrame = "n0501.png";
const int kWaveTag = 6;
const int kWaveZOrder = 4;
const int kWaveDamage = 50;
const float kWaveRiseSeconds = 0.2f;
const float kWaveHoldSeconds = 1;

const int kSummonTag = 23;
const int kSummonZOrder = 12;
const Vec2 kRightSummon(150, 5);
const Vec2 kLeftSummon(-150, 5);

}  // namespace

N05BigTreeSpirit* N05BigTreeSpirit::create() {
    auto* spirit = new (std::nothrow) N05BigTreeSpirit();
    if (spirit && spirit->init()) {
        spirit->autorelease();
        return spirit;
    }
    delete spirit;
    return nullptr;
}

bool N05BigTreeSpirit::init() {
    if (!Sprite::init()) {
        return false;
    }
    skeleton = cachedSkeleton("N05BigTreeSpirit", kSkeleton);
    if (!skeleton) {
        return false;
    }
    addChild(skeleton);
    maxHp = kMaxHp;
    hp = maxHp;
    attack = kAttack;
    gold = kGold;
    // A player who already owns the intro text goes straight into the fight.
    introDone = UserInfo::getInstance()->isTipOwn(kIntroText);
    skeleton->setMix(kStand, kHand, kMixSeconds);
    skeleton->setMix(kHand, kStand, kMixSeconds);
    skeleton->setMix(kStand, kFire1, kMixSeconds);
    skeleton->setMix(kFire1, kFire2, kMixSeconds);
    skeleton->setMix(kFire2, kStand, kMixSeconds);
    skeleton->setEndListener([this](int track) { onAnimationEnd(track); });
    skeleton->setEventListener([this](int, const SkeletonEvent& event) { onEvent(event.name); });
    return true;
}

void N05BigTreeSpirit::setStatus(STATUS value) {
    if (value == status) {
        return;
    }
    switch (value) {
        case STATUS_INTRO:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kStand, true);
            break;
        case STATUS_BATTLE:
            setLocalZOrder(kBattleZOrder);
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kStand, true);
            break;
        case STATUS_HAND:
            skeleton->setToSetupPose();
            skeleton->setAnimation(0, kHand, false);
            skeleton->addAnimation(0, kStand, true);
            break;
        case STATUS_FIRE:
            setLocalZOrder(kSlamZOrder);
            skeleton->setToSetupPose();
            // Nothing is queued behind this animation, because the boss holds its slam until
            // endWave starts the second half, 0.2 + 1 + 0.2 = 1.4 s after the wave appears.
            skeleton->setAnimation(0, kFire1, false);
            break;
        case STATUS_BEATEN:
            setTag(kBeatenTag);
            skeleton->setToSetupPose();
            skeleton->addAnimation(0, kStand, true);
            catGainEnemyGold(gold);
            // With the intro text owned the boss fades out at once; otherwise it speaks its defeat
            // text first.
            if (UserInfo::getInstance()->isTipOwn(kIntroText)) {
                dead();
            } else {
                speak(kSpeaker, kDefeatText);
            }
            break;
        case STATUS_WAIT:
            break;
    }
    status = value;
}

void N05BigTreeSpirit::dead() {
    runAction(Sequence::create(FadeOut::create(kFadeSeconds), CallFunc::create([this]() { leaveLevel(); })));
}

// A slam or a summon returns to battle without its entry action, so a slam's z-order stays; a
// spirit beaten meanwhile stays beaten, or it would fight on while it fades.
void N05BigTreeSpirit::onAnimationEnd(int track) {
    TrackEntry* entry = skeleton->getCurrent(track);
    if (!entry) {
        return;
    }
    const std::string& name = entry->getAnimationName();
    if (name == kFire1) {
        beatGround();
    } else if (name == kFire2 && status == STATUS_FIRE) {
        status = STATUS_BATTLE;
    } else if (name == kHand) {
        // A boss beaten during the summon keeps its status, but the floor still shakes when the
        // animation ends.
        if (status == STATUS_HAND) {
            status = STATUS_BATTLE;
        }
        if (MapLayer* layer = level()) {
            layer->floorShake();
        }
    }
}

void N05BigTreeSpirit::onEvent(const std::string& name) {
    // The skeleton's events bear the same names as its animations, so these constants serve for
    // both. The event marks a moment inside the animation; its end is handled in onAnimationEnd.
    if (name == kHand) {
        addSmallTreeSpirit();
        Global::playEffect(kSummonSound);
    } else if (name == kFire1 || name == kFire2) {
        Global::playEffect(kSlamSound);
    }
}

void N05BigTreeSpirit::move(float dt) {
    switch (status) {
        case STATUS_WAIT:
            wakeUp();
            break;
        case STATUS_INTRO:
            introduce();
            break;
        case STATUS_BATTLE:
            fight(dt);
            break;
        case STATUS_HAND:
        case STATUS_FIRE:
        case STATUS_BEATEN:
            break;
    }
}

void N05BigTreeSpirit::wakeUp() {
    Node* map = getParent();
    // In a window 1000 wide the boss wakes at x 1240, when its left edge is at 1010 and still 10
    // outside the window.
    const float reach = Director::getInstance()->getWinSize().width + kBoxHalfWidth + kWakeMargin;
    if (map && map->convertToWorldSpace(getPosition()).x <= reach) {
        setStatus(STATUS_BATTLE);
    }
}

// The bubble stays until the player closes it, and one is enough.
void N05BigTreeSpirit::introduce() {
    if (!isSpeaking()) {
        introduceWithin(kIntroReach, kSpeaker, kIntroText);
    }
}

void N05BigTreeSpirit::fight(float dt) {
    // The first step of a fight turns into the intro. The flag is set right away, so a later
    // return to battle goes on to the timer instead of introducing the boss again.
    if (!introDone) {
        setStatus(STATUS_INTRO);
        introDone = true;
        return;
    }
    // Time counts in battle alone, so the 4 s run from the end of one attack to the start of the
    // next.
    attackTimer += dt;
    if (attackTimer < kAttackSeconds) {
        return;
    }
    Global::setSrand();
    setStatus(Global::randInt(0, 2) == 0 ? STATUS_FIRE : STATUS_HAND);
    attackTimer = 0;
}

// The wave rises under the hero, half sunk below the spirit's ground line, and sinks again.
void N05BigTreeSpirit::beatGround() {
    MapLayer* layer = level();
    Cat* cat = layer ? layer->getCat() : nullptr;
    EnemyBullet* wave = cat ? EnemyBullet::create(kWaveFrame) : nullptr;
    if (!wave) {
        return;
    }
    getParent()->addChild(wave, kWaveZOrder, kWaveTag);
    const float height = wave->getContentSize().height;
    // The hero's x is read once, so the wave does not follow a hero who walks away. With a height
    // of 200 and the ground line at 100, the wave's position starts at y 0, rises to 200 and comes
    // back to 0.
    wave->setPosition(Vec2(cat->getPositionX(), getPositionY() - height / 2));
    waves.pushBack(wave);
    wave->setEnemyBulletDamage(kWaveDamage);
    auto* rise = MoveBy::create(kWaveRiseSeconds, Vec2(0, height));
    // The wave's callback can come after the boss has left the level, so the callback holds a
    // reference that keeps the boss alive until then.
    auto self = retained(this);
    wave->runAction(Sequence::create(rise, DelayTime::create(kWaveHoldSeconds), rise->reverse(),
                                     CallFunc::create([self, wave]() { self->endWave(wave); })));
}

void N05BigTreeSpirit::endWave(EnemyBullet* wave) {
    skeleton->setAnimation(0, kFire2, false);
    skeleton->addAnimation(0, kStand, true);
    // A full counter lets the next wave hurt at its first touch.
    waveCount = wavePeriod;
    // The list and the parent each give up their hold on the wave below. This extra reference
    // keeps it valid until both are done.
    wave->retain();
    waves.eraseObject(wave);
    wave->removeFromParent();
    wave->release();
}

// The summoned spirits carry the boss tag: the level is not won while they live.
void N05BigTreeSpirit::addSmallTreeSpirit() {
    MapLayer* layer = level();
    if (!layer) {
        return;
    }
    struct Summon {
        int type;
        Vec2 offset;
        bool facesRight;
    };
    // Both face the boss and so walk inwards: with the boss at x 1000, type 0 starts at 1150
    // heading left and type 1 at 850 heading right. If one cannot be created, the other still
    // comes.
    const Summon summons[] = {{0, kRightSummon, false}, {1, kLeftSummon, true}};
    for (const Summon& summon : summons) {
        N04SmallTreeSpirit* spirit = N04SmallTreeSpirit::create(summon.type);
        if (!spirit) {
            continue;
        }
        getParent()->addChild(spirit, kSummonZOrder, kSummonTag);
        spirit->setPosition(getPosition() + summon.offset);
        if (summon.facesRight) {
            spirit->setDir(N04SmallTreeSpirit::DIR_RIGHT);
        }
        spirit->addHpProgress();
        layer->enemies.pushBack(spirit);
    }
}

void N05BigTreeSpirit::collision(Node* node) {
    auto* cat = dynamic_cast<Cat*>(node);
    if (!cat || status == STATUS_BEATEN || status == STATUS_INTRO) {
        return;
    }
    applyHitRules(cat, HitRules{StarAnswer::SHAKE, true});
    // The body's rules run first and may beat the boss; from that moment the waves still standing
    // no longer hurt, as later calls return above.
    if (hp >= 1) {
        testWaves(cat);
    }
}

// One counter for every wave: a hero who stays in a wave is hurt again after wavePeriod
// frames, one who leaves and comes back at once.
void N05BigTreeSpirit::testWaves(Cat* cat) {
    // Testing i before lowering it lets an unsigned index run down to 0: two waves give 1, then 0,
    // and an empty list gives none.
    for (size_t i = waves.size(); i-- > 0;) {
        EnemyBullet* wave = waves.at(i);
        const Rect box = wave->getBoundingBox();
        // A raised shield takes the wave in the hero's place and breaks. The counter at 0 then
        // gives the bare hero a full period before this wave can hurt.
        if (cat->getGuilder()) {
            if (cat->isShieldTouchedBy(box)) {
                cat->destroyGuilder();
                waveCount = 0;
            }
            continue;
        }
        const Rect heroBox = cat->getBoundingBox();
        if (!box.intersectsRect(heroBox)) {
            waveCount = wavePeriod;
            continue;
        }
        // With a period of 3, a hit sets the counter to 0, the next three touching frames raise it
        // to 3, and the fourth hurts again.
        if (waveCount == wavePeriod) {
            cat->beatEffect(Global::posRectIntersects(heroBox, box), wave);
            cat->setHp(cat->getHp() - wave->getEnemyBulletDamage());
            waveCount = 0;
        } else {
            ++waveCount;
        }
    }
}

Rect N05BigTreeSpirit::getBoundingBox() const {
    return Rect(getPositionX() - kBoxHalfWidth, getPositionY(), kBoxWidth, kBoxHeight);
}

Vec2 N05BigTreeSpirit::hpBarPosition() const {
    return Vec2(0, (skeleton ? skeleton->getBoundingBox().getMaxY() : 0) + kBarRise);
}
