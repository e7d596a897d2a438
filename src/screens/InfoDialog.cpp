#include "screens/InfoDialog.h"

#include "config/formatTableText.h"
#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "context/GameContext.h"
#include "dialog/CoinFlight.h"
#include "dialog/DialogLayout.h"
#include "dialog/LayoutLookup.h"
#include "dialog/SectionRefresh.h"
#include "dialog/WidgetText.h"
#include "platform/AudioUtil.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "screens/CardDialog.h"
#include "screens/SkillInfoDialog.h"

#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/MoveBy.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/Analytics.h"
#include "engine/services/Device.h"
#include "engine/services/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <cstdio>
#include <new>

namespace {

const char* const kLayout = "UI/InfoDialog.csb";
const char* const kTaskItem = "UI/TaskItem.csb";
const char* const kAchvItem = "UI/AchevementItem.csb";
const char* const kSkillItem = "UI/SkillItem.csb";
const char* const kFont = "ARLRDBD_0.TTF";
const char* const kDesListName = "des_list";

constexpr int kMaxSkillLevel = 7;
constexpr int kCooldownLineText = 70;
constexpr int kSlideTag = 8401;
constexpr float kCloseShift = 660.0f;

const velk::Size kAchvCellSize(500, 165);

std::string number(const char* format, int a, int b = 0) {
    char text[48];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

void show(velk::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

bool chinese() { return velk::Device::getCurrentLanguage() == velk::LanguageType::CHINESE; }

bool moduleOpen(int module) { return ModulesData::CreateInstance()->getModulesUnlcok(module); }

std::vector<int> sortedIds(std::vector<int> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

swCsvtask* tasks() { return swCsvMgr::CreateInstance()->GetCsvtask(); }
swCsvachievement* achievements() { return swCsvMgr::CreateInstance()->GetCsvachievement(); }
swCsvskill* skills() { return swCsvMgr::CreateInstance()->GetCsvskill(); }

// The gold price of raising a skill from [level]; false when the table has no entry for it
// (the upgrade is then refused rather than charged a neighbouring price).
bool goldPrice(int id, int level, int& price) {
    const std::vector<int> prices = skills()->Getgold(id);
    const int index = level - 1;
    if (index < 0 || index >= static_cast<int>(prices.size())) return false;
    price = swCsvskill::entryAt(prices, index);
    return price >= 0;
}

velk::Widget* senderItem(velk::Ref* sender) {
    auto* node = dynamic_cast<velk::Node*>(sender);
    return node != nullptr ? dynamic_cast<velk::Widget*>(node->getParent()) : nullptr;
}

}  // namespace

InfoDialog* InfoDialog::create(int tab, float delay) { return createDialog<InfoDialog>(tab, delay); }

InfoDialog::~InfoDialog() {
    // The table outlives this body (children go with the node base); it must not call back.
    if (achvTable != nullptr) {
        achvTable->setDataSource(nullptr);
        achvTable->setDelegate(nullptr);
    }
}

bool InfoDialog::init(int tab, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("InfoDialog");

    const std::vector<int> taskIds = sortedIds(tasks()->GetIDs());
    taskCount = static_cast<int>(taskIds.size());
    lastTaskId = taskIds.empty() ? 0 : taskIds.back();
    // Marks by id, as many as the table needs (at least the eight the counting task reads).
    taskMarks.assign(static_cast<size_t>(std::max(lastTaskId, 7)) + 1, false);
    achvCount = static_cast<int>(achievements()->GetCount());

    addTouchEventListener([this](velk::Ref* s, velk::Widget::TouchEventType t) { okTouchDown(s, t); });
    if (!loadRoot(kLayout) || panel == nullptr) {
        scheduleUpdate();
        return true;
    }

    title = LayoutLookup::get<velk::Text>(panel, "title", kLayout);
    if (title != nullptr) title->setFontName(kFont);
    chkTask = LayoutLookup::get<velk::CheckBox>(panel, "chk_task", kLayout);
    chkAchv = LayoutLookup::get<velk::CheckBox>(panel, "chk_achv", kLayout);
    chkSkill = LayoutLookup::get<velk::CheckBox>(panel, "chk_skill", kLayout);
    btnSkill1 = LayoutLookup::get<velk::Widget>(panel, "btn_skill1", kLayout);
    btnSkill2 = LayoutLookup::get<velk::Widget>(panel, "btn_skill2", kLayout);
    btnInfo = LayoutLookup::get<velk::Widget>(panel, "btn_info", kLayout);
    cardback = LayoutLookup::get<velk::Widget>(panel, "cardback", kLayout);
    bottom = LayoutLookup::get<velk::Node>(panel, "bottom", kLayout);
    frame = LayoutLookup::get<velk::Node>(panel, "Image_7", kLayout);
    content = LayoutLookup::get<velk::Node>(panel, "panel", kLayout);
    if (btnSkill1 != nullptr) skill1Img = LayoutLookup::get<velk::ImageView>(btnSkill1, "img", kLayout);
    if (btnSkill2 != nullptr) skill2Img = LayoutLookup::get<velk::ImageView>(btnSkill2, "img", kLayout);

    if (chkTask != nullptr)
        chkTask->addEventListener([this](velk::Ref* s, velk::CheckBox::EventType t) { chkTaskEvent(s, t); });
    if (chkAchv != nullptr)
        chkAchv->addEventListener([this](velk::Ref* s, velk::CheckBox::EventType t) { chkAchvEvent(s, t); });
    if (chkSkill != nullptr)
        chkSkill->addEventListener(
            [this](velk::Ref* s, velk::CheckBox::EventType t) { chkSkillEvent(s, t); });
    updataTips();
    if (!moduleOpen(MODULE_ACHIEVEMENTS) && chkSkill != nullptr && chkAchv != nullptr)
        chkSkill->setPosition(chkAchv->getPosition());
    if (btnInfo != nullptr)
        btnInfo->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { infoTouchDown(s, t); });
    if (cardback != nullptr) {
        cardback->setTouchEnabled(true);
        cardback->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { cardTouchDown(s, t); });
    }
    refreshCardCount();

    switch (tab) {
    case 1: showTaskWidget(); break;
    case 2: showAchvWidget(); break;
    case 3: showSkillWidget(); break;
    default: break;
    }
    scheduleUpdate();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Frame

void InfoDialog::showDialog() {
    if (panel == nullptr || root == nullptr) return;
    const float width = panel->getContentSize().width;
    root->setPositionX(velk::Director::getInstance()->getVisibleSize().width + width / 2);
    velk::Action* slide = velk::Sequence::create(velk::DelayTime::create(delay),
                                                 velk::MoveBy::create(0.2f, velk::Vec2(-width, 0)));
    slide->setTag(kSlideTag);
    root->runAction(slide);
}

void InfoDialog::closeDialog() {
    if (closing) return;
    closing = true;
    if (panel == nullptr || root == nullptr) {
        // Without its layout there is nothing to slide; a dialog that never went would keep
        // swallowing every touch.
        runAction(velk::RemoveSelf::create());
        return;
    }
    root->stopAllActionsByTag(kSlideTag);
    panel->runAction(velk::MoveBy::create(0.3f, velk::Vec2(kCloseShift, 0)));
    runAction(velk::Sequence::create(velk::DelayTime::create(0.3f), velk::RemoveSelf::create()));
}

void InfoDialog::keyBackTouch() { closeDialog(); }

void InfoDialog::update(float dt) {
    velk::Layout::update(dt);
    // One fresh item a frame keeps loading off the frame the table scrolls in.
    if (achvPool.size() < kPoolFill) {
        if (velk::Widget* item = DialogLayout::itemTemplate(kAchvItem, "bg")) achvPool.emplace_back(item);
    }
}

void InfoDialog::okTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    auto* content = dynamic_cast<velk::Widget*>(panel);
    if (content != nullptr && content->isTouchInside(getTouchEndPosition())) return;
    closeDialog();
}

void InfoDialog::updataTips() {
    if (chkTask != nullptr)
        show(chkTask->getChildByName("red"), TaskData::CreateInstance()->getTaskNeedTip());
    if (chkAchv != nullptr)
        show(chkAchv->getChildByName("red"), AchvData::CreateInstance()->getAchvNeedTip());
}

void InfoDialog::refreshCardCount() {
    if (cardback == nullptr) return;
    if (velk::Node* num = cardback->getChildByPath("card/num"))
        WidgetText::set(num, number("/%d", UserData::CreateInstance()->getUpgradecard()));
    else velk::logError("%s: the layout has no widget \"cardback/card/num\"", kLayout);
}

velk::Node* InfoDialog::findInPanel(const char* name) const {
    return panel != nullptr ? panel->getChildByName(name) : nullptr;
}

void InfoDialog::resetTabs() {
    velk::CheckBox* const tabs[3] = {chkTask, chkAchv, chkSkill};
    const int modules[3] = {MODULE_TASKS, MODULE_ACHIEVEMENTS, MODULE_SKILLS};
    for (int i = 0; i < 3; ++i) {
        velk::CheckBox* tab = tabs[i];
        if (tab == nullptr) continue;
        tab->setSelected(false);
        tab->setLocalZOrder(0);
        show(tab->getChildByName("img"), true);
        show(tab->getChildByName("imgyellow"), false);
        if (!moduleOpen(modules[i])) tab->setVisible(false);
    }
    show(btnSkill1, false);
    show(btnSkill2, false);
    show(btnInfo, false);
    show(cardback, false);
    show(bottom, true);
    if (frame != nullptr) {
        frame->setContentSize(velk::Size(508, 750));
        frame->setPositionY(485);
    }
    if (content != nullptr) {
        content->setContentSize(velk::Size(508, 750));
        content->setPositionY(505);
    }
}

bool InfoDialog::selectTab(velk::CheckBox* tab, int module, const char* titleText, const char* lockedText) {
    if (title != nullptr) title->setString(titleText);
    resetTabs();
    if (tab != nullptr) {
        tab->setSelected(true);
        tab->setLocalZOrder(2);
        show(tab->getChildByName("img"), false);
        show(tab->getChildByName("imgyellow"), true);
    }
    if (module == MODULE_SKILLS) {
        show(btnInfo, true);
        show(cardback, true);
        show(bottom, false);
        if (frame != nullptr) {
            frame->setContentSize(velk::Size(508, 689));
            frame->setPositionY(517);
        }
        if (content != nullptr) {
            content->setContentSize(velk::Size(508, 689));
            content->setPositionY(522);
        }
    }
    if (achvTable != nullptr) {
        achvTable->setDataSource(nullptr);
        achvTable->setDelegate(nullptr);
    }
    taskList = nullptr;
    achvTable = nullptr;
    skillList = nullptr;
    if (content == nullptr) return false;
    content->removeAllChildren();
    if (moduleOpen(module)) return true;
    velk::Text* locked = velk::Text::create(lockedText, "", 50);
    locked->setTextColor(velk::Color4B(0, 0, 0, 255));
    const velk::Size& size = content->getContentSize();
    locked->setPosition(size.width / 2, size.height / 2);
    content->addChild(locked);
    return false;
}

void InfoDialog::chkTaskEvent(velk::Ref*, velk::CheckBox::EventType type) {
    if (type == velk::CheckBox::EventType::UNSELECTED) {
        if (chkTask != nullptr) chkTask->setSelected(true);
        return;
    }
    showTaskWidget();
}

void InfoDialog::chkAchvEvent(velk::Ref*, velk::CheckBox::EventType type) {
    if (type == velk::CheckBox::EventType::UNSELECTED) {
        if (chkAchv != nullptr) chkAchv->setSelected(true);
        return;
    }
    showAchvWidget();
}

void InfoDialog::chkSkillEvent(velk::Ref*, velk::CheckBox::EventType type) {
    if (type == velk::CheckBox::EventType::UNSELECTED) {
        if (chkSkill != nullptr) chkSkill->setSelected(true);
        return;
    }
    showSkillWidget();
}

// ---------------------------------------------------------------------------------------------
// Rewards

void InfoDialog::getReward(int type, int amount) {
    if (amount <= 0) return;
    UserData* user = UserData::CreateInstance();
    const auto n = static_cast<unsigned>(amount);
    switch (type) {
    case 1: user->addGold(n); break;
    case 2: user->addTwistedeggs(n); break;
    case 3: user->addUpgradecard(n); break;
    case 4: user->addExp(amount); break;
    default: break;
    }
}

void InfoDialog::flyCoins(velk::Node* item) {
    coins.start(this, item != nullptr ? item->getChildByName("gold") : nullptr, velk::Vec2(20, 25), 0.3f);
}

void InfoDialog::onExit() {
    // Closed while coins still fly: the gold is paid, so the map's counter is redrawn all the same.
    coins.finish();
    BaseDialog::onExit();
}

// ---------------------------------------------------------------------------------------------
// Daily tasks

bool InfoDialog::isTaskMarked(int id) const {
    return id >= 0 && static_cast<size_t>(id) < taskMarks.size() && taskMarks[static_cast<size_t>(id)];
}

void InfoDialog::markTask(int id) {
    if (id < 0) return;
    if (static_cast<size_t>(id) >= taskMarks.size()) taskMarks.resize(static_cast<size_t>(id) + 1, false);
    taskMarks[static_cast<size_t>(id)] = true;
}

int InfoDialog::countTasksCompletedNum() const {
    if (taskCount < 2) return 0;
    const int last = std::min(taskCount - 1, 7);
    int count = 0;
    for (int id = 1; id <= last; ++id)
        if (isTaskMarked(id)) ++count;
    return count;
}

int InfoDialog::getTaskProgress(int id) const {
    const csvtask_s* row = tasks()->GetByID(id);
    if (row == nullptr) return 0;
    TaskData* data = TaskData::CreateInstance();
    int progress = 0;
    switch (row->target_type) {
    case 1: progress = data->getThreeStarsTimes(); break;
    case 2: progress = data->getCompleteTimes(); break;
    case 3: progress = data->getSkillTimes(); break;
    case 4: return data->getSpecialEffect() ? 1 : 0;
    case 5: return data->getUseGashapon() ? 1 : 0;
    // Capped too: a counting task aiming below the number of tasks would otherwise pass its
    // target and never be collectable.
    case 7: progress = countTasksCompletedNum(); break;
    default: return 0;
    }
    return std::min(progress, row->target_num);
}

void InfoDialog::showTaskWidget() {
    shownTab = 1;
    if (!selectTab(chkTask, MODULE_TASKS, "Daily task", "level 4 unlock")) return;
    taskList = velk::ListView::create();
    taskList->setContentSize(velk::Size(500, 715));
    taskList->setItemsMargin(15);
    taskList->setGravity(velk::ListView::Gravity::CENTER_HORIZONTAL);
    taskList->setScrollBarOpacity(0);
    const velk::Size& area = content->getContentSize();
    taskList->setPosition((area.width - 500) / 2, (area.height - 715) / 2);
    content->addChild(taskList);

    velk::Widget* model = DialogLayout::itemTemplate(kTaskItem, "bg");
    if (model == nullptr) return;
    const bool plainFont = !chinese();
    for (int id : sortedIds(tasks()->GetIDs())) {
        const csvtask_s* row = tasks()->GetByID(id);
        velk::Widget* item = model->clone();
        item->setTag(id);
        if (auto* des = LayoutLookup::get<velk::Text>(item, "des", kTaskItem)) {
            des->setString(formatTableText(getLanguageText(row->des), {row->target_num}));
            if (plainFont) des->setFontName(kFont);
            des->setPositionX(des->getContentSize().width / 2 + 25);
        }
        if (auto* num = LayoutLookup::get<velk::Node>(item, "gold/num", kTaskItem))
            WidgetText::set(num, number("%d", row->reward_num));
        taskList->pushBackCustomItem(item);
    }
    sortTaskList();
}

void InfoDialog::sortTaskList() {
    if (taskList == nullptr) return;
    const std::vector<int> ids = sortedIds(tasks()->GetIDs());
    // The items are out of the list while they are sorted: hold them.
    const std::vector<velk::RefPtr<velk::Widget>> items = taskList->getItems();
    taskList->removeAllItems();
    for (int id : ids)
        if (getTaskProgress(id) == tasks()->Gettarget_num(id)) markTask(id);

    TaskData* data = TaskData::CreateInstance();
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
    for (int id : ids) updateTaskItem(id);
}

void InfoDialog::updateTaskItem(int id) {
    if (taskList == nullptr) return;
    velk::Widget* item = taskList->getItemByTag(id);
    const csvtask_s* row = tasks()->GetByID(id);
    if (item == nullptr || row == nullptr) return;
    const int progress = getTaskProgress(id);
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
        go->setTouchEnabled(true);
        go->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { goTouchDown(s, t); });
    }
}

void InfoDialog::taskReceiveTouch(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    velk::RefPtr<velk::Widget> item(senderItem(sender));
    if (item == nullptr) return;
    const int id = item->getTag();
    TaskData* data = TaskData::CreateInstance();
    // A reward is paid once, however the button was reached.
    if (data->getRewardedTask(id) || !isTaskMarked(id)) return;
    getReward(tasks()->Getreward_type(id), tasks()->Getreward_num(id));
    data->setRewardedTask(id, true);
    updateTaskItem(id);
    data->setTaskNeedTip(false);
    for (int other : sortedIds(tasks()->GetIDs()))
        if (isTaskMarked(other) && !data->getRewardedTask(other)) data->setTaskNeedTip(true);
    updataTips();
    if (SectionRefresh* map = SectionRefresh::find()) map->updataTips();
    flyCoins(item.get());
}

void InfoDialog::goTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    velk::Widget* item = senderItem(sender);
    if (item == nullptr) return;
    int target = item->getTag();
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

// ---------------------------------------------------------------------------------------------
// Achievements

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
    default: return 0;
    }
    return std::min(progress, row->target_num);
}

void InfoDialog::updateAchvProgress() {
    AchvData* achv = AchvData::CreateInstance();
    for (int id : achievements()->GetIDs())
        if (getAchvProgress(id) == achievements()->Gettarget_num(id)) achv->setAchvFinished(id, true);
}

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
            achvOrder.erase(at);
            achvOrder.insert(achvOrder.begin(), id);
        } else if (rewarded) {
            achvOrder.erase(at);
            achvOrder.push_back(id);
        }
    }
}

void InfoDialog::showAchvWidget() {
    shownTab = 2;
    if (!selectTab(chkAchv, MODULE_ACHIEVEMENTS, "Achievement", "level 6 unlock")) return;
    sortAchvId();
    achvTable = velk::TableView::create(this, velk::Size(500, 715));
    achvTable->setDelegate(this);
    achvTable->setDirection(velk::ScrollView::Direction::VERTICAL);
    achvTable->setVerticalFillOrder(velk::TableView::VerticalFillOrder::TOP_DOWN);
    achvTable->setBounceable(false);
    const velk::Size& area = content->getContentSize();
    achvTable->setPosition((area.width - 500) / 2, (area.height - 715) / 2);
    content->addChild(achvTable);
    achvTable->reloadData();
}

velk::Size InfoDialog::tableCellSizeForIndex(velk::TableView*, ssize_t) { return kAchvCellSize; }

velk::Size InfoDialog::cellSizeForTable(velk::TableView*) { return velk::Size::ZERO; }

ssize_t InfoDialog::numberOfCellsInTableView(velk::TableView*) {
    return static_cast<ssize_t>(achvOrder.size());
}

velk::RefPtr<velk::Widget> InfoDialog::takeAchvItem() {
    if (achvPool.empty()) return velk::RefPtr<velk::Widget>(DialogLayout::itemTemplate(kAchvItem, "bg"));
    // The caller's handle keeps the item alive once the pool lets it go.
    velk::RefPtr<velk::Widget> item = achvPool.back();
    achvPool.pop_back();
    return item;
}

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
        achvPool.emplace_back(item);
        item->removeFromParent();
    }
}

void InfoDialog::fillAchvItem(velk::Widget* item, int id) {
    const csvachievement_s* row = achievements()->GetByID(id);
    if (row == nullptr) return;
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
    if (progress == row->target_num) achv->setAchvFinished(id, true);
    auto* text = LayoutLookup::get<velk::Text>(item, "progress", kAchvItem);
    if (text != nullptr) {
        text->setString(number("%d/%d", progress, row->target_num));
        text->setFontName(kFont);
    }
    if (velk::Node* num = LayoutLookup::get<velk::Node>(item, "gold/num", kAchvItem))
        WidgetText::set(num, number("%d", row->reward_num));

    auto* receive = LayoutLookup::get<velk::Widget>(item, "btn_receive", kAchvItem);
    velk::Node* completed = item->getChildByName("completed");
    velk::Node* received = item->getChildByName("received");
    velk::Node* tick = item->getChildByName("tick");
    const bool rewarded = achv->getRewardedAchv(id);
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
    if (achv->getRewardedAchv(id) || !achv->getAchvFinished(id)) return;
    getReward(achievements()->Getreward_type(id), achievements()->Getreward_num(id));
    achv->setRewardedAchv(id, true);
    flyCoins(item.get());
    auto at = std::find(achvOrder.begin(), achvOrder.end(), id);
    if (achvTable != nullptr && at != achvOrder.end()) achvTable->updateCellAtIndex(at - achvOrder.begin());
    updataTips();
    if (SectionRefresh* map = SectionRefresh::find()) map->updataTips();
}

// ---------------------------------------------------------------------------------------------
// Skills

void InfoDialog::setSlotImage(int slot, int skill) {
    velk::ImageView* image = slot == 1 ? skill1Img : skill2Img;
    if (image == nullptr) return;
    const std::string icon = skill != 0 ? skills()->Getimg_path(skill) : std::string();
    if (icon.empty()) {
        image->setVisible(false);
        return;
    }
    image->loadTexture(icon, velk::TextureResType::PLIST);
    image->setVisible(true);
}

void InfoDialog::showSkillWidget() {
    shownTab = 3;
    if (!selectTab(chkSkill, MODULE_SKILLS, "Upgrade", "level 5 unlock")) return;
    SkillData* data = SkillData::CreateInstance();
    if (btnSkill1 != nullptr) {
        btnSkill1->setVisible(true);
        btnSkill1->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { skill1BtnTouch(s, t); });
    }
    if (btnSkill2 != nullptr) {
        btnSkill2->setVisible(true);
        btnSkill2->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { skill2BtnTouch(s, t); });
    }
    setSlotImage(1, data->getSkill1ID());
    setSlotImage(2, data->getSkill2ID());

    skillList = velk::ListView::create();
    skillList->setContentSize(velk::Size(500, 677));
    skillList->setItemsMargin(9);
    skillList->setGravity(velk::ListView::Gravity::CENTER_HORIZONTAL);
    skillList->setScrollBarOpacity(0);
    const velk::Size& area = content->getContentSize();
    skillList->setPosition((area.width - 500) / 2, (area.height - 677) / 2);
    content->addChild(skillList);

    velk::Widget* model = DialogLayout::itemTemplate(kSkillItem, "bg");
    if (model == nullptr) return;
    const bool plainFont = !chinese();
    for (int id : sortedIds(skills()->GetIDs())) {
        velk::Widget* item = model->clone();
        item->setTag(id);
        item->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { skillItemTouch(s, t); });
        auto* icon = LayoutLookup::get<velk::Widget>(item, "icon", kSkillItem);
        if (icon != nullptr)
            icon->addTouchEventListener(
                [this](velk::Ref* s, velk::Widget::TouchEventType t) { skillIconTouch(s, t); });
        if (auto* name = LayoutLookup::get<velk::Text>(item, "name", kSkillItem)) {
            name->setString(getLanguageText(skills()->Getskill_name(id)));
            if (plainFont) name->setFontName(kFont);
            const float width = name->getContentSize().width;
            if (width > 140) name->setScale(140 / width);
            // Left edge at 130, a shrunk name included.
            name->setPositionX(width * name->getScaleX() / 2 + 130);
        }
        auto* level = LayoutLookup::get<velk::Text>(item, "level", kSkillItem);
        if (level != nullptr) {
            level->setString(number("Lv%d", data->getSkillLevel(id)));
            level->setFontName(kFont);
        }
        if (data->getSkillUnlock(id)) {
            if (icon != nullptr) icon->setTouchEnabled(true);
            show(level, true);
        }
        if (auto* upgrade = LayoutLookup::get<velk::Widget>(item, "btn_upgrade", kSkillItem))
            upgrade->addTouchEventListener(
                [this](velk::Ref* s, velk::Widget::TouchEventType t) { upGradeTouch(s, t); });
        skillList->pushBackCustomItem(item);
        updateSkillItem(id);
    }
}

void InfoDialog::updateSkillItem(int id) {
    if (skillList == nullptr) return;
    velk::Widget* item = skillList->getItemByTag(id);
    if (item == nullptr) return;
    SkillData* data = SkillData::CreateInstance();
    UserData* user = UserData::CreateInstance();
    auto* icon = dynamic_cast<velk::ImageView*>(item->getChildByName("icon"));
    auto* upgrade = dynamic_cast<velk::Widget*>(item->getChildByName("btn_upgrade"));
    velk::Node* level = item->getChildByName("level");
    velk::Node* gold = upgrade != nullptr ? upgrade->getChildByName("gold") : nullptr;
    velk::Node* price = upgrade != nullptr ? upgrade->getChildByName("num") : nullptr;
    velk::Node* card = upgrade != nullptr ? upgrade->getChildByName("card") : nullptr;
    velk::Node* cardNum = card != nullptr ? card->getChildByName("num") : nullptr;
    const int lv = data->getSkillLevel(id);

    auto setButton = [upgrade](bool usable) {
        if (upgrade == nullptr) return;
        upgrade->setBright(usable);
        upgrade->setEnabled(usable);
    };
    if (data->getSkillUnlock(id)) {
        if (icon != nullptr) icon->loadTexture(skills()->Getimg_path(id), velk::TextureResType::PLIST);
        show(item->getChildByName("lock"), false);
        item->setTouchEnabled(true);
        if (upgrade != nullptr) {
            show(upgrade->getChildByName("up"), true);
            show(upgrade->getChildByName("upbl"), false);
        }
        show(item->getChildByName("max"), lv >= kMaxSkillLevel);
        show(upgrade, lv < kMaxSkillLevel);
        if (lv < 5) {
            show(gold, true);
            show(price, true);
            show(card, false);
            int cost = 0;
            const bool priced = goldPrice(id, lv, cost);
            WidgetText::set(price, priced ? number("%d", cost) : std::string());
            setButton(priced && user->hasGold(static_cast<unsigned>(cost)));
        } else if (lv < kMaxSkillLevel) {
            const int cards = lv == 5 ? 1 : 2;
            show(gold, false);
            show(price, false);
            show(card, true);
            WidgetText::set(cardNum, number("/%d", cards));
            setButton(user->hasUpgradecard(static_cast<unsigned>(cards)));
        } else {
            setButton(false);
        }
        if (level != nullptr) {
            WidgetText::set(level, number("Lv%d", lv));
            level->setVisible(true);
        }
    } else {
        if (icon != nullptr) icon->loadTexture(skills()->Getgraytex(id), velk::TextureResType::PLIST);
        show(item->getChildByName("lock"), true);
        setButton(false);
        if (upgrade != nullptr) {
            show(upgrade->getChildByName("up"), false);
            show(upgrade->getChildByName("upbl"), true);
        }
        item->setTouchEnabled(false);
        show(level, false);
    }
    show(item->getChildByName("selected"), data->getSkill1ID() == id || data->getSkill2ID() == id);
    if (upgrade != nullptr) upgrade->setPositionY(item->getContentSize().height / 3);
}

void InfoDialog::upGradeTouch(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    if (AudioUtil* audio = AudioUtil::getInstance())
        audio->playSoundEffect(kUpgradeSound, false, 1.0f, 0.0f, 1.0f);
    velk::Widget* item = senderItem(sender);
    if (item == nullptr) return;
    const int id = item->getTag();
    SkillData* data = SkillData::CreateInstance();
    UserData* user = UserData::CreateInstance();
    if (!data->getSkillUnlock(id)) return;
    const int level = data->getSkillLevel(id);
    if (level <= 4) {
        int price = 0;
        if (!goldPrice(id, level, price) || !user->hasGold(static_cast<unsigned>(price))) return;
        user->useGold(static_cast<unsigned>(price));
        if (SectionRefresh* map = SectionRefresh::find()) map->updataGold();
    } else if (level == 5 || level == 6) {
        const unsigned cards = level == 5 ? 1 : 2;
        if (!user->hasUpgradecard(cards)) return;
        user->useUpgradecard(cards);
        refreshCardCount();
    } else {
        return;
    }
    data->addSkillLevel(id, 1);
    velk::Analytics::getInstance().event("skillup");
    for (int skill : sortedIds(skills()->GetIDs())) updateSkillItem(skill);
}

void InfoDialog::skillItemTouch(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    auto* item = dynamic_cast<velk::Widget*>(sender);
    if (item == nullptr) return;
    const int e = item->getTag();
    SkillData* data = SkillData::CreateInstance();
    if (!data->getSkillUnlock(e)) return;
    const int s1 = data->getSkill1ID();
    const int s2 = data->getSkill2ID();
    if (e == s1) {
        data->setSkill1ID(0);
        setSlotImage(1, 0);
    } else if (e == s2) {
        data->setSkill2ID(0);
        setSlotImage(2, 0);
    } else if (s1 == 0) {
        data->setSkill1ID(e);
        setSlotImage(1, e);
    } else if (s2 == 0) {
        data->setSkill2ID(e);
        setSlotImage(2, e);
    } else {
        data->setSkill1ID(e);
        setSlotImage(1, e);
        updateSkillItem(s1);
    }
    updateSkillItem(e);
}

void InfoDialog::skill1BtnTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    SkillData* data = SkillData::CreateInstance();
    const int skill = data->getSkill1ID();
    if (skill < 1 || skill > 5) return;
    data->setSkill1ID(0);
    updateSkillItem(skill);
    setSlotImage(1, 0);
}

void InfoDialog::skill2BtnTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    SkillData* data = SkillData::CreateInstance();
    const int skill = data->getSkill2ID();
    if (skill < 1 || skill > 5) return;
    data->setSkill2ID(0);
    updateSkillItem(skill);
    setSlotImage(2, 0);
}

void InfoDialog::skillIconTouch(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || skillList == nullptr) return;
    auto* icon = dynamic_cast<velk::Widget*>(sender);
    velk::Widget* item = senderItem(sender);
    if (icon == nullptr || item == nullptr) return;
    const ssize_t index = skillList->getIndex(item);
    if (index < 0) return;
    icon->addTouchEventListener(
        [this](velk::Ref* s, velk::Widget::TouchEventType t) { removeDesList(s, t); });

    const int id = item->getTag();
    const int level = SkillData::CreateInstance()->getSkillLevel(id);
    const std::vector<int> effect = skills()->Geteffect(id);
    const std::vector<int> cooldown = skills()->Getcooldown(id);
    const std::string effectText = getLanguageText(skills()->Getskill_eff(id));
    const std::string cooldownText = getLanguageText(kCooldownLineText);

    velk::ListView* lines = velk::ListView::create();
    lines->setName(kDesListName);
    lines->setTouchEnabled(false);
    lines->setScrollBarOpacity(0);
    lines->setItemsMargin(1);
    float lineHeight = 0;
    for (int i = 1; i <= kMaxSkillLevel; ++i) {
        const bool effectLine = i <= 5 && id != 4;
        const std::string text =
            effectLine ? formatTableText(effectText, {i, swCsvskill::entryAt(effect, i - 1)})
                       : formatTableText(cooldownText, {i, swCsvskill::entryAt(cooldown, i - 1)});
        velk::Text* line = velk::Text::create(text, "", 24);
        line->setTextColor(level < i ? velk::Color4B(128, 128, 128, 255) : velk::Color4B(77, 71, 41, 255));
        lines->pushBackCustomItem(line);
        lineHeight = line->getContentSize().height;
    }
    lines->setContentSize(velk::Size(400, (lineHeight + 1) * kMaxSkillLevel));
    skillList->insertCustomItem(lines, index + 1);
    skillList->jumpToItem(index + 1, velk::Vec2::ANCHOR_MIDDLE, velk::Vec2::ANCHOR_MIDDLE);
}

void InfoDialog::removeDesList(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || skillList == nullptr) return;
    auto* icon = dynamic_cast<velk::Widget*>(sender);
    velk::Widget* item = senderItem(sender);
    if (icon == nullptr || item == nullptr) return;
    icon->addTouchEventListener(
        [this](velk::Ref* s, velk::Widget::TouchEventType t) { skillIconTouch(s, t); });
    const ssize_t index = skillList->getIndex(item);
    if (index < 0) return;
    velk::Widget* next = skillList->getItem(index + 1);
    if (next != nullptr && next->getName() == kDesListName) skillList->removeItem(index + 1);
    skillList->jumpToItem(index, velk::Vec2::ANCHOR_MIDDLE, velk::Vec2::ANCHOR_MIDDLE);
}

void InfoDialog::infoTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    SkillInfoDialog* dialog = SkillInfoDialog::create(0);
    if (dialog != nullptr && running != nullptr) running->addChild(dialog);
}

void InfoDialog::cardTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    CardDialog* dialog = CardDialog::create(0);
    if (dialog != nullptr && running != nullptr) running->addChild(dialog);
}
