#pragma once

// The side panel of daily tasks (tab 1), achievements (tab 2) and skills (tab 3). It slides in
// from the right and out again instead of popping, lists today's tasks and the achievements with
// the ones ready to collect first, pays their rewards with a flight of coins to the map's gold
// counter, and on the skill tab upgrades skills for gold or cards and equips two of them for play.
// The frame and the rewards live in InfoDialog.cpp, each tab in InfoDialogTasks.cpp,
// InfoDialogAchievements.cpp and InfoDialogSkills.cpp.

#include "dialog/BaseDialog.h"
#include "dialog/CoinFlight.h"

#include "engine/core/Ref.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/TableView.h"

#include <string>
#include <vector>

namespace velk {
class ImageView;
class ListView;
class Text;
}  // namespace velk

class InfoDialog : public BaseDialog, public velk::TableViewDataSource, public velk::TableViewDelegate {
public:
    static constexpr const char* kUpgradeSound = "sound/skillupgrade.mp3";
    static constexpr size_t kPoolFill = 11;  // spare achievement items kept ready

    // tab 1 tasks, 2 achievements, 3 skills; any other value shows no tab content.
    static InfoDialog* create(int tab, float delay);
    bool init(int tab, float delay);

    void showDialog() override;
    void closeDialog() override;
    void keyBackTouch() override;
    void update(float dt) override;
    void onExit() override;

    // Progress, capped at the target.
    int getTaskProgress(int id) const;
    static int getAchvProgress(int id);
    // Marks every achievement whose progress reached its target as finished (no dialog needed).
    static void updateAchvProgress();
    static void getReward(int type, int amount);

    int countTasksCompletedNum() const;
    void sortTaskList();
    void sortAchvId();
    void updateTaskItem(int id);
    void updataTips();
    void updateSkillItem(int id);

    void showTaskWidget();
    void showAchvWidget();
    void showSkillWidget();

    // Handlers
    void okTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void chkTaskEvent(velk::Ref* sender, velk::CheckBox::EventType type);
    void chkAchvEvent(velk::Ref* sender, velk::CheckBox::EventType type);
    void chkSkillEvent(velk::Ref* sender, velk::CheckBox::EventType type);
    void taskReceiveTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void achvReceiveTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void goTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void upGradeTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void skillItemTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void skillIconTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void removeDesList(velk::Ref* sender, velk::Widget::TouchEventType type);
    void skill1BtnTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void skill2BtnTouch(velk::Ref* sender, velk::Widget::TouchEventType type);
    void infoTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void cardTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);

    // Achievement table
    velk::Size tableCellSizeForIndex(velk::TableView* table, ssize_t idx) override;
    velk::Size cellSizeForTable(velk::TableView* table) override;
    velk::TableViewCell* tableCellAtIndex(velk::TableView* table, ssize_t idx) override;
    ssize_t numberOfCellsInTableView(velk::TableView* table) override;
    void tableCellWillRecycle(velk::TableView* table, velk::TableViewCell* cell) override;
    void tableCellTouched(velk::TableView*, velk::TableViewCell*) override {}
    void tableCellHighlight(velk::TableView*, velk::TableViewCell*) override {}
    void tableCellUnhighlight(velk::TableView*, velk::TableViewCell*) override {}

    // Inspection
    int getShownTab() const { return shownTab; }
    velk::ListView* getTaskList() const { return taskList; }
    velk::TableView* getAchvTable() const { return achvTable; }
    velk::ListView* getSkillList() const { return skillList; }
    const std::vector<int>& getAchvOrder() const { return achvOrder; }
    size_t getPoolSize() const { return achvPool.size(); }
    bool isTaskMarked(int id) const;

protected:
    InfoDialog() = default;
    friend class BaseDialog;  // its factory constructs
    ~InfoDialog() override;

private:
    void resetTabs();
    // Selects a tab, empties the panel and titles it; false when the tab's module is locked
    // (the panel then says at which level it opens).
    bool selectTab(velk::CheckBox* tab, int module, const std::string& title, const std::string& lockedText);
    void markTask(int id);
    void refreshCardCount();
    void flyCoins(velk::Node* item);
    velk::RefPtr<velk::Widget> takeAchvItem();
    void fillAchvItem(velk::Widget* item, int id);
    void setSlotImage(int slot, int skill);
    velk::Node* findInPanel(const char* name) const;

    CoinFlight coins;
    int shownTab = 0;
    bool closing = false;
    int taskCount = 0;
    int lastTaskId = 0;
    std::vector<bool> taskMarks;  // by task id, sized by the table's highest id
    int achvCount = 0;
    std::vector<int> achvOrder;
    std::vector<velk::RefPtr<velk::Widget>> achvPool;

    velk::Text* title = nullptr;
    velk::CheckBox* chkTask = nullptr;
    velk::CheckBox* chkAchv = nullptr;
    velk::CheckBox* chkSkill = nullptr;
    velk::Widget* btnSkill1 = nullptr;
    velk::Widget* btnSkill2 = nullptr;
    velk::Widget* btnInfo = nullptr;
    velk::Widget* cardback = nullptr;
    velk::Node* bottom = nullptr;
    velk::Node* frame = nullptr;    // "Image_7"
    velk::Node* content = nullptr;  // "panel"
    velk::ImageView* skill1Img = nullptr;
    velk::ImageView* skill2Img = nullptr;
    // Children of the content panel; reset whenever it is emptied.
    velk::ListView* taskList = nullptr;
    velk::TableView* achvTable = nullptr;
    velk::ListView* skillList = nullptr;
};
