#pragma once

#include "ui/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

// Told about taps and highlights of a TableView's cells, and about cells leaving for reuse.
class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

}  // namespace engine
