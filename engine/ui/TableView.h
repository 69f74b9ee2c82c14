#pragma once

#include <sys/types.h>

#include <set>
#include <vector>

#include "base/Vector.h"
#include "ui/ScrollView.h"
#include "ui/ScrollViewDelegate.h"

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

// A scroll view of cells stacked along its direction, made by a data source. Only the cells
// meeting the view exist, as children of the container; the others wait in a reuse queue.
// Vertically, cell 0 is the lowest unless the fill order is top-down, and the first layout
// shows the top of the content.
//
// A touch highlights the cell under it; once the touch becomes a scroll the cell loses the
// highlight, otherwise lifting the finger inside the view reports the cell as touched.
class TableView : public ScrollView, public ScrollViewDelegate {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;
    ~TableView() override;

    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* delegate) { _tableViewDelegate = delegate; }
    TableViewDelegate* getDelegate() const { return _tableViewDelegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }

    // Asks the data source again for the count, the sizes and the cells in sight.
    void reloadData();
    // A cell from the reuse queue, or null.
    TableViewCell* dequeueCell();
    // The cell shown at that index, or null when it is not in sight.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // Asks the data source for that cell again.
    void updateCellAtIndex(ssize_t idx);

    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onExit() override;

protected:
    TableView() = default;

    TableViewCell* getTouchedCell() const { return _touchedCell; }
    void setTouchedCell(TableViewCell* cell);

private:
    ssize_t cellCount() const { return static_cast<ssize_t>(_cellPositions.size()) - 1; }
    bool isHorizontal() const { return getDirection() == Direction::HORIZONTAL; }
    void updateCellPositions();
    void updateContentSize();
    // Where along the stacking axis a container point lies, from the start of cell 0.
    float stackingCoordinate(const Vec2& containerPoint) const;
    ssize_t indexAtPoint(const Vec2& containerPoint) const;
    Vec2 offsetFromIndex(ssize_t idx) const;
    void layoutVisibleCells();
    void moveCellOutOfSight(TableViewCell* cell);
    void showCell(ssize_t idx, TableViewCell* cell);

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableViewDelegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::BOTTOM_UP;
    Direction _laidOutDirection = Direction::NONE;

    // Start of each cell along the stacking axis, and the total length last.
    std::vector<float> _cellPositions{0};
    Vector<TableViewCell*> _cellsUsed;
    Vector<TableViewCell*> _cellsFreed;
    std::set<ssize_t> _indices;
    TableViewCell* _touchedCell = nullptr;
};

}  // namespace engine
