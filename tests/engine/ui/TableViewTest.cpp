/*
 * Checks a scrolling table against a scene, an injected finger and stepped frames. Each test
 * starts with ten cells of length 100 in a view of 300 by 250: the data source hands cells to the
 * table, the delegate records what the table reports, and a listener behind the table counts the
 * touches that got past it. The offset is the container's position within the view, so at -750 the
 * view's bottom edge lies on content height 750. A test that changes the cell count, direction or
 * fill order calls reloadData() before it checks the layout.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "input/EventDispatcher.h"
#include "input/TouchListener.h"
#include "scene/Director.h"
#include "testing/EngineTest.h"
#include "testing/TouchInjector.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

using engine::Director;
using engine::Event;
using engine::Node;
using engine::ScrollView;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Touch;
using engine::TouchListener;
using engine::Vec2;

namespace {

// Two and a half cells fit along the height, so three are in sight at either end of the content.
const Size kViewSize(300, 250);
const float kCellLength = 100;
// Lies off the world origin, so touch points must be converted into view space: taking kInView's
// world height of 150 as the view's own would give container height 900 and cell 9 instead of 8.
// kInView is computed from this constant, which therefore has to stay defined first.
const Vec2 kViewOrigin(100, 100);
// A point inside the view, 50 above its bottom edge.
const Vec2 kInView = kViewOrigin + Vec2(150, 50);

class Cells : public engine::TableViewDataSource {
public:
    ssize_t count = 10;
    int created = 0;

    Size tableCellSizeForIndex(TableView* table, ssize_t) override {
        // Cells fill the view across the scroll direction and measure kCellLength along it. The
        // current direction is asked for on each call, so a reload after setDirection() gets the
        // new shape.
        const bool horizontal = table->getDirection() == ScrollView::Direction::HORIZONTAL;
        return horizontal ? Size(kCellLength, kViewSize.height) : Size(kViewSize.width, kCellLength);
    }
    // Tries the queue before creating, so the created counter tells whether scrolling reuses
    // cells. The index is not stored here, yet the tests read it back through getIdx(), so
    // assigning it is the table's part.
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        if (TableViewCell* cell = table->dequeueCell()) {
            return cell;
        }
        ++created;
        return TableViewCell::create();
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
};

class Events : public engine::TableViewDelegate {
public:
    // Touch callbacks in the order they came, such as "touched 8". Recycling and scrolling go into
    // counters instead, so they do not disturb comparisons with the whole log.
    std::vector<std::string> log;
    int scrolls = 0;

    void tableCellTouched(TableView*, TableViewCell* cell) override { add("touched", cell); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { add("highlight", cell); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { add("unhighlight", cell); }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    int recycled = 0;

private:
    void add(const std::string& what, TableViewCell* cell) {
        log.push_back(what + " " + std::to_string(cell->getIdx()));
    }
};

}  // namespace

class TableViewTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data source is passed at creation, and the first test expects the cells in place
        // without a reloadData() of its own.
        table = TableView::create(&cells, kViewSize);
        table->setDelegate(&events);
        table->setPosition(kViewOrigin);
        scene()->addChild(table);
        below = TouchListener::create();
        below->onTouchBegan = [this](Touch*, Event*) {
            ++reachedBelow;
            // Leaves the touch unclaimed; the listener is here just to count.
            return false;
        };
        // Sees a touch after the table has had its chance: a tap on the table leaves reachedBelow
        // at 0, a tap the table does not take makes it 1.
        Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(below, 1);
    }

    // Tells which cells are attached to the container, including those partly in sight. The cast
    // relies on the container holding nothing but cells.
    std::set<ssize_t> shownIndices() const {
        std::set<ssize_t> shown;
        for (Node* child : table->getContainer()->getChildren()) {
            shown.insert(static_cast<TableViewCell*>(child)->getIdx());
        }
        return shown;
    }

    Cells cells;
    Events events;
    TableView* table = nullptr;
    TouchListener* below = nullptr;
    int reachedBelow = 0;
    engine::testing::TouchInjector touch;
};

TEST_F(TableViewTest, FillsFromTheBottomAndFirstShowsTheTop) {
    EXPECT_EQ(table->getContentSize(), Size(300, 1000));
    // The view's height less the content's: 250 - 1000 = -750.
    EXPECT_EQ(table->minContainerOffset(), Vec2(0, -750));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -750));
    // The view covers content heights 750 to 1000. Cell 7 spans 700 to 800 and is half in sight;
    // cell 6 ends at 700 and is out.
    EXPECT_EQ(shownIndices(), (std::set<ssize_t>{7, 8, 9}));
    EXPECT_EQ(table->cellAtIndex(9)->getPosition(), Vec2(0, 900));
    // A cell out of sight gives null just as an index past the end does, so null does not mean
    // that the index is invalid.
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(table->cellAtIndex(6), nullptr);
    EXPECT_EQ(table->cellAtIndex(10), nullptr);
}

TEST_F(TableViewTest, TopDownFillPutsCellZeroFirst) {
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->reloadData();
    EXPECT_EQ(shownIndices(), (std::set<ssize_t>{0, 1, 2}));
    // Cell 0 takes the topmost slot, at 1000 - 100 = 900, and the starting offset of -750 shows
    // that end.
    EXPECT_EQ(table->cellAtIndex(0)->getPosition(), Vec2(0, 900));
}

TEST_F(TableViewTest, ShortContentSitsAtTheTop) {
    cells.count = 2;
    table->reloadData();
    // Content of 200 is shorter than the view, so the smallest offset turns positive: 250 - 200 =
    // 50 lifts the cells against the top edge.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 50));
    EXPECT_EQ(shownIndices(), (std::set<ssize_t>{0, 1}));
}

TEST_F(TableViewTest, ScrollingRecyclesCellsThroughTheQueue) {
    std::set<TableViewCell*> first;
    for (Node* child : table->getContainer()->getChildren()) {
        first.insert(static_cast<TableViewCell*>(child));
    }
    // Jumps to the other end, where none of the old cells stays in sight. The three old cells must
    // be queued before the new ones are requested, or the data source would create more than
    // three.
    table->setContentOffset(Vec2(0, 0));
    EXPECT_EQ(shownIndices(), (std::set<ssize_t>{0, 1, 2}));
    EXPECT_EQ(events.recycled, 3);
    EXPECT_EQ(cells.created, 3);
    for (Node* child : table->getContainer()->getChildren()) {
        EXPECT_EQ(first.count(static_cast<TableViewCell*>(child)), 1u);
    }
    // All three cells are in use again, so the queue is empty.
    EXPECT_EQ(table->dequeueCell(), nullptr);

    // A cell's edge on the view's edge does not put it in sight.
    table->setContentOffset(Vec2(0, -700));
    // The view now covers 700 to 950. Cell 6 ends at exactly 700 and stays out.
    EXPECT_EQ(shownIndices(), (std::set<ssize_t>{7, 8, 9}));
}

// Without bouncing, the vertical offset is held between -750 and 0, and the horizontal one at 0
// because the content is as wide as the view. With bouncing, the offset is taken as asked.
TEST_F(TableViewTest, OffsetIsClampedUnlessBounceable) {
    struct Case {
        bool bounceable;
        Vec2 asked;
        Vec2 result;
    };
    const Case cases[] = {
        {false, Vec2(0, 100), Vec2(0, 0)},      {false, Vec2(0, -2000), Vec2(0, -750)},
        {false, Vec2(40, -300), Vec2(0, -300)}, {true, Vec2(0, 100), Vec2(0, 100)},
        {true, Vec2(0, -2000), Vec2(0, -2000)},
    };
    for (const Case& c : cases) {
        table->setBounceable(c.bounceable);
        const int scrollsBefore = events.scrolls;
        table->setContentOffset(c.asked);
        EXPECT_EQ(table->getContentOffset(), c.result) << c.asked.x << ", " << c.asked.y;
        // One report for each call, even when clamping changed the offset that was asked for.
        EXPECT_EQ(events.scrolls, scrollsBefore + 1);
    }
}

TEST_F(TableViewTest, AnimatedOffsetTakesItsTimeReportingEachStep) {
    table->setContentOffset(Vec2(0, -150), true);
    // The animated call itself moves nothing; the offset changes as frames are stepped.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -750));
    const int scrollsBefore = events.scrolls;
    // A step of 1/64 second is exact in binary, so adding up frames brings no rounding error.
    stepFrames(5, 1.0f / 64);
    const float midway = table->getContentOffset().y;
    EXPECT_GT(midway, -750);
    EXPECT_LT(midway, -150);
    stepSeconds(ScrollView::kAnimationSeconds, 1.0f / 64);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -150));
    EXPECT_FALSE(table->isAnimatingOffset());
    EXPECT_GE(events.scrolls - scrollsBefore, 9);
}

TEST_F(TableViewTest, ReloadKeepsTheOffsetClampedAndDirectionChangeResetsIt) {
    table->setContentOffset(Vec2(0, -300));
    table->reloadData();
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -300));

    cells.count = 5;
    table->reloadData();
    // Five cells are 500 long, so the smallest offset is 250 - 500 = -250, and the kept -300 is
    // pulled up to it.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -250));

    table->setDirection(ScrollView::Direction::HORIZONTAL);
    table->reloadData();
    EXPECT_EQ(table->getContentSize(), Size(500, 250));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    // Cell 2 spans 200 to 300 and cell 3 starts on the view's right edge at 300, which leaves it
    // out.
    EXPECT_EQ(shownIndices(), (std::set<ssize_t>{0, 1, 2}));
    EXPECT_EQ(table->cellAtIndex(2)->getPosition(), Vec2(200, 0));
}

TEST_F(TableViewTest, TapReportsTheCellUnderTheFinger) {
    // 50 above the view's bottom, the container's 800: cell 8 at the initial offset.
    touch.tap(kInView);
    // The highlight ends before the touch is reported, so a delegate handling the touch finds the
    // cell already unhighlighted.
    EXPECT_EQ(events.log, (std::vector<std::string>{"highlight 8", "unhighlight 8", "touched 8"}));
    EXPECT_EQ(reachedBelow, 0);
}

TEST_F(TableViewTest, TravelPastSevenPixelsTurnsATapIntoAScroll) {
    // Bouncing is off so that the long downward drag further on stops at the limit.
    table->setBounceable(false);
    touch.began(0, kInView);
    // Only travel along the scroll direction counts: 30 sideways is ignored, and 7 upwards is
    // still a tap.
    touch.moved(0, kInView + Vec2(30, 7));
    EXPECT_FALSE(table->isTouchMoved());
    touch.ended(0, kInView + Vec2(30, 7));
    EXPECT_EQ(events.log.back(), "touched 8");
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -750));

    events.log.clear();
    touch.began(0, kInView);
    touch.moved(0, kInView + Vec2(0, 8));
    EXPECT_TRUE(table->isTouchMoved());
    EXPECT_EQ(events.log, (std::vector<std::string>{"highlight 8", "unhighlight 8"}));
    // The crossing move did not scroll; the next moves do, by their own travel.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -750));
    touch.moved(0, kInView + Vec2(0, 20));
    // The finger went from 8 to 20, so the offset rises by 12 from -750.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -738));
    touch.moved(0, kInView + Vec2(0, -200));
    // A travel of -220 would give -958, which is held at -750.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -750));
    touch.ended(0, kInView);
    // Lifting the finger over the starting point does not bring the tap back: no "touched" is
    // added.
    EXPECT_EQ(events.log.size(), 2u);
}

TEST_F(TableViewTest, ReleasedOverscrollSpringsBack) {
    touch.began(0, kInView);
    // Crosses the seven pixel limit without scrolling, so that the next move counts in full: -750
    // - 100 = -850.
    touch.moved(0, kInView + Vec2(0, -10));
    touch.moved(0, kInView + Vec2(0, -110));
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -850));
    touch.ended(0, kInView + Vec2(0, -110));
    // The way back to -750 is animated, so the offset is not corrected at the moment of release.
    EXPECT_TRUE(table->isAnimatingOffset());
    stepSeconds(ScrollView::kAnimationSeconds, 1.0f / 64);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, -750));
}

TEST_F(TableViewTest, HiddenOrMissedViewTakesNoTouch) {
    struct Case {
        const char* label;
        bool hideView;
        bool hideParent;
        Vec2 point;
    };
    const Case cases[] = {
        {"view hidden", true, false, kInView},
        {"parent hidden", false, true, kInView},
        {"outside the view", false, false, kViewOrigin + Vec2(301, 50)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Both flags are set on each round, which undoes the hiding of the round before.
        table->setVisible(!c.hideView);
        scene()->setVisible(!c.hideParent);
        reachedBelow = 0;
        touch.tap(c.point);
        EXPECT_EQ(reachedBelow, 1);
        EXPECT_TRUE(events.log.empty());
    }
}

TEST_F(TableViewTest, CancelUnhighlightsWithoutTouching) {
    touch.began(0, kInView);
    // A cancel ends the highlight and the drag as a release does, but must not report the cell as
    // touched.
    touch.cancelled(0);
    EXPECT_EQ(events.log, (std::vector<std::string>{"highlight 8", "unhighlight 8"}));
    EXPECT_FALSE(table->isDragging());
}
