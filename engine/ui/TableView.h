#pragma once

// A vertical scroll view that asks a data source for its cells and keeps only the visible ones
// on the container: cells that scroll out are handed back through tableCellWillRecycle and kept
// for dequeueCell(). Cell 0 sits at the top (TOP_DOWN) or at the bottom (BOTTOM_UP). Per-index
// sizes come from tableCellSizeForIndex, whose default asks cellSizeForTable.
//
// The data source and delegate are not owned and must outlive the table (the usual owner is the
// layer or dialog that holds the table as a child). Offsets are those of ScrollView: (0, 0)
// shows the bottom of the content, and with bouncing off every offset is clamped.

#include "engine/ui/ScrollView.h"

#include <sys/types.h>

#include <map>
#include <vector>

namespace velk {

class TableView;

// One row of a table: a plain node the data source fills.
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

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t /*idx*/) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView*) { return Size::ZERO; }
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
    // A visible cell is about to leave the container for reuse (scrolled out or reloaded).
    virtual void tableCellWillRecycle(TableView*, TableViewCell*) {}
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView*, TableViewCell*) {}
    virtual void tableCellUnhighlight(TableView*, TableViewCell*) {}
};

class TableView : public ScrollView {
public:
    enum class VerticalFillOrder { TOP_DOWN, BOTTOM_UP };

    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize);
    bool init() override;

    void setDataSource(TableViewDataSource* dataSource) { _dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDelegate(TableViewDelegate* delegate) { _delegate = delegate; }
    TableViewDelegate* getDelegate() const { return _delegate; }
    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _fillOrder; }
    void setBounceable(bool bounceable) { setBounceEnabled(bounceable); }

    // Recycles every visible cell, asks the data source again and refills the view.
    void reloadData();
    // Asks the data source again for one visible cell.
    void updateCellAtIndex(ssize_t idx);
    // The visible cell with that index, or null.
    TableViewCell* cellAtIndex(ssize_t idx) const;
    // A recycled cell to fill, or null (then the data source creates one).
    TableViewCell* dequeueCell();

    void setViewSize(const Size& size) { setContentSize(size); }
    const Size& getViewSize() const { return getContentSize(); }
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 getContentOffset() const { return getInnerContainerPosition(); }
    Vec2 minContainerOffset() const { return getMinContainerOffset(); }
    Vec2 maxContainerOffset() const { return getMaxContainerOffset(); }

    // Lower-left corner of cell [idx] in the container.
    Vec2 offsetFromIndex(ssize_t idx) const;
    size_t getFreeCellCount() const { return _freeCells.size(); }

    void setContentSize(const Size& size) override;

protected:
    void onInnerContainerMoved() override;
    void onPress(const Vec2& worldPoint) override;
    void onTap(const Vec2& worldPoint) override;
    void onDragStarted() override;
    Widget* createCloneInstance() const override;
    void copyClonedChildren(const Widget*) override {}

private:
    void computeOffsets();
    void refreshVisibleCells();
    void recycle(ssize_t idx);
    TableViewCell* cellAtWorldPoint(const Vec2& worldPoint) const;
    void unhighlight();

    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _delegate = nullptr;
    VerticalFillOrder _fillOrder = VerticalFillOrder::BOTTOM_UP;
    std::vector<float> _offsets;  // start of each cell from the fill edge; one extra at the end
    std::map<ssize_t, RefPtr<TableViewCell>> _usedCells;
    std::vector<RefPtr<TableViewCell>> _freeCells;
    RefPtr<TableViewCell> _highlighted;
    bool _refreshing = false;
};

}  // namespace velk
