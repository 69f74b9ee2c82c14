/*
 * Shows an open book of magics, cards or diaries, whose spreads of two pages turn by a swipe.
 * Opening it lays the boards, counts the spreads and builds the current one. A swipe changes
 * currentPage, builds the new spread beneath the shown one and animates the fold; when that ends,
 * the new pages take the place of the old. Touches that end during a turn are ignored, because the
 * animation still works on both pairs of pages. In the card book a short tap opens a card's
 * description, and the next tap closes it.
 */
#include "worldmap/BookLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <string>

#include "actions/CallFunc.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Spawn.h"
#include "actions/TargetedAction.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "input/EventDispatcher.h"
#include "input/Touch.h"
#include "input/TouchListener.h"
#include "nodes/Label.h"
#include "nodes/NineSliceSprite.h"
#include "nodes/Sprite.h"
#include "scene/Director.h"

using namespace engine;

namespace {

const char* const kBoard = "magicBook/u1000.png";
const char* const kBlankPage = "magicBook/u1001.png";
constexpr float kPageLift = 10;
constexpr int kBoardZOrder = 0;
constexpr int kUnderZOrder = 1;
constexpr int kShownZOrder = 2;
constexpr int kDescZOrder = 3;
const char* const kTurnSound = "sound/s021.mp3";

struct MagicPicture {
    Global::MAGIC_TYPE magic;
    const char* file;
};
// A magic without an entry here gets blank pages.
const MagicPicture kMagicPictures[] = {
    {Global::MAGIC_SEED, "magicBook/u1012.png"},      {Global::MAGIC_STAR, "magicBook/u1013.png"},
    {Global::MAGIC_DOOR, "magicBook/u1014.png"},      {Global::MAGIC_MOON, "magicBook/u1015.png"},
    {Global::MAGIC_HOURGLASS, "magicBook/u1016.png"}, {Global::MAGIC_STONE, "magicBook/u1017.png"},
    {Global::MAGIC_LIGHTNING, "magicBook/u1018.png"}};
// By side: left, right.
const Rect kMagicRects[] = {Rect(0, 0, 645, 882), Rect(645, 0, 719, 882)};
const char* const kDiaryFormat = "magicBook/u10%d.png";
constexpr int kDiaryPictureOffset = 30;
const Rect kDiaryRects[] = {Rect(0, 0, 699, 901), Rect(699, 0, 699, 901)};
constexpr float kDiaryLift = 30;

const char* const kCardBase = "c000.png";
const char* const kCardFaceFormat = "c%03d.png";
constexpr float kCardScale = 0.8f;

// A range along one side of the page: from a fraction of it to another, kept a margin plus
// the card's half extent inside both ends.
struct Span {
    float from;
    float to;
    float margin;
};
struct Spot {
    Span x;
    Span y;
};
constexpr Span kWhole50{0, 1, 50};
constexpr Span kWhole80{0, 1, 80};
constexpr Span kWhole30{0, 1, 30};
constexpr Span kLow30{0, 0.5f, 30};
constexpr Span kHigh30{0.5f, 1, 30};
constexpr Span kWhole20{0, 1, 20};
constexpr Span kLow20{0, 0.5f, 20};
constexpr Span kHigh20{0.5f, 1, 20};
const Spot kOneCard[] = {{kWhole50, kWhole80}};
// The first card goes to the upper half of the page, the second to the lower.
const Spot kTwoCards[] = {{kWhole30, kHigh30}, {kWhole30, kLow30}};
// One card alone in one half, the two others in the quarters of the other half.
const Spot kThreeCards[][3] = {{{kLow20, kHigh20}, {kHigh20, kWhole20}, {kLow20, kLow20}},
                               {{kLow20, kHigh20}, {kLow20, kLow20}, {kHigh20, kWhole20}},
                               {{kLow20, kWhole20}, {kHigh20, kHigh20}, {kHigh20, kLow20}}};
// Must equal the number of rows in kThreeCards, because it bounds the random choice of a row.
constexpr int kThreeCardLayouts = 3;
constexpr int kOneCardTurn = 30;
constexpr int kCardsTurn = 25;

const char* const kDescPanel = "u0200.png";
const Size kDescPanelSize(2048, 1161);
const Vec2 kDescCardCorner(500, 100);
constexpr float kDescCardScale = 1.4f;
const char* const kDescFont = "fonts/JDJYX.TTF";
constexpr float kDescFontSize = 45;
constexpr float kDescTop = 100;
constexpr float kDescLineWidth = 750;
constexpr float kDescLineHeight = 65;

// Draws the centre of a card. On a side of 800 with a half extent of 100, the span {0.5, 1, 20}
// gives 400 + 100 + 20 = 520 up to 800 - 100 - 20 = 680.
int drawWithin(const Span& span, float length, float half) {
    return Global::randInt(static_cast<int>(span.from * length + half + span.margin),
                           static_cast<int>(span.to * length - half - span.margin));
}

}  // namespace

// The caller gets an autoreleased book and must add or retain it to keep it.
BookLayer* BookLayer::create(BOOK_TYPE type) {
    auto* book = new (std::nothrow) BookLayer(type);
    if (book != nullptr && book->init(type)) {
        book->autorelease();
        return book;
    }
    delete book;
    return nullptr;
}

bool BookLayer::init(BOOK_TYPE type) {
    if (!Layer::init()) {
        return false;
    }
    bookType = type;
    // Has to come before any page is placed, since it sets the spine the pages hang on and the
    // rects that swipes are tested against.
    addBoards();
    countPages();
    // The holder exists only for a card book that has cards; showCardInfoDesc checks for it.
    if (bookType == BOOK_CARD && pageCount > 0) {
        descHolder = Node::create();
        addChild(descHolder, kDescZOrder);
        readCardDescs();
    }
    // With nothing collected the book shows just its boards and blank sheets; buildSpread would
    // otherwise index an empty list.
    if (pageCount > 0) {
        buildSpread(currentPage, leftPage, rightPage);
        placePage(leftPage, kLeft, kShownZOrder);
        placePage(rightPage, kRight, kShownZOrder);
    }
    auto* listener = TouchListener::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](Touch* touch, Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](Touch* touch, Event* event) { onTouchEnded(touch, event); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void BookLayer::addBoards() {
    const Size window = Director::getInstance()->getWinSize();
    spine = Vec2(window.width / 2, window.height / 2 + kPageLift);
    for (int side : {kLeft, kRight}) {
        const bool right = side == kRight;
        Sprite* board = Sprite::create(kBoard);
        Sprite* blank = Sprite::create(kBlankPage);
        if (!board || !blank) {
            continue;
        }
        // Each board's centre lies half a board from the middle, so their inner edges meet there.
        // With a window 2048 wide and a board of 800, the centres are at 624 and 1424.
        const float half = board->getContentSize().width / 2;
        const float x = window.width / 2 + (right ? half : -half);
        board->setFlippedX(right);
        board->setPosition(x, window.height / 2);
        addChild(board, kBoardZOrder);
        (right ? rightPageRect : leftPageRect) = board->getBoundingBox();
        blank->setFlippedX(right);
        blank->setPosition(x, window.height / 2 + kPageLift);
        addChild(blank, kBoardZOrder);
    }
}

// pageCount counts spreads, not single pages: one for each magic or diary, and one for every
// kCardsPerSpread cards, the last of which may be partly filled.
void BookLayer::countPages() {
    const UserInfo* user = UserInfo::getInstance();
    switch (bookType) {
        case BOOK_MAGIC:
            pageCount = static_cast<int>(user->masteredMagics.size());
            break;
        case BOOK_CARD: {
            const int cards = static_cast<int>(user->ownedCards.size());
            // Rounds up. With six cards to a spread, 6 cards give 5 / 6 + 1 = 1 and 7 give 6 / 6 +
            // 1 = 2; the test keeps 0 cards at 0 spreads.
            pageCount = cards > 0 ? (cards - 1) / kCardsPerSpread + 1 : 0;
            break;
        }
        case BOOK_DIARY:
            pageCount = static_cast<int>(user->ownedDiaries.size());
            break;
    }
}

// Reads every text once, when the book opens, so that a tap needs no database. Entry i of
// cardDescs belongs to entry i of ownedCards, and showCardInfoDesc relies on this.
void BookLayer::readCardDescs() {
    const std::vector<int>& cards = UserInfo::getInstance()->ownedCards;
    cardDescs.assign(cards.size(), {});
    MySqlite* db = MySqlite::getInstance();
    db->openSqlite();
    for (size_t i = 0; i < cards.size(); ++i) {
        // The capacity limits what is written to the buffer, so it must not exceed the buffer's
        // size.
        db->cardDesc(cardDescs[i].data(), cards[i], kDescCapacity);
    }
    db->closeSqlite();
}

// spread counts from 1 and must not exceed pageCount, as the magic and diary branches index their
// lists with spread - 1 unchecked. The pages come back without a parent, and either may be null,
// for instance the right one when the cards run out on the left.
void BookLayer::buildSpread(int spread, Node*& left, Node*& right) {
    const UserInfo* user = UserInfo::getInstance();
    switch (bookType) {
        case BOOK_MAGIC: {
            const Global::MAGIC_TYPE magic = user->masteredMagics[spread - 1];
            left = createMagicPage(magic, kLeft, kMagicRects[kLeft]);
            right = createMagicPage(magic, kRight, kMagicRects[kRight]);
            break;
        }
        case BOOK_CARD:
            left = createCardPage(kLeft, spread);
            right = createCardPage(kRight, spread);
            break;
        case BOOK_DIARY: {
            const int diary = user->ownedDiaries[spread - 1];
            left = createDiaryPage(diary, kLeft, kDiaryRects[kLeft]);
            right = createDiaryPage(diary, kRight, kDiaryRects[kRight]);
            break;
        }
    }
}

Node* BookLayer::placePage(Node* page, int side, int z) {
    if (page) {
        // Anchoring each page by its inner edge puts both on the spine and makes the spine the
        // axis of scaling: a horizontal scale of 0 shows the page edge-on, and -1 lays it mirrored
        // over the other half. The turn depends on this.
        page->setAnchorPoint(side == kLeft ? Vec2(1, 0.5f) : Vec2(0, 0.5f));
        page->setPosition(spine);
        addChild(page, z);
    }
    return page;
}

Node* BookLayer::createMagicPage(Global::MAGIC_TYPE magic, int side, const Rect& rect) {
    for (const MagicPicture& picture : kMagicPictures) {
        if (picture.magic == magic) {
            return createPictureSide(picture.file, side, rect, 0);
        }
    }
    return createPictureSide(nullptr, side, rect, 0);
}

Node* BookLayer::createDiaryPage(int diaryId, int side, const Rect& rect) {
    char file[48];
    // Diary 1 becomes 31 and loads magicBook/u1031.png.
    std::snprintf(file, sizeof file, kDiaryFormat, diaryId + kDiaryPictureOffset);
    return createPictureSide(file, side, rect, kDiaryLift);
}

// A blank page carrying its half of a picture that spans the spread.
Node* BookLayer::createPictureSide(const char* picture, int side, const Rect& rect, float lift) {
    Sprite* page = Sprite::create(kBlankPage);
    if (!page) {
        return nullptr;
    }
    page->setFlippedX(side == kRight);
    // Without a picture, or when it fails to load, the page stays blank but still exists, so it
    // can be turned.
    if (Sprite* half = picture ? Sprite::create(picture, rect) : nullptr) {
        const Size size = page->getContentSize();
        half->setPosition(size.width / 2, size.height / 2 + lift);
        page->addChild(half);
    }
    return page;
}

Node* BookLayer::createCardPage(int side, int spread) {
    if (spread > pageCount) {
        return nullptr;
    }
    const std::vector<int>& owned = UserInfo::getInstance()->ownedCards;
    // first and rest are positions in ownedCards; rest + 1 cards remain from first on. With ten
    // cards, three to a page and six to a spread, the left page of spread 2 has first = 6 and rest
    // = 3 and shows three cards, while the right has first = 9 and rest = 0 and shows one.
    const int first = kCardsPerSpread * (spread - 1) + (side == kLeft ? 0 : kCardsPerPage);
    const int rest = static_cast<int>(owned.size()) - 1 - first;
    if (rest < 0) {
        return nullptr;
    }
    Sprite* page = Sprite::create(kBlankPage);
    if (!page) {
        return nullptr;
    }
    page->setFlippedX(side == kRight);
    Global::setSrand();
    const int count = std::min(rest + 1, kCardsPerPage);
    std::vector<Sprite*> cards;
    for (int i = 0; i < count; ++i) {
        if (Sprite* card = createCard(owned[first + i])) {
            page->addChild(card);
            cards.push_back(card);
            // Both lists grow together, and only for cards that were made, so the same place in
            // each means the same card. tapCard depends on this match.
            cardIndexes.push_back(first + i);
            cardSprites.pushBack(card);
        }
    }
    placeCards(page, cards);
    return page;
}

// The number of cards actually made picks the layout. A full page uses one of the three-card rows,
// so kCardsPerPage must not exceed the spots in a row.
void BookLayer::placeCards(Node* page, const std::vector<Sprite*>& cards) {
    const Spot* spots = cards.size() == 1 ? kOneCard : kTwoCards;
    if (cards.size() == kCardsPerPage) {
        spots = kThreeCards[Global::randInt(0, kThreeCardLayouts)];
    }
    const Size size = page->getContentSize();
    for (size_t i = 0; i < cards.size(); ++i) {
        // The content size leaves out the card's scale of 0.8, so the area kept free is larger
        // than the upright drawn card and gives some slack for the tilt below.
        const Size card = cards[i]->getContentSize();
        const int x = drawWithin(spots[i].x, size.width, card.width / 2);
        const int y = drawWithin(spots[i].y, size.height, card.height / 2);
        cards[i]->setPosition(static_cast<float>(x), static_cast<float>(y));
    }
    const int turn = cards.size() == 1 ? kOneCardTurn : kCardsTurn;
    for (Sprite* card : cards) {
        card->setRotation(static_cast<float>(Global::randInt(-turn, turn)));
    }
}

// Without the base frame there is no card at all; without its face the bare base is shown. Id 7
// looks for the face c007.png.
Sprite* BookLayer::createCard(int cardId) {
    Sprite* card = Sprite::createWithSpriteFrameName(kCardBase);
    if (!card) {
        return nullptr;
    }
    char face[16];
    std::snprintf(face, sizeof face, kCardFaceFormat, cardId);
    if (Sprite* picture = Sprite::createWithSpriteFrameName(face)) {
        const Size size = card->getContentSize();
        picture->setPosition(size.width / 2, size.height / 2);
        card->addChild(picture);
    }
    card->setScale(kCardScale);
    return card;
}

// Claiming each touch brings its end to onTouchEnded and, as the listener swallows touches, keeps
// it from whatever lies beneath the book.
bool BookLayer::onTouchBegan(Touch*, Event*) { return true; }

void BookLayer::onTouchMoved(Touch*, Event*) {}

void BookLayer::onTouchEnded(Touch* touch, Event*) {
    if (isTurning) {
        return;
    }
    const Vec2 from = touch->getStartLocation();
    const Vec2 to = touch->getLocation();
    const Vec2 d = to - from;
    // Compares squared distances, which spares the square root. Only the card book knows taps; in
    // the other books a short move goes on to swipe, which checks the distance itself.
    if (bookType == BOOK_CARD && d.x * d.x + d.y * d.y < kTapDistanceSquared) {
        tapCard(to);
        return;
    }
    swipe(from, to);
}

void BookLayer::swipe(const Vec2& from, const Vec2& to) {
    const Vec2 d = to - from;
    // The move must be more horizontal than vertical; an exact diagonal does nothing.
    if (std::abs(d.x) <= std::abs(d.y)) {
        return;
    }
    GESTURE gesture;
    // The start point chooses the page: pulling the left page rightwards goes back, pulling the
    // right page leftwards goes on. currentPage changes before the turn starts, because turn
    // builds whatever spread it names.
    if (d.x > kSwipeDistance && leftPageRect.containsPoint(from) && currentPage > 1) {
        --currentPage;
        gesture = GESTURE_PREVIOUS;
    } else if (d.x < -kSwipeDistance && rightPageRect.containsPoint(from) && currentPage < pageCount) {
        ++currentPage;
        gesture = GESTURE_NEXT;
    } else {
        return;
    }
    Global::playEffect(kTurnSound);
    switch (bookType) {
        case BOOK_MAGIC:
            turnMagicPage(gesture);
            break;
        case BOOK_CARD:
            // Emptied before the turn, which refills both lists with the new spread's cards. Old
            // entries would leave removed cards open to taps, and clearing later would lose the
            // new ones.
            cardIndexes.clear();
            cardSprites.clear();
            turnCardPage(gesture);
            break;
        case BOOK_DIARY:
            turnDiaryPage(gesture);
            break;
    }
}

// The first card made wins where cards overlap.
void BookLayer::tapCard(const Vec2& at) {
    // While a description is open, a tap anywhere only closes it. showCardInfoDesc sets the flag
    // after checking descHolder, so the holder exists here.
    if (isDescShown) {
        descHolder->removeAllChildren();
        isDescShown = false;
        return;
    }
    for (size_t i = 0; i < cardSprites.size(); ++i) {
        Sprite* card = cardSprites.at(i);
        const Rect box = card->getBoundingBox();
        // The card's box is in page coordinates while the touch is on screen. Only the origin is
        // converted, so the size fits as long as the page stands at scale 1, as it does between
        // turns.
        const Rect onScreen(card->getParent()->convertToWorldSpace(box.origin), box.size);
        if (onScreen.containsPoint(at)) {
            showCardInfoDesc(cardIndexes[i]);
            return;
        }
    }
}

void BookLayer::turnMagicPage(GESTURE gesture) { turn(gesture); }

void BookLayer::turnCardPage(GESTURE gesture) { turn(gesture); }

void BookLayer::turnDiaryPage(GESTURE gesture) { turn(gesture); }

// The page on the side turned from folds onto the spine and opens mirrored over the other
// half, while the incoming page on the far side unfolds from under it.
void BookLayer::turn(GESTURE gesture) {
    isTurning = true;
    const bool next = gesture == GESTURE_NEXT;
    buildSpread(currentPage, nextLeftPage, nextRightPage);
    placePage(nextLeftPage, kLeft, kUnderZOrder);
    placePage(nextRightPage, kRight, kUnderZOrder);
    Node* folding = next ? rightPage : leftPage;
    Node* unfolding = next ? nextLeftPage : nextRightPage;
    // With no page to fold there is nothing to animate, and the spreads are exchanged at once.
    if (!folding) {
        finishTurn();
        return;
    }
    // Starts mirrored across the spine, hidden under the folding page, so that both swing over
    // together.
    if (unfolding) {
        unfolding->setScaleX(-1);
    }
    // Runs at half time, when the folding page has a scale of 0 and is edge-on, so the change of
    // order does not show. From then on the new pages cover the old ones.
    auto oldToBack = CallFunc::create([this] {
        for (Node* page : {leftPage, rightPage}) {
            if (page) {
                page->setLocalZOrder(kUnderZOrder);
            }
        }
    });
    auto newToFront = CallFunc::create([this] {
        for (Node* page : {nextLeftPage, nextRightPage}) {
            if (page) {
                page->setLocalZOrder(kShownZOrder);
            }
        }
    });
    auto* fold =
        Sequence::create(ScaleTo::create(kHalfTurnSeconds, 0, 1), oldToBack, ScaleTo::create(kHalfTurnSeconds, -1, 1));
    FiniteTimeAction* both = fold;
    if (unfolding) {
        auto* unfold = Sequence::create(ScaleTo::create(kHalfTurnSeconds, 0, 1), newToFront,
                                        ScaleTo::create(kHalfTurnSeconds, 1, 1));
        // The folding page runs both animations, the second aimed at the incoming page. One
        // sequence can thus wait for both before finishTurn.
        both = Spawn::create(fold, TargetedAction::create(unfolding, unfold));
    }
    folding->runAction(Sequence::create(both, CallFunc::create([this] { finishTurn(); })));
}

// Takes the old pages out of the layer before their pointers are overwritten; afterwards the
// incoming pair is the shown one and touches count again.
void BookLayer::finishTurn() {
    isTurning = false;
    for (Node* page : {leftPage, rightPage}) {
        if (page) {
            page->removeFromParent();
        }
    }
    leftPage = nextLeftPage;
    rightPage = nextRightPage;
    // Needed where newToFront did not run: when there was nothing to fold, or no page to unfold.
    for (Node* page : {leftPage, rightPage}) {
        if (page) {
            page->setLocalZOrder(kShownZOrder);
        }
    }
    nextLeftPage = nullptr;
    nextRightPage = nullptr;
}

// index is a place in ownedCards, not a card id, and an index out of range opens nothing.
void BookLayer::showCardInfoDesc(int index) {
    const std::vector<int>& owned = UserInfo::getInstance()->ownedCards;
    if (!descHolder || index < 0 || index >= static_cast<int>(owned.size())) {
        return;
    }
    isDescShown = true;
    const Size window = Director::getInstance()->getWinSize();
    NineSliceSprite* panel = NineSliceSprite::createWithSpriteFrameName(kDescPanel);
    // If the panel picture is missing, a plain node of the same size takes its place, so the card
    // and text keep their layout.
    Node* holder = panel ? static_cast<Node*>(panel) : Node::create();
    holder->setContentSize(kDescPanelSize);
    holder->setPosition(window.width / 2, window.height / 2);
    descHolder->addChild(holder);
    const float top = kDescPanelSize.height;
    if (Sprite* card = createCard(owned[index])) {
        card->setAnchorPoint(Vec2(0, 1));
        // Heights are measured down from the panel's top: 1161 - 100 puts the card's upper edge at
        // 1061.
        card->setPosition(kDescCardCorner.x, top - kDescCardCorner.y);
        // Replaces the smaller scale that createCard has set.
        card->setScale(kDescCardScale);
        holder->addChild(card);
    }
    Label* text = Label::createWithTTF(cardDescs[index].data(), kDescFont, kDescFontSize);
    text->setAlignment(TextHAlignment::LEFT, TextVAlignment::TOP);
    text->setAnchorPoint(Vec2(0, 1));
    text->setMaxLineWidth(kDescLineWidth);
    text->setLineHeight(kDescLineHeight);
    text->setPosition(window.width / 2, top - kDescTop);
    holder->addChild(text);
}
