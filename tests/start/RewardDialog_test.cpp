/*
 * Opens the seven-day login calendar and checks which day it marks as today, what its receive
 * button pays into UserData, and when it closes. The day follows from the login count held in
 * UserData, so tests that depend on it set the count, or let UserData::init move it on, before the
 * dialog is created. The reward is paid at the tap, while closing waits for the coins or a short
 * delay; the tests step the engine by hand to look on both sides of that moment. The clock is
 * fixed to a known Monday and amounts are compared with values read beforehand.
 */
#include "screens/RewardDialog.h"

#include "StartTest.h"
#include "context/GameContext.h"
#include "dialog/LevelUpDialog.h"
#include "progress/ModulesData.h"
#include "progress/UserData.h"

#include "engine/assets/LayoutReader.h"
#include "engine/services/Clock.h"
#include "engine/services/FileUtils.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <string>

namespace {

// The content pack's login table: day 1 100 gold, 2 one token, 4 150 experience, 7 one card.
class RewardDialogTest : public StartTest {
protected:
    RewardDialogTest() { velk::Clock::getInstance().setFixedTime(kMonday); }
    // The clock is a process-wide singleton, so a fixed time left behind would reach the tests
    // that run later.
    ~RewardDialogTest() override { velk::Clock::getInstance().useSystemClock(); }

    static constexpr int64_t kMonday = 1767571200;  // 2026-01-05 00:00 UTC
    static constexpr int64_t kDay = 24 * 60 * 60;

    // UserData is moved by a difference, not set: going from login day 1 to 3 adds 2, and a lower
    // target adds a negative number.
    static void setLoginDay(int day) {
        UserData* user = UserData::CreateInstance();
        user->addLoginDay(day - user->getLoginDay());
    }
    // The result is null when create fails, so the tests assert it before use.
    RewardDialog* open() {
        RewardDialog* dialog = RewardDialog::create(0.0f);
        show(dialog);
        return dialog;
    }
    // A missing node counts as not visible; a true result therefore also proves that the path
    // exists.
    static bool visible(velk::Node* item, const char* name) {
        velk::Node* node = item->getChildByPath(std::string("day/") + name);
        return node != nullptr && node->isVisible();
    }
    static bool collected(velk::Node* item) {
        return visible(item, "collected") && visible(item, "shadow") && visible(item, "tick");
    }
    // Taps the dim backdrop beside the panel.
    void tapBackdrop() {
        // The point is near the screen corner, outside the panel.
        engine.tap(velk::Vec2(20, 20));
        engine.step(1.0f / 60.0f);
    }
};

TEST_F(RewardDialogTest, TodayIsTheLoginDayRoundTheWeek) {
    struct Case {
        int loginDay;
        int today;
    };
    // The day is (login day - 1) % 7 + 1: 8 gives 1 and 13 gives 6. The cases 7 and 14 matter
    // most, since a plain remainder would give day 0.
    for (const Case& c :
         {Case{1, 1}, Case{3, 3}, Case{7, 7}, Case{8, 1}, Case{13, 6}, Case{14, 7}, Case{15, 1}}) {
        SCOPED_TRACE(c.loginDay);
        setLoginDay(c.loginDay);
        RewardDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getName(), "RewardDialog");
        EXPECT_EQ(dialog->getToday(), c.today);
        for (int day = 1; day <= RewardDialog::kDays; ++day) {
            SCOPED_TRACE(day);
            velk::Node* item = dialog->getDayItem(day);
            ASSERT_NE(item, nullptr);
            // Days before today carry all three marks, today has the "receiving" frame, and later
            // days have neither.
            EXPECT_EQ(collected(item), day < c.today);
            EXPECT_EQ(visible(item, "receiving"), day == c.today);
        }
        dialog->removeFromParent();
    }
}

TEST_F(RewardDialogTest, DaysShowTheirRewardsInTwoRows) {
    setLoginDay(1);
    RewardDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // Places are measured from the root's origin in world space, so the expected numbers do not
    // depend on the screen size.
    const velk::Vec2 centre = dialog->getRoot()->convertToWorldSpace(velk::Vec2(0, 0));
    // Both rows are 150 apart and centred: four days from -225 to 225 above, three from -150 to
    // 150 below.
    const float xs[] = {-225, -75, 75, 225, -150, 0, 150};
    for (int day = 1; day <= RewardDialog::kDays; ++day) {
        SCOPED_TRACE(day);
        velk::Node* item = dialog->getDayItem(day);
        const velk::Vec2 place = item->getParent()->convertToWorldSpace(item->getPosition()) - centre;
        EXPECT_NEAR(place.x, xs[day - 1], 0.01f);
        EXPECT_NEAR(place.y, day <= 4 ? 120.0f : -120.0f, 0.01f);
        EXPECT_EQ(static_cast<velk::Text*>(item->getChildByPath("day/label"))->getString(),
                  "Day " + std::to_string(day));
    }
    EXPECT_EQ(static_cast<velk::Text*>(dialog->getDayItem(1)->getChildByPath("day/num"))->getString(), "100");
    EXPECT_EQ(
        static_cast<velk::ImageView*>(dialog->getDayItem(7)->getChildByPath("day/reward"))->getTextureName(),
        "login_card.png");
}

TEST_F(RewardDialogTest, GoldIsPaidOnceAndTheDialogClosesWhenTheLastCoinLands) {
    setLoginDay(8);  // day 1: 100 gold
    const int gold = UserData::CreateInstance()->getGold();
    RewardDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    velk::Node* receive = find(dialog, "bg/receive");
    const size_t clicksBefore = clicks();
    tap(receive);
    EXPECT_EQ(clicks(), clicksBefore + 1);
    // The gold is in the user data as soon as the tap is handled; the coins that follow are just
    // for show.
    EXPECT_EQ(UserData::CreateInstance()->getGold(), gold + 100);
    EXPECT_TRUE(UserData::CreateInstance()->getSignReward());
    EXPECT_TRUE(collected(dialog->getDayItem(1)));
    EXPECT_FALSE(static_cast<velk::Widget*>(receive)->isEnabled());
    EXPECT_FALSE(static_cast<velk::Widget*>(receive)->isBright());
    EXPECT_GE(map->goldUpdates, 1);

    // Neither a second tap on the disabled button nor the backdrop may pay again or close the
    // dialog while coins fly.
    tap(receive);
    tapBackdrop();  // during the flight
    EXPECT_EQ(UserData::CreateInstance()->getGold(), gold + 100);
    engine.stepSeconds(1.2f);
    EXPECT_FALSE(dialog->isClosing()) << "coins are still flying";
    // Read just before the last coin lands, so that the next quarter second must add exactly one
    // redraw.
    const int updatesInFlight = map->goldUpdates;
    engine.stepSeconds(0.25f);
    EXPECT_TRUE(dialog->isClosing());
    EXPECT_EQ(map->goldUpdates, updatesInFlight + 1) << "the last coin redraws the counter";
    engine.stepSeconds(0.5f);
    EXPECT_EQ(child("RewardDialog"), nullptr);
}

TEST_F(RewardDialogTest, OtherRewardsCloseAfterHalfASecond) {
    struct Case {
        int day;
        int tokens;
        int cards;
    };
    for (const Case& c : {Case{2, 1, 0}, Case{7, 0, 1}}) {
        SCOPED_TRACE(c.day);
        UserData* user = UserData::CreateInstance();
        const int tokens = user->getTwistedeggs();
        const int cards = user->getUpgradecard();
        const int eggUpdates = map->eggUpdates;
        setLoginDay(c.day);
        // The first pass leaves this flag true, which would satisfy the later check without a
        // second claim.
        user->setSignReward(false);
        RewardDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        tap(find(dialog, "bg/receive"));
        EXPECT_EQ(user->getTwistedeggs(), tokens + c.tokens);
        EXPECT_EQ(user->getUpgradecard(), cards + c.cards);
        // A token redraws the egg counter once; a card leaves it alone, as c.tokens is 0 there.
        EXPECT_EQ(map->eggUpdates, eggUpdates + c.tokens);
        EXPECT_TRUE(user->getSignReward());
        // The two steps bracket the delay: still open after 0.4 s, closing after 0.55 s.
        engine.stepSeconds(0.4f);
        EXPECT_FALSE(dialog->isClosing());
        engine.stepSeconds(0.15f);
        EXPECT_TRUE(dialog->isClosing());
        engine.stepSeconds(0.5f);
        EXPECT_EQ(child("RewardDialog"), nullptr);
    }
}

TEST_F(RewardDialogTest, ExperienceThatRaisesTheLevelOpensTheLevelUpDialog) {
    UserData* user = UserData::CreateInstance();
    user->addLevel(1);  // level 2 needs 150
    ASSERT_EQ(user->getLevel(), 2);
    // Checked beforehand so that the unlock seen after the tap can come from the level-up alone.
    ASSERT_FALSE(ModulesData::CreateInstance()->getModulesUnlcok(2));
    setLoginDay(4);  // 150 experience
    RewardDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    tap(find(dialog, "bg/receive"));
    // The 150 gained equals what level 2 needs, so reaching the threshold exactly is enough.
    EXPECT_EQ(user->getLevel(), 3);
    EXPECT_TRUE(ModulesData::CreateInstance()->getModulesUnlcok(2)) << "unlocked at level 3";
    EXPECT_FALSE(ModulesData::CreateInstance()->getModulesUnlcok(3));
    auto* levelUp = dynamic_cast<LevelUpDialog*>(child("LevelUpDialog"));
    ASSERT_NE(levelUp, nullptr);
    EXPECT_EQ(levelUp->getLevel(), 3);
    // The reward dialog still closes on its own delay with the level-up dialog open.
    engine.stepSeconds(0.6f);
    EXPECT_TRUE(dialog->isClosing());
}

TEST_F(RewardDialogTest, TheBackdropClosesWithoutTakingTheReward) {
    setLoginDay(1);
    const int gold = UserData::CreateInstance()->getGold();
    RewardDialog* dialog = open();
    ASSERT_NE(dialog, nullptr);
    tap(find(dialog, "bg/title"));  // the panel is not the backdrop
    EXPECT_FALSE(dialog->isClosing());
    const size_t clicksBefore = clicks();
    tapBackdrop();
    EXPECT_TRUE(dialog->isClosing());
    // Unlike the receive button, the backdrop adds no click.
    EXPECT_EQ(clicks(), clicksBefore);
    // The flag stays false, so the day's reward has not been used up.
    EXPECT_FALSE(UserData::CreateInstance()->getSignReward());
    EXPECT_EQ(UserData::CreateInstance()->getGold(), gold);
}

TEST_F(RewardDialogTest, OneRewardADayAcrossTheWeekAndAfterAGap) {
    UserData* user = UserData::CreateInstance();
    int gold = user->getGold();
    struct Step {
        int64_t daysLater;
        int today;
        int goldGained;
    };
    // Day 1 (100 gold), again the same day (no dialog), the next day (a token), then after a
    // four-day gap the count goes on with day 3 (200 gold).
    for (const Step& s : {Step{0, 1, 100}, Step{0, 0, 0}, Step{1, 2, 0}, Step{5, 3, 200}}) {
        SCOPED_TRACE(s.daysLater);
        // daysLater counts from Monday and not from the previous step, so 1 is Tuesday and 5 is
        // Saturday. The extra 3600 s put the login an hour past midnight.
        velk::Clock::getInstance().setFixedTime(kMonday + s.daysLater * kDay + 3600);
        // init compares the new date with the last login: on the same day the reward stays taken,
        // on a later day the flag clears and the count rises by one, however long the gap.
        user->init();
        if (s.today == 0) {
            EXPECT_TRUE(user->getSignReward()) << "taken today: the map opens no calendar";
            continue;
        }
        ASSERT_FALSE(user->getSignReward());
        RewardDialog* dialog = open();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getToday(), s.today);
        tap(find(dialog, "bg/receive"));
        EXPECT_EQ(user->getGold(), gold + s.goldGained);
        gold = user->getGold();
        // Long enough for the coin flight and the closing to end before the next step opens a
        // dialog.
        engine.stepSeconds(2.0f);
        EXPECT_EQ(child("RewardDialog"), nullptr);
    }
}

TEST_F(RewardDialogTest, NoDialogWithoutItsLayout) {
    velk::FileUtils::getInstance().setSearchPaths({"/nonexistent"});
    // Without this a layout read by an earlier test could still be served from the cache.
    velk::LayoutReader::clearCache();
    EXPECT_EQ(RewardDialog::create(0.0f), nullptr);
}

TEST_F(RewardDialogTest, TheMapOpensItByName) {
    EXPECT_NE(dynamic_cast<RewardDialog*>(GameContext::current().dialogs.create("RewardDialog", 0)), nullptr);
}

}  // namespace
