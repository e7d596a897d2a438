/*
 * Lays out the login calendar and pays the reward of the current day. init works out today and
 * then adds one tagged item per day; the later steps find an item again by that tag. A claim sets
 * received, marks the item, pays through UserData and ends either in the coin flight or in a timed
 * close. The map is looked up through SectionRefresh and may be absent, in which case its counters
 * are left alone.
 */
#include "screens/RewardDialog.h"

#include "config/formatTableText.h"
#include "config/getFixedText.h"
#include "config/swCsvMgr.h"
#include "config/swCsvlogin.h"
#include "config/swCsvmodules.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/SectionRefresh.h"
#include "progress/ModulesData.h"
#include "progress/UserData.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/EaseSineIn.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "engine/services/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <string>

namespace {

constexpr const char* kLayout = "UI/RewardDialog.csb";
constexpr const char* kItemLayout = "UI/RewardItem.csb";
constexpr const char* kFont = "ARLRDBD_0.TTF";
// flyCoins closes the dialog from the last of these, so with a count of 0 it would stay open.
constexpr int kCoins = 5;

enum RewardType { REWARD_GOLD = 1, REWARD_EGGS = 2, REWARD_CARDS = 3, REWARD_EXP = 4 };

// Accepts a null item and a missing child, so callers can pass the result of getDayItem unchecked.
void show(velk::Node* item, const char* name, bool visible) {
    velk::Node* node = item != nullptr ? item->getChildByPath(std::string("day/") + name) : nullptr;
    if (node != nullptr) node->setVisible(visible);
}

// Negative amounts become 0 before the conversion; cast directly, -1 would turn into the largest
// unsigned value.
unsigned amountOf(int n) { return n > 0 ? static_cast<unsigned>(n) : 0u; }

}  // namespace

RewardDialog* RewardDialog::create(float delay) { return createDialog<RewardDialog>(delay); }

// A remainder of 0 stands for the seventh day: 7 and 14 give 7, 8 gives 1. C++ keeps the sign of
// the dividend, so a login day of -1 leaves -1 and is lifted to 6.
int RewardDialog::todayOf(int loginDay) {
    const int day = loginDay % kDays;
    return day <= 0 ? day + kDays : day;
}

bool RewardDialog::init(float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("RewardDialog");
    // The listener sits on the dialog itself, which makes the area around the panel act as the
    // closing backdrop.
    addTouchEventListener(
        [this](velk::Ref* sender, velk::Widget::TouchEventType type) { okTouchDown(sender, type); });
    velk::Node* layout = velk::LayoutReader::load(kLayout);
    if (layout == nullptr) {
        velk::logError("%s: layout could not be loaded; no login calendar is shown", kLayout);
        return false;
    }
    setRoot(layout);
    if (panel == nullptr) {
        velk::logError("%s: no panel \"bg\"; the calendar cannot be shown", kLayout);
        return false;
    }
    if (auto* title = findByPath<velk::Text>("bg/title")) title->setFontName(kFont);
    receive = findByPath<velk::Widget>("bg/receive");
    if (receive == nullptr) return false;
    receive->addTouchEventListener(
        [this](velk::Ref* sender, velk::Widget::TouchEventType type) { receiveTouchDown(sender, type); });
    // Must be set before the loop, because addDay compares each day with it.
    today = todayOf(UserData::CreateInstance()->getLoginDay());
    for (int day = 1; day <= kDays; ++day) addDay(day);
    return true;
}

// A day item that fails to load is skipped alone; the other days still appear.
void RewardDialog::addDay(int day) {
    velk::Node* item = velk::LayoutReader::load(kItemLayout);
    if (item == nullptr) {
        velk::logError("%s: day item could not be loaded; day %d is not shown", kItemLayout, day);
        return;
    }
    item->setTag(day);
    // Days 1 to 4 stand at x -225, -75, 75 and 225 in the upper row. Days 5 to 7 move back by 525
    // to centre three items below: day 5 is -225 + 600 - 525 = -150, then 0 and 150.
    const float x = day <= 4 ? -225.0f + 150.0f * static_cast<float>(day - 1)
                             : -225.0f + 150.0f * static_cast<float>(day - 1) - 525.0f;
    const float y = day <= 4 ? 120.0f : -120.0f;
    // The numbers above are in root coordinates, but the item becomes a child of the panel, so the
    // point goes through world space.
    item->setPosition(panel->convertToNodeSpace(root->convertToWorldSpace(velk::Vec2(x, y))));
    panel->addChild(item);

    swCsvlogin* table = swCsvMgr::CreateInstance()->GetCsvlogin();
    if (table->GetByID(day) == nullptr) velk::logError("login table: no row for day %d", day);
    if (auto* label = item->getChildByPath<velk::Text>("day/label")) {
        label->setString(formatTableText(getFixedText(953, "Day %d"), {day}));
        label->setFontName(kFont);
    } else {
        velk::logError("%s: no text \"day/label\"", kItemLayout);
    }
    if (auto* reward = item->getChildByPath<velk::ImageView>("day/reward")) {
        // An empty file name keeps the picture the layout came with.
        if (!table->Getfile(day).empty())
            reward->loadTexture(table->Getfile(day), velk::TextureResType::PLIST);
    }
    if (auto* num = item->getChildByPath<velk::Text>("day/num"))
        num->setString(std::to_string(table->Getreward_num(day)));
    // Earlier days are ticked by comparison with today alone, not from a record of what was
    // claimed.
    if (day < today) markCollected(item);
    show(item, "receiving", day == today);
}

void RewardDialog::markCollected(velk::Node* item) {
    show(item, "collected", true);
    show(item, "shadow", true);
    show(item, "tick", true);
}

velk::Node* RewardDialog::getDayItem(int day) const {
    return panel != nullptr ? panel->getChildByTag(day) : nullptr;
}

// Marks and pays first, then picks how to close. Each path leads to closeDialog: from the last
// coin or from the delayed callback.
void RewardDialog::receiveTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || received) return;
    playClickSound();
    // One claim only; the backdrop keeps swallowing touches but no longer closes the dialog.
    received = true;
    receive->setEnabled(false);
    receive->setBright(false);
    markCollected(getDayItem(today));

    swCsvlogin* table = swCsvMgr::CreateInstance()->GetCsvlogin();
    const int rewardType = table->Getreward_type(today);
    if (table->GetByID(today) == nullptr)
        velk::logError("login table: no row for day %d; nothing is paid", today);
    pay(rewardType, table->Getreward_num(today));

    // The flight needs gold, a map to fly to and today's item to start from. Any other case takes
    // the timed close.
    if (rewardType == REWARD_GOLD && SectionRefresh::find() != nullptr && getDayItem(today) != nullptr) {
        if (SectionRefresh* map = SectionRefresh::find()) map->updataGold();
        flyCoins();
    } else {
        runAction(velk::Sequence::create(velk::DelayTime::create(kCloseDelay),
                                         velk::CallFunc::create([this] { closeDialog(); })));
    }
    // While this flag is set, the map's checkReward does not open the calendar.
    UserData::CreateInstance()->setSignReward(true);
}

// Adds the reward, refreshes the map's counter for gold and eggs, then handles a level gained on
// the way.
void RewardDialog::pay(int rewardType, int amount) {
    UserData* user = UserData::CreateInstance();
    // Read before the reward is added, as the only way to notice that it raised the level.
    const int levelBefore = user->getLevel();
    SectionRefresh* map = SectionRefresh::find();
    switch (rewardType) {
    case REWARD_GOLD:
        user->addGold(amountOf(amount));
        if (map != nullptr) map->updataGold();
        break;
    case REWARD_EGGS:
        user->addTwistedeggs(amountOf(amount));
        if (map != nullptr) map->updataEggs();
        break;
    case REWARD_CARDS: user->addUpgradecard(amountOf(amount)); break;
    case REWARD_EXP: user->addExp(amount > 0 ? amount : 0); break;
    default: velk::logError("login table: day %d has unknown reward type %d", today, rewardType); break;
    }
    const int levelNow = user->getLevel();
    if (levelNow <= levelBefore) return;
    swCsvmodules* modules = swCsvMgr::CreateInstance()->GetCsvmodules();
    ModulesData* unlocks = ModulesData::CreateInstance();
    // Compares with the new level instead of looking for an exact match, so a jump from level 3 to
    // 6 also unlocks modules due at 4 and 5. Those already unlocked are left untouched.
    for (int id : modules->GetIDs()) {
        if (modules->GetunlockLevel(id) <= levelNow && !unlocks->getModulesUnlcok(id))
            unlocks->setModulesUnlcok(id);
    }
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (running == nullptr) return;
    if (LevelUpDialog* dialog = LevelUpDialog::create(levelNow, this)) running->addChild(dialog);
}

// Sends the coins from today's picture to the map's gold icon. If either end is missing it closes
// after the usual delay instead.
void RewardDialog::flyCoins() {
    SectionRefresh* map = SectionRefresh::find();
    velk::Node* reward =
        getDayItem(today) != nullptr ? getDayItem(today)->getChildByPath("day/reward") : nullptr;
    if (map == nullptr || reward == nullptr) {
        runAction(velk::Sequence::create(velk::DelayTime::create(kCloseDelay),
                                         velk::CallFunc::create([this] { closeDialog(); })));
        return;
    }
    const velk::Size& size = reward->getContentSize();
    // Both ends are converted into this dialog's space, because the coins are its children while
    // the picture and the gold icon belong to other nodes.
    const velk::Vec2 start =
        convertToNodeSpace(reward->convertToWorldSpace(velk::Vec2(size.width / 2, size.height / 2)));
    const velk::Vec2 end = convertToNodeSpace(map->getGoldPos());
    for (int i = 0; i < kCoins; ++i) {
        velk::Sprite* coin = velk::Sprite::createWithSpriteFrameName("coinicon.png");
        // A missing frame gives an empty sprite instead of no coin, so the sequence that closes
        // the dialog still runs.
        if (coin == nullptr) coin = velk::Sprite::create();
        coin->setScale(0.3f);
        coin->setPosition(start);
        // Earlier coins lie above later ones.
        addChild(coin, 10 - i);
        // Coin i starts after 0.1 * i seconds and flies for one second, so the fifth starts at
        // 0.4, lands at about 1.4 and closes the dialog.
        const bool last = i == kCoins - 1;
        coin->runAction(velk::Sequence::create(
            velk::DelayTime::create(0.1f * static_cast<float>(i)),
            velk::Spawn::create(velk::ScaleTo::create(1.0f, 1.0f),
                                velk::EaseSineIn::create(velk::MoveTo::create(1.0f, end))),
            velk::CallFunc::create([this, last] {
                if (!last) return;
                // Looked up afresh, not captured, because the map may have changed during the
                // flight.
                if (SectionRefresh* current = SectionRefresh::find()) current->updataGold();
                closeDialog();
            }),
            velk::RemoveSelf::create()));
    }
}

void RewardDialog::okTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || received) return;
    closeDialog();
}
