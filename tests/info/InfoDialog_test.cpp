/*
 * Drives an info dialog with a task tab (1), an achievement tab (2) and a skill tab (3) through
 * real taps, then compares the widgets with the progress stores behind them. The fixture writes
 * small CSV tables, starts the stores on them and unlocks the modules, so a test first sets its
 * progress, then opens a tab, because the dialog sorts and fills its lists from the stores.
 * Rewards and upgrades are checked on both sides: what the stores paid and what the item shows
 * afterwards. Several tests also call a touch handler directly to prove that a hidden or disabled
 * button changes nothing.
 */
#include "screens/InfoDialog.h"

#include "config/swCsvMgr.h"
#include "config/swCsvWriter.h"
#include "context/GameContext.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/SkillData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "tests/dialogs/DialogTest.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/Director.h"
#include "engine/core/Types.h"
#include "engine/services/AnalyticsRecorder.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/AudioRecorder.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Replaces the table's file under csv in the given folder. The header is written without an added
// line end, so it has to bring its own, while each row gets one here. The csv folder must already
// exist, since opening a stream creates no directories and a failed open goes unreported.
void writeTable(const std::string& folder, const std::string& name, const std::string& header,
                const std::vector<std::string>& rows) {
    std::ofstream out(fs::path(folder) / "csv" / (name + ".csv"));
    out << header;
    for (const std::string& row : rows) out << row << "\n";
}

// Tasks and achievements share their columns.
const std::string kRowHeader = swCsvWriter::header<csvtask_s>("task or achievement table");

// Tasks as shipped: three stars, levels, skills, an effect, a gashapon spin, and the counting
// task 6. Task 4 pays gashapon tokens. Achievements: 3 and 7 count games (target 1), the rest
// count something never reached. Skill 5 has a price list too short for its upper levels.
class InfoTest : public DialogTest {
protected:
    // This work sits in the constructor so that it runs after the base class has been constructed
    // and before any test body. The tables have to be on disk before the init calls below.
    InfoTest() {
        // Reading a row by what the tests expect: id, what is counted, target, reward kind, reward
        // amount. Task 4 is "4,4,1,2,3": target 1, and kind 2 pays 3 gashapon tokens. Kind 1 is
        // gold and kind 3 is upgrade cards.
        writeTable(tableFolder, "task", kRowHeader,
                   {"1,1,3,1,200,301", "2,2,3,1,150,302", "3,3,20,2,1,303", "4,4,1,2,3,304",
                    "5,5,1,1,100,305", "6,7,5,3,1,306"});
        // The second column again picks the counter: 3 and 7 share counter 3 with target 1, so one
        // played game finishes both. Number 7 pays 2 cards, number 3 pays 30 gold.
        writeTable(tableFolder, "achievement", kRowHeader,
                   {"1,10,5,1,10,301", "2,10,5,1,20,301", "3,3,1,1,30,301", "4,10,5,1,40,301",
                    "5,10,5,1,50,301", "6,10,5,1,60,301", "7,3,1,3,2,301", "8,10,5,1,80,301"});
        // The four prices 100|200|400|800 pay for leaving levels 1 to 4; levels 5 and 6 are paid
        // with cards and so have no entry. Skill 5 lists one price, which leaves it without one
        // from level 2 on.
        writeTable(tableFolder, "skill", swCsvWriter::header<csvskill_s>("skill table"),
                   {"1,601,611,1|2|3|4|5|6|7,25|24|23|22|21|20|19,100|200|400|800,skill1_gray.png,skill1.png,"
                    "621,6,b1.png",
                    "2,602,612,1|2|3|4|5|6|7,25|24|23|22|21|20|19,100|200|400|800,skill2_gray.png,skill2.png,"
                    "622,7,b2.png",
                    "3,603,613,1|2|3|4|5|6|7,25|24|23|22|21|20|19,100|200|400|800,skill3_gray.png,skill3.png,"
                    "623,7,b3.png",
                    "4,604,614,3|3|3|3|3|3|3,24|22|20|18|16|14|12,100|200|400|800,skill4_gray.png,skill4.png,"
                    "624,5,b4.png",
                    "5,605,615,1|2,25|25,100,skill5_gray.png,skill5.png,625,5,b5.png"});
        // The stores read their lists when the loading screen starts them.
        AchvData::CreateInstance()->init();
        TaskData::CreateInstance()->init();
        // Without these modules the tabs are locked; the test on locked tabs resets them to get
        // that state back.
        for (int module : {3, 4, 5}) ModulesData::CreateInstance()->setModulesUnlcok(module);
        // The recorder is kept as an address, so the skill test can clear it and count its events.
        analytics = &velk::AnalyticsRecorder::install();
    }

    // A fresh profile for the next case of a table.
    static void UserDefaultReset() {
        // The storage is emptied first, then the two stores are dropped, so that the next
        // CreateInstance calls start from the empty profile. Tasks, achievements and modules are
        // not reset here.
        velk::UserDefault::getInstance().openInMemory();
        GameContext::current().user.reset();
        GameContext::current().skills.reset();
    }

    // The tab is 1 for tasks, 2 for achievements or 3 for skills. Progress that should affect
    // sorting, buttons or badges has to be set before this call. The cast gives null if the
    // registered creator makes some other type.
    InfoDialog* open(int tab) {
        auto* dialog = dynamic_cast<InfoDialog*>(GameContext::current().dialogs.create("InfoDialog", tab));
        show(dialog);
        return dialog;
    }

    // Tags in display order, which for tasks are the task ids, so a whole sort order can be
    // compared at once.
    static std::vector<int> tags(const velk::ListView* list) {
        std::vector<int> result;
        for (const auto& item : list->getItems()) result.push_back(item->getTag());
        return result;
    }

    // A missing node counts as not shown, so an expected false also holds when the path names
    // nothing. Pair it with an expected true on the same path elsewhere.
    static bool shown(const velk::Node* item, const std::string& path) {
        const velk::Node* node = item->getChildByPath(path);
        return node != nullptr && node->isVisible();
    }

    // Labels may be plain text or digit atlases, so both types are tried. A null node fails both
    // casts and ends at the marker, which then appears in the failure message instead of crashing
    // the test.
    static std::string text(const velk::Node* item, const std::string& path) {
        const velk::Node* node = item->getChildByPath(path);
        if (auto* plain = dynamic_cast<const velk::Text*>(node)) return plain->getString();
        if (auto* atlas = dynamic_cast<const velk::TextAtlas*>(node)) return atlas->getString();
        return "<none>";
    }

    // Scrolls the item into the list's view, then taps the named child (or the item itself).
    void tapInList(velk::ListView* list, int tag, const std::string& path = "") {
        // A failed assertion leaves this helper but not the calling test, which runs on to its own
        // checks.
        velk::Widget* item = list->getItemByTag(tag);
        ASSERT_NE(item, nullptr) << "no item " << tag;
        // A tap needs the item inside the visible part of the list, so the list jumps there and
        // one frame passes before the position is used.
        list->jumpToItem(list->getIndex(item), velk::Vec2::ANCHOR_MIDDLE, velk::Vec2::ANCHOR_MIDDLE);
        engine.step(1.0f / 60.0f);
        tap(path.empty() ? item : item->getChildByPath(path));
    }

    // The achievement items on the table's cells, by id.
    static velk::Node* achvItem(velk::TableView* table, const std::vector<int>& order, int id) {
        // A cell's index is the id's place in the order, so pass the order taken from the same
        // open dialog. The result is null for a cell that the table does not currently show.
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i] != id) continue;
            velk::TableViewCell* cell = table->cellAtIndex(static_cast<ssize_t>(i));
            return cell != nullptr ? cell->getChildByName("bg") : nullptr;
        }
        // The id is not in the order at all.
        return nullptr;
    }

    // Counts sprites that are direct children of the dialog, where the flying coins are placed.
    // Sprites deeper in the panel are not looked at.
    static size_t coins(const velk::Node* dialog) {
        size_t count = 0;
        for (const velk::Node* child : dialog->getChildren())
            if (dynamic_cast<const velk::Sprite*>(child) != nullptr) ++count;
        return count;
    }

    // Set in the constructor. Its counts add up, so a test with several cases clears it before
    // each one.
    velk::AnalyticsRecorder* analytics = nullptr;
};

// Covers the sort order, the three button states of an item and the marks that remember a finished
// task.
TEST_F(InfoTest, TasksReadyToCollectComeFirstAndCollectedOnesLast) {
    TaskData* data = TaskData::CreateInstance();
    data->setCompleteTimes(7);     // task 2, capped at its target
    data->setSpecialEffect(true);  // task 4
    data->setRewardedTask(2, true);
    InfoDialog* dialog = open(1);
    velk::ListView* list = dialog->getTaskList();
    ASSERT_NE(list, nullptr);
    // Task 4 is finished and unclaimed, so it leads; 1, 3, 5 and 6 are unfinished and keep id
    // order; 2 is already collected and goes last.
    EXPECT_EQ(tags(list), (std::vector<int>{4, 1, 3, 5, 6, 2}));

    struct Case {
        int id;
        std::string progress;
        bool go, receive, received;
    };
    // Task 2 has 7 completions against a target of 3 and shows "3/3". Task 6 counts finished
    // tasks, here 2 and 4, which gives "2/5".
    const Case cases[] = {
        {4, "1/1", false, true, false},
        {1, "0/3", true, false, false},
        {6, "2/5", true, false, false},
        {2, "3/3", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.id));
        velk::Node* item = list->getItemByTag(c.id);
        // The text is compared for all four cases, though a finished task hides it: it is filled
        // in whether or not it is shown.
        EXPECT_EQ(text(item, "progress"), c.progress);
        EXPECT_EQ(shown(item, "btn_go"), c.go);
        EXPECT_EQ(shown(item, "btn_receive"), c.receive);
        EXPECT_EQ(shown(item, "completed"), c.receive);
        EXPECT_EQ(shown(item, "received"), c.received);
        EXPECT_EQ(shown(item, "tick"), c.received);
        EXPECT_EQ(shown(item, "progress"), c.go);
    }
    EXPECT_TRUE(dialog->isTaskMarked(2));
    EXPECT_TRUE(dialog->isTaskMarked(4));

    // Marks outlive a tab switch even when the counter behind them has gone back.
    data->setSpecialEffect(false);
    // Task 4's condition is now false again, yet it must still lead the rebuilt list, which shows
    // that the order follows the mark and not the live counter.
    tap(dialog->getPanel()->getChildByName("chk_achv"));
    EXPECT_EQ(dialog->getShownTab(), 2);
    // The list exists only while its tab is shown, so the old pointer must not be used after a
    // switch; the test fetches the list again.
    EXPECT_EQ(dialog->getTaskList(), nullptr);
    tap(dialog->getPanel()->getChildByName("chk_task"));
    ASSERT_NE(dialog->getTaskList(), nullptr);
    EXPECT_EQ(tags(dialog->getTaskList()), (std::vector<int>{4, 1, 3, 5, 6, 2}));
    // Tapping the shown tab keeps it selected.
    auto* chk = dialog->getPanel()->getChildByName<velk::CheckBox>("chk_task");
    tap(chk);
    EXPECT_TRUE(chk->isSelected());
}

// The map's gold label is redrawn when the coins' flight ends. Closing the dialog in mid-flight
// must neither lose that redraw nor cause a second one.
TEST_F(InfoTest, ClosedWhileTheCoinsFlyTheMapsGoldIsStillRedrawnOnce) {
    FakeMap* map = addMap();
    TaskData::CreateInstance()->setSpecialEffect(true);  // task 4 can be claimed
    InfoDialog* dialog = open(1);
    tapInList(dialog->getTaskList(), 4, "btn_receive");
    ASSERT_EQ(coins(dialog), 5u);
    // Taken after the claim, so that only redraws caused by the flight or by closing are counted.
    const int before = map->goldUpdates;
    engine.stepSeconds(0.5f);
    dialog->closeDialog();
    engine.stepSeconds(0.5f);  // slid out and gone, coins and all
    EXPECT_EQ(child("InfoDialog"), nullptr);
    EXPECT_EQ(map->goldUpdates, before + 1);
    // Waits well past the normal flight time, so a late second redraw would show up.
    engine.stepSeconds(2.0f);
    EXPECT_EQ(map->goldUpdates, before + 1);
}

TEST_F(InfoTest, TaskRewardIsPaidOnceWithFiveCoinsToTheMap) {
    FakeMap* map = addMap();
    TaskData* data = TaskData::CreateInstance();
    data->setSpecialEffect(true);  // task 4: 3 gashapon tokens
    EXPECT_TRUE(data->getTaskNeedTip());
    InfoDialog* dialog = open(1);
    velk::ListView* list = dialog->getTaskList();
    velk::Node* chkRed = dialog->getPanel()->getChildByPath("chk_task/red");
    EXPECT_TRUE(chkRed->isVisible());
    // Both balances are read before the claim; the reward is in tokens, so gold has to stay as it
    // was.
    const int eggs = UserData::CreateInstance()->getTwistedeggs();
    const int gold = UserData::CreateInstance()->getGold();

    tapInList(list, 4, "btn_receive");
    EXPECT_EQ(UserData::CreateInstance()->getTwistedeggs(), eggs + 3);
    EXPECT_EQ(UserData::CreateInstance()->getGold(), gold);
    EXPECT_TRUE(data->getRewardedTask(4));
    // Task 4 was the only one waiting, so the store's tip and the tab's red badge both go off with
    // this claim.
    EXPECT_FALSE(data->getTaskNeedTip());
    EXPECT_FALSE(chkRed->isVisible());
    velk::Node* item = list->getItemByTag(4);
    EXPECT_TRUE(shown(item, "received"));
    EXPECT_FALSE(shown(item, "btn_receive"));
    EXPECT_EQ(coins(dialog), 5u);
    const int before = map->goldUpdates;
    // Long enough for the coins to land and be removed, after which the map has redrawn its gold
    // once.
    engine.stepSeconds(1.6f);
    EXPECT_EQ(coins(dialog), 0u);
    EXPECT_EQ(map->goldUpdates, before + 1);

    // The hidden button reached anyway pays nothing more.
    dialog->taskReceiveTouch(item->getChildByName("btn_receive"), velk::Widget::TouchEventType::ENDED);
    // Still three more than at the start, not six: the handler refuses a task already rewarded.
    EXPECT_EQ(UserData::CreateInstance()->getTwistedeggs(), eggs + 3);
}

// Each Go button must open one dialog with the right argument and take this dialog away.
TEST_F(InfoTest, GoOpensTheTaskScreenAndClosesTheDialog) {
    struct Case {
        int tapped;
        std::string opened;
        int argument;
    };
    const Case cases[] = {
        {6, "StartDialog", 0},     // counting task: tasks 1 and 3 unfinished, target 1
        {5, "GashaponDialog", 0},  // spin the slot
        {3, "StartDialog", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("task " + std::to_string(c.tapped));
        std::vector<std::string> opened;
        std::vector<int> arguments;
        for (const char* name : {"StartDialog", "GashaponDialog"}) {
            std::string className = name;
            GameContext::current().dialogs.set(className,
                                               [className, &opened, &arguments](int argument) -> velk::Node* {
                                                   opened.push_back(className);
                                                   arguments.push_back(argument);
                                                   return velk::Node::create();
                                               });
        }
        TaskData::CreateInstance()->setCompleteTimes(3);  // task 2 done
        InfoDialog* dialog = open(1);
        const int current = SectionData::CreateInstance()->getCurSection();
        tapInList(dialog->getTaskList(), c.tapped, "btn_go");
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0], c.opened);
        // StartDialog is opened with the current section, read just before the tap, so the table's
        // argument is compared for the gashapon dialog alone.
        EXPECT_EQ(arguments[0], c.opened == "StartDialog" ? current : c.argument);
        // No extra time is stepped after the tap, unlike in the closing tests that wait for the
        // panel to slide out.
        EXPECT_EQ(child("InfoDialog"), nullptr);
    }
}

TEST_F(InfoTest, AchievementsToCollectFirstInDescendingOrderCollectedLast) {
    AchvData::CreateInstance()->setGameTimes(1);  // finishes 3 and 7
    // Number 5 is flagged as collected without being finished, which is enough to send it to the
    // end.
    AchvData::CreateInstance()->setRewardedAchv(5, true);
    // Turns the raw game counter into finished flags, which the two checks below read before any
    // dialog is open.
    InfoDialog::updateAchvProgress();
    EXPECT_TRUE(AchvData::CreateInstance()->getAchvFinished(3));
    EXPECT_FALSE(AchvData::CreateInstance()->getAchvFinished(1));
    InfoDialog* dialog = open(2);
    // 7 and 3 can be collected and come in descending order; 1, 2, 4, 6 and 8 are unfinished and
    // ascend; 5 is collected and closes the list.
    EXPECT_EQ(dialog->getAchvOrder(), (std::vector<int>{7, 3, 1, 2, 4, 6, 8, 5}));
    velk::TableView* table = dialog->getAchvTable();
    ASSERT_NE(table, nullptr);
    velk::Node* first = table->cellAtIndex(0)->getChildByName("bg");
    ASSERT_NE(first, nullptr);
    // The item's tag holds the achievement id, not the cell index.
    EXPECT_EQ(first->getTag(), 7);
    EXPECT_TRUE(shown(first, "btn_receive"));
    EXPECT_TRUE(shown(first, "completed"));
    EXPECT_FALSE(shown(first, "progress"));
    velk::Node* third = table->cellAtIndex(2)->getChildByName("bg");
    EXPECT_EQ(third->getTag(), 1);
    EXPECT_TRUE(shown(third, "progress"));
    EXPECT_EQ(text(third, "progress"), "0/5");
    EXPECT_EQ(text(third, "gold/num"), "10");
    EXPECT_FALSE(shown(third, "btn_receive"));
}

// Claims two achievements one after the other and follows the store, the cell and the tab's badge
// through both.
TEST_F(InfoTest, AchievementRewardIsPaidOnceAndItsCellRedrawnInPlace) {
    FakeMap* map = addMap();
    AchvData* achv = AchvData::CreateInstance();
    achv->setGameTimes(1);
    InfoDialog::updateAchvProgress();  // as the map does before it draws its badge
    InfoDialog* dialog = open(2);
    EXPECT_TRUE(dialog->getPanel()->getChildByPath("chk_achv/red")->isVisible());
    velk::TableView* table = dialog->getAchvTable();
    const std::vector<int> order = dialog->getAchvOrder();
    const int cards = UserData::CreateInstance()->getUpgradecard();
    const int gold = UserData::CreateInstance()->getGold();

    tap(achvItem(table, order, 7)->getChildByName("btn_receive"));  // 2 cards
    EXPECT_EQ(UserData::CreateInstance()->getUpgradecard(), cards + 2);
    EXPECT_TRUE(achv->getRewardedAchv(7));
    // The claimed item keeps its place although a newly opened dialog would sort it last, so cells
    // do not move while the player is collecting.
    EXPECT_EQ(dialog->getAchvOrder(), order);
    // The cell's item is fetched again, because a redraw may put a different pooled item on the
    // cell.
    velk::Node* redrawn = achvItem(table, order, 7);
    ASSERT_NE(redrawn, nullptr);
    EXPECT_TRUE(shown(redrawn, "received"));
    EXPECT_FALSE(shown(redrawn, "btn_receive"));
    EXPECT_EQ(coins(dialog), 5u);
    EXPECT_TRUE(dialog->getPanel()->getChildByPath("chk_achv/red")->isVisible());  // 3 still waits

    tap(achvItem(table, order, 3)->getChildByName("btn_receive"));  // 30 gold
    EXPECT_EQ(UserData::CreateInstance()->getGold(), gold + 30);
    EXPECT_FALSE(dialog->getPanel()->getChildByPath("chk_achv/red")->isVisible());
    // Repeats the claim past the hidden button; the gold must stay at the one payment of 30.
    dialog->achvReceiveTouch(achvItem(table, order, 3)->getChildByName("btn_receive"),
                             velk::Widget::TouchEventType::ENDED);
    EXPECT_EQ(UserData::CreateInstance()->getGold(), gold + 30);
    engine.stepSeconds(1.6f);
    // Two claims were made, each with its own coin flight, and no starting count was taken, hence
    // a lower bound.
    EXPECT_GE(map->goldUpdates, 2);
}

// Cells borrow their items from a pool. Items must be neither lost nor doubled while cells leave
// the view, return and are redrawn.
TEST_F(InfoTest, PooledAchievementItemsSurviveScrollingAndRedraws) {
    AchvData::CreateInstance()->setGameTimes(1);
    InfoDialog* dialog = open(2);
    EXPECT_EQ(dialog->getPoolSize(), InfoDialog::kPoolFill);
    velk::TableView* table = dialog->getAchvTable();
    const std::vector<int> order = dialog->getAchvOrder();
    for (int round = 0; round < 4; ++round) {
        // Each round visits both ends of the table and then redraws cell 0, whether or not it is
        // in view at that moment, so items go back to the pool and out again many times.
        table->setContentOffset(table->minContainerOffset());
        engine.step(1.0f / 60.0f);
        table->setContentOffset(table->maxContainerOffset());
        engine.step(1.0f / 60.0f);
        table->updateCellAtIndex(0);
        engine.step(1.0f / 60.0f);
    }
    // Every shown cell carries the item of its place in the order.
    int shownCells = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        velk::TableViewCell* cell = table->cellAtIndex(static_cast<ssize_t>(i));
        // Cells outside the view do not exist and are skipped; the count after the loop makes sure
        // that some were really checked.
        if (cell == nullptr) continue;
        ++shownCells;
        // A second child would mean that the previous item was left behind when the cell was
        // filled again.
        ASSERT_EQ(cell->getChildrenCount(), 1u);
        EXPECT_EQ(cell->getChildByName("bg")->getTag(), order[i]);
    }
    EXPECT_GT(shownCells, 0);
    EXPECT_GE(dialog->getPoolSize(), InfoDialog::kPoolFill);
    // Back to the end where the first cell shows.
    for (const velk::Vec2& offset : {table->minContainerOffset(), table->maxContainerOffset()}) {
        table->setContentOffset(offset);
        engine.step(1.0f / 60.0f);
        // Stops at whichever end shows cell 0, so the test need not know in which direction the
        // table is filled.
        if (table->cellAtIndex(0) != nullptr) break;
    }
    velk::Node* first = achvItem(table, order, 7);
    ASSERT_NE(first, nullptr);
    tap(first->getChildByName("btn_receive"));
    EXPECT_TRUE(AchvData::CreateInstance()->getRewardedAchv(7));
    // Closing with items in the pool, on cells and in flight.
    dialog->keyBackTouch();
    engine.stepSeconds(0.5f);
    EXPECT_EQ(child("InfoDialog"), nullptr);
}

// Walks one skill through accepted and refused upgrades, checking the payment, the button, the
// labels, the sound and the analytics event.
TEST_F(InfoTest, SkillUpgradesPayGoldOrCardsAndStopAtTheTopLevel) {
    struct Case {
        int level, gold, cards;
        bool enabled;
        int levelAfter, goldAfter, cardsAfter;
    };
    // Leaving level 4 costs 800 gold, so 799 is refused even with 3 cards in hand. Leaving level 5
    // costs 1 card and level 6 costs 2, so one card at level 6 is refused. Level 7 is the top,
    // whatever the balance.
    const Case cases[] = {
        {1, 100, 0, true, 2, 0, 0},      {4, 800, 0, true, 5, 0, 0}, {4, 799, 3, false, 4, 799, 3},
        {5, 0, 1, true, 6, 0, 0},        {6, 0, 1, false, 6, 0, 1},  {6, 50, 2, true, 7, 50, 0},
        {7, 9999, 9, false, 7, 9999, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " gold " + std::to_string(c.gold));
        // Has to come before the stores are fetched, since it drops the instances used by the
        // previous case.
        UserDefaultReset();
        SkillData* data = SkillData::CreateInstance();
        data->setSkillUnlock(1);
        data->setSkillLevel(1, c.level);
        UserData* user = UserData::CreateInstance();
        user->addGold(static_cast<unsigned>(c.gold));
        user->addUpgradecard(static_cast<unsigned>(c.cards));
        // Clears what the previous case recorded, so the counts below belong to this upgrade
        // alone.
        analytics->clear();
        velk::AudioEngine::getInstance().getRecorder()->clear();
        InfoDialog* dialog = open(3);
        velk::ListView* list = dialog->getSkillList();
        ASSERT_NE(list, nullptr);
        velk::Widget* item = list->getItemByTag(1);
        auto* button = item->getChildByName<velk::Widget>("btn_upgrade");
        EXPECT_EQ(button->isEnabled(), c.enabled);
        // At level 7 the button gives way to the "max" label; below that it stays visible even
        // when the player cannot pay.
        EXPECT_EQ(button->isVisible(), c.level < 7);
        EXPECT_EQ(shown(item, "max"), c.level >= 7);
        tapInList(list, 1, "btn_upgrade");
        EXPECT_EQ(data->getSkillLevel(1), c.levelAfter);
        EXPECT_EQ(user->getGold(), c.goldAfter);
        EXPECT_EQ(user->getUpgradecard(), c.cardsAfter);
        const bool upgraded = c.levelAfter != c.level;
        EXPECT_EQ(analytics->count(velk::AnalyticsEvent::Kind::Event, "skillup"), upgraded ? 1u : 0u);
        EXPECT_EQ(text(item, "level"), "Lv" + std::to_string(c.levelAfter));
        if (upgraded) {
            EXPECT_EQ(velk::AudioEngine::getInstance().getRecorder()->count("playEffect",
                                                                            InfoDialog::kUpgradeSound),
                      1u);
        }
        // Reached here by the 800 gold upgrade from level 4: the button must switch from the gold
        // to the card picture and ask for 1 card.
        if (c.levelAfter == 5) {
            EXPECT_TRUE(shown(item, "btn_upgrade/card"));
            EXPECT_FALSE(shown(item, "btn_upgrade/gold"));
            EXPECT_EQ(text(item, "btn_upgrade/card/num"), "/1");
        }
        if (c.levelAfter < 5) {
            // The price doubles per level: at level 2 it is 100 << 1 = 200, at level 4 it is 100
            // << 3 = 800.
            EXPECT_EQ(text(item, "btn_upgrade/num"), std::to_string(100 << (c.levelAfter - 1)));
        }
        // Upgrades from level 5 or 6 are paid in cards, so the card panel has to show the reduced
        // number at once.
        if (upgraded && c.level >= 5) {
            EXPECT_EQ(text(dialog->getPanel(), "cardback/card/num"), "/" + std::to_string(c.cardsAfter));
        }
        // Reached anyway, a refused upgrade still charges nothing.
        dialog->upGradeTouch(button, velk::Widget::TouchEventType::ENDED);
        if (!c.enabled) {
            EXPECT_EQ(data->getSkillLevel(1), c.level);
        }
        // Removed directly instead of closed, so the next case opens its own dialog without
        // waiting for the slide.
        dialog->removeFromParent();
    }
}

TEST_F(InfoTest, AMissingPriceOrALockedSkillCannotBeUpgraded) {
    SkillData* data = SkillData::CreateInstance();
    data->setSkillUnlock(5);
    // With 100000 gold in hand, the refusal can only come from the missing price.
    data->setSkillLevel(5, 2);  // the price list holds only level 1's price
    UserData::CreateInstance()->addGold(100000);
    InfoDialog* dialog = open(3);
    velk::ListView* list = dialog->getSkillList();
    struct Case {
        int id;
        int level;
    };
    // Skill 5 is unlocked but has no price at level 2; skill 2 was never unlocked and stands at
    // level 1.
    for (const Case& c : {Case{5, 2}, Case{2, 1}}) {
        SCOPED_TRACE("skill " + std::to_string(c.id));
        auto* button = list->getItemByTag(c.id)->getChildByName<velk::Widget>("btn_upgrade");
        EXPECT_FALSE(button->isEnabled());
        dialog->upGradeTouch(button, velk::Widget::TouchEventType::ENDED);
        EXPECT_EQ(data->getSkillLevel(c.id), c.level);
    }
    EXPECT_EQ(UserData::CreateInstance()->getGold(), 100000);
    EXPECT_TRUE(shown(list->getItemByTag(2), "lock"));
    EXPECT_TRUE(shown(list->getItemByTag(2), "btn_upgrade/upbl"));
    // The whole item ignores touches, so a locked skill cannot be equipped by tapping it either.
    EXPECT_FALSE(list->getItemByTag(2)->isTouchEnabled());
}

// Plays one sequence of touches against the two slots, each step starting from the state the
// previous one left.
TEST_F(InfoTest, EquippingFillsTheFreeSlotThenReplacesTheFirst) {
    SkillData* data = SkillData::CreateInstance();
    for (int id : {1, 2, 3}) data->setSkillUnlock(id);
    InfoDialog* dialog = open(3);
    velk::ListView* list = dialog->getSkillList();
    auto* slot1 = dialog->getPanel()->getChildByPath("btn_skill1/img");
    auto* slot2 = dialog->getPanel()->getChildByPath("btn_skill2/img");
    EXPECT_FALSE(slot1->isVisible());

    struct Step {
        int touched;  // item id, or -1 / -2 for slot button 1 / 2
        int s1, s2;
    };
    // From empty slots, 1 and 2 fill them in turn and 3 pushes 1 out of the first. Touching 3
    // again frees slot 1, which skill 1 then takes. The slot buttons empty their own slot, and a
    // second touch on an empty one does nothing.
    const Step steps[] = {
        {1, 1, 0},  {2, 1, 2},  {3, 3, 2},              // both full: slot 1 is replaced
        {3, 0, 2},                                      // an equipped skill comes off
        {1, 1, 2},                                      // and the first free slot takes the next
        {-2, 1, 0}, {-1, 0, 0}, {-1, 0, 0}, {4, 0, 0},  // locked: nothing
    };
    for (const Step& step : steps) {
        SCOPED_TRACE("touch " + std::to_string(step.touched));
        if (step.touched > 0) tapInList(list, step.touched);
        else tap(dialog->getPanel()->getChildByName(step.touched == -1 ? "btn_skill1" : "btn_skill2"));
        EXPECT_EQ(data->getSkill1ID(), step.s1);
        EXPECT_EQ(data->getSkill2ID(), step.s2);
        EXPECT_EQ(slot1->isVisible(), step.s1 != 0);
        EXPECT_EQ(slot2->isVisible(), step.s2 != 0);
        // All five items are compared after each touch, so a skill that was replaced must also
        // lose its "selected" mark.
        for (int id = 1; id <= 5; ++id)
            EXPECT_EQ(shown(list->getItemByTag(id), "selected"), id == step.s1 || id == step.s2)
                << "skill " << id;
    }
    if (auto* image = dynamic_cast<velk::ImageView*>(slot1)) {
        tapInList(list, 2);  // slot 1 is free again
        // The slot uses the skill's coloured picture from the table, not the gray one.
        EXPECT_EQ(image->getTextureName(), "skill2.png");
    }
}

// The description is a list of its own, inserted into the skill list as an extra item right after
// its skill.
TEST_F(InfoTest, TheIconUnfoldsAndFoldsTheLevelDescription) {
    SkillData* data = SkillData::CreateInstance();
    for (int id : {1, 4}) data->setSkillUnlock(id);
    data->setSkillLevel(4, 3);
    InfoDialog* dialog = open(3);
    velk::ListView* list = dialog->getSkillList();
    const size_t items = list->getItems().size();

    tapInList(list, 4, "icon");
    ASSERT_EQ(list->getItems().size(), items + 1);
    // The index is looked up through the tag, because an open description shifts the items behind
    // it.
    velk::Widget* des = list->getItem(list->getIndex(list->getItemByTag(4)) + 1);
    auto* lines = dynamic_cast<velk::ListView*>(des);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->getItems().size(), 7u);
    // Skill 4's cooldown column from the fixture's table. All seven levels are listed although the
    // skill stands at level 3.
    const int cooldown[] = {24, 22, 20, 18, 16, 14, 12};
    for (int i = 1; i <= 7; ++i) {
        auto* line = dynamic_cast<velk::Text*>(lines->getItem(i - 1));
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getString(),
                  "Lv" + std::to_string(i) + ": cooldown " + std::to_string(cooldown[i - 1]) + " s");
    }

    // Opening one description leaves the other open, so the list is now two items longer.
    tapInList(list, 1, "icon");  // a second description
    EXPECT_EQ(list->getItems().size(), items + 2);
    tapInList(list, 4, "icon");
    EXPECT_EQ(list->getItems().size(), items + 1);
    // The item after skill 4 is no longer a description, so the fold removed the right one while
    // skill 1's stayed open.
    EXPECT_EQ(dynamic_cast<velk::ListView*>(list->getItem(list->getIndex(list->getItemByTag(4)) + 1)),
              nullptr);
    tapInList(list, 1, "icon");
    EXPECT_EQ(list->getItems().size(), items);
}

TEST_F(InfoTest, LockedTabsAreHiddenAndTheirPanelSaysWhenTheyOpen) {
    // Undoes the fixture's unlocking before the dialog is built.
    GameContext::current().modules.reset();
    InfoDialog* dialog = open(2);
    EXPECT_EQ(dialog->getAchvTable(), nullptr);
    EXPECT_FALSE(dialog->getPanel()->getChildByName("chk_achv")->isVisible());
    // The notice is searched for by its text among the panel's direct children.
    bool said = false;
    for (velk::Node* node : dialog->getPanel()->getChildByName("panel")->getChildren())
        if (auto* label = dynamic_cast<velk::Text*>(node))
            said = said || label->getString() == "level 6 unlock";
    EXPECT_TRUE(said);
    // Slid in from the right edge to the window's centre.
    EXPECT_FLOAT_EQ(dialog->getRoot()->getPositionX(),
                    velk::Director::getInstance()->getVisibleSize().width / 2);
    // A touch on the panel keeps it; the back key slides the panel out and the dialog goes.
    tap(dialog->getPanel()->getChildByName("Image_7"));
    // No running action means the touch on the panel did not start the slide out.
    EXPECT_FALSE(dialog->getPanel()->getNumberOfRunningActions() > 0);
    EXPECT_NE(child("InfoDialog"), nullptr);
    dialog->keyBackTouch();
    // Still there after 0.2 s and gone after 0.4 s: the dialog is removed when the slide ends, not
    // when the key is pressed.
    engine.stepSeconds(0.2f);
    EXPECT_NE(child("InfoDialog"), nullptr);
    engine.stepSeconds(0.2f);
    EXPECT_EQ(child("InfoDialog"), nullptr);
}

}  // namespace

namespace {

TEST_F(InfoTest, ATouchOnTheBackdropClosesTheDialog) {
    InfoDialog* dialog = open(1);
    const float left = dialog->getPanel()->convertToWorldSpace(velk::Vec2::ZERO).x;
    // Makes sure there is backdrop left of the panel; the tap then lands halfway between the
    // screen edge and the panel.
    ASSERT_GT(left, 10.0f);
    engine.tap(velk::Vec2(left / 2, 640));
    engine.stepSeconds(0.4f);
    EXPECT_EQ(child("InfoDialog"), nullptr);
}

TEST_F(InfoTest, TheCloseButtonsCloseTheDialog) {
    // Each name gets a newly opened dialog, since the one before it has been closed.
    for (const char* name : {"btn_close", "bottom"}) {
        InfoDialog* dialog = open(1);
        tap(dialog->getPanel()->getChildByName(name));
        engine.stepSeconds(0.4f);
        EXPECT_EQ(child("InfoDialog"), nullptr) << name;
    }
}

// More tasks than the eight marks the counting task knows of: the later ones are marked and
// collectable too, and the counting task still counts tasks 1 to 7 only.
TEST_F(InfoTest, TasksBeyondTheSeventhAreMarkedAndNotCounted) {
    // Replaces the fixture's table: tasks 1 to 9 are each finished by a single completion, and
    // task 10 counts finished tasks towards 9.
    writeTable(tableFolder, "task", kRowHeader,
               {"1,2,1,1,1,301", "2,2,1,1,1,301", "3,2,1,1,1,301", "4,2,1,1,1,301", "5,2,1,1,1,301",
                "6,2,1,1,1,301", "7,2,1,1,1,301", "8,2,1,1,1,301", "9,2,1,1,1,301", "10,7,9,1,5,301"});
    // Drops the tables already read, so that the new file is loaded on the next access. It has to
    // stand between the write and the opening of the dialog.
    swCsvMgr::DestroyInstance();
    TaskData::CreateInstance()->setCompleteTimes(1);
    InfoDialog* dialog = open(1);
    for (int id = 1; id <= 9; ++id) EXPECT_TRUE(dialog->isTaskMarked(id)) << "task " << id;
    // Nine tasks are done, but 8 and 9 do not count, so task 10 shows 7/9 and stays unfinished.
    EXPECT_EQ(dialog->countTasksCompletedNum(), 7);
    EXPECT_EQ(text(dialog->getTaskList()->getItemByTag(10), "progress"), "7/9");
    const int gold = UserData::CreateInstance()->getGold();
    tapInList(dialog->getTaskList(), 9, "btn_receive");
    EXPECT_EQ(UserData::CreateInstance()->getGold(), gold + 1);
}

}  // namespace

namespace {

TEST_F(InfoTest, TheInfoButtonAndTheCardPanelOpenTheirDialogsWithoutAClick) {
    struct Case {
        const char* widget;
        const char* opened;
    };
    for (const Case& c : {Case{"btn_info", "SkillInfoDialog"}, Case{"cardback", "CardDialog"}}) {
        SCOPED_TRACE(c.widget);
        InfoDialog* dialog = open(3);
        velk::AudioRecorder* sound = velk::AudioEngine::getInstance().getRecorder();
        // Cleared after opening, so the count covers the tap alone.
        sound->clear();
        tap(dialog->getPanel()->getChildByName(c.widget));
        EXPECT_NE(child(c.opened), nullptr);
        EXPECT_EQ(sound->count("playEffect", BaseDialog::kClickSound), 0u);
        // Both dialogs are removed by hand, so the lookup in the next case cannot find one left
        // from this case.
        child(c.opened)->removeFromParent();
        dialog->removeFromParent();
    }
}

TEST_F(InfoTest, WithoutItsLayoutTheDialogIsABackdropThatStillCloses) {
    fs::create_directories(fs::path(tableFolder) / "UI");
    // The temporary stream is closed at the end of this statement, so the broken text is on disk
    // before the dialog reads it.
    std::ofstream(fs::path(tableFolder) / "UI" / "InfoDialog.json") << "{ not json";
    // A layout cached by an earlier test would otherwise be used instead of the broken file.
    velk::LayoutReader::clearCache();
    InfoDialog* dialog = open(1);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getPanel(), nullptr);
    EXPECT_EQ(dialog->getTaskList(), nullptr);
    dialog->keyBackTouch();
    // With no panel to slide out, one frame is enough for the dialog to go.
    engine.step(1.0f / 60.0f);
    EXPECT_EQ(child("InfoDialog"), nullptr);
}

}  // namespace
