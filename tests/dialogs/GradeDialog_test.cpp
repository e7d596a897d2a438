/*
 * Tests the dialog that lists the game's modules, shows the rewards of the next level and opens a
 * module's screen. What it displays depends on the player's level when it is created, so each test
 * raises the level first and opens the dialog afterwards. Items are looked up by tag, which is the
 * module's id from 1 to 6. The last test swaps three of the registered dialog factories for
 * recording ones, to see which screen a button asks for and with what argument.
 */
#include "screens/GradeDialog.h"

#include "DialogTest.h"
#include "context/GameContext.h"
#include "progress/SectionData.h"
#include "progress/UserData.h"
#include "screens/ModeDialog.h"

#include "engine/services/UserDefault.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <string>
#include <vector>

namespace {

class GradeDialogTest : public DialogTest {
protected:
    // Raises the player to [level] (each level of the fixture needs 100 experience, the top 0).
    static void reachLevel(int level) {
        // The loop only ever raises the level: a player already at or above the target is left
        // alone. Cases must therefore come in rising order or start from a fresh profile.
        UserData* user = UserData::CreateInstance();
        while (user->getLevel() < level) user->addExp(100);
    }

    GradeDialog* open() {
        GradeDialog* dialog = GradeDialog::create(0.0f);
        show(dialog);
        return dialog;
    }

    static velk::Widget* item(GradeDialog* dialog, int module) {
        for (const auto& entry : dialog->getList()->getItems())
            if (entry->getTag() == module) return entry.get();
        return nullptr;
    }
};

TEST_F(GradeDialogTest, LockedModulesShowTheLevelTheyUnlockAt) {
    // Level 4 is enough for modules 1 to 3, so the list holds both usable and locked items.
    reachLevel(4);
    GradeDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    velk::ListView* list = dialog->getList();
    ASSERT_EQ(list->getItems().size(), 6u);
    // Modules unlock at levels 1, 3, 4, 5, 6, 7.
    for (int module = 1; module <= 6; ++module) {
        SCOPED_TRACE("module " + std::to_string(module));
        velk::Widget* entry = item(dialog, module);
        ASSERT_NE(entry, nullptr);
        auto* go = entry->getChildByName<velk::Widget>("btn_go");
        auto* requirement = entry->getChildByName<velk::Text>("requirement");
        const bool usable = module <= 3;
        EXPECT_EQ(go->isEnabled(), usable);
        EXPECT_EQ(go->isBright(), usable);
        EXPECT_EQ(requirement->isVisible(), !usable);
        if (!usable) {
            // From module 2 on, the unlock level is the id plus one, as in module 4 at level 5.
            // Module 1 breaks that pattern, but it is usable here and never gets to this line.
            EXPECT_EQ(requirement->getString(), "level " + std::to_string(module + 1) + " unlock");
            // A locked item stacks its two parts: the button at two thirds of the height, the
            // requirement at one third. In an item 90 high they sit at 60 and 30.
            EXPECT_FLOAT_EQ(go->getPosition().y, entry->getContentSize().height * 2 / 3);
            EXPECT_FLOAT_EQ(requirement->getPosition().y, entry->getContentSize().height / 3);
        }
    }
    EXPECT_EQ(item(dialog, 4)->getChildByName<velk::Text>("des")->getString(),
              "Skills - upgrade and equip two skills");
}

TEST_F(GradeDialogTest, TheListJumpsToTheFirstLockedModuleUnlessItIsTheLast) {
    struct Case {
        int level;
        int module;  // whose item sits at the bottom of the list's view; 0: the list stays at the top
    };
    // The levels rise, as reachLevel() needs on a shared profile. At level 6 the first locked
    // module is 6, the last one, and at level 7 none is locked, so in both cases the list stays at
    // the top.
    for (const Case c : {Case{4, 4}, Case{5, 5}, Case{6, 0}, Case{7, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        reachLevel(c.level);
        GradeDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        velk::ListView* list = dialog->getList();
        // This is the lower left corner of the list in world space, so an item at the bottom of
        // the view has the same y.
        const velk::Vec2 view = list->convertToWorldSpace(velk::Vec2::ZERO);
        if (c.module != 0) {
            EXPECT_NEAR(item(dialog, c.module)->convertToWorldSpace(velk::Vec2::ZERO).y, view.y, 0.5f);
        } else {
            velk::Widget* first = item(dialog, 1);
            // For a list at its top, the upper edge of item 1 has to meet the upper edge of the
            // view, hence both heights are added.
            EXPECT_NEAR(first->convertToWorldSpace(velk::Vec2(0, first->getContentSize().height)).y,
                        view.y + list->getContentSize().height, 0.5f);
        }
        for (int module = 1; module <= 6; ++module) {
            EXPECT_EQ(item(dialog, module)->getChildByName<velk::Widget>("btn_go")->isEnabled(),
                      module <= c.level - 1)
                << "module " << module;
        }
        dialog->removeFromParent();
    }
}

TEST_F(GradeDialogTest, NextLevelRewardsAndTheExperienceBar) {
    struct Case {
        int level;
        int exp;
        bool gold, tokens, card;
        std::string cardText;
        float percent;
    };
    // The rewards are those of the row after the player's level: level 5 shows row 6, type 3 with
    // amount 2, as a card with "+2". The bar is the experience over the 100 needed, so 50 gives 50
    // percent; the top level needs 0 and is expected to show 100.
    const Case cases[] = {
        {5, 50, false, false, true, "+2", 50.0f},  // next level 6: card only
        {2, 0, true, true, false, "", 0.0f},       // next level 3: gold and tokens
        {8, 0, false, false, false, "", 100.0f},   // the top level: no rewards, and a full bar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        velk::UserDefault::getInstance().openInMemory();
        // The levels go 5, 2, 8, and a player cannot be lowered. The empty profile and the dropped
        // user object together make each case start over at the bottom.
        GameContext::current().user.reset();
        reachLevel(c.level);
        UserData::CreateInstance()->addExp(c.exp);
        GradeDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        const velk::Node* panel = dialog->getPanel();
        EXPECT_EQ(panel->getChildByPath<velk::TextAtlas>("gradebox/icon/grade")->getString(),
                  std::to_string(c.level));
        EXPECT_EQ(panel->getChildByName("goldicon")->isVisible(), c.gold);
        EXPECT_EQ(panel->getChildByName("twistedeggs")->isVisible(), c.tokens);
        EXPECT_EQ(panel->getChildByName("card")->isVisible(), c.card);
        if (c.card) {
            EXPECT_EQ(panel->getChildByPath<velk::Text>("card/num")->getString(), c.cardText);
        }
        if (c.gold) {
            auto* num = panel->getChildByPath<velk::Text>("goldicon/num");
            // The label's x follows its own width, so a longer amount moves it: a text 40 wide
            // belongs at 20 + 85 = 105.
            EXPECT_FLOAT_EQ(num->getPosition().x, num->getContentSize().width / 2 + 85);
        }
        EXPECT_FLOAT_EQ(panel->getChildByPath<velk::LoadingBar>("desback/bar")->getPercent(), c.percent);
        dialog->removeFromParent();
    }
}

TEST_F(GradeDialogTest, GoOpensTheModulesScreenInPlaceOfTheGradeDialog) {
    struct Case {
        int module;
        const char* opened;
        int argument;
    };
    const Case cases[] = {
        {1, "StartDialog", 5}, {2, "GashaponDialog", 0}, {3, "InfoDialog", 1},
        {4, "InfoDialog", 3},  {5, "InfoDialog", 2},     {6, "ModeDialog", 0},
    };
    std::vector<std::pair<std::string, int>> opened;
    // ModeDialog is not replaced, so module 6 opens the real screen and leaves the record empty.
    // The factories hold a reference to the local vector and must not run after this test has
    // returned.
    for (const char* name : {"StartDialog", "GashaponDialog", "InfoDialog"}) {
        GameContext::current().dialogs.set(name, [name, &opened](int argument) {
            opened.emplace_back(name, argument);
            velk::Node* node = velk::Node::create();
            // The check below finds the opened screen by this name.
            node->setName(name);
            return node;
        });
    }
    reachLevel(7);
    // StartDialog is expected to receive the current section, hence the argument 5 for module 1.
    SectionData::CreateInstance()->setCurSection(5);
    for (const Case& c : cases) {
        SCOPED_TRACE("module " + std::to_string(c.module));
        opened.clear();
        GradeDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        // Scroll the item into view, as the player would.
        dialog->getList()->jumpToItem(c.module - 1, velk::Vec2::ZERO, velk::Vec2::ZERO);
        tap(item(dialog, c.module)->getChildByName("btn_go"));
        EXPECT_EQ(child("GradeDialog"), nullptr) << "removed at once";
        ASSERT_NE(child(c.opened), nullptr);
        if (c.module != 6) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].second, c.argument);
        } else {
            EXPECT_NE(dynamic_cast<ModeDialog*>(child("ModeDialog")), nullptr);
        }
        // Modules 3, 4 and 5 all open an InfoDialog; one left behind would satisfy the lookup of
        // the next case.
        child(c.opened)->removeFromParent();
        engine.step(0.0f);
    }
}

}  // namespace
