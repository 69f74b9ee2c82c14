/*
 * Puts three books behind three tabs and shows one book at a time. init builds the books and tabs
 * for the opening mode, then registers a touch listener that runs ahead of the books. A touch on a
 * tab is swallowed and may go on to select, which swaps the visible book; a touch elsewhere is let
 * through. selectedTab links these steps: it is the enlarged tab, the one whose book shows and the
 * one whose highlight goes out on release. The destructor takes the listener away and drops the
 * books' textures.
 */
#include "worldmap/CardLayer.h"

#include <cstdio>
#include <new>

#include "core/Global.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "nodes/Sprite.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "worldmap/BookLayer.h"

using namespace engine;

namespace {

const char* const kMagicTabFrame = "u1021.png";
const char* const kCardTabFrame = "u1022.png";
const char* const kDiaryTabFrame = "u1023.png";
const char* const kHighlightFrame = "u1020.png";
// Tabs stand this far right of the window's centre, each at its own height above it.
constexpr float kTabRight = 760;
constexpr float kMagicTabUp = 400;
constexpr float kCardTabUp = 250;
constexpr float kDiaryTabUp = 100;
constexpr int kTabZOrder = 4;
constexpr float kSelectedScale = 1.25f;
// Tabs see touches before every book.
constexpr int kTabPriority = -1;
const char* const kButtonSound = "sound/s024.mp3";

const char* const kBookTextures[] = {"magicBook/u1000.png", "magicBook/u1001.png", "magicBook/u1012.png",
                                     "magicBook/u1013.png", "magicBook/u1014.png", "magicBook/u1015.png",
                                     "magicBook/u1016.png", "magicBook/u1017.png", "magicBook/u1018.png"};
// With the ids 31 to 40 put in, the names run from u1031.png to u1040.png.
const char* const kDiaryTextureFormat = "magicBook/u10%d.png";
constexpr int kFirstDiaryTexture = 31;
constexpr int kLastDiaryTexture = 40;

}  // namespace

CardLayer* CardLayer::create(int mode) {
    auto* layer = new (std::nothrow) CardLayer();
    if (layer != nullptr && layer->init(mode)) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

CardLayer::~CardLayer() {
    // A fixed-priority listener isn't tied to a node, so it has to be removed by hand; left
    // registered, its callbacks would use a dead layer. It is null when init stopped early.
    if (touchListener) {
        if (Director* director = Director::getInstanceIfExists()) {
            if (EventDispatcher* dispatcher = director->getEventDispatcher()) {
                dispatcher->removeEventListener(touchListener);
            }
        }
        // Balances the retain in init.
        touchListener->release();
    }
    removeRes();
}

bool CardLayer::init(int mode) {
    if (!Layer::init()) {
        return false;
    }
    openType = mode;
    addBackGround();
    touchListener = TouchListener::create();
    touchListener->retain();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    touchListener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    touchListener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    // A cancelled touch ends like a lifted finger, so that no highlight stays lit.
    touchListener->onTouchCancelled = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(touchListener, kTabPriority);
    return true;
}

// The book shown is added last, so it lies on top and takes touches first.
void CardLayer::addBackGround() {
    // With any other mode no books or tabs are made; the tab pointers stay null and onTouchBegan
    // lets every touch through.
    if (openType != kOpenOnCards && openType != kOpenOnMagic) {
        return;
    }
    addBooks();
    addTabs();
    selectedTab = openType == kOpenOnCards ? cardTab : magicTab;
    if (selectedTab) {
        selectedTab->setScale(kSelectedScale);
    }
}

void CardLayer::addBooks() {
    magicBook = BookLayer::create(BookLayer::BOOK_MAGIC);
    cardBook = BookLayer::create(BookLayer::BOOK_CARD);
    diaryBook = BookLayer::create(BookLayer::BOOK_DIARY);
    // The last entry is the book shown. Opening on cards gives magic, diary, card; opening on
    // magic gives diary, card, magic.
    BookLayer* order[] = {magicBook, diaryBook, cardBook};
    if (openType == kOpenOnMagic) {
        order[0] = diaryBook;
        order[1] = cardBook;
        order[2] = magicBook;
    }
    for (BookLayer* book : order) {
        if (book) {
            book->setVisible(book == order[2]);
            addChild(book);
        }
    }
}

void CardLayer::addTabs() {
    magicTab = addTab(kMagicTabFrame, kMagicTabUp);
    cardTab = addTab(kCardTabFrame, kCardTabUp);
    diaryTab = addTab(kDiaryTabFrame, kDiaryTabUp);
}

Sprite* CardLayer::addTab(const char* frame, float aboveCentre) {
    Sprite* tab = Sprite::createWithSpriteFrameName(frame);
    if (!tab) {
        return nullptr;
    }
    const Size window = Director::getInstance()->getWinSize();
    // Anchored at the middle of its left edge, a tab keeps that edge in place when it is scaled
    // up.
    tab->setAnchorPoint(Vec2(0, 0.5f));
    tab->setPosition(window.width / 2 + kTabRight, window.height / 2 + aboveCentre);
    addChild(tab, kTabZOrder);
    if (Sprite* highlight = Sprite::createWithSpriteFrameName(kHighlightFrame)) {
        const Size size = tab->getContentSize();
        // The position is in the tab's own space, so the highlight stays centred and scales with
        // the tab.
        highlight->setPosition(size.width / 2, size.height / 2);
        highlight->setVisible(false);
        tab->addChild(highlight, 0, kHighlightTag);
    }
    return tab;
}

bool CardLayer::onTouchBegan(Touch* touch, Event*) {
    for (Sprite* tab : {magicTab, cardTab, diaryTab}) {
        // Tabs are children of this layer, so the touch is brought into the layer's space before
        // it is compared with their boxes.
        if (!tab || !tab->getBoundingBox().containsPoint(convertTouchToNodeSpace(touch))) {
            continue;
        }
        Global::playEffect(kButtonSound);
        if (Node* highlight = tab->getChildByTag(kHighlightTag)) {
            highlight->setVisible(true);
        }
        // Touching the tab already selected gives the sound and the highlight but leaves the books
        // alone. select must not be given the selected tab, since its last steps would shrink that
        // tab back to 1.
        if (tab != selectedTab) {
            select(tab);
        }
        return true;
    }
    return false;
}

// Hidden books keep their listeners paused, so a swipe reaches only the book shown.
void CardLayer::select(Sprite* tab) {
    tab->setScale(kSelectedScale);
    BookLayer* shown = bookOf(tab);
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (BookLayer* book : {magicBook, cardBook, diaryBook}) {
        if (!book) {
            continue;
        }
        book->setVisible(book == shown);
        if (book == shown) {
            dispatcher->resumeEventListenersForTarget(book);
        } else {
            dispatcher->pauseEventListenersForTarget(book);
        }
    }
    if (selectedTab) {
        selectedTab->setScale(1);
    }
    selectedTab = tab;
}

BookLayer* CardLayer::bookOf(const Sprite* tab) const {
    if (tab == magicTab) {
        return magicBook;
    }
    // A tab that is neither the magic nor the card tab counts as the diary's.
    return tab == cardTab ? cardBook : diaryBook;
}

void CardLayer::onTouchMoved(Touch*, Event*) {}

void CardLayer::onTouchEnded(Touch*, Event*) {
    // onTouchBegan has already made the touched tab the selected one, so the lit highlight is
    // found through selectedTab.
    if (Node* highlight = selectedTab ? selectedTab->getChildByTag(kHighlightTag) : nullptr) {
        highlight->setVisible(false);
    }
}

void CardLayer::removeRes() {
    Director* director = Director::getInstanceIfExists();
    // The director may be gone already at shutdown, and then there is no cache to clear.
    TextureCache* cache = director ? director->getTextureCache() : nullptr;
    if (!cache) {
        return;
    }
    for (const char* texture : kBookTextures) {
        cache->removeTextureForKey(texture);
    }
    for (int id = kFirstDiaryTexture; id <= kLastDiaryTexture; ++id) {
        // A full name such as magicBook/u1031.png takes 19 characters and a closing null, so 32 is
        // enough.
        char name[32];
        std::snprintf(name, sizeof name, kDiaryTextureFormat, id);
        cache->removeTextureForKey(name);
    }
}
