#pragma once

#include <string>

#include "base/Rect.h"
#include "base/Value.h"
#include "base/Vec2.h"
#include "base/Vector.h"
#include "nodes/Sprite.h"

namespace engine {
class SkeletonNode;
}  // namespace engine

class Cat;
class MapLayer;
class MagicSpecialBullet;

// The base of every enemy of a level: a child of the level's tile map and an entry of the
// level's enemy list. It has no picture of its own; each kind adds its body as a child at its
// origin and overrides the bounding box, which is its hit box in the tile map.
class Enemy : public engine::Sprite {
public:
    // From one object of the tile map's group "objects": the enemy with its tag, z-order,
    // position and hp bar, or null for an object that makes none (logged when the object
    // names an enemy that cannot be made).
    static Enemy* create(const engine::ValueMap& object);

    // Driven by the level loop alone, once a frame each; an enemy may leave the list in either.
    virtual void move(float dt);
    // Against the hero and the hero's shots.
    virtual void collision(engine::Node* cat);

    // Hidden until a hit; its fill, tag 1, empties toward its left end.
    void addHpProgress();
    // A spark on the tile map, turned along the shot and mirrored when the hero faces left.
    void beatEffect(const engine::Vec2& at, engine::Node* cat, float radian);
    // Spins off the screen along the angle, out of the enemy list, and leaves the map.
    void deadAction(float radian);
    // Into the level's gold, shown on the HUD at once.
    void catGainEnemyGold(int reward);
    // A speech bubble of the line over the enemy's head; kinds 0 to 4 are the speakers' own,
    // any other kind a common one.
    void speak(int speakerKind, int textId);

    void setCatTouch(bool touched) { catTouch = touched; }
    // Once true, the level drops the enemy when it falls far behind.
    bool getCatTouch() const { return catTouch; }
    // Its gold has gone to the level; a beaten enemy pays once however it ended.
    bool isRewardPaid() const { return rewardPaid; }
    engine::Node* getHpBar() const { return hpBar; }

    // Where a star vortex caught the enemy.
    engine::Vec2 absorbPoint;
    int hp = 0;
    int maxHp = 0;
    // Taken from the hero by one body contact.
    int attack = 0;
    // Paid when the enemy is beaten.
    int gold = 0;

protected:
    // How a kind answers a star vortex within reach.
    enum class StarAnswer {
        // Pulled in and paid for when the vortex ends.
        CAPTURE,
        // Shaken, then hurt by the vortex's damage.
        SHAKE,
        // Captured when the vortex's damage would beat it, shaken otherwise.
        CAPTURE_OR_SHAKE,
        // Stars pass by.
        NONE,
    };

    // What differs between kinds in the hit rules that they all follow.
    struct HitRules {
        StarAnswer star = StarAnswer::CAPTURE;
        // Shield breaks and contact hits mark the enemy as having touched the hero.
        bool marksTouch = true;
    };

    Enemy() = default;

    // A skeleton node over the cached data of that key; null, after a line naming the kind,
    // when the cache has none.
    static engine::SkeletonNode* cachedSkeleton(const char* kind, const std::string& key);
    // Whether the enemy stands no further right of the window than the given width.
    bool hasComeIntoReach(float width) const;
    // A contact of the box with the hero, counted on touchCount, or on a counter of the kind's
    // own for a part of it that hurts apart: the first frame of a touch hurts, and so does every
    // period-th frame after it.
    void touchHero(Cat* cat, bool marksTouch, const engine::Rect& box);
    void touchHero(Cat* cat, bool marksTouch, const engine::Rect& box, int* count, int period);
    // The angle, in radians, of an aimed shot from the point to the middle of the hero's box; 0
    // without a hero.
    static float angleToHero(const Cat* hero, const engine::Vec2& from);

    // The shield, the contact, the hero's bullets, a star vortex and a lightning bolt, in
    // that order; the walk stops once the enemy is beaten.
    void applyHitRules(Cat* cat, const HitRules& rules);
    // The shield and the body contact alone, for kinds with hit rules of their own.
    void applyContactRules(Cat* cat, bool marksTouch);
    // The same against a box of the kind's own choosing in place of its hit box.
    void applyContactRules(Cat* cat, bool marksTouch, const engine::Rect& box);
    // Into the kind's absorbed state and the vortex's pull, once.
    void captureBy(MagicSpecialBullet* star);
    // True once the bolt has beaten the enemy; a bolt that misses its box does nothing.
    bool takeBolt(Cat* cat, MagicSpecialBullet* bolt);
    // The bar shows the loss over 0.25 s at the given point of the enemy's own space; below 1
    // hit point the enemy leaves the enemy list at once and is beaten when the bar has run.
    void reduceHp(float damage, const engine::Vec2& barPosition);
    // The end of a star-vortex shake.
    void absorbCallback(float damage);
    // The common death: the body freezes, flies off along the last hit with the kind's cry,
    // if it has one, and the gold is paid.
    void dieFlung(engine::SkeletonNode* body, const char* cry = nullptr);

    // The bar's place in the enemy's own space.
    virtual engine::Vec2 hpBarPosition() const;
    // The point from which a star vortex's reach is measured.
    virtual engine::Vec2 starReachCentre() const { return getPosition(); }
    // Kinds that mirror themselves turn the bar with them.
    virtual float hpBarScaleX() const;
    // A kind's absorbed state; entering it stops its own behaviour.
    virtual bool isAbsorbed() const { return false; }
    virtual void becomeAbsorbed() {}
    // The kind's dead state, once the bar has run out.
    virtual void becomeDead() {}
    // A hit that left the enemy standing.
    virtual void becomeHurt() {}
    // A contact hit or a broken shield, after its damage.
    virtual void touchedHero() {}

    // A boss's opening line, said once the hero is no further than the reach to its left (or
    // has passed it).
    void introduceWithin(float reach, int speakerKind, int textId);
    // A speech bubble of its own is still open.
    bool isSpeaking() const;

    // One step of a walk between two x bounds. True, without a step, once the enemy stands at
    // or beyond the bound it heads for: the kind turns then, so a turn costs the frame.
    bool patrolStep(bool headingLeft, float leftX, float rightX, float step);

    // One step of a walk on the level's floor the way the enemy heads. True when it should
    // turn: the floor ends at the probe (deeper than the depth) or the tiles or an item block
    // the way. An open way is still stepped past a ledge, so such a turn shows from the next
    // frame. Only for kinds whose hit box does not mirror with them.
    bool floorWalkStep(bool headingLeft, const engine::Vec2& ledgeProbe, float depth, float step);

    // A box of the enemy's own space in its parent's: one that the enemy mirrors stays on
    // its body.
    engine::Rect boxInParent(const engine::Rect& ownBox) const;
    // The same for a point, without the trip through world space and back.
    engine::Vec2 pointInParent(const engine::Vec2& ownPoint) const;

    MapLayer* level() const;
    // The hero of the enemy's level; null off a level.
    Cat* levelHero() const;
    // Out of the level's enemy list and off the tile map.
    void leaveLevel();

    bool catTouch = false;
    engine::Node* hpBar = nullptr;
    // Frames of unbroken contact since the last contact hit; contact hurts when it reaches
    // touchPeriod.
    int touchCount = 1000;
    int touchPeriod = 1000;
    // Of the last bullet or bolt that hit: the way the enemy flies when beaten.
    float hitRadian = 0;
    // A star-vortex shake is running.
    bool starShake = false;

private:
    bool breaksShield(Cat* cat, const engine::Rect& box);
    bool takeBullets(Cat* cat);
    bool takeSpecialBullets(Cat* cat, const HitRules& rules);
    void answerStar(MagicSpecialBullet* star, StarAnswer answer);
    bool hasBeenShakenBy(MagicSpecialBullet* star);
    void shake(float damage);

    bool rewardPaid = false;
    // The vortices whose shake this enemy has had, held until they end: a vortex outlives its
    // shake, and must not shake or capture the enemy again.
    engine::Vector<engine::Node*> shakingStars;
};
