// The achievements tab of the info dialog: a table view of pooled items.

#include "config/formatTableText.h"
#include "config/getFixedText.h"
#include "config/getLanguageText.h"
#include "dialog/DialogLayout.h"
#include "dialog/LayoutLookup.h"
#include "dialog/SectionRefresh.h"
#include "dialog/WidgetText.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"
#include "screens/InfoDialog.h"
#include "screens/InfoDialogParts.h"

#include "engine/ui/Text.h"

#include <algorithm>

using namespace InfoDialogParts;

namespace {

// tableCellSizeForIndex gives this size for each row. The table is 500 by 715, so one column fills
// its width and a little over four rows fit its height. fillAchvItem places items at x 250, the
// middle of this width, so the two numbers must change together.
const velk::Size kAchvCellSize(500, 165);

}  // namespace

// Picks the counter that the row's target_type refers to and caps it at the row's target. An
// unknown id counts as no progress. It needs no dialog, which lets updateAchvProgress stay static
// too.
int InfoDialog::getAchvProgress(int id) {
    const csvachievement_s* row = achievements()->GetByID(id);
    if (row == nullptr) return 0;
    AchvData* achv = AchvData::CreateInstance();
    int progress = 0;
    switch (row->target_type) {
    case 1: progress = SectionData::CreateInstance()->getMaxPassSection(); break;
    case 2: progress = achv->getThreeStarTimes(); break;
    case 3: progress = achv->getGameTimes(); break;
    case 4: progress = achv->getSpecialEffTimes(); break;
    case 5: progress = achv->getSkillTimes(); break;
    case 6: progress = UserData::CreateInstance()->getEndlessBestLv(); break;
    case 7: progress = achv->getChallengeModeTimes(); break;
    case 8: progress = achv->getFailTimes(); break;
    case 9: progress = achv->getCrushBall(); break;
    case 12: progress = achv->getSlotTimes(); break;
    case 13: progress = achv->getGiftNum(); break;
    case 14: progress = SkillData::CreateInstance()->getTotalSkillLevel(); break;
    case 15: progress = SkillData::CreateInstance()->getMaxSkillLevel(); break;
    // Types without a case, such as 10 and 11, report no progress and skip the cap below.
    default: return 0;
    }
    // The cap is what lets updateAchvProgress and fillAchvItem test for completion with ==. With a
    // target of 50 and a counter of 73 the result is 50, which equals the target; uncapped, the
    // test would miss it.
    return std::min(progress, row->target_num);
}

// Only sets the finished flag and does not clear it, so a counter that later drops leaves an
// achievement finished.
void InfoDialog::updateAchvProgress() {
    AchvData* achv = AchvData::CreateInstance();
    for (int id : achievements()->GetIDs())
        if (getAchvProgress(id) == achievements()->Gettarget_num(id)) achv->setAchvFinished(id, true);
}

// Builds the row order: claimable achievements first, unfinished ones next, rewarded ones last.
// Claimable ids are pushed to the front one by one and so end up descending, while the other two
// groups stay ascending. With ids 1 to 5, where 1 is rewarded and 2 and 4 are claimable, the order
// becomes 4, 2, 3, 5, 1.
void InfoDialog::sortAchvId() {
    updateAchvProgress();
    const std::vector<int> ids = sortedIds(achievements()->GetIDs());
    achvOrder = ids;
    AchvData* achv = AchvData::CreateInstance();
    // Walk the ids, not the order being rearranged.
    for (int id : ids) {
        auto at = std::find(achvOrder.begin(), achvOrder.end(), id);
        if (at == achvOrder.end()) continue;
        const bool rewarded = achv->getRewardedAchv(id);
        if (achv->getAchvFinished(id) && !rewarded) {
            // The erase invalidates the iterator, so the id is put back through a fresh begin().
            achvOrder.erase(at);
            achvOrder.insert(achvOrder.begin(), id);
        } else if (rewarded) {
            achvOrder.erase(at);
            achvOrder.push_back(id);
        }
    }
}

// The tab number is stored before the lock check, so a locked tab still counts as the shown one,
// but no table is built for it.
void InfoDialog::showAchvWidget() {
    shownTab = 2;
    if (!selectTab(chkAchv, MODULE_ACHIEVEMENTS, getFixedText(956, "Achievement"), unlockText(6))) return;
    // The order has to exist before reloadData, because the row count and the cell contents are
    // both read from achvOrder.
    sortAchvId();
    achvTable = velk::TableView::create(this, velk::Size(500, 715));
    achvTable->setDelegate(this);
    achvTable->setDirection(velk::ScrollView::Direction::VERTICAL);
    achvTable->setVerticalFillOrder(velk::TableView::VerticalFillOrder::TOP_DOWN);
    achvTable->setBounceable(false);
    centreOnFrame(achvTable, content, frame);
    content->addChild(achvTable);
    achvTable->reloadData();
}

velk::Size InfoDialog::tableCellSizeForIndex(velk::TableView*, ssize_t) { return kAchvCellSize; }

velk::Size InfoDialog::cellSizeForTable(velk::TableView*) { return velk::Size::ZERO; }

ssize_t InfoDialog::numberOfCellsInTableView(velk::TableView*) {
    return static_cast<ssize_t>(achvOrder.size());
}

// Hands out a pooled item if there is one, otherwise loads a new one from the layout. A pooled
// item still shows its previous achievement, so it must go through fillAchvItem; the result can be
// null if the layout gives nothing.
velk::RefPtr<velk::Widget> InfoDialog::takeAchvItem() {
    if (achvPool.empty()) return velk::RefPtr<velk::Widget>(DialogLayout::itemTemplate(kAchvItem, "bg"));
    // The caller's handle keeps the item alive once the pool lets it go.
    velk::RefPtr<velk::Widget> item = achvPool.back();
    achvPool.pop_back();
    return item;
}

// Adds an item to the cell without looking for an old one, relying on tableCellWillRecycle to have
// emptied a reused cell. An index outside achvOrder yields a cell without an item.
velk::TableViewCell* InfoDialog::tableCellAtIndex(velk::TableView* table, ssize_t idx) {
    velk::TableViewCell* cell = table != nullptr ? table->dequeueCell() : nullptr;
    if (cell == nullptr) cell = velk::TableViewCell::create();
    if (idx < 0 || idx >= static_cast<ssize_t>(achvOrder.size())) return cell;
    velk::RefPtr<velk::Widget> item = takeAchvItem();
    if (item == nullptr) return cell;
    cell->addChild(item.get());
    fillAchvItem(item.get(), achvOrder[static_cast<size_t>(idx)]);
    return cell;
}

void InfoDialog::tableCellWillRecycle(velk::TableView*, velk::TableViewCell* cell) {
    if (cell == nullptr) return;
    // A copy: the items leave the cell while we walk.
    const std::vector<velk::RefPtr<velk::Node>> children(cell->getChildren().begin(),
                                                         cell->getChildren().end());
    for (const velk::RefPtr<velk::Node>& child : children) {
        auto* item = dynamic_cast<velk::Widget*>(child.get());
        if (item == nullptr) continue;
        // The pool takes its reference before the item leaves the cell, so the item outlives its
        // removal and can be handed out again by takeAchvItem.
        achvPool.emplace_back(item);
        item->removeFromParent();
    }
}

// Writes one achievement into an item that may have shown another before. Visibility and touch are
// therefore set in both directions rather than only switched on.
void InfoDialog::fillAchvItem(velk::Widget* item, int id) {
    const csvachievement_s* row = achievements()->GetByID(id);
    if (row == nullptr) return;
    // achvReceiveTouch reads the achievement's id back from this tag.
    item->setTag(id);
    const velk::Size& size = item->getContentSize();
    item->setPosition(250, size.height / 2);
    if (auto* des = LayoutLookup::get<velk::Text>(item, "des", kAchvItem)) {
        des->ignoreContentAdaptWithSize(false);
        des->setString(formatTableText(getLanguageText(row->des), {row->target_num}));
        if (!chinese()) des->setFontName(kFont);
        des->setPositionX(des->getContentSize().width / 2 + 150);
    }
    AchvData* achv = AchvData::CreateInstance();
    const int progress = getAchvProgress(id);
    // Must come before the finished flag is read below, so a target reached since the last sort
    // can be claimed at once.
    if (progress == row->target_num) achv->setAchvFinished(id, true);
    auto* text = LayoutLookup::get<velk::Text>(item, "progress", kAchvItem);
    if (text != nullptr) {
        text->setString(number("%d/%d", progress, row->target_num));
        text->setFontName(kFont);
    }
    if (velk::Node* num = LayoutLookup::get<velk::Node>(item, "gold/num", kAchvItem))
        WidgetText::set(num, number("%d", row->reward_num));
    showRewardIcon(item->getChildByName("gold"), row->reward_type);

    auto* receive = LayoutLookup::get<velk::Widget>(item, "btn_receive", kAchvItem);
    velk::Node* completed = item->getChildByName("completed");
    velk::Node* received = item->getChildByName("received");
    velk::Node* tick = item->getChildByName("tick");
    const bool rewarded = achv->getRewardedAchv(id);
    // An item is in one of three states: claimable shows the button and "completed", rewarded
    // shows "received" and the tick, and otherwise the progress text such as 3/10 is visible.
    const bool claimable = !rewarded && achv->getAchvFinished(id);
    show(receive, claimable);
    show(completed, claimable);
    show(received, rewarded);
    show(tick, rewarded);
    show(text, !rewarded && !claimable);
    if (receive != nullptr) {
        receive->setTouchEnabled(claimable);
        receive->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { achvReceiveTouch(s, t); });
    }
}

void InfoDialog::achvReceiveTouch(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    // The redraw below hands this item back to the pool; hold it until the flight has started.
    velk::RefPtr<velk::Widget> item(senderItem(sender));
    if (item == nullptr) return;
    const int id = item->getTag();
    AchvData* achv = AchvData::CreateInstance();
    // Checked against the stored flags, so a second tap on a paid achievement gives nothing.
    if (achv->getRewardedAchv(id) || !achv->getAchvFinished(id)) return;
    getReward(achievements()->Getreward_type(id), achievements()->Getreward_num(id));
    // Stored before the row is redrawn, since fillAchvItem reads this flag to swap the button for
    // the tick.
    achv->setRewardedAchv(id, true);
    flyCoins(item.get());
    auto at = std::find(achvOrder.begin(), achvOrder.end(), id);
    // The row is redrawn where it stands. It moves to the end of the list only when sortAchvId
    // next runs.
    if (achvTable != nullptr && at != achvOrder.end()) achvTable->updateCellAtIndex(at - achvOrder.begin());
    updataTips();
    if (SectionRefresh* map = SectionRefresh::find()) map->updataTips();
}
