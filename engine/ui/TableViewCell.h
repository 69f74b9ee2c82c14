#pragma once

#include <sys/types.h>

#include "scene/Node.h"

namespace engine {

// A row (or column) of a TableView, placed by its bottom-left corner and reused once it
// scrolls out of sight.
class TableViewCell : public Node {
public:
    static constexpr ssize_t kInvalidIndex = -1;

    static TableViewCell* create();

    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Forgets the index when the cell goes to the reuse queue.
    void reset() { _idx = kInvalidIndex; }

protected:
    TableViewCell() = default;

private:
    ssize_t _idx = kInvalidIndex;
};

}  // namespace engine
