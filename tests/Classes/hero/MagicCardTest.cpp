/*
 * Follows a spell card through the path a player takes it: it falls to rest, a tap opens its page,
 * closing the page flies it to the magic book, and the landing stores the spell in the profile.
 * The fixture builds a level with its HUD over a freshly made database profile, and its helpers
 * drop cards, tap in window coordinates and clear away panels. The tests step time by hand, so
 * they rely on a card's stages: tested for rest at 0.1 s, tappable 0.1 s later, landed 0.3 s after
 * the page closes. Tips and help panels take touches, so they must go before the next tap.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "../data/StoredItems.h"
#include "HeroTest.h"
#include "core/GameConstants.h"
#include "data/MySqlite.h"
#include "hero/Light.h"
#include "hero/MagicCard.h"
#include "hud/DialogLabel.h"
#include "hud/ShowCardLayer.h"
#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "physics/PhysicsBody.h"
#include "physics/PhysicsWorld.h"
#include "resources/FileUtils.h"
#include "resources/SpriteFrameCache.h"
#include "resources/Texture.h"
#include "resources/TextureCache.h"
#include "scene/Director.h"
#include "testing/TouchInjector.h"
#include "ui/Menu.h"

using engine::Vec2;

namespace {

// Half of this, 40 by 50, comes back in the expected card rect and in the tap offsets just inside
// and outside the picture's edges.
const engine::Size kCardSize(80, 100);
const engine::Size kCloseSize(40, 40);
const Vec2 kCardAt(900, 500);
// In the window's coordinates, which are the HUD's.
const Vec2 kBookAt(150, 1400);
// Tests step slightly less or slightly more than this after closing the page, to look at the card
// before and after it lands.
const float kFlySeconds = 0.3f;
// A tapped help panel shrinks away in 0.2 s.
const float kHelpCloseSeconds = 0.25f;

// Ties a spell to the picture on its card, the picture on its page and the id of its stored item.
// The numbers do not run in step (stone has m1004, u1017 and 103), so no column can be worked out
// from another.
struct CardRow {
    Global::MAGIC_TYPE type;
    const char* frame;
    const char* page;
    int storedItem;
};
const CardRow kCards[] = {
    {Global::MAGIC_SEED, "m1000.png", "magicBook/u1012.png", 100},
    {Global::MAGIC_STAR, "m1001.png", "magicBook/u1013.png", 101},
    {Global::MAGIC_DOOR, "m1003.png", "magicBook/u1014.png", 102},
    {Global::MAGIC_MOON, "m1005.png", "magicBook/u1015.png", 105},
    {Global::MAGIC_HOURGLASS, "m1002.png", "magicBook/u1016.png", 104},
    {Global::MAGIC_LIGHTNING, "m1006.png", "magicBook/u1018.png", 106},
    {Global::MAGIC_STONE, "m1004.png", "magicBook/u1017.png", 103},
};

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }

}  // namespace

// A level with its HUD, a stored profile of a new player in the real databases, and the
// pictures of every card, page and the page's close button.
class MagicCardTest : public HeroTest {
protected:
    void SetUp() override {
        HeroTest::SetUp();
        // Starts without a database object left by an earlier test; the first db() call in
        // createProfile then obtains the one this test uses.
        MySqlite::destroyInstance();
        engine::FileUtils::getInstance()->addSearchPath(LUMIVAR_BUILT_ASSET_ROOT);
        for (const CardRow& row : kCards) {
            engine::testing::registerSpriteFrame(row.frame, kCardSize);
            engine::testing::registerImage(row.page, engine::Size(1600, 1200));
        }
        engine::testing::registerSpriteFrame("u0052.png", kCloseSize);
        engine::testing::registerSpriteFrame("u0053.png", kCloseSize);
        // Has to come before the tip is recorded and the level is made, since both work on the
        // loaded user.
        createProfile();
        // The new profile has seen no tip; the first one would take every touch.
        user()->ownedTips.push_back(1);
        ASSERT_NE(makeLevel(), nullptr);
        // Pins the target of the flight, so landing tests can compare a card's window position
        // with kBookAt.
        hudLayer->getMagicBook()->setPosition(kBookAt);
    }

    // Undoes SetUp in reverse: the database object goes first, the base fixture's state after it.
    void TearDown() override {
        MySqlite::destroyInstance();
        HeroTest::TearDown();
    }

    static MySqlite* db() { return MySqlite::getInstance(); }

    // Copies both database files into place, opens them, creates the user and loads it, and only
    // then sets up the strategy data, because initStrategyDB is given the uid held by user(). The
    // length check at the end fails if no proper uid was loaded.
    void createProfile() {
        ASSERT_TRUE(db()->copyData(DB_NAME));
        ASSERT_TRUE(db()->copyData(STRATEGY_DB_NAME));
        db()->openSqlite();
        db()->openStrategySqlite();
        db()->initDB("Mira");
        db()->initUserInfoFromDB();
        db()->initStrategyDB(user()->uid);
        // Both databases are left closed, so a later check that they are closed tells whether
        // learning a spell closed what it opened.
        db()->closeSqlite();
        db()->closeStrategySqlite();
        ASSERT_EQ(user()->uid.size(), MySqlite::kUidLength);
    }

    // Counts every saveUser request the transport has recorded so far. Compare it with a count
    // taken earlier in the same test rather than with a fixed number, since the setup may have
    // sent some as well.
    int uploads() {
        const auto& sent = httpTransport().requests();
        return static_cast<int>(
            std::count_if(sent.begin(), sent.end(), [](const auto& request) { return request.tag == "saveUser"; }));
    }

    // Dropped where there is no physics world, so its body keeps whatever speed it is given.
    MagicCard* dropCard(Global::MAGIC_TYPE type, const Vec2& at = kCardAt) {
        MagicCard* card = MagicCard::create(type);
        // A failed create is handed back as null, so the caller can assert on it.
        if (card) {
            card->setPosition(at);
            level->getMap()->addChild(card, 10);
            // Comes last, when the card already has its place and its parent.
            card->fallToFloor();
        }
        return card;
    }

    // Waits 0.25 s, which covers the rest test at 0.1 s and the further 0.1 s until the card takes
    // taps. Tips are removed afterwards because one brought up by the card would take the tap
    // meant for it.
    MagicCard* restingCard(Global::MAGIC_TYPE type, const Vec2& at = kCardAt) {
        MagicCard* card = dropCard(type, at);
        stepSeconds(0.25f);
        dismissTips();
        return card;
    }

    // Cards are placed in the map's coordinates while touches are given in the window's, so each
    // map point is converted before it is tapped.
    Vec2 onScreen(const Vec2& mapPoint) const { return level->getMap()->convertToWorldSpace(mapPoint); }

    // The offset is in map units from the card's centre: with a card 80 wide, an x of 41 lands one
    // unit beyond its right edge.
    void tapCard(const MagicCard* card, const Vec2& offset = Vec2::ZERO) {
        touches.tap(onScreen(card->getPosition() + offset));
    }

    // Null when nothing carries tag 14 on the scene or the node there is of another type, so the
    // tests also use it to ask whether a page is open.
    ShowCardLayer* page() const { return dynamic_cast<ShowCardLayer*>(scene()->getChildByTag(14)); }

    // The guide's help panel below the page takes every touch, so the player taps it away first.
    void closePage() {
        ShowCardLayer* shown = page();
        // A missing page fails the test here, so calling closePage also proves that the tap before
        // it opened one.
        ASSERT_NE(shown, nullptr);
        for (engine::Node* child : scene()->getChildren()) {
            auto* help = dynamic_cast<DialogLabel*>(child);
            // 82 is the text id the page itself reports, so other tips on the scene are left
            // alone.
            if (help && help->getTextId() == 82) {
                const engine::Node* panel = help->getChildByTag(DialogLabel::kPanelTag);
                touches.tap(help->convertToWorldSpace(panel->getPosition()));
            }
        }
        // The panel goes on taking touches until it has shrunk away; tapping the button sooner
        // would not reach it. Every closePage therefore uses up 0.25 s before the page closes.
        stepSeconds(kHelpCloseSeconds);
        const engine::Rect button = shown->getCloseButton()->getBoundingBox();
        touches.tap(shown->convertToWorldSpace(engine::Vec2(button.getMidX(), button.getMidY())));
    }

    // The player closes the tips a card brought up, each of which takes every later touch.
    void dismissTips() {
        // Collected first and removed afterwards, because removing a child while walking the
        // scene's children would change the list under the loop.
        std::vector<DialogLabel*> tips;
        for (engine::Node* child : scene()->getChildren()) {
            if (auto* tip = dynamic_cast<DialogLabel*>(child)) {
                tips.push_back(tip);
            }
        }
        for (DialogLabel* tip : tips) {
            tip->removeFromParent();
        }
        // The panels were removed directly instead of being tapped away, so the flag is reset by
        // hand.
        level->isDialogShowing = false;
    }

    // Light tips and finger hints alike are DialogLabels with their text id.
    static int labelsWithText(const engine::Node* parent, int textId) {
        // Looks at direct children only; a label nested deeper is not counted.
        int count = 0;
        for (engine::Node* child : parent->getChildren()) {
            auto* label = dynamic_cast<DialogLabel*>(child);
            count += label && label->getTextId() == textId ? 1 : 0;
        }
        return count;
    }

    engine::testing::TouchInjector touches;
};

// Takes the spells one after another through the same level and profile, so the learnt list grows
// with each row. Its final size of 7 shows that every landing added exactly one entry.
TEST_F(MagicCardTest, EachSpellHasItsPictureItsPageAndItsStoredItem) {
    for (const CardRow& row : kCards) {
        SCOPED_TRACE(row.frame);
        MagicCard* card = restingCard(row.type);
        ASSERT_NE(card, nullptr);
        // Makes the cast below sound: the card's single child is its picture.
        ASSERT_EQ(card->getChildrenCount(), 1u);
        EXPECT_EQ(static_cast<engine::Sprite*>(card->getChildren().at(0))->getSpriteFrameName(), row.frame);
        // The rect is centred on the card's position: at (900, 500) it starts at (860, 450) and
        // measures 80 by 100.
        EXPECT_EQ(card->getCardRect(), engine::Rect(kCardAt.x - 40, kCardAt.y - 50, 80, 100));

        tapCard(card);
        ASSERT_NE(page(), nullptr);
        EXPECT_EQ(page()->getLocalZOrder(), 14);
        EXPECT_EQ(page()->getTextId(), 82);
        bool showsPage = false;
        for (engine::Node* child : page()->getChildren()) {
            auto* picture = dynamic_cast<engine::Sprite*>(child);
            // The page has other children too, so its picture is recognised by the path of its
            // texture.
            showsPage |= picture && picture->getTexture() && picture->getTexture()->getPath() == row.page;
        }
        EXPECT_TRUE(showsPage);

        closePage();
        // The item is stored when the card lands, not when the page closes, so the flight has to
        // run out first.
        stepSeconds(kFlySeconds + 0.05f);
        EXPECT_EQ(page(), nullptr);
        EXPECT_EQ(countOf(storedItems(), row.storedItem), 1);
    }
    EXPECT_EQ(user()->masteredMagics.size(), 7u);
}

// A card rests only while both speeds, signs ignored, are under 0.01: (0.009, -0.009) passes,
// exactly 0.01 does not, and -0.5 shows that a negative speed is not taken for a small one.
TEST_F(MagicCardTest, RestTestNeedsBothSpeedsBelowAHundredth) {
    struct Case {
        Vec2 velocity;
        bool rests;
    };
    const Case cases[] = {
        {Vec2(0, 0), true},       {Vec2(0.009f, -0.009f), true}, {Vec2(0.01f, 0), false},
        {Vec2(0, -0.01f), false}, {Vec2(-0.5f, 0), false},       {Vec2(0, 3), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.velocity.x << ", " << c.velocity.y);
        MagicCard* card = dropCard(Global::MAGIC_STAR);
        card->getPhysicsBody()->setVelocity(c.velocity);
        stepSeconds(1);
        tapCard(card);
        EXPECT_EQ(page() != nullptr, c.rests);
        if (!c.rests) {
            card->getPhysicsBody()->setVelocity(Vec2::ZERO);
            // With the rest test running every frame, the stopped card is noticed at once and
            // needs just the 0.1 s until it becomes tappable.
            stepSeconds(0.15f);
            tapCard(card);
            EXPECT_NE(page(), nullptr) << "the test goes on every frame";
        }
        if (page()) {
            // The page goes without its close button being tapped, so the spell stays unlearnt and
            // the next case's card can open a page too.
            page()->removeFromParent();
        }
        dismissTips();
        card->removeFromParent();
    }
}

// At 0.18 s the card has passed its rest test but is not yet tappable; at 0.23 s both tenths are
// over and the same tap opens the page.
TEST_F(MagicCardTest, ACardAtRestFromTheStartIsTestedAtATenthAndTappableATenthLater) {
    MagicCard* card = dropCard(Global::MAGIC_STAR);
    stepSeconds(0.18f);
    tapCard(card);
    EXPECT_EQ(page(), nullptr);
    stepSeconds(0.05f);
    tapCard(card);
    EXPECT_NE(page(), nullptr);
}

// Uses a real physics world, where the other tests set the speed by hand. The floor box is 100
// high around y 150, so its top is at 200 and the card's centre comes to rest near 250.
TEST_F(MagicCardTest, FallsOntoAFloorAndLeavesThePhysicsWorldAtRest) {
    engine::Scene* world = engine::Scene::createWithPhysics();
    world->getPhysicsWorld()->setGravity(Vec2(0, -900));
    runScene(world);
    auto* floor = engine::Node::create();
    floor->setPhysicsBody(
        engine::PhysicsBody::createEdgeBox(engine::Size(2000, 100), engine::PhysicsMaterial(1, 0, 1)));
    floor->setPosition(1000, 150);
    world->addChild(floor);
    MagicCard* card = MagicCard::create(Global::MAGIC_STAR);
    card->setPosition(1000, 600);
    world->addChild(card, 10);
    card->fallToFloor();

    stepSeconds(0.5f);
    EXPECT_LT(card->getPositionY(), 600);
    stepSeconds(4);
    EXPECT_NEAR(card->getPositionY(), 200 + kCardSize.height / 2, 4);
    // Once at rest the card's body is out of the world, so gravity no longer acts on it and the
    // position stays exactly the same over the next second.
    EXPECT_EQ(card->getPhysicsBody()->getWorld(), nullptr);
    const Vec2 restingAt = card->getPosition();
    stepSeconds(1);
    EXPECT_EQ(card->getPosition(), restingAt);

    // The card is a direct child of the scene here, so its position is used as the touch point
    // without going through the map.
    touches.tap(card->getPosition());
    EXPECT_NE(dynamic_cast<ShowCardLayer*>(world->getChildByTag(14)), nullptr);
}

TEST_F(MagicCardTest, ATapIsClaimedInsideThePictureOnlyAndOpensThePageOnlyForANewSpell) {
    int passedOn = 0;
    // Counts the touches the card lets through. Its fixed priority places it after the card's
    // listener, and returning false leaves the touch unclaimed.
    engine::TouchListener* later = engine::TouchListener::create();
    later->onTouchBegan = [&passedOn](engine::Touch*, engine::Event*) {
        ++passedOn;
        return false;
    };
    dispatcher()->addEventListenerWithFixedPriority(later, 1);
    MagicCard* card = restingCard(Global::MAGIC_STAR);

    struct Case {
        Vec2 offset;
        bool learnt;
        bool swallowed;
    };
    // Taps one unit outside the 40 by 50 half size pass through, and those just inside are
    // claimed. A learnt spell still claims the touch but opens no page. The case that opens the
    // page must stay last, because an open page would take the taps of any case after it.
    const Case cases[] = {
        {Vec2(41, 0), false, false},       {Vec2(0, -51), false, false}, {Vec2(-39, 49), true, true},
        {Vec2(39.5f, -49.5f), true, true}, {Vec2(0, 0), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset.x << ", " << c.offset.y << (c.learnt ? " learnt" : ""));
        user()->masteredMagics.clear();
        if (c.learnt) {
            user()->masteredMagics.push_back(Global::MAGIC_STAR);
        }
        passedOn = 0;
        tapCard(card, c.offset);
        EXPECT_EQ(passedOn, c.swallowed ? 0 : 1);
        EXPECT_EQ(page() != nullptr, c.swallowed && !c.learnt);
        EXPECT_EQ(card->getParent(), level->getMap());
    }
}

// The page opens when a touch ends, not when it begins, so a cancelled touch must open nothing and
// still leave the card ready for the next tap.
TEST_F(MagicCardTest, ACancelledTouchOpensNoPageAndTheNextTapOpensIt) {
    MagicCard* card = restingCard(Global::MAGIC_STAR);
    touches.began(1, onScreen(card->getPosition()));
    touches.cancelled(1);
    EXPECT_EQ(page(), nullptr);
    tapCard(card);
    EXPECT_NE(page(), nullptr);
}

TEST_F(MagicCardTest, ThePageFreezesTheLevelAndTheCardUntilItCloses) {
    MagicCard* card = restingCard(Global::MAGIC_STAR);
    tapCard(card);
    ASSERT_NE(page(), nullptr);
    EXPECT_TRUE(level->isPaused());
    EXPECT_TRUE(hudLayer->isPaused());
    EXPECT_TRUE(card->isPaused());

    // Goes to the same window point again, now covered by the page, and must not reach the card
    // below.
    tapCard(card);
    int pages = 0;
    for (engine::Node* child : scene()->getChildren()) {
        pages += dynamic_cast<ShowCardLayer*>(child) ? 1 : 0;
    }
    EXPECT_EQ(pages, 1) << "a tap on the page above the card opens no second page";

    closePage();
    EXPECT_EQ(page(), nullptr);
    EXPECT_FALSE(level->isPaused());
    EXPECT_FALSE(card->isPaused());
    EXPECT_EQ(playCount("sound/s024.mp3"), 1);
}

TEST_F(MagicCardTest, ClosingTheStarPageFliesTheCardIntoTheBookAndLearnsTheSpellOnce) {
    MagicCard* card = restingCard(Global::MAGIC_STAR);
    // Landing takes the card off the map, which could free it; the extra reference keeps its
    // position and scale readable until the release below.
    card->retain();
    const int uploadsBefore = uploads();
    tapCard(card);
    closePage();

    // closePage ends with the tap that starts the flight, so this looks 0.25 s into it, when
    // nothing may be learnt yet. The next step brings it to 0.35 s, past the landing.
    stepSeconds(kFlySeconds - 0.05f);
    EXPECT_TRUE(user()->masteredMagics.empty());
    EXPECT_EQ(card->getParent(), level->getMap());
    stepSeconds(0.1f);

    EXPECT_EQ(card->getParent(), nullptr);
    EXPECT_TRUE(onScreen(card->getPosition()).fuzzyEquals(kBookAt, 0.5f));
    EXPECT_FLOAT_EQ(card->getScale(), 0.1f);
    card->release();
    EXPECT_EQ(user()->masteredMagics, std::vector<Global::MAGIC_TYPE>{Global::MAGIC_STAR});
    EXPECT_EQ(countOf(storedItems(), 101), 1);
    EXPECT_EQ(uploads(), uploadsBefore + 1);
    EXPECT_FALSE(db()->isSqliteOpen());
    EXPECT_FALSE(db()->isStrategySqliteOpen());
}

// No time passes between closing the first page and tapping the second card, so the spell is still
// unlearnt and the second page opens as well. Both cards then fly, and the one that lands on an
// already learnt spell must add no entry, stored item or upload.
TEST_F(MagicCardTest, ASecondCardOfASpellLearntMeanwhileFliesWithoutRecordingAgain) {
    MagicCard* first = restingCard(Global::MAGIC_STAR);
    MagicCard* second = restingCard(Global::MAGIC_STAR, kCardAt + Vec2(300, 0));
    const int uploadsBefore = uploads();
    tapCard(first);
    closePage();
    tapCard(second);
    closePage();
    stepSeconds(kFlySeconds + 0.1f);

    for (engine::Node* child : level->getMap()->getChildren()) {
        EXPECT_EQ(dynamic_cast<MagicCard*>(child), nullptr);
    }
    EXPECT_EQ(user()->masteredMagics.size(), 1u);
    EXPECT_EQ(countOf(storedItems(), 101), 1);
    EXPECT_EQ(uploads(), uploadsBefore + 1);
}

// The tip is asked for when the card is found at rest: none at 0.05 s, one at 0.15 s, and still
// one a second later although the card goes on resting.
TEST_F(MagicCardTest, ASeedCardAtRestAsksForTip5OnlyWhileItIsNotRecorded) {
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "recorded" : "not recorded");
        if (recorded) {
            user()->ownedTips.push_back(5);
        }
        // The label of the first pass is still on the scene in the second, so the checks compare
        // with this count instead of zero.
        const int before = labelsWithText(scene(), 5);
        MagicCard* card = dropCard(Global::MAGIC_SEED);
        stepSeconds(0.05f);
        EXPECT_EQ(labelsWithText(scene(), 5), before);
        stepSeconds(0.1f);
        EXPECT_EQ(labelsWithText(scene(), 5), before + (recorded ? 0 : 1));
        stepSeconds(1);
        EXPECT_EQ(labelsWithText(scene(), 5), before + (recorded ? 0 : 1));
        card->removeFromParent();
    }
}

TEST_F(MagicCardTest, TheFirstSeedCardShowsTip6AndTheBookHintAndALaterOneNeither) {
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "tip 6 recorded" : "first seed card");
        user()->masteredMagics.clear();
        if (recorded) {
            user()->ownedTips.push_back(6);
            // Removes what the first pass left on the HUD, so that a missing hint in the second
            // pass is the later card's doing.
            hudLayer->removeChildByTag(3);
            hudLayer->bookHintShown = false;
        }
        dismissTips();
        const int tipsBefore = labelsWithText(scene(), 6);
        MagicCard* card = restingCard(Global::MAGIC_SEED);
        tapCard(card);
        closePage();
        stepSeconds(kFlySeconds + 0.05f);

        EXPECT_EQ(labelsWithText(scene(), 6), tipsBefore + (recorded ? 0 : 1));
        auto* hint = dynamic_cast<DialogLabel*>(hudLayer->getChildByTag(3));
        EXPECT_EQ(hint != nullptr, !recorded);
        EXPECT_EQ(hudLayer->bookHintShown, !recorded);
        if (hint) {
            EXPECT_EQ(hint->getTextId(), 66);
            EXPECT_EQ(hint->getPosition(), kBookAt);
        }
    }
}

// The hourglass tip must be there as soon as the page closes, the stone tip only after the flight.
// For an unrecorded stone tip the count is therefore unchanged before the step and one higher
// after it.
TEST_F(MagicCardTest, HourglassAndStoneCardsAskForTheirTipsAtTheirMoments) {
    struct Case {
        Global::MAGIC_TYPE type;
        int tip;
        bool recorded;
        // Asked when the page closes, before the flight, or only at the learn step.
        bool atClose;
    };
    const Case cases[] = {
        {Global::MAGIC_HOURGLASS, 30, false, true},
        {Global::MAGIC_HOURGLASS, 30, true, true},
        {Global::MAGIC_STONE, 36, false, false},
        {Global::MAGIC_STONE, 36, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tip " << c.tip << (c.recorded ? " recorded" : ""));
        user()->masteredMagics.clear();
        // Recording a tip may outlast a case, so each one first takes its tip out of the list and
        // puts it back only if the case wants it recorded.
        user()->ownedTips.erase(std::remove(user()->ownedTips.begin(), user()->ownedTips.end(), c.tip),
                                user()->ownedTips.end());
        if (c.recorded) {
            user()->ownedTips.push_back(c.tip);
        }
        dismissTips();
        const int before = labelsWithText(scene(), c.tip);
        const int asked = c.recorded ? 0 : 1;
        MagicCard* card = restingCard(c.type);
        tapCard(card);
        closePage();
        EXPECT_EQ(labelsWithText(scene(), c.tip), before + (c.atClose ? asked : 0));
        stepSeconds(kFlySeconds + 0.05f);
        EXPECT_EQ(labelsWithText(scene(), c.tip), before + asked);
    }
}

TEST_F(MagicCardTest, NoCardWithoutAKnownSpellOrItsPictureAndNoPageWithoutItsPicture) {
    EXPECT_EQ(MagicCard::create(static_cast<Global::MAGIC_TYPE>(7)), nullptr);
    EXPECT_EQ(MagicCard::create(static_cast<Global::MAGIC_TYPE>(-1)), nullptr);
    engine::SpriteFrameCache::getInstance()->removeSpriteFrameByName("m1001.png");
    EXPECT_EQ(MagicCard::create(Global::MAGIC_STAR), nullptr);

    MagicCard* door = restingCard(Global::MAGIC_DOOR);
    // Clearing the cached texture is not enough, as the picture could be loaded from disk again;
    // moving the asset root away closes that path too. The door card was made beforehand and keeps
    // its own picture.
    engine::Director::getInstance()->getTextureCache()->removeTextureForKey("magicBook/u1014.png");
    engine::FileUtils::getInstance()->setAssetRoot("/nonexistent-asset-root");
    tapCard(door);
    EXPECT_EQ(page(), nullptr);
    EXPECT_EQ(door->getParent(), level->getMap());
}
