/*
 * Takes a card from its drop to a learnt spell in a chain of steps, each starting the next. A
 * physics body falls and is polled until it rests; then it is removed and a touch listener takes
 * its place. A tap opens the book page, which is given this card, and putToBook flies the card
 * away and ends in learnMagic, which records the spell, shows tips and removes the card. Tips and
 * the HUD are reached through the map the card is in, so those steps do nothing outside it.
 */
#include "hero/MagicCard.h"

#include <cmath>
#include <new>

#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hud/DialogLabel.h"
#include "hud/ShowCardLayer.h"
#include "hud/UILayer.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "nodes/Sprite.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsMaterial.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

struct CardLook {
    Global::MAGIC_TYPE type;
    const char* frame;
    const char* page;
};
const CardLook kCardLooks[] = {
    {Global::MAGIC_SEED, "m1000.png", "magicBook/u1012.png"},
    {Global::MAGIC_STAR, "m1001.png", "magicBook/u1013.png"},
    {Global::MAGIC_DOOR, "m1003.png", "magicBook/u1014.png"},
    {Global::MAGIC_MOON, "m1005.png", "magicBook/u1015.png"},
    {Global::MAGIC_HOURGLASS, "m1002.png", "magicBook/u1016.png"},
    {Global::MAGIC_LIGHTNING, "m1006.png", "magicBook/u1018.png"},
    {Global::MAGIC_STONE, "m1004.png", "magicBook/u1017.png"},
};

const PhysicsMaterial kCardMaterial(1, 0.5f, 1);
const float kFirstRestTest = 0.1f;
const float kBodyStays = 0.1f;
// A body slower than this on both axes lies still.
const float kRestSpeed = 0.01f;
// Before the listeners that follow the scene graph.
const int kTouchPriority = -1;

const int kPageTextId = 82;
const int kPageTag = 14;
const int kPageZOrder = 14;

const float kFlySeconds = 0.3f;
const float kFlyScale = 0.1f;

const int kSeedAtRestTip = 5;
const int kBookTip = 6;
const int kHourglassTip = 30;
const int kStoneTip = 36;
const int kBookHintText = 66;
const int kBookHintTag = 3;

// Null for a type without a row. init refuses such a type, so a created card can look up its own
// type again without a test.
const CardLook* lookOf(Global::MAGIC_TYPE type) {
    for (const CardLook& look : kCardLooks) {
        if (look.type == type) {
            return &look;
        }
    }
    return nullptr;
}

}  // namespace

MagicCard* MagicCard::create(Global::MAGIC_TYPE type) {
    auto* card = new (std::nothrow) MagicCard();
    if (card != nullptr && card->init(type)) {
        card->autorelease();
        return card;
    }
    delete card;
    return nullptr;
}

bool MagicCard::init(Global::MAGIC_TYPE magicType) {
    const CardLook* look = lookOf(magicType);
    if (!Node::init() || !look) {
        return false;
    }
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    type = magicType;
    picture = Sprite::createWithSpriteFrameName(look->frame);
    if (!picture) {
        return false;
    }
    addChild(picture);
    return true;
}

MagicCard::~MagicCard() {
    if (!touchListener) {
        return;
    }
    // The listener's lambdas hold a bare this, and a fixed-priority listener is not tied to any
    // node, so it has to leave the dispatcher before the card is gone. The release below balances
    // the retain in removeBody even when there is no Director left.
    if (Director* director = Director::getInstanceIfExists()) {
        if (EventDispatcher* dispatcher = director->getEventDispatcher()) {
            dispatcher->removeEventListener(touchListener);
        }
    }
    touchListener->release();
}

void MagicCard::fallToFloor() {
    body = PhysicsBody::createBox(picture->getContentSize(), kCardMaterial);
    if (!body) {
        return;
    }
    setPhysicsBody(body);
    // Tested each frame, but only after a tenth of a second: a body just made has not picked up
    // speed yet and would pass for one at rest.
    schedule(&MagicCard::checkSpeed, 0, Scheduler::REPEAT_FOREVER, kFirstRestTest);
}

void MagicCard::checkSpeed(float) {
    const Vec2 velocity = body->getVelocity();
    // One fast axis is enough to keep waiting: (0, -0.5) is still falling, (0.005, 0.009) counts
    // as rest.
    if (std::fabs(velocity.x) >= kRestSpeed || std::fabs(velocity.y) >= kRestSpeed) {
        return;
    }
    // Ends the polling before anything else is started, so the removal is queued once and the tip
    // is asked for once.
    unschedule(&MagicCard::checkSpeed);
    scheduleOnce(&MagicCard::removeBody, kBodyStays);
    if (type == Global::MAGIC_SEED) {
        askTipOnce(kSeedAtRestTip);
    }
}

void MagicCard::removeBody(float) {
    // From here on the body is not read again: checkSpeed, its one reader after the fall began, is
    // already unscheduled.
    removeFromPhysicsWorld();
    touchListener = TouchListener::create();
    // The card keeps its own reference, so the pointer is still valid in the destructor.
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener, kTouchPriority);
}

Rect MagicCard::getCardRect() const {
    const Size& size = picture->getContentSize();
    const Vec2& centre = getPosition();
    return Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
}

// A fixed-priority listener hears touches even while the level is frozen under a panel, the
// card's own page included; a paused card lets them pass.
bool MagicCard::onTouchBegan(Touch* touch, Event*) {
    Node* parent = getParent();
    if (!parent || !isRunning() || isPaused()) {
        return false;
    }
    // The box is in the parent's coordinates, so the touch is converted to them. True claims the
    // touch and, as the listener swallows, keeps it from the listeners that come later.
    return getCardRect().containsPoint(parent->convertTouchToNodeSpace(touch));
}

// Sliding off the card does not cancel the tap, since onTouchEnded never looks at where the finger
// lifts.
void MagicCard::onTouchMoved(Touch*, Event*) {}

void MagicCard::onTouchEnded(Touch*, Event*) {
    // A card of a known spell still takes the tap but opens no page.
    if (UserInfo::getInstance()->isMagicMaster(type)) {
        return;
    }
    Scene* running = Director::getInstance()->getRunningScene();
    ShowCardLayer* page = running ? ShowCardLayer::create(lookOf(type)->page, kPageTextId, this) : nullptr;
    if (page) {
        running->addChild(page, kPageZOrder, kPageTag);
    }
}

void MagicCard::putToBook() {
    if (type == Global::MAGIC_HOURGLASS) {
        askTipOnce(kHourglassTip);
    }
    // Without a HUD or book the card shrinks where it is, and the spell is learnt all the same.
    Vec2 target = getPosition();
    const UILayer* ui = hud();
    const Node* book = ui ? ui->getMagicBook() : nullptr;
    if (book && getParent()) {
        // The book's position is taken as a world position, which holds while the HUD lies
        // unscaled at the origin. The result is fixed for the whole flight.
        target = getParent()->convertToNodeSpace(book->getPosition());
    }
    runAction(
        Sequence::create(Spawn::create(MoveTo::create(kFlySeconds, target), ScaleTo::create(kFlySeconds, kFlyScale)),
                         CallFunc::create([this] { learnMagic(); })));
}

// Another card of the same spell may have taught it while this one flew.
void MagicCard::learnMagic() {
    const UserInfo* user = UserInfo::getInstance();
    if (!user->isMagicMaster(type)) {
        recordMagic();
    }
    // askTipOnce tests the record as well; it is tested here too because the hint on the book
    // depends on it.
    if (type == Global::MAGIC_SEED && !user->isTipOwn(kBookTip)) {
        askTipOnce(kBookTip);
        showBookGuide(hud());
    }
    if (type == Global::MAGIC_STONE) {
        askTipOnce(kStoneTip);
    }
    // Has to stay last: the tips and the HUD above are found through the parent.
    removeFromParent();
}

void MagicCard::recordMagic() {
    // The list serves the running game and the database row the later ones, so both are written
    // together.
    UserInfo::getInstance()->masteredMagics.push_back(type);
    MySqlite::getInstance()->storeChange(
        [this] { MySqlite::getInstance()->insertToProp(MySqlite::magicPropId(type)); });
}

// A second seed card in the same level finds the hint already on the book.
void MagicCard::showBookGuide(UILayer* ui) {
    Node* book = ui ? ui->getMagicBook() : nullptr;
    // The tag marks the hint as present, and the flag further down is set only once a hint has
    // really been added.
    if (!book || ui->getChildByTag(kBookHintTag)) {
        return;
    }
    DialogLabel* hint = DialogLabel::create(DialogLabel::SPEAK_GUIDE, kBookHintText, false);
    if (!hint) {
        return;
    }
    hint->setPosition(book->getPosition());
    ui->addChild(hint, 0, kBookHintTag);
    ui->bookHintShown = true;
}

MapLayer* MagicCard::mapLayer() const { return MapLayer::ofMap(getParent()); }

UILayer* MagicCard::hud() const {
    // Goes up from the card to the map and its scene, then down to the tagged child; a gap
    // anywhere, or a child of another class, gives null.
    const MapLayer* level = mapLayer();
    const Node* levelScene = level ? level->getParent() : nullptr;
    return levelScene ? dynamic_cast<UILayer*>(levelScene->getChildByTag(GameScene::TAG_UI)) : nullptr;
}

void MagicCard::askTipOnce(int tipId) const {
    const MapLayer* level = mapLayer();
    const Cat* hero = level ? level->getCat() : nullptr;
    // addTip does not look at the record itself, so the test is made here. Without a hero or a
    // light the tip is silently dropped.
    if (hero && hero->light && !UserInfo::getInstance()->isTipOwn(tipId)) {
        hero->light->addTip(tipId);
    }
}
