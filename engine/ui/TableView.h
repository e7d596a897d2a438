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
#include "engine/ui/TableViewCell.h"
#include "engine/ui/TableViewDataSource.h"
#include "engine/ui/TableViewDelegate.h"

#include <sys/types.h>

#include <map>
#include <vector>

namespace velk {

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
    // A table that was never loaded loads itself when it enters the stage, so its cells show
    // without an explicit reloadData().
    void onEnter() override;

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
