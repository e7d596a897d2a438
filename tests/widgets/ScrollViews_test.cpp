/*
 * Drives TableView and ListView through the test engine and checks which cells or items exist,
 * where they lie and how far the content has moved. Rows is both data source and delegate of a
 * table, so each test changes an offset, a row count or a touch and then reads back what Rows
 * logged. ListView tests hold real child widgets instead and compare positions and the inner
 * container's offset. In both, y grows upwards: an offset of 0 shows the bottom of the content,
 * and view height minus content height shows its top. Counters and logs have to be reset after the
 * set-up, because loading a table already fills them.
 */
#include "tests/support/EngineTest.h"
#include "tests/widgets/WidgetTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/TableView.h"

#include <map>
#include <set>
#include <vector>

namespace velk {
namespace {

using Type = Widget::TouchEventType;

// Cells of 100 px, except every fifth one of 200 px; counts every call the table makes.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // The count stays public and changeable, so a test can shrink the data and reload the same
    // table.
    explicit Rows(ssize_t count) : count(count) {}

    // Indices 4, 9, 14 and so on are the tall ones, so five cells in a row always add up to 600.
    // The uneven heights make a table that assumes one fixed size give wrong offsets.
    Size tableCellSizeForIndex(TableView*, ssize_t idx) override {
        return Size(300, idx % 5 == 4 ? 200.0f : 100.0f);
    }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t idx) override {
        // A null result means that the free list is empty, and only then is a cell created. The
        // two counters thereby separate real recycling from new allocations.
        TableViewCell* cell = table->dequeueCell();
        if (cell) ++reused;
        else cell = TableViewCell::create(), ++created;
        asked.push_back(idx);
        return cell;
    }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    void tableCellWillRecycle(TableView*, TableViewCell* cell) override {
        // The index is read inside the callback, so the table must still have it set on the cell
        // when it announces the recycling.
        recycled.push_back(cell->getIdx());
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }

    ssize_t count;
    int created = 0;
    int reused = 0;
    std::vector<ssize_t> asked;
    std::vector<ssize_t> recycled;
    std::vector<ssize_t> touched;
};

// Relies on cellAtIndex giving null for an index without a live cell. The count is just an upper
// bound for the probe and may exceed the number of rows, as after a reload with fewer of them.
std::set<ssize_t> visibleIndices(TableView* table, ssize_t count) {
    std::set<ssize_t> shown;
    for (ssize_t i = 0; i < count; ++i)
        if (table->cellAtIndex(i)) shown.insert(i);
    return shown;
}

class TableViewTest : public EngineTest {
protected:
    // The fill order and bouncing are set before the table enters the scene, since entering can
    // already load it. The explicit reloadData then loads again, so the logs may name an index
    // twice; tests that look at them clear them first.
    TableView* makeTable(Rows& rows, TableView::VerticalFillOrder order) {
        TableView* table = TableView::create(&rows, Size(300, 250));
        table->setDelegate(&rows);
        table->setVerticalFillOrder(order);
        table->setBounceable(false);
        scene->addChild(table);
        table->reloadData();
        return table;
    }
};

TEST_F(TableViewTest, FillOrderPlacesCellZeroAtTheBottomOrTheTop) {
    Rows rows(10);  // heights 100 x4, 200, 100 x4, 200 = 1200
    TableView* bottomUp = makeTable(rows, TableView::VerticalFillOrder::BOTTOM_UP);
    EXPECT_EQ(bottomUp->getInnerContainerSize().height, 1200);
    EXPECT_EQ(bottomUp->offsetFromIndex(0).y, 0);
    // Cells 0 to 4 lie below it: 4 x 100 + 200 = 600.
    EXPECT_EQ(bottomUp->offsetFromIndex(5).y, 600);
    Rows other(10);
    TableView* topDown = makeTable(other, TableView::VerticalFillOrder::TOP_DOWN);
    // The offset names a cell's lower edge, so the topmost cell starts at 1200 - 100 = 1100, not
    // at 1200.
    EXPECT_EQ(topDown->offsetFromIndex(0).y, 1100);
    EXPECT_EQ(topDown->offsetFromIndex(4).y, 600);  // the tall one: 600..800
    // A fresh top-down table shows its first cells: the offset keeps the top edge in view.
    EXPECT_EQ(topDown->getContentOffset().y, 250 - 1200);
    // The view covers 950..1200 of the content. Cells 0 and 1 fill 1000..1200, and cell 2
    // (900..1000) counts although only its upper half shows.
    EXPECT_EQ(visibleIndices(topDown, 10), (std::set<ssize_t>{0, 1, 2}));
    // A bottom-up table also starts at the top edge of its content, where the highest indices lie:
    // cell 9 at 1000..1200 and cell 8 at 900..1000.
    EXPECT_EQ(visibleIndices(bottomUp, 10), (std::set<ssize_t>{8, 9}));
}

TEST_F(TableViewTest, ScrolledOutCellsAreRecycledAndReused) {
    Rows rows(30);
    TableView* table = makeTable(rows, TableView::VerticalFillOrder::BOTTOM_UP);
    table->setContentOffset(Vec2(0, 0));  // bottom: cells 0..2 (0..300 covers 0..250)
    EXPECT_EQ(visibleIndices(table, 30), (std::set<ssize_t>{0, 1, 2}));
    // The baseline is taken after this first jump, because makeTable leaves the table at the upper
    // end and the way down may still create cells.
    int createdAtStart = rows.created;
    rows.recycled.clear();
    rows.reused = 0;

    // A negative offset pulls the content down, so -400 puts content height 400 at the view's
    // lower edge.
    table->setContentOffset(Vec2(0, -400));  // view 400..650: cells 4 (400..600) and 5 (600..700)
    EXPECT_EQ(visibleIndices(table, 30), (std::set<ssize_t>{4, 5}));
    EXPECT_EQ(std::set<ssize_t>(rows.recycled.begin(), rows.recycled.end()), (std::set<ssize_t>{0, 1, 2}));
    EXPECT_EQ(rows.created, createdAtStart);  // both new cells came out of the free list
    EXPECT_EQ(rows.reused, 2);
    // Three cells went into the free list and two came out again, which leaves 3 - 2 = 1.
    EXPECT_EQ(table->getFreeCellCount(), 1u);
}

TEST_F(TableViewTest, ReloadRecyclesEveryVisibleCellFirst) {
    Rows rows(10);
    TableView* table = makeTable(rows, TableView::VerticalFillOrder::TOP_DOWN);
    rows.recycled.clear();
    rows.asked.clear();
    table->reloadData();
    // Comparing as sets ignores the order of the calls and repeated indices; just which rows were
    // involved matters.
    EXPECT_EQ(std::set<ssize_t>(rows.recycled.begin(), rows.recycled.end()), (std::set<ssize_t>{0, 1, 2}));
    EXPECT_EQ(std::set<ssize_t>(rows.asked.begin(), rows.asked.end()), (std::set<ssize_t>{0, 1, 2}));
    rows.count = 1;  // fewer rows: what is left is laid out again and clamped
    table->reloadData();
    // The probe still runs to 10, so rows 1 to 9, which no longer exist, must come back as null
    // and not as leftover cells.
    EXPECT_EQ(visibleIndices(table, 10), (std::set<ssize_t>{0}));
    // One row of 100 is shorter than the view of 250, so nothing is left to scroll and the old
    // offset of -950 may not survive.
    EXPECT_EQ(table->getContentOffset().y, 0);
}

TEST_F(TableViewTest, OffsetIsClampedWithoutBounce) {
    Rows rows(10);
    TableView* table = makeTable(rows, TableView::VerticalFillOrder::BOTTOM_UP);
    // The allowed range is 250 - 1200 = -950 up to 0. The cases lie inside it, above it, far below
    // it and exactly on its lower limit, which must be kept unchanged.
    const struct {
        float asked;
        float expected;
    } cases[] = {{-500, -500}, {100, 0}, {-5000, 250 - 1200}, {-950, -950}};
    for (const auto& c : cases) {
        table->setContentOffset(Vec2(0, c.asked));
        EXPECT_EQ(table->getContentOffset().y, c.expected) << "asked " << c.asked;
    }
}

TEST_F(TableViewTest, TapTouchesTheCellDragScrollsWithoutTouching) {
    Rows rows(10);
    TableView* table = makeTable(rows, TableView::VerticalFillOrder::BOTTOM_UP);
    table->setContentOffset(Vec2(0, 0));
    // With the offset at 0, view and content heights agree, so the tap at y 150 falls into cell 1.
    engine.tap(Vec2(150, 150));  // cell 1 spans 100..200
    EXPECT_EQ(rows.touched, (std::vector<ssize_t>{1}));

    engine.touchBegan(0, Vec2(150, 50));
    engine.touchMoved(0, Vec2(150, 20));
    engine.touchMoved(0, Vec2(150, 10));
    engine.touchEnded(0, Vec2(150, 10));
    EXPECT_EQ(rows.touched.size(), 1u);
    // The finger went from 50 to 10, and the full 40 counts from where it first touched, not from
    // where the drag was recognised.
    EXPECT_EQ(table->getContentOffset().y, -40);  // pulled down: the content above comes into view

    engine.touchBegan(0, Vec2(150, 20));
    engine.touchMoved(0, Vec2(150, 60));
    engine.touchMoved(0, Vec2(150, 120));
    engine.touchEnded(0, Vec2(150, 120));
    // From -40 a push of 100 upwards would give 60, which lies beyond the limit of 0.
    EXPECT_EQ(table->getContentOffset().y, 0);  // pushed past the bottom: clamped
    EXPECT_EQ(rows.touched.size(), 1u);
}

TEST_F(TableViewTest, ATableNeverLoadedLoadsItselfWhenItEntersTheStage) {
    Rows rows(10);
    TableView* table = TableView::create(&rows, Size(300, 250));
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    EXPECT_TRUE(rows.asked.empty());  // nothing asked before the owner has set the table up
    // Holds a reference of its own, so that taking the table out of the scene further down does
    // not destroy it.
    RefPtr<TableView> kept(table);
    scene->addChild(table);
    EXPECT_EQ(visibleIndices(table, 10), (std::set<ssize_t>{0, 1, 2}));

    // Once loaded, entering again (a pushed scene popped, a re-parenting) asks nothing new.
    rows.asked.clear();
    // Passing false removes the table without clean-up, as in a re-parenting, so its loaded cells
    // are expected to stay usable.
    table->removeFromParentAndCleanup(false);
    scene->addChild(table);
    EXPECT_TRUE(rows.asked.empty());
}

class ListViewTest : public EngineTest {
protected:
    // Because of the middle anchor, the expected positions in these tests are centres: an item 100
    // high at the top of a view of 300 sits at y 250.
    Widget* item(float w, float h, int tag) {
        Widget* widget = Widget::create();  // anchor in the middle, as designers make items
        widget->setContentSize(Size(w, h));
        widget->setTag(tag);
        return widget;
    }
};

TEST_F(ListViewTest, ItemsStackFromTheTopWithMarginAndCentredAtOnce) {
    ListView* list = ListView::create();
    list->setContentSize(Size(500, 300));
    list->setItemsMargin(15);
    list->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    scene->addChild(list);
    list->pushBackCustomItem(item(400, 100, 1));
    list->pushBackCustomItem(item(300, 100, 2));
    list->insertCustomItem(item(200, 50, 3), 1);
    // Order 1, 3, 2; inner height 100 + 15 + 50 + 15 + 100 = 280 < 300, so the view height.
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getItem(1)->getTag(), 3);
    EXPECT_EQ(list->getIndex(list->getItem(2)), 2);
    EXPECT_EQ(list->getInnerContainerSize().height, 300);
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(250, 250));
    // Below the first item (100) and one margin (15), half of the item's own height of 50 brings
    // the centre to 160.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(250, 300 - 100 - 15 - 25));
    // The 180 above it are 100 + 15 + 50 + 15, so the centre lies at 120.
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(250, 300 - 180 - 50));

    list->removeItem(0);
    EXPECT_EQ(list->getItem(0)->getTag(), 3);
    // Item 3 is now the topmost and 50 high, so its centre moves to 300 - 25 = 275 without a frame
    // being run.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(250, 275));
    // A widget that was never added has no index, and the answer is -1 rather than some
    // neighbour's position.
    EXPECT_EQ(list->getIndex(item(1, 1, 9)), -1);
    EXPECT_EQ(list->getItemByTag(2), list->getItem(1));
    EXPECT_EQ(list->getItemByTag(1), nullptr);
}

TEST_F(ListViewTest, TakingAllItemsOutKeepsThemForCallersHoldingThem) {
    ListView* list = ListView::create();
    list->setContentSize(Size(500, 300));
    scene->addChild(list);
    // This reference keeps the item alive once the list lets go of it; without it the later checks
    // could read a destroyed widget.
    RefPtr<Widget> kept(item(100, 100, 1));
    list->pushBackCustomItem(kept.get());
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(kept->getParent(), nullptr);
    list->pushBackCustomItem(kept.get());  // back in, as a pool does
    EXPECT_EQ(list->getItems().size(), 1u);
}

TEST_F(ListViewTest, NodeRemovalsKeepTheItemListInStep) {
    ListView* list = ListView::create();
    list->setContentSize(Size(500, 300));
    scene->addChild(list);
    for (int i = 0; i < 3; ++i) list->pushBackCustomItem(item(500, 100, i));

    // Removal through the general node call must update the item list just as removeItem does.
    list->removeChild(list->getItem(0));
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(0)->getTag(), 1);
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(250, 250));  // moved up at once

    RefPtr<Widget> gone(list->getItem(1));
    // Here the item leaves by itself, and the list is checked only after the next push: the
    // removed item must be neither counted nor given space.
    gone->removeFromParent();  // behind the list's back
    list->pushBackCustomItem(item(500, 100, 7));
    ASSERT_EQ(list->getItems().size(), 2u);
    EXPECT_EQ(list->getItem(1)->getTag(), 7);
    // One item of 100 lies above, so the centre is 300 - 100 - 50 = 150. A gap left for the
    // removed item would put it at 50.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(250, 150));

    list->removeAllChildren();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getItemByTag(7), nullptr);
    list->pushBackCustomItem(item(500, 100, 8));
    // The new item starts at the top again, so the removed ones have left no height behind.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(250, 250));
}

TEST_F(ListViewTest, JumpPutsTheItemsLowerLeftCornerAtTheViewsLowerLeft) {
    ListView* list = ListView::create();
    list->setContentSize(Size(500, 300));
    list->setItemsMargin(10);
    scene->addChild(list);
    for (int i = 0; i < 10; ++i) list->pushBackCustomItem(item(500, 100, i));
    // Inner height 10 x 100 + 9 x 10 = 1090; item 3's lower edge lies at 1090 - 4 x 100 - 3 x 10.
    list->jumpToItem(3, Vec2::ZERO, Vec2::ZERO);
    // Both corners are compared in world space, which makes the check independent of anchors and
    // of where the list stands. Item 3's lower edge is at 660, so the container has to move to
    // -660, inside its range of -790..0.
    Vec2 corner = list->getItem(3)->convertToWorldSpace(Vec2::ZERO);
    Vec2 viewCorner = list->convertToWorldSpace(Vec2::ZERO);
    EXPECT_FLOAT_EQ(corner.x, viewCorner.x);
    EXPECT_FLOAT_EQ(corner.y, viewCorner.y);
    // The last item cannot reach the bottom-left: the jump stops at the end of the range.
    list->jumpToItem(9, Vec2::ZERO, Vec2::ZERO);
    // Item 9 has its lower edge at 1090 - 1000 - 90 = 0, so the container ends at 0, the upper
    // limit of its range.
    EXPECT_EQ(list->getInnerContainerPosition().y, 0);
}

TEST_F(ListViewTest, DragStartingOnAButtonScrollsAndCancelsTheButton) {
    ListView* list = ListView::create();
    list->setContentSize(Size(500, 300));
    scene->addChild(list);
    std::vector<Type> phases;
    for (int i = 0; i < 10; ++i) {
        Button* button =
            Button::create(testing::solidFrame("row.png", 500, 100), "", "", TextureResType::PLIST);
        // All ten buttons write into one log, so the first and last entries describe the whole
        // gesture whichever button was hit.
        button->addTouchEventListener([&phases](Ref*, Type type) { phases.push_back(type); });
        list->pushBackCustomItem(button);
    }
    float start = list->getInnerContainerPosition().y;
    engine.touchBegan(0, Vec2(250, 100));
    engine.touchMoved(0, Vec2(250, 140));
    engine.touchMoved(0, Vec2(250, 200));
    engine.touchEnded(0, Vec2(250, 200));
    EXPECT_GT(list->getInnerContainerPosition().y, start);
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.front(), Type::BEGAN);
    // The press is taken back once the list scrolls, so letting go over a button does not count as
    // a click.
    EXPECT_EQ(phases.back(), Type::CANCELED);
    // A plain tap still reaches the button.
    phases.clear();
    engine.tap(Vec2(250, 150));
    EXPECT_EQ(phases.back(), Type::ENDED);
}

TEST_F(ListViewTest, NonSwallowingItemStillKeepsTheTouchFromWhatLiesBelow) {
    Widget* below = testing::touchBox(0, 0, 720, 1280);
    scene->addChild(below);
    int belowTouches = 0;
    // Counts every phase, so the zero at the end means that the widget below did not even get a
    // BEGAN.
    below->addTouchEventListener([&belowTouches](Ref*, Type) { ++belowTouches; });
    ListView* list = ListView::create();
    list->setContentSize(Size(500, 300));
    scene->addChild(list, 1);
    int ended = 0;
    for (int i = 0; i < 10; ++i) {
        Button* button =
            Button::create(testing::solidFrame("row.png", 500, 100), "", "", TextureResType::PLIST);
        button->setSwallowTouches(false);  // as the map's level buttons
        button->addTouchEventListener([&ended](Ref*, Type type) { ended += type == Type::ENDED; });
        list->pushBackCustomItem(button);
    }
    float start = list->getInnerContainerPosition().y;
    engine.touchBegan(0, Vec2(250, 100));
    engine.touchMoved(0, Vec2(250, 150));
    engine.touchMoved(0, Vec2(250, 180));
    engine.touchEnded(0, Vec2(250, 180));
    // The finger moves from 100 to 180. If the drag reached the list both through the button and
    // directly, it would add 160 instead of 80. The start of -700 leaves enough room that no
    // clamping can hide this.
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, start + 80);  // moved once, not twice
    EXPECT_EQ(ended, 0);
    engine.tap(Vec2(250, 150));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(belowTouches, 0);
}

TEST_F(ListViewTest, NestedListWithTouchOffLeavesTheDragToTheOuterList) {
    ListView* outer = ListView::create();
    outer->setContentSize(Size(500, 300));
    scene->addChild(outer);
    for (int i = 0; i < 3; ++i) outer->pushBackCustomItem(item(500, 100, i));
    ListView* inner = ListView::create();
    inner->setContentSize(Size(400, 200));
    // The inner list has 4 x 100 of content in a view of 200 and could scroll, so its standing
    // still comes from this switch alone.
    inner->setTouchEnabled(false);
    for (int i = 0; i < 4; ++i) {
        Button* line =
            Button::create(testing::solidFrame("line.png", 400, 100), "", "", TextureResType::PLIST);
        inner->pushBackCustomItem(line);
    }
    outer->insertCustomItem(inner, 1);
    float outerStart = outer->getInnerContainerPosition().y;
    float innerStart = inner->getInnerContainerPosition().y;
    // Drag upwards over the nested list (it sits 100..300 below the outer top).
    Vec2 on = inner->convertToWorldSpace(Vec2(200, 100));
    // The point is the middle of the inner list and is converted only after the insertion, since
    // its world position depends on the outer layout.
    engine.touchBegan(0, on);
    engine.touchMoved(0, on + Vec2(0, 30));
    engine.touchMoved(0, on + Vec2(0, 60));
    engine.touchEnded(0, on + Vec2(0, 60));
    // The outer content is 3 x 100 + 200 = 500 high, so it starts at -200 and a drag of 60 stays
    // within the range.
    EXPECT_FLOAT_EQ(outer->getInnerContainerPosition().y, outerStart + 60);
    EXPECT_FLOAT_EQ(inner->getInnerContainerPosition().y, innerStart);
}

TEST_F(ListViewTest, WheelScrollsTheListUnderThePointer) {
    ListView* list = ListView::create();
    list->setContentSize(Size(500, 300));
    scene->addChild(list);
    for (int i = 0; i < 10; ++i) list->pushBackCustomItem(item(500, 100, i));
    float start = list->getInnerContainerPosition().y;
    EXPECT_TRUE(ScrollView::dispatchMouseWheel(scene, Vec2(250, 150), 1.0f));
    EXPECT_GT(list->getInnerContainerPosition().y, start);
    // The point lies outside the 500 x 300 box, and the result tells the caller that no list used
    // the wheel.
    EXPECT_FALSE(ScrollView::dispatchMouseWheel(scene, Vec2(600, 600), 1.0f));
}

}  // namespace
}  // namespace velk
