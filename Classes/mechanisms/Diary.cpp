/*
 * Waits for the hero's bounding box to meet the page, then takes the page out of the level by one
 * of two paths. A page already owned flies to the book straight away; a new one first opens a card
 * view that is handed the page, and writeToBook follows when that view closes, or at once if none
 * can be made. Both paths end in recordPage, which stores the page if it is not yet owned, may
 * give a tip, and removes the node.
 */
#include "mechanisms/Diary.h"

#include <cstdio>
#include <new>

#include "actions/CallFunc.h"
#include "actions/MoveTo.h"
#include "actions/RepeatForever.h"
#include "actions/RotateBy.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "base/Log.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "hero/Cat.h"
#include "hero/Light.h"
#include "hud/ShowCardLayer.h"
#include "hud/UILayer.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "stage/GameScene.h"
#include "stage/MapLayer.h"

using namespace engine;

namespace {

const char* const kPageFrame = "m1007.png";
const char* const kHaloFrame = "m1008x2.png";
const Vec2 kHaloAt(100, 62);
const int kHaloZOrder = -1;
const float kHaloScale = 2.0f;
const float kHaloTurnSeconds = 5;
const float kHaloTurn = 360;

// Pages 1 to 30 show the pictures numbered from 1031.
const char* const kPictureFormat = "magicBook/u10%d.png";
const int kPictureOffset = 30;
const int kFirstPage = 1;
const int kFirstPageText = 81;
const int kViewZOrder = 14;
const int kViewTag = 14;

const float kFlySeconds = 0.3f;
const float kFlyScale = 0.1f;
const int kPagePropOffset = 120;
const int kFirstPageTip = 32;

MapLayer* mapLayerOf(const Node* page) { return MapLayer::ofMap(page->getParent()); }

}  // namespace

Diary* Diary::create(int diaryId) {
    auto* page = new (std::nothrow) Diary();
    if (page != nullptr && page->init(diaryId)) {
        page->autorelease();
        return page;
    }
    delete page;
    return nullptr;
}

bool Diary::init(int diaryId) {
    if (!initWithSpriteFrameName(kPageFrame)) {
        return false;
    }
    Sprite* halo = Sprite::createWithSpriteFrameName(kHaloFrame);
    if (!halo) {
        return false;
    }
    halo->setPosition(kHaloAt);
    halo->setScale(kHaloScale);
    // The negative order draws the halo behind the page; as a child it also moves and shrinks with
    // it.
    addChild(halo, kHaloZOrder);
    halo->runAction(RepeatForever::create(RotateBy::create(kHaloTurnSeconds, kHaloTurn)));
    id = diaryId;
    scheduleUpdate();
    return true;
}

void Diary::update(float) {
    const MapLayer* level = mapLayerOf(this);
    const Cat* hero = level ? level->getCat() : nullptr;
    if (!hero || !hero->getBoundingBox().intersectsRect(getBoundingBox())) {
        return;
    }
    // Polling stops before either path, or the next frame would open a second view or start a
    // second flight.
    unscheduleUpdate();
    if (UserInfo::getInstance()->isDiaryOwn(id)) {
        writeToBook();
    } else {
        openView();
    }
}

// A page whose view cannot be shown still goes into the book rather than lie there for good.
void Diary::openView() {
    char picture[40];
    // Page 1 gives magicBook/u1031.png and page 30 gives magicBook/u1060.png; the format already
    // holds the leading 10.
    std::snprintf(picture, sizeof picture, kPictureFormat, id + kPictureOffset);
    Scene* running = Director::getInstance()->getRunningScene();
    ShowCardLayer* view = nullptr;
    if (running) {
        view = id == kFirstPage ? ShowCardLayer::create(picture, kFirstPageText, this)
                                : ShowCardLayer::create(picture, this);
    }
    if (!view) {
        log("Diary: the view of page %d cannot be shown", id);
        writeToBook();
        return;
    }
    running->addChild(view, kViewZOrder, kViewTag);
}

// A page that has already left the level has no flight to make and is recorded at once.
void Diary::writeToBook() {
    if (!getParent()) {
        recordPage();
        return;
    }
    // Without a UI layer or a book the target stays the page's own position, so the page shrinks
    // in place and is still recorded.
    Vec2 target = getPosition();
    const MapLayer* level = mapLayerOf(this);
    const Node* levelScene = level ? level->getParent() : nullptr;
    const auto* ui = levelScene ? dynamic_cast<UILayer*>(levelScene->getChildByTag(GameScene::TAG_UI)) : nullptr;
    if (const Node* book = ui ? ui->getCardBook() : nullptr) {
        // MoveTo works in the parent's coordinates, hence the conversion.
        target = getParent()->convertToNodeSpace(book->getPosition());
    }
    runAction(
        Sequence::create(Spawn::create(MoveTo::create(kFlySeconds, target), ScaleTo::create(kFlySeconds, kFlyScale)),
                         CallFunc::create([this] { recordPage(); })));
}

void Diary::recordPage() {
    UserInfo* user = UserInfo::getInstance();
    // Picking up an owned page again must not store it twice.
    if (!user->isDiaryOwn(id)) {
        storePage();
    }
    const MapLayer* level = mapLayerOf(this);
    const Cat* hero = level ? level->getCat() : nullptr;
    if (id == kFirstPage && !user->isTipOwn(kFirstPageTip) && hero && hero->light) {
        hero->light->addTip(kFirstPageTip);
    }
    // Comes last, because the level is found through the parent and the node may be freed once
    // removed.
    removeFromParent();
}

void Diary::storePage() {
    // The list in memory is extended before storeChange is called. Pages are stored as props under
    // shifted ids: page 1 as 121, page 30 as 150.
    UserInfo::getInstance()->ownedDiaries.push_back(id);
    MySqlite::getInstance()->storeChange([this] { MySqlite::getInstance()->insertToProp(id + kPagePropOffset); });
}
