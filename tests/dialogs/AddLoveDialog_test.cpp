/*
 * Tests the dialog that sells lives for gold: each test opens it in a headless engine, then reads
 * widgets, user data and the list of started games. Gold and lives sit in the shared UserData, so
 * a test that depends on a balance sets it before opening, because the offers are drawn for the
 * gold at hand. A purchase changes gold and lives right after the tap, while a game that lacked
 * lives starts only when the last heart has landed.
 */
#include "dialog/AddLoveDialog.h"

#include "DialogTest.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"

#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <string>
#include <vector>

namespace {

class AddLoveDialogTest : public DialogTest {
protected:
    AddLoveDialog* open(Game_Mode mode, int level, const std::vector<int>& props = {}) {
        // The {9, 9} differs from the skills 4 and 5 that the last test equips, so a started game
        // shows which pair it took.
        AddLoveDialog* dialog = AddLoveDialog::create(mode, level, props, {9, 9}, 0.0f);
        show(dialog);
        return dialog;
    }

    // Finds an offer by its tag, not its place in the list. Callers use the result unchecked, so n
    // must be 0, 1 or 2.
    static velk::Widget* buy(AddLoveDialog* dialog, int n) {
        for (const auto& item : dialog->getList()->getItems())
            if (item->getTag() == n) return item->getChildByName<velk::Widget>("btn_buy");
        return nullptr;
    }

    static std::string lives(AddLoveDialog* dialog) {
        return dialog->getRoot()->getChildByPath<velk::TextAtlas>("bg/lovebox/num")->getString();
    }

    // Sets the lives exactly (the store only adds and uses).
    static void setLives(int n) {
        UserData* user = UserData::CreateInstance();
        // Spending the whole balance first leaves zero, so the add below sets n itself instead of
        // raising the old count.
        user->useLove(user->getLove());
        user->addLoveWithOutLimit(n);
    }
};

TEST_F(AddLoveDialogTest, OffersShowTheirPricesAndLives) {
    AddLoveDialog* dialog = open(MODE_LEVEL, 0);
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->getList()->getItems().size(), 3u);
    const char* prices[] = {"100", "290", "470"};
    const char* counts[] = {"1", "3", "5"};
    for (int n = 0; n < 3; ++n) {
        velk::Widget* item = dialog->getList()->getItems()[static_cast<size_t>(n)].get();
        EXPECT_EQ(item->getTag(), n);
        EXPECT_EQ(item->getChildByPath<velk::TextAtlas>("btn_buy/gold")->getString(), prices[n]);
        EXPECT_EQ(item->getChildByName<velk::Text>("num")->getString(), counts[n]);
    }
}

TEST_F(AddLoveDialogTest, OffersAreUsableExactlyWhenTheGoldSuffices) {
    struct Case {
        int gold;
        bool usable[3];
    };
    // 99 misses the first price by one, 100 meets it, 290 pays for either of the first two offers
    // but not for 470.
    const Case cases[] = {
        {0, {false, false, false}},  {99, {false, false, false}}, {100, {true, false, false}},
        {250, {true, false, false}}, {290, {true, true, false}},  {470, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gold " + std::to_string(c.gold));
        UserData* user = UserData::CreateInstance();
        // The balance carries over between cases: without this, the 100 of the third case would
        // land on the 99 of the second and give 199.
        user->useGold(static_cast<unsigned>(user->getGold()));
        user->addGold(static_cast<unsigned>(c.gold));
        AddLoveDialog* dialog = open(MODE_LEVEL, 0);
        ASSERT_NE(dialog, nullptr);
        for (int n = 0; n < 3; ++n) {
            EXPECT_EQ(buy(dialog, n)->isTouchEnabled(), c.usable[n]) << "offer " << n;
            EXPECT_EQ(buy(dialog, n)->isBright(), c.usable[n]) << "offer " << n;
        }
        dialog->removeFromParent();
    }
}

TEST_F(AddLoveDialogTest, BuyingChargesGoldAndRedrawsTheOffers) {
    UserData* user = UserData::CreateInstance();
    user->addGold(250);
    // The map must be in the scene before the tap for its counters to see the refreshes.
    FakeMap* map = addMap();
    AddLoveDialog* dialog = open(MODE_LEVEL, 0);
    ASSERT_NE(dialog, nullptr);
    const int lives = user->getLove();
    tap(buy(dialog, 0));
    EXPECT_EQ(user->getGold(), 150);
    EXPECT_EQ(user->getLove(), lives + 1);
    EXPECT_EQ(map->goldUpdates, 1);
    EXPECT_EQ(map->loveUpdates, 1);
    EXPECT_TRUE(buy(dialog, 0)->isTouchEnabled());  // 150 still pays for offer 0
    // This takes the gold from 150 to 50, below the lowest price of 100, so the open dialog has to
    // switch offer 0 off.
    tap(buy(dialog, 0));
    EXPECT_EQ(user->getGold(), 50);
    EXPECT_FALSE(buy(dialog, 0)->isTouchEnabled());
    EXPECT_FALSE(buy(dialog, 0)->isBright());
}

TEST_F(AddLoveDialogTest, FourLivesAndTheLargestOfferMakeNine) {
    UserData* user = UserData::CreateInstance();
    setLives(4);
    user->addGold(470);
    AddLoveDialog* dialog = open(MODE_LEVEL, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(lives(dialog), "4");
    tap(buy(dialog, 2));
    EXPECT_EQ(user->getLove(), 9);
    EXPECT_EQ(user->getGold(), 0);
    // The balance is already 9 here; the number on screen follows the five hearts, the last
    // landing after 0.4 + 1 = 1.4 s.
    engine.stepSeconds(2.0f);
    EXPECT_EQ(lives(dialog), "9");
    EXPECT_EQ(dialog->getParent(), scene) << "opened from the map, a purchase starts no game";
    EXPECT_TRUE(started.empty());
}

TEST_F(AddLoveDialogTest, WithoutTheGoldABuyGivesNothing) {
    UserData* user = UserData::CreateInstance();
    user->addGold(50);
    AddLoveDialog* dialog = open(MODE_LEVEL, 3);
    ASSERT_NE(dialog, nullptr);
    const int lives = user->getLove();
    // Calls the handler directly, because with 50 gold the button takes no touches and a tap would
    // not reach it.
    dialog->buyTouchDown(buy(dialog, 0), velk::Widget::TouchEventType::ENDED);
    engine.stepSeconds(2.0f);
    EXPECT_EQ(user->getGold(), 50);
    EXPECT_EQ(user->getLove(), lives);
    EXPECT_TRUE(started.empty());
}

TEST_F(AddLoveDialogTest, TheLastHeartStartsTheGameThatLackedLives) {
    struct Case {
        const char* what;
        Game_Mode mode;
        int level;
        int livesBefore;
        int offer;
        bool starts;
        int livesAfter;
    };
    // An endless start takes two lives: 0 + 3 - 2 = 1 and 1 + 1 - 2 = 0, while 0 + 1 is too few
    // and stays 1. A level start takes none here, so 0 + 5 stays 5. Level 0 in MODE_LEVEL means
    // opened from the map, with no game to start.
    const Case cases[] = {
        {"level, one life bought", MODE_LEVEL, 7, 0, 0, true, 1},
        {"level, five lives bought", MODE_LEVEL, 7, 0, 2, true, 5},
        {"endless, one life is not enough", MODE_ENDLESS, 0, 0, 0, false, 1},
        {"endless, three lives", MODE_ENDLESS, 0, 0, 1, true, 1},
        {"endless, one more to the one left", MODE_ENDLESS, 0, 1, 0, true, 0},
        {"map", MODE_LEVEL, 0, 0, 2, false, 5},
    };
    SkillData::CreateInstance()->setSkill1ID(4);
    SkillData::CreateInstance()->setSkill2ID(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        started.clear();
        UserData* user = UserData::CreateInstance();
        setLives(c.livesBefore);
        user->addGold(470);
        AddLoveDialog* dialog = open(c.mode, c.level, {1, 3});
        ASSERT_NE(dialog, nullptr);
        // A starting game removes the dialog from the scene; this reference keeps it alive for the
        // getParent() check afterwards.
        velk::RefPtr<AddLoveDialog> keep(dialog);
        tap(buy(dialog, c.offer));
        // The last heart leaves 0.1 s after the one before it and flies for 1 s.
        engine.stepSeconds(0.1f * static_cast<float>(2 * c.offer) + 0.9f);
        EXPECT_TRUE(started.empty()) << "not before the last heart lands";
        // Offer n sends 2n + 1 hearts. For offer 2 the last lands at 1.4 s, between the first wait
        // of 1.3 s and the 1.6 s reached here.
        engine.stepSeconds(0.3f);
        EXPECT_EQ(user->getLove(), c.livesAfter);
        if (c.starts) {
            ASSERT_EQ(started.size(), 1u);
            EXPECT_EQ(started[0].mode, c.mode);
            // Endless games are recorded as level 1 and without props, although the dialog was
            // opened with level 0 and {1, 3}.
            EXPECT_EQ(started[0].level, c.mode == MODE_ENDLESS ? 1 : c.level);
            EXPECT_EQ(started[0].props,
                      c.mode == MODE_ENDLESS ? std::vector<int>{} : std::vector<int>({1, 3}));
            EXPECT_EQ(started[0].skills, std::vector<int>({4, 5})) << "the skills equipped now";
            EXPECT_EQ(dialog->getParent(), nullptr);
            engine.stepSeconds(1.0f);
            // Returns to the root scene, so that the next case does not open its dialog underneath
            // the started game.
            velk::Director::getInstance()->popToRootScene();
            engine.step(0.0f);
        } else {
            EXPECT_TRUE(started.empty());
            EXPECT_EQ(dialog->getParent(), scene);
            dialog->removeFromParent();
        }
    }
}

}  // namespace
