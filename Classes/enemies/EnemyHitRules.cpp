/*
 * Settles what meets one enemy during a collision call: the hero's body or shield, then the hero's
 * ordinary bullets, then stars and lightning. applyHitRules fixes that order and stops after the
 * ordinary bullets if they beat the enemy. Damage to the enemy goes through reduceHp, and hp below
 * 1 counts as beaten. touchCount, starShake and shakingStars carry over from call to call and keep
 * one contact or one star from hurting on each of them.
 */
#include "enemies/Enemy.h"

#include "actions/CallFunc.h"
#include "actions/MoveBy.h"
#include "actions/Repeat.h"
#include "actions/Sequence.h"
#include "core/Global.h"
#include "hero/Cat.h"
#include "hero/MagicBullet.h"
#include "hero/MagicSpecialBullet.h"

using namespace engine;

namespace {

// 700 px, squared.
const float kStarReachSquared = 490000;
// One shake is 15 px out and back, 0.4 s; four of them take 1.6 s, and only then does the star's
// damage land.
const Vec2 kShakeStep(15, 0);
const float kShakeStepSeconds = 0.2f;
const int kShakes = 4;

}  // namespace

void Enemy::applyHitRules(Cat* cat, const HitRules& rules) {
    if (!cat) {
        return;
    }
    applyContactRules(cat, rules.marksTouch);
    // A beaten enemy is not offered to the special bullets any more, so a star cannot capture it
    // in the same call.
    if (takeBullets(cat)) {
        return;
    }
    takeSpecialBullets(cat, rules);
}

void Enemy::applyContactRules(Cat* cat, bool marksTouch) { applyContactRules(cat, marksTouch, getBoundingBox()); }

// While the shield is up it takes the contact in place of the hero's health. The box is a
// parameter so that an area other than the enemy's own bounding box can be tested.
void Enemy::applyContactRules(Cat* cat, bool marksTouch, const Rect& box) {
    if (cat->getGuilder()) {
        if (breaksShield(cat, box) && marksTouch) {
            setCatTouch(true);
        }
    } else {
        touchHero(cat, marksTouch, box);
    }
}

bool Enemy::breaksShield(Cat* cat, const Rect& box) {
    if (!cat->isShieldTouchedBy(box)) {
        return false;
    }
    cat->destroyGuilder();
    touchedHero();
    // The contact that broke the shield goes on, and starting from 0 it needs touchPeriod further
    // calls before it costs health. If the two part first, touchHero rearms the count and the next
    // touch hurts at once.
    touchCount = 0;
    return true;
}

// Uses the enemy's own counter; the longer overload accepts another one, so that a second area can
// keep its own rhythm.
void Enemy::touchHero(Cat* cat, bool marksTouch, const Rect& box) {
    touchHero(cat, marksTouch, box, &touchCount, touchPeriod);
}

// Hurts on the first call of a contact and then once per period. With a period of 3 the count goes
// 3 (hurt, then 1), 2, 3 (hurt again), so calls 1, 4 and 7 cost health. Being apart sets the count
// back to the period.
void Enemy::touchHero(Cat* cat, bool marksTouch, const Rect& box, int* count, int period) {
    if (!cat->getBoundingBox().intersectsRect(box)) {
        *count = period;
        return;
    }
    if (*count == period) {
        if (marksTouch) {
            setCatTouch(true);
        }
        cat->setHp(cat->getHp() - attack);
        touchedHero();
        *count = 0;
    }
    ++*count;
}

// True once the enemy is beaten: the bullets behind the one that beat it fly on.
bool Enemy::takeBullets(Cat* cat) {
    // Runs backwards so that removing the current bullet does not shift those still to be visited.
    for (size_t i = cat->normalBullets.size(); i-- > 0;) {
        // Effects and damage of the previous round may have shortened the list by more than one
        // bullet, so the index is checked again before use.
        if (i >= cat->normalBullets.size()) {
            continue;
        }
        MagicBullet* bullet = cat->normalBullets.at(i);
        const Rect box = getBoundingBox();
        if (!bullet->getBoundingBox().intersectsRect(box)) {
            continue;
        }
        const Vec2 hitPoint = Global::posRectIntersects(box, bullet->getBoundingBox());
        hitRadian = bullet->getRadian();
        beatEffect(hitPoint, cat, hitRadian);
        const int damage = bullet->getDamage();
        // Leaving the list and leaving the parent can each drop a reference; the extra one keeps
        // the bullet alive until both are done.
        bullet->retain();
        cat->removeNormalBulletFromVector(bullet);
        bullet->removeFromParent();
        bullet->release();
        reduceHp(static_cast<float>(damage), hpBarPosition());
        if (hp < 1) {
            return true;
        }
    }
    return false;
}

bool Enemy::takeSpecialBullets(Cat* cat, const HitRules& rules) {
    for (size_t i = cat->specialBullets.size(); i-- > 0;) {
        if (i >= cat->specialBullets.size()) {
            continue;
        }
        MagicSpecialBullet* bullet = cat->specialBullets.at(i);
        if (bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_STAR) {
            // Squared distances avoid a square root. An offset of (600, 300) gives 450000 and is
            // in reach; exactly 700 px is not, as the comparison is strict.
            if (starReachCentre().distanceSquared(bullet->getPosition()) < kStarReachSquared) {
                answerStar(bullet, rules.star);
            }
        } else if (bullet->getMagicBulletType() == MagicSpecialBullet::TYPE_LIGHTNING && takeBolt(cat, bullet)) {
            return true;
        }
    }
    return false;
}

// NONE ignores the star, CAPTURE takes the enemy at any health, and the rest shake it unless
// CAPTURE_OR_SHAKE finds the damage enough to finish it. With damage 80, an enemy at 80 hp is
// captured and one at 81 is shaken.
void Enemy::answerStar(MagicSpecialBullet* star, StarAnswer answer) {
    if (answer == StarAnswer::CAPTURE) {
        captureBy(star);
        return;
    }
    if (answer == StarAnswer::NONE || starShake || hasBeenShakenBy(star)) {
        return;
    }
    // Blocks other stars while the shake runs; shakingStars then keeps the same star from shaking
    // the enemy a second time after absorbCallback has cleared the flag.
    starShake = true;
    const int damage = star->getDamage();
    if (answer == StarAnswer::CAPTURE_OR_SHAKE && damage >= hp) {
        captureBy(star);
    } else {
        shakingStars.pushBack(star);
        shake(static_cast<float>(damage));
    }
}

// A vortex that has left the map has ended and is let go.
bool Enemy::hasBeenShakenBy(MagicSpecialBullet* star) {
    // Backwards, because erasing moves the later entries down and a forward loop would skip one.
    for (size_t i = shakingStars.size(); i-- > 0;) {
        if (!shakingStars.at(i)->getParent()) {
            shakingStars.erase(i);
        }
    }
    return shakingStars.contains(star);
}

void Enemy::captureBy(MagicSpecialBullet* star) {
    // A star stays in reach over many calls, so the first capture has to win and later ones do
    // nothing.
    if (isAbsorbed()) {
        return;
    }
    becomeAbsorbed();
    star->absorbEnemy(this);
}

// The shake is an action of the enemy itself, so it ends with the enemy.
void Enemy::shake(float damage) {
    // The step and its reverse cancel out, so the shake itself leaves the enemy where it stood.
    auto* step = MoveBy::create(kShakeStepSeconds, kShakeStep);
    runAction(Sequence::create(Repeat::create(Sequence::create(step, step->reverse()), kShakes),
                               CallFunc::create([this, damage]() { absorbCallback(damage); })));
}

void Enemy::absorbCallback(float damage) {
    // Cleared at the end of the shake, from which point a star not yet in shakingStars can shake
    // the enemy again.
    starShake = false;
    reduceHp(damage, hpBarPosition());
}

// One bolt bursts on the first enemy it meets.
bool Enemy::takeBolt(Cat* cat, MagicSpecialBullet* bolt) {
    const Rect box = getBoundingBox();
    if (!bolt->getBoundingBox().intersectsRect(box)) {
        return false;
    }
    const Vec2 hitPoint = Global::posRectIntersects(box, bolt->getBoundingBox());
    hitRadian = bolt->getRadian();
    beatEffect(hitPoint, cat, hitRadian);
    // Read before the bolt is handed to the burst effect, after which the bolt is not touched
    // again.
    const int damage = bolt->getDamage();
    Global::enemyBulletEffect(bolt);
    reduceHp(static_cast<float>(damage), hpBarPosition());
    return hp < 1;
}
