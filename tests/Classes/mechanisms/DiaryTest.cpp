/*
 * Checks diary pages lying in a level: touching one opens a view of it, and closing that view
 * records the page and sends it off the map. A page already owned skips the view and is not
 * recorded again. Tests place the page on the hero or away from it, step a frame so that the
 * page's update notices the contact, then look for the view on the scene and close it with real
 * taps. Recording happens on closing, so the profile and stored items are read after that.
 */
#include <string>
#include <vector>

#include "CollectibleTest.h"
#include "hud/ShowCardLayer.h"
#include "mechanisms/Diary.h"
#include "resources/Texture.h"

using engine::Vec2;

// A page lying on the hero (at x 300 on the ground) or far from it.
class DiaryTest : public CollectibleTest {
protected:
    void SetUp() override {
        CollectibleTest::SetUp();
        engine::testing::registerSpriteFrame("m1007.png", engine::Size(60, 40));
        engine::testing::registerSpriteFrame("m1008x2.png", engine::Size(30, 30));
        engine::testing::registerSpriteFrame("u0052.png", engine::Size(40, 40));
        engine::testing::registerSpriteFrame("u0053.png", engine::Size(40, 40));
        // Page ids are added to 1030 to name the picture, so page 1 shows u1031 and page 5 shows
        // u1035; thirty pages are covered.
        for (int picture = 1031; picture <= 1060; ++picture) {
            engine::testing::registerImage("magicBook/u" + std::to_string(picture) + ".png", engine::Size(800, 600));
        }
    }

    Diary* placePage(int id, float x = kBirthX) {
        Diary* page = Diary::create(id);
        map()->addChild(page, 10);
        page->setPosition(x, kStandY + 20);
        return page;
    }

    // Null while no view is open, which the tests use to tell whether one was opened. The two
    // helpers below need an open view.
    ShowCardLayer* view() const { return dynamic_cast<ShowCardLayer*>(scene()->getChildByTag(14)); }

    // The page's own picture, laid over the book's blank pages.
    std::string viewPicture() const {
        const std::string blankPage = "magicBook/u1001.png";
        for (engine::Node* child : view()->getChildren()) {
            auto* picture = dynamic_cast<engine::Sprite*>(child);
            const std::string path = picture && picture->getTexture() ? picture->getTexture()->getPath() : "";
            // Only the end of the path is compared, so a blank page is recognised with or without
            // folders in front of it. The first other picture that has a path is the answer.
            const bool blank = path.size() >= blankPage.size() &&
                               path.compare(path.size() - blankPage.size(), blankPage.size(), blankPage) == 0;
            if (!path.empty() && !blank) {
                return path;
            }
        }
        return std::string();
    }

    // A guide's panel over the view takes every touch until it is tapped away.
    void closeView() {
        for (engine::Node* child : scene()->getChildren()) {
            auto* help = dynamic_cast<DialogLabel*>(child);
            // Labels without a panel are passed over. Positions are relative to the panel's
            // parent, and taps are given in world coordinates, hence the conversion here and for
            // the close button.
            const engine::Node* panel = help ? help->getChildByTag(DialogLabel::kPanelTag) : nullptr;
            if (panel) {
                touches.tap(help->convertToWorldSpace(panel->getPosition()));
                stepSeconds(0.25f);
            }
        }
        const engine::Rect box = view()->getCloseButton()->getBoundingBox();
        touches.tap(view()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY())));
    }
};

// Page 5 has no text, given as -1, and shows no tip; page 1 has text 81 and brings tip 32.
TEST_F(DiaryTest, TouchedPageOpensItsViewAndClosingItRecordsThePage) {
    struct Case {
        int id;
        const char* picture;
        int text;
        std::vector<int> tips;
    };
    const Case cases[] = {
        {5, "magicBook/u1035.png", -1, {}},
        {1, "magicBook/u1031.png", 81, {32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        makeSpellLevel();
        Diary* page = placePage(c.id);
        page->retain();
        stepFrames(1);
        ASSERT_NE(view(), nullptr);
        EXPECT_EQ(view()->getLocalZOrder(), 14);
        EXPECT_EQ(view()->getTextId(), c.text);
        EXPECT_EQ(viewPicture(), c.picture);
        // The page stops updating once its view is open, so lying on the hero cannot open a second
        // one. It stays on the map until the view is closed, even after a whole second.
        EXPECT_FALSE(page->isUpdateScheduled());
        stepSeconds(1.0f);
        EXPECT_EQ(page->getParent(), map());

        closeView();
        stepSeconds(0.35f);
        EXPECT_EQ(view(), nullptr);
        EXPECT_EQ(page->getParent(), nullptr);
        page->release();
        EXPECT_EQ(countOf(user()->ownedDiaries, c.id), 1);
        // Pages are stored as their id plus 120, so these two become items 125 and 121.
        EXPECT_EQ(countOf(storedItems(), c.id + 120), 1);
        EXPECT_EQ(tipsShown(), c.tips);
        scene()->removeAllChildren();
    }
    // The requests of both cases add up here, one upload for each page.
    EXPECT_EQ(uploads(), 2);
}

// The page is owned in memory only, so finding no item 121 shows that nothing was written. Tip 32
// still appears, as it does for a new page 1.
TEST_F(DiaryTest, OwnedPageGoesStraightToTheBookAndIsNotRecordedAgain) {
    user()->ownedDiaries.push_back(1);
    makeSpellLevel();
    Diary* page = placePage(1);
    page->retain();
    stepFrames(1);
    EXPECT_EQ(view(), nullptr);
    stepSeconds(0.35f);
    EXPECT_EQ(page->getParent(), nullptr);
    page->release();
    EXPECT_EQ(user()->ownedDiaries, std::vector<int>{1});
    EXPECT_EQ(countOf(storedItems(), 121), 0);
    EXPECT_EQ(uploads(), 0);
    EXPECT_EQ(tipsShown(), std::vector<int>{32});
}

TEST_F(DiaryTest, PageWaitsUntilTheHeroTouchesIt) {
    makeSpellLevel();
    Diary* page = placePage(5, kBirthX + 300);
    stepSeconds(0.5f);
    EXPECT_EQ(view(), nullptr);
    EXPECT_TRUE(page->isUpdateScheduled());
    // The page lies at 300 px from the birth point; from 50 px away the hero touches it, and one
    // frame is enough to open the view.
    level->getCat()->setPositionX(kBirthX + 250);
    stepFrames(1);
    EXPECT_NE(view(), nullptr);
}
