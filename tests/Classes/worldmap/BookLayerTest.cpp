/*
 * Drives the collection book through injected touches and checks page layout, page turns by swipe,
 * card descriptions by tap, and the tabs that switch between the card, diary and magic books. The
 * tests share the UserInfo singleton: they fill its owned lists first, then create the book or its
 * frame, then touch it. A page turn runs on the engine clock, so tests that look at the pages
 * after a swipe step 1.05 seconds to let it end.
 */
#include "worldmap/BookLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/GameConstants.h"
#include "core/UserInfo.h"
#include "data/MySqlite.h"
#include "menus/StartScene.h"
#include "nodes/Sprite.h"
#include "resources/FileUtils.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"
#include "testing/RegisterResources.h"
#include "testing/TouchInjector.h"
#include "worldmap/CardBookLayer.h"
#include "worldmap/CardLayer.h"

using engine::Vec2;

namespace {

// Boards of 700 x 900: the left one spans x 324 to 1024, the right one 1024 to 1724.
const engine::Size kBoard(700, 900);
const engine::Size kCard(120, 160);
const Vec2 kOnRightBoard(1400, 768);
const Vec2 kOnLeftBoard(600, 768);
// The tabs stand at x 1824, 100 px beyond the right board's edge at 1724, so these taps cannot
// land on a page. Their heights are 150 px apart, more than the 120 px of a tab frame.
const Vec2 kMagicTabAt(1784 + 40, 768 + 400);
const Vec2 kCardTabAt(1784 + 40, 768 + 250);
const Vec2 kDiaryTabAt(1784 + 40, 768 + 100);

// Ids run from 1 to count, so cards(7) ends with id 7, which the book lists as index 6; cards(0)
// is empty.
std::vector<int> cards(int count) {
    std::vector<int> ids;
    for (int id = 1; id <= count; ++id) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

class BookLayerTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both singletons are dropped before first use, so that owned cards and the open database
        // of an earlier test cannot leak into this one.
        UserInfo::destroyInstance();
        MySqlite::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        // A fatal failure here keeps the test body from running, so no test goes on without its
        // database.
        ASSERT_TRUE(MySqlite::getInstance()->copyData(DB_NAME));
        engine::testing::registerImage("magicBook/u1000.png", kBoard);
        engine::testing::registerImage("magicBook/u1001.png", kBoard);
        engine::testing::registerSpriteFrame("c000.png", kCard);
        // Face number id is id x id pixels, so a test can tell from the size alone which face a
        // card carries: card 7 has a 7 x 7 face. Only c000.png, the base, has the full card size.
        for (int id = 1; id <= 13; ++id) {
            char name[16];
            std::snprintf(name, sizeof name, "c%03d.png", id);
            engine::testing::registerSpriteFrame(name, engine::Size(id, id));
        }
        for (const char* tab : {"u1020.png", "u1021.png", "u1022.png", "u1023.png"}) {
            engine::testing::registerSpriteFrame(tab, engine::Size(80, 120));
        }
        engine::testing::registerSpriteFrame("u0200.png", engine::Size(64, 64));
        user()->setPlayEffectMusic(true);
    }

    void TearDown() override {
        // The engine goes down first and the singletons after it, so they still exist while the
        // base class tears down.
        EngineTest::TearDown();
        MySqlite::destroyInstance();
        UserInfo::destroyInstance();
    }

    static UserInfo* user() { return UserInfo::getInstance(); }

    BookLayer* openBook(BookLayer::BOOK_TYPE type) {
        BookLayer* book = BookLayer::create(type);
        scene()->addChild(book);
        return book;
    }

    // Tells a missing page (-1) from a page without cards (0).
    static int cardsOn(const engine::Node* page) { return page ? static_cast<int>(page->getChildrenCount()) : -1; }

    // Presses and lifts one finger without a move in between, so only the start and end points
    // count. A zero offset makes it a tap.
    void swipe(const Vec2& from, const Vec2& by) {
        touches.began(1, from);
        touches.ended(1, from + by);
    }

    engine::testing::TouchInjector touches;
};

// getPageCount counts spreads, not single pages: 6 cards fit one spread and a seventh opens the
// second. The left page fills first, so 4 cards lie 3 and 1.
TEST_F(BookLayerTest, SpreadsHoldSixCardsThreeToAPage) {
    const struct {
        int owned;
        int pageCount;
        int left;
        int right;
    } cases[] = {{0, 0, -1, -1}, {1, 1, 1, -1}, {4, 1, 3, 1}, {6, 1, 3, 3}, {7, 2, 3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owned);
        user()->ownedCards = cards(c.owned);
        BookLayer* book = openBook(BookLayer::BOOK_CARD);
        EXPECT_EQ(book->getPageCount(), c.pageCount);
        EXPECT_EQ(cardsOn(book->getLeftPage()), c.left);
        EXPECT_EQ(cardsOn(book->getRightPage()), c.right);
        // Sprites exist for the open spread only: with 7 cards owned there are 6. A missing page
        // counts as 0 here, not as -1.
        EXPECT_EQ(static_cast<int>(book->getCardSprites().size()), std::max(0, c.left) + std::max(0, c.right));
        // Removed before the next case, so that its book is the only one in the scene.
        book->removeFromParent();
    }
}

TEST_F(BookLayerTest, CardsShowTheirNumberedFaceOnTheBase) {
    user()->ownedCards = cards(1);
    BookLayer* book = openBook(BookLayer::BOOK_CARD);
    // Neither id is owned, which shows that createCard builds a card from its number alone.
    for (int id : {7, 12}) {
        engine::Sprite* card = book->createCard(id);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->getContentSize(), kCard);
        EXPECT_FLOAT_EQ(card->getScale(), 0.8f);
        ASSERT_EQ(card->getChildrenCount(), 1u);
        EXPECT_EQ(card->getChildren().at(0)->getContentSize(), engine::Size(id, id));
    }
}

TEST_F(BookLayerTest, ASwipeAcrossTheRightBoardTurnsToTheLastSpread) {
    user()->ownedCards = cards(7);
    BookLayer* book = openBook(BookLayer::BOOK_CARD);
    swipe(kOnRightBoard, Vec2(-41, 10));
    EXPECT_TRUE(book->isPageTurning());
    // The page number changes as soon as the turn starts, while the new cards are checked only
    // after it has ended.
    EXPECT_EQ(book->getCurrentPage(), 2);
    // A swipe during the turn is dropped: this one would otherwise lead back to spread 1.
    swipe(kOnLeftBoard, Vec2(100, 0));
    EXPECT_EQ(book->getCurrentPage(), 2);

    stepSeconds(1.05f);
    EXPECT_FALSE(book->isPageTurning());
    EXPECT_EQ(cardsOn(book->getLeftPage()), 1);
    EXPECT_EQ(book->getRightPage(), nullptr);
    // Indexes count from 0, so the seventh card, alone on the second spread, is index 6.
    EXPECT_EQ(book->getCardIndexes(), std::vector<int>{6});

    swipe(kOnLeftBoard, Vec2(41, 0));
    stepSeconds(1.05f);
    EXPECT_EQ(book->getCurrentPage(), 1);
    EXPECT_EQ(cardsOn(book->getLeftPage()), 3);
    EXPECT_EQ(cardsOn(book->getRightPage()), 3);
    EXPECT_EQ(book->getCardIndexes(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // The pages are the children at z-order 2. After a turn forth and back only the two of the
    // open spread may remain; more would mean that turned pages stay behind.
    int pages = 0;
    for (engine::Node* child : book->getChildren()) {
        pages += child->getLocalZOrder() == 2 ? 1 : 0;
    }
    EXPECT_EQ(pages, 2);
}

TEST_F(BookLayerTest, OnlyALongLevelSwipeFromTheRightBoardTurns) {
    const struct {
        const char* name;
        Vec2 from;
        Vec2 by;
        int page;
    } cases[] = {
        {"exactly 40 px", kOnRightBoard, Vec2(-40, 0), 1},
        {"41 px", kOnRightBoard, Vec2(-41, 0), 2},
        {"more down than across", kOnRightBoard, Vec2(-60, 60), 1},
        {"leftwards from the left board", kOnLeftBoard, Vec2(-100, 0), 1},
        {"rightwards on the first spread", kOnLeftBoard, Vec2(100, 0), 1},
    };
    user()->ownedDiaries = {1, 2};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BookLayer* book = openBook(BookLayer::BOOK_DIARY);
        // A diary takes a whole spread, so two of them give the two spreads that a turn needs.
        EXPECT_EQ(book->getPageCount(), 2);
        swipe(c.from, c.by);
        EXPECT_EQ(book->getCurrentPage(), c.page);
        // Lets a turn that has started finish before its book is removed.
        stepSeconds(1.05f);
        book->removeFromParent();
    }
}

TEST_F(BookLayerTest, ATapOpensTheDescriptionOfTheCardUnderItAndAnyTapClosesIt) {
    user()->ownedCards = cards(1);
    BookLayer* book = openBook(BookLayer::BOOK_CARD);
    engine::Sprite* card = book->getCardSprites().at(0);
    // A card's position is relative to its page, so the page converts it to the world point that
    // touches use.
    const Vec2 onCard = card->getParent()->convertToWorldSpace(card->getPosition());

    // Opens nothing: it starts 400 px beside the card, and 21 * 21 + 10 * 10 = 541 is too far for
    // a tap as well.
    swipe(onCard + Vec2(-400, 0), Vec2(21, 10));
    EXPECT_FALSE(book->isDescOpen());
    swipe(onCard, Vec2(21, 9));
    EXPECT_TRUE(book->isDescOpen());
    EXPECT_EQ(book->getDescHolder()->getChildrenCount(), 1u);
    // This tap lands on the card again, yet it only closes the open description and does not open
    // it anew.
    swipe(onCard, Vec2(0, 0));
    EXPECT_FALSE(book->isDescOpen());
    EXPECT_EQ(book->getDescHolder()->getChildrenCount(), 0u);
}

// A touch is a tap while its end lies less than 525 squared pixels from its start.
TEST_F(BookLayerTest, ATouchOpensACardOnlyWhenItMovedLessThanTheTapThreshold) {
    const struct {
        Vec2 move;
        bool tap;
    } kCases[] = {
        {Vec2(21, 9), true},  {Vec2(21, 10), false}, {Vec2(-22, 6), true},
        {Vec2(22, 7), false}, {Vec2(0, -22), true},  {Vec2(0, 23), false},
    };
    user()->ownedCards = cards(1);
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.move.x << ", " << c.move.y);
        BookLayer* book = openBook(BookLayer::BOOK_CARD);
        engine::Sprite* card = book->getCardSprites().at(0);
        const Vec2 onCard = card->getParent()->convertToWorldSpace(card->getPosition());
        swipe(onCard, c.move);
        EXPECT_EQ(book->isDescOpen(), c.tap);
        book->removeFromParent();
    }
}

TEST_F(BookLayerTest, TabsShowOneBookAndPauseTheOthers) {
    user()->ownedCards = cards(7);
    user()->ownedDiaries = {1, 2};
    user()->masteredMagics = {Global::MAGIC_SEED};
    auto* frame = CardLayer::create(CardLayer::kOpenOnCards);
    scene()->addChild(frame);
    EXPECT_FLOAT_EQ(frame->getCardTab()->getScale(), 1.25f);
    EXPECT_TRUE(frame->getCardBook()->isVisible());
    EXPECT_FALSE(frame->getDiaryBook()->isVisible());

    // The highlight lasts only while the finger is down; the switch of books is checked after it
    // lifts.
    touches.began(1, kDiaryTabAt);
    EXPECT_TRUE(frame->getDiaryTab()->getChildByTag(CardLayer::kHighlightTag)->isVisible());
    touches.ended(1, kDiaryTabAt);
    EXPECT_FALSE(frame->getDiaryTab()->getChildByTag(CardLayer::kHighlightTag)->isVisible());
    EXPECT_EQ(frame->getSelectedTab(), frame->getDiaryTab());
    EXPECT_FLOAT_EQ(frame->getCardTab()->getScale(), 1);
    EXPECT_TRUE(frame->getDiaryBook()->isVisible());
    EXPECT_FALSE(frame->getCardBook()->isVisible());

    // Both books cover the same boards, so this swipe must reach only the visible one: the diary
    // turns and the cards stay on spread 1.
    swipe(kOnRightBoard, Vec2(-100, 0));
    EXPECT_EQ(frame->getDiaryBook()->getCurrentPage(), 2);
    EXPECT_EQ(frame->getCardBook()->getCurrentPage(), 1);
    stepSeconds(1.05f);

    touches.tap(kCardTabAt);
    swipe(kOnRightBoard, Vec2(-100, 0));
    EXPECT_EQ(frame->getCardBook()->getCurrentPage(), 2);
    EXPECT_EQ(frame->getDiaryBook()->getCurrentPage(), 2);
}

TEST_F(BookLayerTest, ACancelledTabTouchPutsItsHighlightOutAndTheNextTapSwitches) {
    user()->ownedCards = cards(7);
    user()->ownedDiaries = {1, 2};
    auto* frame = CardLayer::create(CardLayer::kOpenOnCards);
    scene()->addChild(frame);
    touches.began(1, kDiaryTabAt);
    touches.cancelled(1);
    EXPECT_FALSE(frame->getDiaryTab()->getChildByTag(CardLayer::kHighlightTag)->isVisible());

    // The cancelled touch must not leave the diary tab pressed, or this tap would be taken for
    // part of that touch.
    touches.tap(kCardTabAt);
    EXPECT_EQ(frame->getSelectedTab(), frame->getCardTab());
    EXPECT_TRUE(frame->getCardBook()->isVisible());
    for (engine::Sprite* tab : {frame->getMagicTab(), frame->getCardTab(), frame->getDiaryTab()}) {
        EXPECT_FALSE(tab->getChildByTag(CardLayer::kHighlightTag)->isVisible());
    }
}

// A cancelled touch turns no page; the next swipe does.
TEST_F(BookLayerTest, ACancelledSwipeTurnsNothingAndTheNextOneTurns) {
    user()->ownedCards = cards(7);
    BookLayer* book = openBook(BookLayer::BOOK_CARD);
    touches.began(1, kOnRightBoard);
    // The finger has gone 100 px, well over the 40 px limit, so only the cancelling prevents the
    // turn.
    touches.moved(1, kOnRightBoard + Vec2(-100, 0));
    touches.cancelled(1);
    EXPECT_EQ(book->getCurrentPage(), 1);
    swipe(kOnRightBoard, Vec2(-100, 0));
    EXPECT_EQ(book->getCurrentPage(), 2);
}

TEST_F(BookLayerTest, FromALevelTheBookOpensOnTheMagicPages) {
    user()->masteredMagics = {Global::MAGIC_LIGHTNING, Global::MAGIC_STONE};
    auto* frame = CardLayer::create(CardLayer::kOpenOnMagic);
    scene()->addChild(frame);
    EXPECT_EQ(frame->getSelectedTab(), frame->getMagicTab());
    EXPECT_FLOAT_EQ(frame->getMagicTab()->getScale(), 1.25f);
    EXPECT_TRUE(frame->getMagicBook()->isVisible());
    // As with diaries, one magic fills a spread: two mastered magics make two pages.
    EXPECT_EQ(frame->getMagicBook()->getPageCount(), 2);
    EXPECT_EQ(frame->getChildren().at(2), frame->getMagicBook());
}

TEST_F(BookLayerTest, TheMainMenuBookSwitchesTheMenuOffWhileOpen) {
    StartScene* menu = StartScene::create();
    runScene(menu);
    auto* overlay = CardBookLayer::create();
    menu->addChild(overlay, 0, 1);
    // No frame is stepped before either check, so the menu must already be off when addChild
    // returns and on again when removeFromParent does.
    EXPECT_FALSE(menu->isMenuEnabled());
    overlay->removeFromParent();
    EXPECT_TRUE(menu->isMenuEnabled());
}
