#pragma once

// One row of a table view: a plain node the data source fills. The table sets its index while
// it is shown and resets it when the cell goes back for reuse.

#include "engine/core/Node.h"

#include <sys/types.h>

namespace velk {

class TableViewCell : public Node {
public:
    static TableViewCell* create();
    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t idx) { _idx = idx; }
    // Back to "not in use" (the table calls it when recycling).
    void reset() { _idx = -1; }

private:
    ssize_t _idx = -1;
};

}  // namespace velk
