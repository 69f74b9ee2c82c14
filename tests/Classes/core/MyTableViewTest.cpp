/*
 * Touches a table of three cells and checks which delegate calls follow, depending on where the
 * touch goes down and where it ends. Cells supplies the cells, two with a picture and one without,
 * and Taps records the calls as text in the order they arrive. A test begins a touch with press,
 * ends or cancels it, then compares the record and checks that the table no longer counts as
 * dragging.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/MyTableView.h"
#include "input/Touch.h"
#include "testing/EngineTest.h"
#include "testing/TouchInjector.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

namespace {

using engine::Node;
using engine::Size;
using engine::TableView;
using engine::TableViewCell;
using engine::Vec2;

const Size kViewSize(400, 300);
const Size kCellSize(400, 100);
const Vec2 kViewPosition(100, 100);
constexpr ssize_t kCellCount = 3;
constexpr ssize_t kCellWithoutPicture = 2;
// Each picture covers (50, 25)-(150, 75) of its cell.
const Vec2 kPictureCorner(50, 25);
const Size kPictureSize(100, 50);

// Cell i stands at world y 100 + 100 i.
Vec2 onPicture(int cell) { return Vec2(200, 150 + 100.0f * cell); }
// With the view at (100, 100), the picture of cell 0 covers (150, 125)-(250, 175) in the world.
// onPicture(0) is its middle, (200, 150), while offPicture(0) at (400, 150) is still inside the
// cell, which reaches to x 500.
Vec2 offPicture(int cell) { return Vec2(400, 150 + 100.0f * cell); }

class Cells : public engine::TableViewDataSource {
public:
    Size cellSizeForTable(TableView*) override { return kCellSize; }
    ssize_t numberOfCellsInTableView(TableView*) override { return kCellCount; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (cell == nullptr) {
            cell = TableViewCell::create();
        }
        // A reused cell still has the children of its former index. Without this, cell 2 could
        // come back with a picture.
        cell->removeAllChildren();
        if (idx != kCellWithoutPicture) {
            Node* picture = Node::create();
            picture->setContentSize(kPictureSize);
            picture->setPosition(kPictureCorner);
            cell->addChild(picture);
            // An empty node beside the picture, so a cell with a picture has more than one child.
            cell->addChild(Node::create());
        }
        return cell;
    }
};

class Taps : public engine::TableViewDelegate {
public:
    void tableCellTouched(TableView*, TableViewCell* cell) override { record("touched", cell); }
    void tableCellUnhighlight(TableView*, TableViewCell* cell) override { record("unhighlight", cell); }

    std::vector<std::string> calls;

private:
    // The cell's index is added to the name, so a tap on cell 1 is recorded as "touched1".
    void record(const char* what, TableViewCell* cell) { calls.push_back(what + std::to_string(cell->getIdx())); }
};

class MyTableViewTest : public engine::testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        _table = MyTableView::create(&_cells, kViewSize, 7);
        _table->setDelegate(&_taps);
        _table->setPosition(kViewPosition);
        scene()->addChild(_table);
    }

    void press(const Vec2& down) {
        // The record is cleared after the touch goes down, so only what the rest of the touch
        // reports is compared.
        _touch.began(0, down);
        _taps.calls.clear();
    }

    // The table is given the addresses of these two, which as fixture members last beyond
    // TearDown.
    Cells _cells;
    Taps _taps;
    MyTableView* _table = nullptr;
    engine::testing::TouchInjector _touch;
};

TEST_F(MyTableViewTest, CreationLaysOutTheCellsUnderTheGivenTagAndContainer) {
    EXPECT_EQ(_table->getTag(), 7);
    // No reload is asked for: creation alone has to lay out the cells.
    EXPECT_NE(_table->cellAtIndex(0), nullptr);

    Node* container = Node::create();
    MyTableView* withContainer = MyTableView::create(&_cells, kViewSize, container, 9);
    ASSERT_NE(withContainer, nullptr);
    EXPECT_EQ(withContainer->getTag(), 9);
    EXPECT_EQ(withContainer->getContainer(), container);
    // Three cells of 100 fill the view's height of 300, so the last cell is there without
    // scrolling.
    EXPECT_NE(withContainer->cellAtIndex(kCellCount - 1), nullptr);
}

TEST_F(MyTableViewTest, OnlyAReleaseOnTheTouchedCellsPictureReportsTheTap) {
    struct Case {
        const char* name;
        Vec2 down;
        Vec2 up;
        std::vector<std::string> calls;
    };
    // Only the release point has to be on the picture, and in the cell where the touch began. A
    // press beside the picture still counts, whereas ending on the picture of another cell does
    // not. For a tap, the unhighlight call comes before the touched call.
    const Case cases[] = {
        {"on the picture", onPicture(0), onPicture(0), {"unhighlight0", "touched0"}},
        {"down beside the picture, up on it", offPicture(1), onPicture(1), {"unhighlight1", "touched1"}},
        {"in the cell beside the picture", onPicture(0), offPicture(0), {}},
        {"on another cell's picture", offPicture(0), onPicture(1), {}},
        {"in a cell without a picture", onPicture(kCellWithoutPicture), onPicture(kCellWithoutPicture), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        press(c.down);
        _touch.ended(0, c.up);
        EXPECT_EQ(_taps.calls, c.calls);
        // The touch has to end the drag even when no tap is reported.
        EXPECT_FALSE(_table->isDragging());
    }
}

TEST_F(MyTableViewTest, AHiddenViewReportsNothingAndTakesTheNextTouch) {
    press(onPicture(0));
    // The view is hidden in the middle of a touch. Its release then reports nothing, not even the
    // unhighlight call, yet it still has to clear the touch state so that the next tap works.
    _table->setVisible(false);
    _touch.ended(0, onPicture(0));
    EXPECT_TRUE(_taps.calls.empty());
    EXPECT_FALSE(_table->isDragging());

    _table->setVisible(true);
    press(onPicture(1));
    _touch.ended(0, onPicture(1));
    EXPECT_EQ(_taps.calls, (std::vector<std::string>{"unhighlight1", "touched1"}));
}

TEST_F(MyTableViewTest, ACancelledTouchReportsNoTapAndTheNextTapIsReported) {
    press(onPicture(0));
    _touch.cancelled(0);
    // A cancel takes the highlight off the cell but is not a tap, although the touch never left
    // the picture.
    EXPECT_EQ(_taps.calls, (std::vector<std::string>{"unhighlight0"}));
    EXPECT_FALSE(_table->isDragging());

    press(onPicture(1));
    _touch.ended(0, onPicture(1));
    EXPECT_EQ(_taps.calls, (std::vector<std::string>{"unhighlight1", "touched1"}));
}

TEST_F(MyTableViewTest, WithoutADelegateATapReportsNothingButEndsTheScroll) {
    // The release lands on a picture, where a tap would otherwise be reported, so the table has to
    // get through it with a null delegate.
    _table->setDelegate(nullptr);
    press(onPicture(0));
    _touch.ended(0, onPicture(0));
    EXPECT_TRUE(_taps.calls.empty());
    EXPECT_FALSE(_table->isDragging());
}

}  // namespace
