/*
 * Opens the map layer against prepared game progress and checks what the player would see: level
 * buttons, chapter column, head bar, feature buttons, dialogs and the back key. Tests write
 * progress into the shared SectionData, UserData and module singletons, call openMap() and read
 * the widgets back by name or child path. When state changes on an open map, they call resume() or
 * an update method, or let frames run, before looking again. Dialogs that open after a delay need
 * engine time, so the order is set state, open or resume, step the engine, then check.
 */
#include "MapTest.h"
#include "context/GameContext.h"
#include "dialog/BackKeyGuard.h"
#include "dialog/BaseDialog.h"
#include "dialog/SectionRefresh.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/UserData.h"

#include "engine/assets/Armature.h"
#include "engine/assets/LayoutReader.h"
#include "engine/core/Scene.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TableView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <string>
#include <vector>

namespace {

// Host class that receives the exit prompt. Tests count its "_showExitAdv" calls to see whether
// the back key fell through to the bare map.
const char* const kAds = "AdvertisementFactory";

// Reads either kind of text widget. A missing node, or one of another type, yields a marker
// holding the path, so a wrong path fails the string comparison with a readable message instead of
// a null access. The root itself must not be null.
std::string textAt(const velk::Node* root, const std::string& path) {
    const velk::Node* node = root->getChildByPath(path);
    if (auto* text = dynamic_cast<const velk::Text*>(node)) return text->getString();
    if (auto* atlas = dynamic_cast<const velk::TextAtlas*>(node)) return atlas->getString();
    return "<missing " + path + ">";
}

// A missing node counts as hidden. A false result therefore does not prove that the node exists,
// while a true one does.
bool visibleAt(const velk::Node* root, const std::string& path) {
    const velk::Node* node = root->getChildByPath(path);
    return node != nullptr && node->isVisible();
}

// A dialog stand-in opened by class name; counts how often it was built.
velk::Node* namedDialog(const std::string& name, std::vector<int>* arguments, int argument) {
    // The list is optional; with null the argument is not recorded. The returned dialog has no
    // parent yet, so the caller has to add it to a node.
    if (arguments != nullptr) arguments->push_back(argument);
    BaseDialog* dialog = BaseDialog::create(0);
    if (dialog != nullptr) dialog->setName(name);
    return dialog;
}

// Refuses the back key for its whole life, which holds the map in the state it would otherwise
// have only while a dialog is busy. It has to be a BaseDialog as well, so that the test can ask
// whether it is closing.
class SpinningDialog : public BaseDialog, public BackKeyGuard {
public:
    static SpinningDialog* create() { return createDialog<SpinningDialog>(0.0f); }
    bool refusesBackKey() const override { return true; }
};

using SectionSceneTest = MapTest;

TEST_F(SectionSceneTest, LevelButtonsShowPassedCurrentUnlockedAndLockedLevels) {
    SectionData* sections = SectionData::CreateInstance();
    // The last argument comes back as the star count: level 2 must show 3 stars and level 3 one.
    // Levels 4 and 5 are unlocked with 0 stars, which gives them the unlocked look and not the
    // passed one.
    sections->setSectionUnlock(2, 300, 3);
    sections->setSectionUnlock(3, 200, 1);
    sections->setSectionUnlock(4, 0, 0);
    sections->setSectionUnlock(5, 0, 0);
    sections->setCurSection(4);
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);

    struct Case {
        int level;
        const char* texture;
        const char* label;  // the one visible number
        int stars;          // -1: stars hidden
        bool touchable;
        int z;
    };
    // Levels 4 and 5 share a texture and label, so only the z order of 1 tells the current level
    // apart. Levels 6 and 15 are not unlocked here and must show the locked look without reacting
    // to touches.
    const Case cases[] = {
        {2, "clearancebutton.png", "level_completed", 3, true, 0},
        {3, "clearancebutton.png", "level_completed", 1, true, 0},
        {4, "unlockbutton.png", "level_unlock", -1, true, 1},  // current
        {5, "unlockbutton.png", "level_unlock", -1, true, 0},
        {6, "notbutton.png", "level_lock", -1, false, 0},
        {15, "notbutton.png", "level_lock", -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        auto* button = dynamic_cast<velk::Button*>(levelButton(map, c.level));
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->isVisible());
        EXPECT_EQ(button->getNormalTextureName(), c.texture);
        EXPECT_EQ(button->isTouchEnabled(), c.touchable);
        // A button that swallowed its touches would keep the table from seeing a drag that starts
        // on it; the dragging test below relies on this.
        EXPECT_FALSE(button->isSwallowTouches());
        EXPECT_EQ(button->getLocalZOrder(), c.z);
        for (const char* label : {"level_completed", "level_lock", "level_unlock"})
            EXPECT_EQ(visibleAt(button, label), std::string(label) == c.label) << label;
        EXPECT_EQ(textAt(button, c.label), std::to_string(c.level));
        EXPECT_FALSE(visibleAt(button, "identification"));
        // Stars fill from the left. For level 3 with one star, star1 has the lit picture, and
        // star2 and star3 have the other one. With -1 the three nodes still exist but are hidden.
        for (int j = 1; j <= 3; ++j) {
            auto* star = button->getChildByName<velk::ImageView>("star" + std::to_string(j));
            ASSERT_NE(star, nullptr);
            EXPECT_EQ(star->isVisible(), c.stars >= 0);
            if (c.stars >= 0) {
                EXPECT_EQ(star->getTextureName(), j <= c.stars ? "middlebstars.png" : "middlebstarshs.png");
            }
        }
    }
    // Placed by the table's scene position, in the chapter picture.
    EXPECT_FLOAT_EQ(levelButton(map, 1)->getPosition().x, 140);
    EXPECT_FLOAT_EQ(levelButton(map, 1)->getPosition().y, 120);
}

TEST_F(SectionSceneTest, ColumnShowsTheOpenChaptersAndOneClouded) {
    struct Case {
        int unlocked;
        ssize_t cells;
    };
    // Up to nine open chapters the column has one cell more than there are open chapters, so 4
    // give 5 and 9 give 10. With 11 or 13 open it has 14 cells.
    const Case cases[] = {{2, 3}, {4, 5}, {6, 7}, {9, 10}, {11, 14}, {13, 14}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unlocked);
        SectionData* sections = SectionData::CreateInstance();
        // Unlocks are written into a shared singleton. The cases rise in chapter count, so
        // whatever an earlier round unlocked is also part of the next one; a smaller count placed
        // later could inherit too many chapters.
        for (int id = 1; id <= c.unlocked; ++id) sections->setUnlockChapter(id, true);
        SectionScene* map = openMap();
        ASSERT_NE(map, nullptr);
        velk::TableView* table = map->getTableView();
        EXPECT_EQ(map->numberOfCellsInTableView(table), c.cells);
        map->removeFromParent();
    }
}

TEST_F(SectionSceneTest, FirstLockedChapterCarriesTheCloudsAndANewChapterClearsThem) {
    SectionData* sections = SectionData::CreateInstance();
    for (int id = 1; id <= 4; ++id) sections->setUnlockChapter(id, true);
    // Level 36 is unlocked on purpose. Otherwise the missing StartDialog at the end could be
    // explained by a locked level and would say nothing about the new chapter taking the request.
    sections->setSectionUnlock(36, 0, 0);
    sections->setCurSection(36);
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // Back from the level that opened chapters 3 and 4, with "next" asked for.
    UserData* user = UserData::CreateInstance();
    // Both fields are set after the map has opened, so it is resume() that has to consume them. It
    // must reset each to 0, or the next resume would play the same news again.
    user->newChapter = 3;
    user->reopenRequest = 36;
    map->resume();
    velk::TableView* table = map->getTableView();
    ASSERT_EQ(map->numberOfCellsInTableView(table), 5);
    EXPECT_EQ(user->newChapter, 0);
    EXPECT_EQ(user->reopenRequest, 0);

    // Counts only direct children of the cell; each successful cast adds 1.
    auto armatures = [](velk::Node* cell) {
        int n = 0;
        for (velk::Node* node : cell->getChildren()) n += dynamic_cast<velk::Armature*>(node) != nullptr;
        return n;
    };
    // Cell indices start at 0 and chapters at 1, so index 2 is chapter 3, the one named in
    // newChapter. Index 4 further down is chapter 5.
    velk::TableViewCell* opened = table->cellAtIndex(2);
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(armatures(opened), 1);  // the clearing clouds
    EXPECT_EQ(opened->getLocalZOrder(), 7);
    // Scroll to the top: chapter 5 is the first locked one.
    table->setContentOffset(table->minContainerOffset());
    engine.step(1.0f / 60.0f);
    velk::TableViewCell* clouded = table->cellAtIndex(4);
    ASSERT_NE(clouded, nullptr);
    EXPECT_EQ(armatures(clouded), 1);
    // The reopen request was taken by the new chapter: nothing opens.
    engine.stepSeconds(0.1f);
    EXPECT_EQ(child("StartDialog"), nullptr);
}

TEST_F(SectionSceneTest, LivesTimerText) {
    struct Case {
        float elapsed;
        bool full;
        const char* text;
    };
    // The text is what remains of a 720 s interval, rounded down to whole seconds. 175 s elapsed
    // leaves 545 s, or 09:05. 119.2 s leaves 600.8 s, shown as 10:00; cutting the elapsed time to
    // 119 first would give 10:01. With the full flag the elapsed time does not matter.
    const Case cases[] = {{0, false, "12:00"},   {175, false, "09:05"},    {660, false, "01:00"},
                          {711, false, "00:09"}, {719.5f, false, "00:00"}, {119.2f, false, "10:00"},
                          {0, true, "FULL"}};
    for (const Case& c : cases) EXPECT_EQ(SectionScene::loveTimeText(c.elapsed, c.full), c.text) << c.elapsed;
}

TEST_F(SectionSceneTest, EnteringCreditsLivesEarnedWhileAway) {
    const int now = 1800000000;
    struct Case {
        int lives;
        int receivedAgo;  // seconds; negative: the clock moved back
        int livesAfter;
        const char* timer;
    };
    // One life is due per 720 s, up to 5. After 2000 s two are due, so 1 becomes 3, while 4 stops
    // at 5 and reads FULL. The 560 s left over are dropped, hence 12:00 and not 02:40. After 100 s
    // nothing is due and 620 s remain, 10:20. A receive time in the future credits nothing and
    // starts a whole interval.
    const Case cases[] = {{1, 2000, 3, "12:00"}, {4, 2000, 5, "FULL"},  {5, 100000, 5, "FULL"},
                          {2, 100, 2, "10:20"},  {2, -500, 2, "12:00"}, {0, 720 * 50, 5, "FULL"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lives);
        setLives(c.lives);
        UserData::CreateInstance()->setLoveReciveTime(now - c.receivedAgo);
        SectionScene* map = openMap();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(UserData::CreateInstance()->getLove(), c.livesAfter);
        EXPECT_EQ(textAt(map->getRoot(), "headpanel/loveback/love/num"), std::to_string(c.livesAfter));
        // Entering again at the same moment credits nothing more and restarts no interval.
        map->initLove();
        EXPECT_EQ(UserData::CreateInstance()->getLove(), c.livesAfter);
        // The timer is read after the second initLove(), so the 10:20 row also shows that a partly
        // elapsed interval is kept.
        EXPECT_EQ(textAt(map->getRoot(), "headpanel/loveback/time"), c.timer);
        map->removeFromParent();
    }
}

TEST_F(SectionSceneTest, FramesRefillOneLifePerInterval) {
    setLives(2);
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    UserData* user = UserData::CreateInstance();
    // 719.5 s of frames, then one of 0.6 s: exactly one life.
    engine.stepSeconds(719.5f - map->getLoveElapsed(), 0.5f);
    EXPECT_EQ(user->getLove(), 2);
    // Stepping frames drives the countdown, but the receive time is taken from the clock. The
    // clock is moved on before the deciding frame so that the stored time can be compared with it.
    velk::Clock::getInstance().advance(720);
    engine.step(0.6f);
    EXPECT_EQ(user->getLove(), 3);
    // The frame ends at 720.1 s. The full 12:00 means the countdown restarts from zero, since
    // carrying the extra 0.1 s over would read 11:59.
    EXPECT_EQ(textAt(map->getRoot(), "headpanel/loveback/time"), "12:00");
    EXPECT_EQ(user->getLoveReciveTime(), static_cast<int>(velk::Clock::getInstance().now()));
}

TEST_F(SectionSceneTest, HeadBarShowsGoldAndLevel) {
    UserData* user = UserData::CreateInstance();
    // Adds only the difference to what the profile already holds, so the bar has to show exactly
    // 1234 and, after 234 are spent, 1000.
    user->addGold(1234 - static_cast<unsigned>(user->getGold()));
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(textAt(map->getRoot(), "headpanel/goldback/num"), "1234");
    EXPECT_EQ(textAt(map->getRoot(), "headpanel/lvback/lv"), std::to_string(user->getLevel()));
    // A dialog that spent gold refreshes the map it finds by name.
    user->useGold(234);
    ASSERT_EQ(SectionRefresh::find(), map);
    SectionRefresh::find()->updataGold();
    EXPECT_EQ(textAt(map->getRoot(), "headpanel/goldback/num"), "1000");
    // Wide level numbers are scaled to 45.
    auto* lv = map->getRoot()->getChildByPath<velk::TextAtlas>("headpanel/lvback/lv");
    user->addLevel(120);
    map->updataLevel();
    // The content size is unscaled, so the drawn width is the product with the scale. Half a unit
    // of slack absorbs rounding.
    EXPECT_LE(lv->getContentSize().width * lv->getScaleX(), 45.5f);
    // The app count reaches its badge a moment later.
    map->setAppNum(4);
    EXPECT_EQ(textAt(map->getRoot(), "btn_app/red/num"), "0");
    engine.stepSeconds(0.05f);
    EXPECT_EQ(textAt(map->getRoot(), "btn_app/red/num"), "4");
    // The gold target lies on the coin icon.
    const velk::Node* coin = map->getRoot()->getChildByPath("headpanel/goldback/gold");
    const velk::Vec2 pos = map->getGoldPos();
    // Both points are compared in world coordinates, with (24, 24) taken in the coin's own space.
    // The height check below places the target near the top of the 1280 high stage.
    EXPECT_NEAR(pos.x, coin->convertToWorldSpace(velk::Vec2(24, 24)).x, 0.5f);
    EXPECT_GT(pos.y, 1100);
}

TEST_F(SectionSceneTest, FeatureButtonsFollowUnlockedModules) {
    struct Case {
        std::vector<int> modules;
        bool egg, daily, ach, skill, mode;
        bool skillBelowAch;
    };
    // Each row adds one module, and with it one button: 2 the egg, 3 the daily tasks, 4 the
    // skills, 5 the achievements, 6 the mode. Skills come before achievements, so in the fourth
    // row the skill button takes the achievement button's height and in the fifth it moves 111
    // below it.
    const Case cases[] = {
        {{}, false, false, false, false, false, false},
        {{2}, true, false, false, false, false, false},
        {{2, 3}, true, true, false, false, false, false},
        {{2, 3, 4}, true, true, false, true, false, false},
        {{2, 3, 4, 5}, true, true, true, true, false, true},
        {{2, 3, 4, 5, 6}, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modules.size());
        // Cleared in every round, because the first row needs no module at all and each row lists
        // its complete set.
        GameContext::current().modules.reset();
        for (int id : c.modules) unlockModule(id);
        SectionScene* map = openMap();
        ASSERT_NE(map, nullptr);
        velk::Node* root = map->getRoot();
        EXPECT_EQ(visibleAt(root, "btn_egg"), c.egg);
        EXPECT_EQ(visibleAt(root, "menupanel/btn_daily"), c.daily);
        EXPECT_EQ(visibleAt(root, "menupanel/btn_ach"), c.ach);
        EXPECT_EQ(visibleAt(root, "menupanel/btn_skill"), c.skill);
        EXPECT_EQ(visibleAt(root, "headpanel/btn_mode"), c.mode);
        // The achievement button serves as the reference even while it is hidden, so its node must
        // stay in the layout at its own place.
        const velk::Vec2 ach = root->getChildByPath("menupanel/btn_ach")->getPosition();
        const velk::Vec2 skill = root->getChildByPath("menupanel/btn_skill")->getPosition();
        EXPECT_FLOAT_EQ(skill.y, c.skillBelowAch ? ach.y - 111 : ach.y);
        map->removeFromParent();
    }
}

TEST_F(SectionSceneTest, TokenBadgeShowsTheCountAfterARefresh) {
    unlockModule(2);
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // With no tokens the badge is hidden although the button itself is unlocked. The count is
    // changed afterwards and appears through updataEggs() on the map that SectionRefresh finds.
    EXPECT_FALSE(visibleAt(map->getRoot(), "btn_egg/tip"));
    UserData::CreateInstance()->addTwistedeggs(3);
    SectionRefresh::find()->updataEggs();
    EXPECT_TRUE(visibleAt(map->getRoot(), "btn_egg/tip"));
    EXPECT_EQ(textAt(map->getRoot(), "btn_egg/tip/num"), "3");
}

TEST_F(SectionSceneTest, HeadButtonsOpenTheirDialogs) {
    // Module 6 brings up btn_mode; the other three controls are tapped without unlocking anything
    // for them.
    unlockModule(6);
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    struct Case {
        const char* button;
        const char* dialog;
    };
    const Case cases[] = {{"headpanel/goldback/btn_add", "AddGoldDialog"},
                          {"headpanel/loveback/btn_add", "AddLoveDialog"},
                          {"headpanel/lvback", "GradeDialog"},
                          {"headpanel/btn_mode", "ModeDialog"}};
    for (const Case& c : cases) {
        tap(map->getRoot()->getChildByPath(c.button));
        velk::Node* dialog = child(c.dialog);
        ASSERT_NE(dialog, nullptr) << c.dialog;
        // Takes the dialog away and runs a frame, so that the next tap starts from the bare map
        // again.
        dialog->removeFromParent();
        engine.step(1.0f / 60.0f);
    }
}

TEST_F(SectionSceneTest, LevelTouchOpensTheStartDialogOnlyForUnlockedLevels) {
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    tap(levelButton(map, 2));  // locked: touch disabled
    // Calling the handler directly goes round the disabled touch, so the handler itself has to
    // refuse a locked level.
    map->sectionTouch(levelButton(map, 2), velk::Widget::TouchEventType::ENDED);
    EXPECT_EQ(child("StartDialog"), nullptr);
    // Unlocked, but without a row of the level table: no dialog.
    SectionData::CreateInstance()->setSectionUnlock(999, 0, 0);
    velk::Node* stray = levelButton(map, 1);
    // The handler learns the level from the button's tag. Retagging a working button is enough to
    // send it a level that is unlocked but has no table row.
    stray->setTag(999);
    map->sectionTouch(stray, velk::Widget::TouchEventType::ENDED);
    EXPECT_EQ(child("StartDialog"), nullptr);
    stray->setTag(1);
    tap(levelButton(map, 1));
    EXPECT_NE(child("StartDialog"), nullptr);
    EXPECT_TRUE(started.empty());
}

TEST_F(SectionSceneTest, DraggingOnALevelButtonScrollsTheColumnWithoutOpeningIt) {
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    velk::TableView* table = map->getTableView();
    const float before = table->getContentOffset().y;
    const velk::Node* button = levelButton(map, 1);
    ASSERT_NE(button, nullptr);
    const velk::Vec2 start = button->convertToWorldSpace(velk::Vec2(55, 55));
    engine.touchBegan(0, start);
    // Ten moves of 30 make a drag of 300 downwards, with a frame after each so that the table can
    // follow. The check asks for a shift of only 100, which leaves room for how the table starts
    // and ends a scroll.
    for (int i = 1; i <= 10; ++i) {
        engine.touchMoved(0, start + velk::Vec2(0, -30.0f * i));
        engine.step(1.0f / 60.0f);
    }
    engine.touchEnded(0, start + velk::Vec2(0, -300));
    engine.stepSeconds(0.5f);
    EXPECT_LT(table->getContentOffset().y, before - 100);
    EXPECT_EQ(child("StartDialog"), nullptr);
}

TEST_F(SectionSceneTest, ReopenRequestOpensForUnlockedLevelsAndStaysForLockedOnes) {
    UserData* user = UserData::CreateInstance();
    user->reopenRequest = 7;  // locked
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    engine.stepSeconds(0.1f);
    EXPECT_EQ(child("StartDialog"), nullptr);
    // A request for a locked level stays pending rather than being dropped, so it can still be
    // served by a later resume() once the level is unlocked.
    EXPECT_EQ(user->reopenRequest, 7);

    // Unlocking alone opens nothing. The following resume() takes the request at once, and the
    // dialog arrives only when frames have run.
    SectionData::CreateInstance()->setSectionUnlock(7, 0, 0);
    map->resume();
    EXPECT_EQ(user->reopenRequest, 0);
    EXPECT_EQ(child("StartDialog"), nullptr);  // 0.01 s later
    engine.stepSeconds(0.1f);
    auto* start = dynamic_cast<BaseDialog*>(child("StartDialog"));
    ASSERT_NE(start, nullptr);
    EXPECT_FLOAT_EQ(start->getDelay(), 0.5f);
    start->removeFromParent();

    // -1 stands for the mode dialog instead of a level, and it is consumed in the same way. The
    // start dialog was removed just before, so the scene is free of it.
    user->reopenRequest = -1;
    map->resume();
    engine.stepSeconds(0.1f);
    EXPECT_NE(child("ModeDialog"), nullptr);
    EXPECT_EQ(user->reopenRequest, 0);
}

TEST_F(SectionSceneTest, TeachingHighlightsTheFeatureAndBlocksTheReopenRequest) {
    ModulesData::CreateInstance()->setModulesUnlcok(3);  // teaching pending
    // Level 1 can be opened on a new game, so without the pending teaching this request would
    // bring up the StartDialog. It has to survive unused.
    UserData::CreateInstance()->reopenRequest = 1;
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    engine.stepSeconds(0.1f);
    velk::Node* overlay = map->getTeachOverlay();
    ASSERT_NE(overlay, nullptr);
    // The overlay carries the id of the module being taught as its tag.
    EXPECT_EQ(overlay->getTag(), 3);
    EXPECT_EQ(overlay->getLocalZOrder(), SectionScene::kTeachZ);
    EXPECT_EQ(child("StartDialog"), nullptr);
    EXPECT_EQ(UserData::CreateInstance()->reopenRequest, 1);

    // The back key with the overlay up is the bare map's: the exit prompt.
    engine.keyReleased(velk::KeyCode::KEY_BACK);
    EXPECT_EQ(host->countCalls(kAds, "_showExitAdv"), 1u);

    // Only the highlighted copy reacts; it takes the overlay away and opens the tasks.
    velk::Node* copy = nullptr;
    // Looks for the button copy among the overlay's direct children; if there were several, the
    // last would be used.
    for (velk::Node* node : overlay->getChildren())
        if (dynamic_cast<velk::Button*>(node) != nullptr) copy = node;
    ASSERT_NE(copy, nullptr);
    tap(copy);
    EXPECT_EQ(map->getTeachOverlay(), nullptr);
    // The teaching flag is cleared by the tap, so the same module is not pending any more.
    EXPECT_FALSE(ModulesData::CreateInstance()->getModulesTeach(3));
    EXPECT_NE(child("InfoDialog"), nullptr);
}

TEST_F(SectionSceneTest, TeachingSkipsFeaturesWithoutAControl) {
    // Module 1 (props) is taught in the start dialog, never on the map.
    ModulesData::CreateInstance()->setModulesTeach(1, true);
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    // The false result tells the caller that no overlay was put up, even though a teaching flag is
    // set.
    EXPECT_FALSE(map->updataTeach());
    EXPECT_EQ(map->getTeachOverlay(), nullptr);
}

TEST_F(SectionSceneTest, BackKeyClosesTheFirstDialogOfTheListOrAsksToExit) {
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    for (const char* name : {"StartDialog", "InfoDialog"}) scene->addChild(namedDialog(name, nullptr, 0));
    engine.keyReleased(velk::KeyCode::KEY_BACK);
    // One press closes one dialog: InfoDialog starts closing while StartDialog stays, and the next
    // press takes StartDialog. Closing takes time, so isClosing() is checked at once and the
    // removal only after half a second.
    EXPECT_TRUE(dynamic_cast<BaseDialog*>(child("InfoDialog"))->isClosing());
    EXPECT_FALSE(dynamic_cast<BaseDialog*>(child("StartDialog"))->isClosing());
    engine.stepSeconds(0.5f);
    EXPECT_EQ(child("InfoDialog"), nullptr);
    engine.keyReleased(velk::KeyCode::KEY_BACK);
    engine.stepSeconds(0.5f);
    EXPECT_EQ(child("StartDialog"), nullptr);
    EXPECT_EQ(host->countCalls(kAds, "_showExitAdv"), 0u);

    // The daily reward sits on the map layer itself.
    map->addChild(namedDialog("RewardDialog", nullptr, 0), 2);
    engine.keyReleased(velk::KeyCode::KEY_BACK);
    EXPECT_TRUE(dynamic_cast<BaseDialog*>(map->getChildByName("RewardDialog"))->isClosing());
    engine.stepSeconds(0.5f);

    engine.keyReleased(velk::KeyCode::KEY_BACK);
    EXPECT_EQ(host->countCalls(kAds, "_showExitAdv"), 1u);
    // Only the release of the key counts. Reacting to the press as well would ask twice for one
    // keystroke.
    engine.keyPressed(velk::KeyCode::KEY_BACK);
    EXPECT_EQ(host->countCalls(kAds, "_showExitAdv"), 1u);
}

TEST_F(SectionSceneTest, BackKeyLeavesASpinningGashaponOpen) {
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    SpinningDialog* spinning = SpinningDialog::create();
    spinning->setName("GashaponDialog");
    scene->addChild(spinning);
    engine.keyReleased(velk::KeyCode::KEY_BACK);
    EXPECT_FALSE(spinning->isClosing());
    EXPECT_EQ(host->countCalls(kAds, "_showExitAdv"), 0u);
}

TEST_F(SectionSceneTest, BannerMovesTheBottomControlsAndShrinksTheColumn) {
    unlockModule(2);
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    map->bannerLoad();
    engine.stepFrames(3);
    // While waiting, the map asks the host once per frame. The height does not come back from that
    // call but through updataBanner(), which ends the waiting; the same count further down shows
    // that no more requests follow.
    EXPECT_EQ(host->countCalls("AppActivity", "_getBannerHeight"), 3u);
    const velk::Node* egg = map->getRoot()->getChildByName("btn_egg");
    const float eggY = egg->getPosition().y;
    map->updataBanner(100);
    EXPECT_FALSE(map->isWaitingForBanner());
    engine.stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(egg->getPosition().y, eggY + 100);
    EXPECT_FLOAT_EQ(map->getTableView()->getPosition().y, 100);
    // The column runs from above the banner to under the head bar (150 tall).
    EXPECT_FLOAT_EQ(map->getTableView()->getViewSize().height, 1280 - 100 - 150);
    EXPECT_EQ(host->countCalls("AppActivity", "_getBannerHeight"), 3u);
    // Leaving the stage hides the banner and puts everything back at once.
    map->pause();
    EXPECT_FLOAT_EQ(egg->getPosition().y, eggY);
    EXPECT_FLOAT_EQ(map->getTableView()->getViewSize().height, 1280 - 150);
}

TEST_F(SectionSceneTest, PooledButtonsSurviveScrollingAndReloads) {
    for (int id = 1; id <= 4; ++id) SectionData::CreateInstance()->setUnlockChapter(id, true);
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    engine.stepFrames(40);
    EXPECT_EQ(map->getPoolCount(), static_cast<size_t>(SectionScene::kPoolSize));
    velk::TableView* table = map->getTableView();
    const float top = table->minContainerOffset().y;
    // Up and down the whole column a few times, then reloads as on every return from a level.
    for (int pass = 0; pass < 3; ++pass) {
        // Offset 0 shows the bottom of the column and the minimum, a negative value, the top. If
        // the top were -1000, the way up would visit 0, -400 and -800, and the way down -1000,
        // -600 and -200. The loop need not end on 0, so the offset is set to 0 explicitly before
        // the buttons are checked.
        for (float y = 0; y >= top; y -= 400) {
            table->setContentOffset(velk::Vec2(0, y));
            engine.step(1.0f / 60.0f);
        }
        for (float y = top; y <= 0; y += 400) {
            table->setContentOffset(velk::Vec2(0, y));
            engine.step(1.0f / 60.0f);
        }
        map->updateSectionBtn();
        engine.step(1.0f / 60.0f);
    }
    table->setContentOffset(velk::Vec2(0, 0));
    engine.step(1.0f / 60.0f);
    for (int level = 1; level <= 15; ++level) {
        velk::Node* button = levelButton(map, level);
        ASSERT_NE(button, nullptr) << level;
        EXPECT_TRUE(button->isVisible());
    }
    // A parent shows that the button is attached to a cell and not merely waiting in the pool. The
    // tap then shows that a reused button still reaches the touch handler.
    EXPECT_TRUE(levelButton(map, 1)->getParent() != nullptr);
    tap(levelButton(map, 1));
    EXPECT_NE(child("StartDialog"), nullptr);
}

TEST_F(SectionSceneTest, WithoutItsLayoutTheMapIsEmptyButAlive) {
    velk::FileUtils::getInstance().setSearchPaths({"/nonexistent"});
    // A layout cached by an earlier test would still load without its file, so the cache has to go
    // along with the search path.
    velk::LayoutReader::clearCache();
    SectionScene* map = openMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getRoot(), nullptr);
    // These calls reach for widgets below the root, which is null here. Each must return quietly,
    // and the frames after them must not add children either.
    map->updataGold();
    map->initLove();
    map->updataMenu();
    map->updataBanner(50);
    engine.stepFrames(3);
    EXPECT_EQ(map->getChildrenCount(), 0u);
}

TEST_F(SectionSceneTest, SceneFactoryBuildsAMapNamedForTheDialogs) {
    velk::Scene* built = SectionScene::createScene();
    ASSERT_NE(built, nullptr);
    EXPECT_NE(dynamic_cast<SectionScene*>(built->getChildByName("SectionScene")), nullptr);
}

}  // namespace
