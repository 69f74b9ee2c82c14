/*
 * Follows a cat head from its look on a given map and level, through its dissolving, to the card
 * it drops, and then the card from resting to collected. Tests place a head or a card on the spell
 * level's map, step time in small amounts to catch each stage on both sides of its moment, and
 * send taps through the touch injector. What collecting leaves behind is read from the profile in
 * memory, the stored items, the upload requests, the analytics records and the tips shown. A card
 * must be resting before it can be tapped, and fully shown before a second tap puts it away.
 */
#include <string>
#include <vector>

#include "../data/KillAtWrite.h"
#include "CollectibleTest.h"
#include "mechanisms/CatCard.h"
#include "physics/PhysicsBody.h"
#include "platform/analytics/Analytics.h"

using engine::Vec2;

namespace {

const engine::Size kCardSize(100, 140);
const Vec2 kHeadAt(900, 500);

}  // namespace

// A tree head on map 1 level 1, right of the hero, with its card pictures and effects.
class CatHeadTest : public CollectibleTest {
protected:
    void SetUp() override {
        CollectibleTest::SetUp();
        for (const char* frame : {"m0016.png", "c000.png", "c007.png", "c012.png"}) {
            engine::testing::registerSpriteFrame(frame, kCardSize);
        }
        // The texture names are what the tests tell effects apart by: "leaves.png" stands for
        // effect 000 and "card.png" for effect 007. A duration of 5 s outlasts the stretch in
        // which they are looked for.
        engine::testing::ParticlePlistBuilder().duration(5).textureFileName("leaves.png").addTo("Effect/000.plist");
        engine::testing::ParticlePlistBuilder().duration(5).textureFileName("card.png").addTo("Effect/007.plist");
        // The analytics instance is shared by the whole process, so records of an earlier test
        // would otherwise be counted here.
        engine::Analytics::getInstance()->clearRecords();
    }

    // Gives null when no head can be made for this type on the current map and level. The head is
    // also put into level->catHeads, so a test can see it being taken out when the card drops.
    CatHead* placeHead(CatHead::TYPE type, int cardId = 7, const Vec2& at = kHeadAt) {
        CatHead* head = CatHead::create(type, cardId, "", "down");
        if (head) {
            map()->addChild(head, 10);
            head->setPosition(at);
            level->catHeads.pushBack(head);
        }
        return head;
    }

    std::vector<CatCard*> cards() const {
        std::vector<CatCard*> found;
        for (engine::Node* child : map()->getChildren()) {
            if (auto* card = dynamic_cast<CatCard*>(child)) {
                found.push_back(card);
            }
        }
        return found;
    }

    // Dropped where there is no physics world, so its body lies still at once.
    CatCard* restingCard(int cardId, CatCard::FALL_TYPE fall = CatCard::FALL_DOWN) {
        CatCard* card = CatCard::create(cardId, "", fall);
        map()->addChild(card, 10);
        card->setPosition(kHeadAt);
        // The same scale a head gives the card it drops. It makes the 100 by 140 picture 30 by 42
        // px on the map.
        card->setScale(0.3f);
        card->fallToFloor();
        stepSeconds(0.25f);
        return card;
    }

    // The first tap makes the card grow, and 0.45 s is long enough for it to reach the shown
    // state; a tap during growth would be lost. The second tap may land anywhere, and 0.35 s later
    // the card has left the map.
    void collect(CatCard* card) {
        touches.tap(onScreen(card->getPosition()));
        stepSeconds(0.45f);
        touches.tap(Vec2(10, 10));
        stepSeconds(0.35f);
    }
};

// Creating a head takes no map or level argument, so each case sets them in the profile first. A
// null frame in the table means that creation must fail, as for a tree on map 4 or a thorn on map
// 1.
TEST_F(CatHeadTest, LookDependsOnMapLevelAndKind) {
    makeSpellLevel();
    struct Case {
        int map;
        int level;
        CatHead::TYPE type;
        const char* frame;
    };
    for (const char* frame : {"m0921.png", "m0918.png", "m0128.png", "m0245.png"}) {
        engine::testing::registerSpriteFrame(frame, engine::Size(150, 150));
    }
    const Case cases[] = {
        {1, 2, CatHead::TYPE_TREE, "m0042.png"}, {1, 2, CatHead::TYPE_SOIL, "m0016.png"},
        {1, 3, CatHead::TYPE_TREE, "m0921.png"}, {9, 7, CatHead::TYPE_SOIL, "m0918.png"},
        {6, 1, CatHead::TYPE_TREE, "m0128.png"}, {8, 4, CatHead::TYPE_SOIL, "m0245.png"},
        {4, 1, CatHead::TYPE_TREE, nullptr},     {1, 1, CatHead::TYPE_THORN, nullptr},
        {10, 4, CatHead::TYPE_TREE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.map << "-" << c.level << " type " << c.type);
        user()->setPlayMapId(c.map);
        user()->setPlayLevelId(c.level);
        CatHead* head = CatHead::create(c.type, 1, "", "down");
        ASSERT_EQ(head != nullptr, c.frame != nullptr);
        if (head) {
            // The picture is the head's first child, and the head takes its size from it.
            auto* picture = dynamic_cast<engine::Sprite*>(head->getChildren().at(0));
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->getSpriteFrameName(), c.frame);
            EXPECT_EQ(head->getContentSize(), picture->getContentSize());
        }
    }
    // The level is still 4 from the last case, where a tree could not be made. A thorn can, and it
    // has a fixed size of 1400 by 1300 instead of a picture's.
    user()->setPlayMapId(10);
    CatHead* thorn = CatHead::create(CatHead::TYPE_THORN, 1, "", "down");
    ASSERT_NE(thorn, nullptr);
    EXPECT_EQ(thorn->getContentSize(), engine::Size(1400, 1300));
}

TEST_F(CatHeadTest, DissolvesThenBlowsLeavesThenShinesThenDropsItsCardOnce) {
    makeSpellLevel();
    markEffects();
    CatHead* head = placeHead(CatHead::TYPE_TREE);
    // The head leaves the map when it drops its card, which could destroy it. This reference keeps
    // it alive for the parent check and is given back at the end.
    head->retain();
    head->disappear();
    stepSeconds(0.38f);
    EXPECT_TRUE(newEffects().empty());
    EXPECT_FLOAT_EQ(head->getGridSize().width, 32);
    EXPECT_FLOAT_EQ(head->getGridSize().height, 24);
    stepSeconds(0.04f);
    EXPECT_EQ(newEffects(), std::vector<std::string>{"leaves.png"});
    // A second call while the first is under way must change nothing: no second burst of leaves
    // now, and no second card in the 1.5 s waited at the end.
    head->disappear();
    stepSeconds(0.5f);
    EXPECT_EQ(newEffects(), (std::vector<std::string>{"leaves.png", "card.png"}));
    EXPECT_TRUE(cards().empty());
    stepSeconds(0.34f);
    EXPECT_TRUE(cards().empty());
    // The head stays in the level's list until the very moment the card appears.
    ASSERT_EQ(level->catHeads.size(), 1u);
    stepSeconds(0.04f);
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_EQ(cards()[0]->getCardId(), 7);
    EXPECT_FLOAT_EQ(cards()[0]->getScale(), 0.3f);
    EXPECT_EQ(cards()[0]->getPosition(), kHeadAt);
    EXPECT_TRUE(level->catHeads.empty());
    EXPECT_EQ(head->getParent(), nullptr);
    stepSeconds(1.5f);
    EXPECT_EQ(cards().size(), 1u);
    head->release();
}

TEST_F(CatHeadTest, OnlyTreeHeadsBlowLeaves) {
    makeSpellLevel();
    markEffects();
    placeHead(CatHead::TYPE_SOIL)->disappear();
    // Half a second is past the 0.42 s at which a tree has blown its leaves and before the card's
    // own effect is due, so the list must be empty.
    stepSeconds(0.5f);
    EXPECT_TRUE(newEffects().empty());
}

// The sound needs a distance below 500 px: 499 plays it, 500 does not, and a head to the left
// counts as well. Tip 24 comes with the soil head only, and a thorn on map 10 does neither, even
// at the hero's own x.
TEST_F(CatHeadTest, ApproachSoundAndSoilTip) {
    struct Case {
        int map;
        CatHead::TYPE type;
        float headX;
        bool sounds;
        bool tip;
    };
    const Case cases[] = {
        {1, CatHead::TYPE_SOIL, kBirthX + 499, true, true},
        {1, CatHead::TYPE_SOIL, kBirthX + 500, false, false},
        {1, CatHead::TYPE_TREE, kBirthX - 300, true, false},
        {10, CatHead::TYPE_THORN, kBirthX, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "map " << c.map << " head x " << c.headX);
        user()->setPlayMapId(c.map);
        makeSpellLevel();
        // The sound is expected although effects are off, so it does not depend on this setting.
        user()->setPlayEffectMusic(false);
        placeHead(c.type, 7, Vec2(c.headX, 500));
        stepSeconds(0.1f);
        EXPECT_EQ(playCount("sound/s063.mp3"), c.sounds ? 1 : 0);
        // By now the hero has been in range for 0.6 s, and the sound must still have played only
        // once.
        stepSeconds(0.5f);
        EXPECT_EQ(playCount("sound/s063.mp3"), c.sounds ? 1 : 0);
        EXPECT_EQ(tipsShown(), c.tip ? std::vector<int>{24} : std::vector<int>{});
        scene()->removeAllChildren();
    }
}

// The card at (900, 500) covers x 885 to 915 and y 479 to 521. The tap at x 920 is 5 px outside
// and is ignored, while the one on the centre starts the growth.
TEST_F(CatHeadTest, RestingCardClaimsOnlyTouchesOnItUntilShownLarge) {
    makeSpellLevel();
    CatCard* card = restingCard(7);
    ASSERT_EQ(card->getState(), CatCard::STATE_RESTING);
    const engine::Rect rect = card->getCardRect();
    EXPECT_NEAR(rect.origin.x, kHeadAt.x - 15, 0.01f);
    EXPECT_NEAR(rect.origin.y, kHeadAt.y - 21, 0.01f);
    EXPECT_NEAR(rect.size.width, 30, 0.01f);
    EXPECT_NEAR(rect.size.height, 42, 0.01f);
    touches.tap(onScreen(kHeadAt + Vec2(20, 0)));
    EXPECT_EQ(card->getState(), CatCard::STATE_RESTING);

    touches.tap(onScreen(kHeadAt));
    EXPECT_EQ(card->getState(), CatCard::STATE_GROWING);
    // A tap while the card is growing must neither close it nor restart it.
    touches.tap(Vec2(10, 10));
    stepSeconds(0.35f);
    EXPECT_EQ(card->getState(), CatCard::STATE_GROWING);
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The card is a child of the map, so the middle of the window has to be turned into map
    // coordinates before comparing.
    const Vec2 centre = map()->convertToNodeSpace(Vec2(window.width / 2, window.height / 2));
    EXPECT_NEAR(card->getPositionX(), centre.x, 0.01f);
    EXPECT_NEAR(card->getPositionY(), centre.y, 0.01f);
    EXPECT_FLOAT_EQ(card->getScale(), 1.0f);
    // At 0.35 s the card already had its full size and place but was still growing; the shown
    // state follows within the next 0.1 s.
    stepSeconds(0.1f);
    EXPECT_EQ(card->getState(), CatCard::STATE_SHOWN);
}

// A cancelled touch must not count as a tap, nor leave the card holding on to a touch that has
// ended, or the tap after it would fail.
TEST_F(CatHeadTest, ACancelledTouchLeavesTheCardRestingAndTheNextTapShowsIt) {
    makeSpellLevel();
    CatCard* card = restingCard(7);
    touches.began(1, onScreen(kHeadAt));
    touches.cancelled(1);
    EXPECT_EQ(card->getState(), CatCard::STATE_RESTING);
    touches.tap(onScreen(kHeadAt));
    EXPECT_EQ(card->getState(), CatCard::STATE_GROWING);
}

TEST_F(CatHeadTest, UnownedCardIsRecordedUploadedAndCounted) {
    makeSpellLevel();
    CatCard* card = restingCard(7);
    // Collecting takes the card off the map, so a reference is held to read its parent afterwards.
    card->retain();
    collect(card);
    EXPECT_EQ(card->getParent(), nullptr);
    card->release();
    EXPECT_EQ(user()->ownedCards, std::vector<int>{7});
    EXPECT_EQ(user()->getCardNum(), 1);
    // Cards are stored as their id plus 30, so card 7 is item 37 and card 12 further down is item
    // 42.
    EXPECT_EQ(countOf(storedItems(), 37), 1);
    EXPECT_EQ(uploads(), 1);
    const auto& events = engine::Analytics::getInstance()->getRecords();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, engine::Analytics::Kind::BONUS);
    EXPECT_EQ(events[0].key, "card7");
    EXPECT_EQ(events[0].amount, 1);
    EXPECT_EQ(events[0].price, 0);
    EXPECT_EQ(events[0].source, 3);
    EXPECT_EQ(tipsShown(), std::vector<int>{19});
}

// The card count and the card's row are one change: a kill after either stores neither, so
// the stored count always matches the stored cards.
TEST_F(CatHeadTest, AKillAtEitherWriteOfACardStoresNeither) {
    // Each entry names the database file and the SQL event at which the kill falls: the change of
    // the user's count or the insertion of the card's row.
    const SaveWrite writes[] = {
        {"count", DB_NAME, "UPDATE OF cardNum ON t_qx_user"},
        {"card", DB_NAME, "INSERT ON t_qx_user_props"},
    };
    makeSpellLevel();
    const std::vector<int> itemsBefore = storedItems();
    for (const SaveWrite& write : writes) {
        SCOPED_TRACE(write.name);
        CatCard* card = restingCard(7);
        const std::string path = engine::FileUtils::getInstance()->getWritablePath() + write.file;
        // The result must be true, so a case cannot pass without its write having been reached.
        EXPECT_TRUE(killedAtWrite(path, write.event, [&] { collect(card); }));
        EXPECT_EQ(storedItems(), itemsBefore);
        // The profile is read again from the database, so the count checked is the stored one and
        // not what is left in memory.
        db()->openSqlite();
        db()->initUserInfoFromDB();
        db()->closeSqlite();
        EXPECT_EQ(user()->getCardNum(), 0);
    }
}

// Card 12 is owned in memory only, so a stored item 42 could come only from collecting it again.
// No upload or analytics record is made either, yet tip 19 appears as for a new card, with tip 25
// after it.
TEST_F(CatHeadTest, OwnedCardChangesNothingButMayStillTeach) {
    user()->ownedCards.push_back(12);
    user()->setCardNum(1);
    makeSpellLevel();
    collect(restingCard(12, CatCard::FALL_UP));
    EXPECT_EQ(user()->ownedCards, std::vector<int>{12});
    EXPECT_EQ(countOf(storedItems(), 42), 0);
    EXPECT_EQ(uploads(), 0);
    EXPECT_TRUE(engine::Analytics::getInstance()->getRecords().empty());
    EXPECT_EQ(tipsShown(), (std::vector<int>{19, 25}));
}

// The map has no object called "nowhere", so the card turns to falling within the same call, gets
// its body at once and has not moved.
TEST_F(CatHeadTest, RisingCardWithoutItsMarkFallsWhereItIs) {
    makeSpellLevel();
    CatCard* card = CatCard::create(7, "nowhere", CatCard::FALL_UP);
    map()->addChild(card, 10);
    card->setPosition(kHeadAt);
    card->fallToFloor();
    EXPECT_EQ(card->getFallType(), CatCard::FALL_DOWN);
    EXPECT_NE(card->getPhysicsBody(), nullptr);
    EXPECT_EQ(card->getPosition(), kHeadAt);
}

// The card climbs from y 300 to its mark at 700, which is 400 px or 0.5 s at this speed. After
// 0.25 s it should be near 500, and after 0.52 s it has arrived.
TEST_F(CatHeadTest, RisingCardClimbsAt800PxASecondToItsMarkThenFalls) {
    const float mapHeight = kRows * kTile;
    // This test builds its own map because it needs an object named "mark". Object y values count
    // down from the top of the map, so each is written as the map height minus the wanted height.
    const std::string path = engine::testing::TmxBuilder(kColumns, kRows, kTile, kTile)
                                 .tileSet("tiles", 1, "tiles.png", engine::Size(10 * kTile, kTile))
                                 .layer("floor", groundRows())
                                 .objectGroup("objects")
                                 .object({{"name", "birthPoint"},
                                          {"x", std::to_string(static_cast<int>(kBirthX))},
                                          {"y", std::to_string(static_cast<int>(mapHeight - kStandY))}})
                                 .objectGroup("items")
                                 .object({{"name", "mark"}, {"x", "900"}, {"y", std::to_string(mapHeight - 700)}})
                                 .writeToMemory("map/rise.tmx");
    level = MapLayer::create(1, 1, path, nullptr);
    ASSERT_NE(level, nullptr);
    scene()->addChild(level, 2, 2);
    CatCard* card = CatCard::create(7, "mark", CatCard::FALL_UP);
    map()->addChild(card, 10);
    card->setPosition(900, 300);
    card->fallToFloor();
    stepSeconds(0.25f);
    EXPECT_NEAR(card->getPositionY(), 500, 15);
    // While climbing the card has no physics body, so nothing but the climb moves it; it gets one
    // at the mark, when it changes to falling.
    EXPECT_EQ(card->getPhysicsBody(), nullptr);
    stepSeconds(0.27f);
    EXPECT_FLOAT_EQ(card->getPositionX(), 900);
    EXPECT_NEAR(card->getPositionY(), 700, 0.01f);
    EXPECT_EQ(card->getFallType(), CatCard::FALL_DOWN);
    EXPECT_NE(card->getPhysicsBody(), nullptr);
}
