/*
 * Builds the dialog in init, which reads the level's reward row, places the reward items and wires
 * both buttons, then waits for one of two ways to pay. The receive tap pays single at once; the
 * video tap only requests a video, and videoRewardComplete pays double when it has been watched.
 * Both ways run through getReward, which sets `rewarded`, the flag that the button handlers and
 * video reports test before acting. Payment is followed by showGoldRain, whose end calls finish to
 * fade the dialog out and open an unlock notice.
 */
#include "dialog/LevelUpDialog.h"

#include "config/getFixedText.h"
#include "config/swCsvMgr.h"
#include "dialog/GashaponRefresh.h"
#include "dialog/GoldRain.h"
#include "dialog/LayoutLookup.h"
#include "dialog/SectionRefresh.h"
#include "dialog/UnlockDialog.h"
#include "platform/AdvUtil.h"
#include "platform/AudioUtil.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/FadeOut.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/Analytics.h"
#include "engine/services/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <cstdio>
#include <new>

namespace {

const char* const kLayout = "UI/LevelDialog.csb";
// 150 of 255, so the screen below shows through at about 41 %.
constexpr uint8_t kDimOpacity = 150;

void playSound(const char* file) {
    if (AudioUtil* audio = AudioUtil::getInstance()) audio->playSoundEffect(file);
}

// Frame name for a reward type, or null for one it does not know. The type numbers must stay in
// step with the switch in getReward, which pays gold for 1, twisted eggs for 2 and upgrade cards
// for 3.
const char* rewardIcon(int type) {
    switch (type) {
    case 1: return "goldlittle.png";
    case 2: return "huggies.png";
    case 3: return "upgradecard.png";
    default: return nullptr;
    }
}

// Amount at index i; a shorter amount list pays nothing for the entries it lacks.
int amountAt(const std::vector<int>& amounts, size_t i) { return i < amounts.size() ? amounts[i] : 0; }

}  // namespace

LevelUpDialog* LevelUpDialog::create(int level, velk::Node* opener) {
    return velk::createWithInit<LevelUpDialog>(level, opener);
}

// Fails only when the base widget or the layout file does; a single widget missing from the layout
// just drops the step that needs it.
bool LevelUpDialog::init(int level_, velk::Node*) {
    if (!velk::Widget::init()) return false;
    setName("LevelUpDialog");
    level = level_;
    // Requested first, so an ad may be ready by the time the video button is set up below; if it
    // comes later, videoRewardLoaded enables the button.
    AdvUtil::loadRewardedVideoAd();

    // Without its layout the dialog could never be closed, and whoever waits for it would wait
    // forever; so it is not created at all.
    root = dynamic_cast<velk::Widget*>(velk::LayoutReader::load(kLayout));
    if (root == nullptr) {
        velk::logError("%s: the level-up dialog cannot be shown without its layout", kLayout);
        return false;
    }

    // Placed after the layout check, so a dialog that fails to load leaves the music and sounds
    // playing.
    if (AudioUtil* audio = AudioUtil::getInstance()) {
        audio->pauseAllSoundEffect();
        audio->pauseBackgroundMusic();
    }
    // Must follow pauseAllSoundEffect, which would otherwise pause this sound too.
    playSound("sound/levelup.mp3");

    // The dialog covers the window and takes every touch, so the screen below (the gashapon's
    // start button, the map) cannot be used around the root while a reward is pending.
    velk::Size window = velk::Director::getInstance()->getVisibleSize();
    setAnchorPoint(velk::Vec2::ANCHOR_BOTTOM_LEFT);
    setPosition(velk::Director::getInstance()->getVisibleOrigin());
    setContentSize(window);
    setTouchEnabled(true);
    // Dims what it opens over (the map, a level's end, the gashapon), so it reads as the one
    // thing to answer and never as a second title on the dialog below.
    if (velk::Layout* dim = velk::Layout::create()) {
        dim->setBackGroundColorType(velk::Layout::BackGroundColorType::SOLID);
        dim->setBackGroundColor(velk::Color3B(0, 0, 0));
        dim->setBackGroundColorOpacity(255);
        dim->setOpacity(kDimOpacity);
        dim->setContentSize(window);
        // Below the root, which is added at the default order of 0.
        addChild(dim, -1);
    }

    // Lower-left corner where the window centres the root, whatever anchor the layout gives it.
    const velk::Size& size = root->getContentSize();
    const velk::Vec2& anchor = root->getAnchorPoint();
    // The anchor term moves from that corner to the point setPosition expects. With a window 640
    // wide and a root 600 wide, the corner is at 20; an anchor of 0.5 gives x = 20 + 300 = 320, an
    // anchor of 0 leaves x = 20.
    root->setPosition(velk::Vec2((window.width - size.width) / 2 + anchor.x * size.width,
                                 (window.height - size.height) / 2 + anchor.y * size.height));
    root->setTouchEnabled(true);
    addChild(root);

    if (auto* lv = LayoutLookup::get<velk::TextAtlas>(root, "head/lv/lv", kLayout)) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", level);
        lv->setString(text);
    }

    swCsvlevel* levels = swCsvMgr::CreateInstance()->GetCsvlevel();
    // The two lists run in parallel: entry i of the types is paid with entry i of the amounts. The
    // types decide how many rewards there are, so surplus amounts are never read and bring no
    // warning.
    rewardTypes = levels->GetrewardType(level);
    rewardNums = levels->GetrewardNum(level);
    if (rewardNums.size() < rewardTypes.size())
        velk::logWarning(
            "csv/level.csv: level %d has %zu reward types but %zu amounts; the missing ones pay 0", level,
            rewardTypes.size(), rewardNums.size());
    // Needs both lists filled and the root loaded.
    placeRewards();

    if (level >= 4 && level <= 7) unlockSkills();

    btnRecive = LayoutLookup::get<velk::Widget>(root, "btn_recive", kLayout);
    if (btnRecive != nullptr) {
        btnRecive->addTouchEventListener(
            [this](velk::Ref* sender, velk::Widget::TouchEventType type) { reciveTouch(sender, type); });
        if (auto* label = LayoutLookup::get<velk::Text>(btnRecive, "label", kLayout)) {
            label->setString(getFixedText(917, "Receive"));
            label->setAnchorPoint(velk::Vec2::ANCHOR_MIDDLE);
            // The label is a child of the button, so half the button's size is its centre in the
            // label's coordinates: (100, 40) for a button of 200 by 80.
            const velk::Size& button = btnRecive->getContentSize();
            label->setPosition(velk::Vec2(button.width / 2, button.height / 2));
        }
    }
    btnVideo = LayoutLookup::get<velk::Widget>(root, "btn_video", kLayout);
    if (btnVideo != nullptr) {
        btnVideo->addTouchEventListener(
            [this](velk::Ref* sender, velk::Widget::TouchEventType type) { videoTouch(sender, type); });
        // Without a loaded ad the button starts disabled and dull; videoRewardLoaded reverses both
        // settings.
        if (!AdvUtil::isRewardVideoLoad()) {
            btnVideo->setEnabled(false);
            btnVideo->setBright(false);
        }
    }

    // Null when the running scene has no map, for instance when the dialog opens inside a level.
    if (SectionRefresh* map = SectionRefresh::find()) map->resume();
    return true;
}

// Uses the layout's "reward" widget as a template: it stays hidden, and one clone per reward type
// is set out in a centred row under the head.
void LevelUpDialog::placeRewards() {
    auto* reward = LayoutLookup::get<velk::Widget>(root, "reward", kLayout);
    if (reward == nullptr) return;
    reward->setVisible(false);
    auto* head = LayoutLookup::get<velk::Node>(root, "head", kLayout);
    // Half a height below the position is the head's lower edge when its anchor is in the middle.
    // Without a head the row is measured from 0.
    float headBottom = head != nullptr ? head->getPosition().y - head->getContentSize().height / 2 : 0.0f;

    const size_t n = rewardTypes.size();
    const float width = root->getContentSize().width;
    for (size_t i = 0; i < n; ++i) {
        velk::Widget* item = reward->clone();
        // The template was hidden before cloning, so visibility is set explicitly.
        item->setVisible(true);
        if (auto* icon = LayoutLookup::get<velk::ImageView>(item, "icon", kLayout)) {
            // An unknown type loses its icon but still shows its number, though getReward pays
            // nothing for it.
            const char* frame = rewardIcon(rewardTypes[i]);
            if (frame != nullptr) icon->loadTexture(frame, velk::TextureResType::PLIST);
            else icon->setVisible(false);
        }
        if (auto* num = LayoutLookup::get<velk::Text>(item, "num", kLayout)) {
            char text[16];
            std::snprintf(text, sizeof text, "%d", amountAt(rewardNums, i));
            num->setString(text);
        }
        // Items stand 200 apart, centred on the root. For a width of 600, one item lands at 300,
        // two at 200 and 400, three at 100, 300 and 500.
        float x = width / 2 - 100.0f * static_cast<float>(n - 1) + 200.0f * static_cast<float>(i);
        item->setPosition(velk::Vec2(x, headBottom - item->getContentSize().height));
        root->addChild(item);
    }
}

// Compares with <=, so a skill whose level was passed earlier without being unlocked is caught up
// here. Skills already unlocked are left alone, which makes a repeated call harmless.
void LevelUpDialog::unlockSkills() {
    swCsvskill* table = swCsvMgr::CreateInstance()->GetCsvskill();
    SkillData* skills = SkillData::CreateInstance();
    for (int id : table->GetIDs()) {
        if (table->GetunlockLevel(id) <= level && !skills->getSkillUnlock(id)) skills->setSkillUnlock(id);
    }
}

void LevelUpDialog::reciveTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || rewarded) return;
    if (btnRecive != nullptr) btnRecive->setEnabled(false);
    // The choice is made: a video still on its way pays nothing any more.
    if (btnVideo != nullptr) btnVideo->setEnabled(false);
    // Should a completion arrive all the same, `rewarded`, set by getReward just below, makes
    // videoRewardComplete return at once.
    cancelRewardVideo();
    playSound("sound/ev_button_click.mp3");
    getReward(1);
    showGoldRain();
}

// Pays nothing itself. Receive stays enabled, so a player whose video never finishes can still
// take the single reward.
void LevelUpDialog::videoTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || rewarded) return;
    if (btnVideo != nullptr) btnVideo->setEnabled(false);
    playSound("sound/ev_button_click.mp3");
    requestRewardVideo();
}

// The check comes before everything else, so neither a second payment nor a second analytics event
// follows a repeated report.
void LevelUpDialog::videoRewardComplete() {
    if (rewarded) return;
    getReward(2);
    showGoldRain();
    if (btnRecive != nullptr) btnRecive->setVisible(false);
    if (btnVideo != nullptr) btnVideo->setVisible(false);
    velk::Analytics::getInstance().event("videofinish", "LevelUpDialog");
}

// A report may come after payment or for a layout without the button, and the ad's state is asked
// again rather than taken from the report.
void LevelUpDialog::videoRewardLoaded() {
    if (rewarded || btnVideo == nullptr || !AdvUtil::isRewardVideoLoad()) return;
    btnVideo->setEnabled(true);
    btnVideo->setBright(true);
}

// The flag is raised before any payment, so nothing called from here can start another. With
// multiplier 2, types {1, 3} and amounts {50}, the player gets 100 gold, and the upgrade card
// entry counts as 0 and is skipped.
void LevelUpDialog::getReward(int multiplier) {
    rewarded = true;
    UserData* user = UserData::CreateInstance();
    for (size_t i = 0; i < rewardTypes.size(); ++i) {
        int amount = multiplier * amountAt(rewardNums, i);
        // Has to precede the casts: a negative amount turned unsigned would become a huge reward.
        if (amount <= 0) continue;
        switch (rewardTypes[i]) {
        case 1: user->addGold(static_cast<unsigned>(amount)); break;
        case 2: user->addTwistedeggs(static_cast<unsigned>(amount)); break;
        case 3: user->addUpgradecard(static_cast<unsigned>(amount)); break;
        default: break;
        }
    }
    // Looked up after the payment, so the map redraws with the new totals.
    SectionRefresh* map = SectionRefresh::find();
    if (map != nullptr) {
        map->updataGold();
        map->updataLevel();
    }
    if (rewardTypes.size() >= 2) {
        if (GashaponRefresh* gashapon = GashaponRefresh::find()) gashapon->updateBtnStart();
        if (map != nullptr) map->updataEggs();
    }
}

void LevelUpDialog::showGoldRain() {
    // The callback holds this reference, so the dialog stays alive until the rain ends even if its
    // parent drops it meanwhile.
    velk::RefPtr<LevelUpDialog> self(this);
    // Without the rain animation the dialog ends at once rather than never.
    if (!GoldRain::start([self] { self->finish(); })) finish();
}

// Runs its body once; a later call returns at the flag, so there is one fade and one notice.
void LevelUpDialog::finish() {
    if (finishing) return;
    finishing = true;
    // Opacity passes from the dialog to the root and from the root to its children; without both
    // switches the fade would not reach the visible widgets.
    setCascadeOpacityEnabled(true);
    root->setCascadeOpacityEnabled(true);
    // The two actions run side by side: the delay equals the fade time, so removal comes as the
    // fade ends.
    runAction(velk::FadeOut::create(0.2f));
    runAction(velk::Sequence::create(velk::DelayTime::create(0.2f), velk::RemoveSelf::create()));

    // Values outside 1 to 6 mean no notice. The dialog is still alive here, since its removal
    // waits 0.2 seconds. The notice goes to the scene and not to this dialog, so it outlasts it.
    int unlock = swCsvMgr::CreateInstance()->GetCsvlevel()->Getunlock(level);
    if (unlock >= 1 && unlock <= 6) {
        velk::Scene* running = velk::Director::getInstance()->getRunningScene();
        UnlockDialog* notice = UnlockDialog::create(unlock, 0.0f);
        if (running != nullptr && notice != nullptr) running->addChild(notice);
    }
}
