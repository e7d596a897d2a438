// The daily tasks tab of the info dialog.

#include "config/formatTableText.h"
#include "config/getFixedText.h"
#include "config/getLanguageText.h"
#include "context/GameContext.h"
#include "dialog/DialogLayout.h"
#include "dialog/LayoutLookup.h"
#include "dialog/SectionRefresh.h"
#include "dialog/WidgetText.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/TaskData.h"
#include "screens/InfoDialog.h"
#include "screens/InfoDialogParts.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace InfoDialogParts;

namespace {

// Passed to each lookup besides loading the model, so a lookup is tied to the layout it searches.
const char* const kTaskItem = "UI/TaskItem.csb";

}  // namespace

// The task id itself is the index into taskMarks. An id below zero or past the end reads as
// unmarked, so callers need not size the vector first.
bool InfoDialog::isTaskMarked(int id) const {
    return id >= 0 && static_cast<size_t>(id) < taskMarks.size() && taskMarks[static_cast<size_t>(id)];
}

// Grows the vector just far enough and fills the gap with false: markTask(3) on an empty vector
// gives four entries, of which only index 3 is true. A negative id is ignored, since the cast to
// size_t would turn it into a huge index.
void InfoDialog::markTask(int id) {
    if (id < 0) return;
    if (static_cast<size_t>(id) >= taskMarks.size()) taskMarks.resize(static_cast<size_t>(id) + 1, false);
    taskMarks[static_cast<size_t>(id)] = true;
}

// Counts marks, not progress, so its answer depends on markTask having run for the other tasks
// first. Ids run from 1 to taskCount - 1, at most 7: a taskCount of 6 looks at ids 1 to 5, a
// taskCount of 12 still stops at 7, and one below 2 gives 0.
int InfoDialog::countTasksCompletedNum() const {
    if (taskCount < 2) return 0;
    const int last = std::min(taskCount - 1, 7);
    int count = 0;
    for (int id = 1; id <= last; ++id)
        if (isTaskMarked(id)) ++count;
    return count;
}

// Completion is tested elsewhere as progress == target_num, so the value must never run past the
// target. An id without a row and an unknown target_type both give 0.
int InfoDialog::getTaskProgress(int id) const {
    const csvtask_s* row = tasks()->GetByID(id);
    if (row == nullptr) return 0;
    TaskData* data = TaskData::CreateInstance();
    int progress = 0;
    switch (row->target_type) {
    case 1: progress = data->getThreeStarsTimes(); break;
    case 2: progress = data->getCompleteTimes(); break;
    case 3: progress = data->getSkillTimes(); break;
    // Yes-or-no tasks give 1 or 0 and skip the cap below.
    case 4: return data->getSpecialEffect() ? 1 : 0;
    case 5: return data->getUseGashapon() ? 1 : 0;
    // Capped too: a counting task aiming below the number of tasks would otherwise pass its
    // target and never be collectable.
    case 7: progress = countTasksCompletedNum(); break;
    default: return 0;
    }
    // With a target of 10, 12 counted times come back as 10, which equals the target and marks the
    // task; 7 stays 7.
    return std::min(progress, row->target_num);
}

// Builds the list from one model item cloned per table row, then leaves order, marks and buttons
// to sortTaskList. When selectTab refuses the tab, no list is built.
void InfoDialog::showTaskWidget() {
    shownTab = 1;
    if (!selectTab(chkTask, MODULE_TASKS, getFixedText(914, "Daily task"), unlockText(4))) return;
    taskList = velk::ListView::create();
    taskList->setContentSize(velk::Size(500, 715));
    taskList->setItemsMargin(15);
    taskList->setGravity(velk::ListView::Gravity::CENTER_HORIZONTAL);
    taskList->setScrollBarOpacity(0);
    centreOnFrame(taskList, content, frame);
    content->addChild(taskList);

    velk::Widget* model = DialogLayout::itemTemplate(kTaskItem, "bg");
    // The list is already on the dialog at this point, so a missing item layout leaves an empty
    // tab.
    if (model == nullptr) return;
    const bool plainFont = !chinese();
    for (int id : sortedIds(tasks()->GetIDs())) {
        const csvtask_s* row = tasks()->GetByID(id);
        velk::Widget* item = model->clone();
        // The tag carries the task id: sortTaskList, updateTaskItem and the touch handlers find
        // the task through it.
        item->setTag(id);
        if (auto* des = LayoutLookup::get<velk::Text>(item, "des", kTaskItem)) {
            des->setString(formatTableText(getLanguageText(row->des), {row->target_num}));
            if (plainFont) des->setFontName(kFont);
            // Comes after the text and font are set, because both change the width. For a
            // centre-anchored text it keeps the left edge at 25: a width of 200 gives x 125.
            des->setPositionX(des->getContentSize().width / 2 + 25);
        }
        if (auto* num = LayoutLookup::get<velk::Node>(item, "gold/num", kTaskItem))
            WidgetText::set(num, number("%d", row->reward_num));
        showRewardIcon(item->getChildByName("gold"), row->reward_type);
        taskList->pushBackCustomItem(item);
    }
    // Has to follow the loop, since it rearranges the items that are in the list by now.
    sortTaskList();
}

// Puts claimable tasks first, unfinished ones next and rewarded ones last, in sortedIds order
// within each group. If task 1 is rewarded, 2 unfinished and 3 claimable, the list reads 3, 2, 1.
void InfoDialog::sortTaskList() {
    if (taskList == nullptr) return;
    const std::vector<int> ids = sortedIds(tasks()->GetIDs());
    // The items are out of the list while they are sorted: hold them.
    const std::vector<velk::RefPtr<velk::Widget>> items = taskList->getItems();
    taskList->removeAllItems();
    // Marks are set before the grouping below reads them. A task that counts completed tasks sees
    // the marks made earlier in this same pass.
    for (int id : ids)
        if (getTaskProgress(id) == tasks()->Gettarget_num(id)) markTask(id);

    TaskData* data = TaskData::CreateInstance();
    // The three conditions used with this exclude each other and together cover every id, so no
    // item is added twice or lost.
    auto append = [&](auto wanted) {
        for (int id : ids) {
            if (!wanted(id)) continue;
            for (const velk::RefPtr<velk::Widget>& item : items)
                if (item->getTag() == id) taskList->pushBackCustomItem(item.get());
        }
    };
    append([&](int id) { return isTaskMarked(id) && !data->getRewardedTask(id); });
    append([&](int id) { return !isTaskMarked(id) && !data->getRewardedTask(id); });
    append([&](int id) { return data->getRewardedTask(id); });
    // Runs after the items are back, because updateTaskItem finds them through the list.
    for (int id : ids) updateTaskItem(id);
}

void InfoDialog::updateTaskItem(int id) {
    if (taskList == nullptr) return;
    velk::Widget* item = taskList->getItemByTag(id);
    const csvtask_s* row = tasks()->GetByID(id);
    if (item == nullptr || row == nullptr) return;
    const int progress = getTaskProgress(id);
    // Checked again here, since a counting task can reach its target through marks made after its
    // own turn in sortTaskList.
    if (progress == row->target_num) markTask(id);

    auto* text = LayoutLookup::get<velk::Text>(item, "progress", kTaskItem);
    if (text != nullptr) {
        text->setString(number("%d/%d", progress, row->target_num));
        text->setFontName(kFont);
    }
    auto* go = LayoutLookup::get<velk::Widget>(item, "btn_go", kTaskItem);
    auto* receive = LayoutLookup::get<velk::Widget>(item, "btn_receive", kTaskItem);
    velk::Node* completed = item->getChildByName("completed");
    velk::Node* received = item->getChildByName("received");
    velk::Node* tick = item->getChildByName("tick");
    // Tested before the mark, because a rewarded task is normally still marked and would otherwise
    // offer its reward again.
    if (TaskData::CreateInstance()->getRewardedTask(id)) {
        show(go, false);
        show(receive, false);
        show(text, false);
        show(completed, false);
        show(received, true);
        show(tick, true);
    } else if (isTaskMarked(id)) {
        show(go, false);
        show(text, false);
        show(completed, true);
        if (receive != nullptr) {
            receive->setVisible(true);
            receive->setTouchEnabled(true);
            receive->addTouchEventListener(
                [this](velk::Ref* s, velk::Widget::TouchEventType t) { taskReceiveTouch(s, t); });
        }
    } else if (go != nullptr) {
        // An unfinished task changes no visibility here; the item keeps what the layout shows.
        go->setTouchEnabled(true);
        go->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { goTouchDown(s, t); });
    }
}

void InfoDialog::taskReceiveTouch(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    // Held to the end, because flyCoins still needs the item after the refreshes.
    velk::RefPtr<velk::Widget> item(senderItem(sender));
    if (item == nullptr) return;
    const int id = item->getTag();
    TaskData* data = TaskData::CreateInstance();
    // A reward is paid once, however the button was reached.
    if (data->getRewardedTask(id) || !isTaskMarked(id)) return;
    getReward(tasks()->Getreward_type(id), tasks()->Getreward_num(id));
    data->setRewardedTask(id, true);
    // Runs after the rewarded flag is set, so the item switches straight to its received look.
    updateTaskItem(id);
    // The flag is rebuilt from nothing: cleared, then set again if another marked task is still
    // unpaid. It must be settled before the updataTips calls, as the map's tip reads it.
    data->setTaskNeedTip(false);
    for (int other : sortedIds(tasks()->GetIDs()))
        if (isTaskMarked(other) && !data->getRewardedTask(other)) data->setTaskNeedTip(true);
    updataTips();
    if (SectionRefresh* map = SectionRefresh::find()) map->updataTips();
    flyCoins(item.get());
}

// Tasks 1 to 4 lead to the StartDialog of the current section and task 5 to the GashaponDialog;
// for other ids the info dialog just closes.
void InfoDialog::goTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    velk::Widget* item = senderItem(sender);
    if (item == nullptr) return;
    int target = item->getTag();
    // The last task sends the player to the first unmarked task before it. With lastTaskId 7,
    // tasks 1 and 2 marked and 3 not, the target becomes 3. If all earlier ones are marked, it
    // stays 7 and no dialog opens.
    if (target == lastTaskId && target > 1) {
        for (int id : sortedIds(tasks()->GetIDs())) {
            if (id >= target) break;
            if (!isTaskMarked(id)) {
                target = id;
                break;
            }
        }
    }
    velk::Node* next = nullptr;
    if (target >= 1 && target <= 4)
        next = GameContext::current().dialogs.create("StartDialog",
                                                     SectionData::CreateInstance()->getCurSection());
    else if (target == 5) next = GameContext::current().dialogs.create("GashaponDialog", 0);
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (next != nullptr && running != nullptr) running->addChild(next);
    // The button goes with the dialog; both stay alive until this handler is done.
    velk::RefPtr<InfoDialog> keep(this);
    removeFromParent();
}
