/*
 * Shows a won level: score, best score, rewards, a tip and the stars, then leads back to the map.
 * init() stores the figures, fills the texts, hides the stars and wires the buttons. showDialog()
 * lets the panel pop up and, when that has ended, calls showDialogCallFun(), which brings in the
 * earned stars one by one. Both buttons return to the root scene and leave the level to open next
 * in UserData. The rewards are only displayed here, not credited.
 */
#include "game/WinDialog.h"

#include "config/formatTableText.h"
#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "config/swCsveffect.h"
#include "config/swCsvmodules.h"
#include "config/swCsvsection.h"
#include "dialog/WidgetText.h"
#include "platform/AdvUtil.h"
#include "platform/AudioUtil.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/UserData.h"

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/EaseBackOut.h"
#include "engine/core/RotateTo.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Sequence.h"
#include "engine/core/Show.h"
#include "engine/core/Spawn.h"
#include "engine/services/Device.h"
#include "engine/services/Random.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kLayout = "UI/WinDialog.csb";
constexpr const char* kFont = "ARLRDBD_0.TTF";
constexpr float kTipWidth = 490.0f;

bool isChinese() { return velk::Device::getCurrentLanguage() == velk::LanguageType::CHINESE; }

void setFont(velk::Node* node) {
    if (auto* label = dynamic_cast<velk::Text*>(node)) label->setFontName(kFont);
}

// "Best" and the number read as one line centred in the panel, whatever the number's width; the
// caption is anchored at its right edge.
void centreBestRow(velk::Node* best, float panelWidth) {
    // The caption is looked up beside the number, under the same parent; without it the number
    // keeps the position its caller gave it.
    velk::Node* caption =
        best->getParent() != nullptr ? best->getParent()->getChildByName("bestlabel") : nullptr;
    if (caption == nullptr) return;
    constexpr float kGap = 12.0f;
    // Content sizes ignore the node's own scale, so it is multiplied in to get the width seen on
    // screen.
    const float number = best->getContentSize().width * best->getScaleX();
    const float words = caption->getContentSize().width * caption->getScaleX();
    // For a panel 600 wide, a caption of 100 and a number of 88, the row is 200 wide with the gap
    // and starts at 200. The caption's right edge goes to 300 and the number spans 312 to 400;
    // with its anchor in the middle it is placed at 356.
    const float left = (panelWidth - (words + kGap + number)) / 2;
    caption->setPositionX(left + words);
    best->setPositionX(left + words + kGap + number * best->getAnchorPoint().x);
}

}  // namespace

WinDialog* WinDialog::create(int level, int stars, int score, int gold, int exp, int gifts,
                             const std::vector<int>& effects, float delay) {
    return createDialog<WinDialog>(level, stars, score, gold, exp, gifts, effects, delay);
}

bool WinDialog::init(int level_, int stars_, int score_, int gold_, int exp, int gifts,
                     const std::vector<int>& effects_, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    level = level_;
    // The layout is addressed as star1 to star3, so a count outside 0 to 3 is brought into range
    // before it drives the star loop.
    stars = std::clamp(stars_, 0, 3);
    score = score_;
    gold = gold_;
    effects = effects_;
    expShown = exp;
    // Effect 1 raises the experience shown by the number in its table row. It is looked for once,
    // so a repeated entry in the list adds nothing more.
    if (std::find(effects.begin(), effects.end(), 1) != effects.end())
        expShown += swCsvMgr::CreateInstance()->GetCsveffect()->Getnum(1);
    initGifts(gifts, kGiftDelay);

    setName("WinDialog");
    if (loadRoot(kLayout)) {
        if (AudioUtil* audio = AudioUtil::getInstance()) {
            audio->pauseAllSoundEffect();
            audio->pauseBackgroundMusic();
        }
        showTexts();
        showTip();
        onButtonEnded(
            findByPath<velk::Widget>("bg/btn_replay"), [this] { replayTouch(); }, false);
        onButtonEnded(
            findByPath<velk::Widget>("bg/btn_next"), [this] { nextTouch(); }, false);
    }
    AdvUtil::loadRewardedVideoAd();
    return true;
}

void WinDialog::showTexts() {
    setFont(findByPath("bg/head/title"));
    // All three stars start hidden; showDialogCallFun() reveals the earned ones, and the others
    // stay hidden.
    for (int i = 1; i <= 3; ++i) {
        if (velk::Node* star = findByPath("bg/head/star" + std::to_string(i) + "/star"))
            star->setVisible(false);
    }
    if (velk::Node* label = findByPath("bg/score")) {
        WidgetText::set(label, std::to_string(score));
        // The result is recorded before the dialogs open, so the stored best already includes this
        // score. A new best therefore shows as equality: with 900 before and 1200 now, the store
        // holds 1200 and the badge appears. Matching the old best shows it too.
        if (SectionData::CreateInstance()->getSectionPassScore(level) <= score) {
            if (velk::Sprite* high = velk::Sprite::createWithSpriteFrameName("highhistory.png")) {
                const velk::Size size = label->getContentSize();
                high->setName("highhistory");
                // The badge is a child of the score label and is placed from the label's size, so
                // the text has to be set first.
                high->setPosition(velk::Vec2(size.width + 36, size.height + 3));
                label->addChild(high);
            }
        }
    }
    if (velk::Node* best = findByPath("bg/best")) {
        WidgetText::set(best, std::to_string(SectionData::CreateInstance()->getSectionPassScore(level)));
        const float panelWidth = panel != nullptr ? panel->getContentSize().width : 0.0f;
        // This position lasts only when the caption is missing; otherwise centreBestRow() replaces
        // it. Both use the width of the number, so its text is set before.
        best->setPositionX(best->getContentSize().width / 2 + panelWidth / 2 - 50);
        centreBestRow(best, panelWidth);
    }
    if (velk::Node* label = findByPath("bg/rewardback/gold")) {
        WidgetText::set(label, "+" + std::to_string(gold));
        setFont(label);
    }
    if (velk::Node* label = findByPath("bg/rewardback/exp")) {
        WidgetText::set(label, "+" + std::to_string(expShown));
        setFont(label);
    }
}

void WinDialog::showTip() {
    auto* tip = findByPath<velk::Text>("bg/desback/des");
    if (tip == nullptr) return;
    const int next = ModulesData::CreateInstance()->getNextModule();
    std::string text;
    // -1 means no module is left to unlock and must not reach the table lookups below. In that
    // case, and beyond level 15, one of nine general tips is drawn, texts 200 to 208.
    if (next == -1 || level > 15) {
        text = getLanguageText(200 + velk::Random::rand() % 9);
    } else {
        swCsvmodules* modules = swCsvMgr::CreateInstance()->GetCsvmodules();
        // The tip joins two texts: the level at which the next module unlocks, then that module's
        // description.
        text = formatTableText(getLanguageText(60), {modules->GetunlockLevel(next)}) +
               getLanguageText(modules->Getdesid(next));
    }
    if (!isChinese()) tip->setFontName(kFont);
    tip->setString(text);
    // The width is measured after font and text are set, as both change it. A wider tip is shrunk
    // evenly to fit: 980 becomes a scale of 0.5. A narrower one is not enlarged.
    const float width = tip->getContentSize().width;
    if (width > kTipWidth) tip->setScale(kTipWidth / width);
}

void WinDialog::showDialog() {
    if (panel == nullptr) return;
    // The panel starts at scale 0, so it is invisible during the delay and then grows slightly
    // past full size before it settles.
    panel->setScale(0.0f);
    panel->runAction(velk::Sequence::create(
        velk::DelayTime::create(delay), velk::EaseBackOut::create(velk::ScaleTo::create(kPopSeconds, 1.0f)),
        velk::CallFunc::create([this] { showDialogCallFun(); })));
}

void WinDialog::showDialogCallFun() {
    for (int i = 1; i <= stars; ++i) {
        // The stars are looked up again by path, and one missing from the layout is skipped
        // without holding up the others.
        velk::Node* star =
            root != nullptr ? root->getChildByPath("bg/head/star" + std::to_string(i) + "/star") : nullptr;
        if (star == nullptr) continue;
        star->setScale(4.0f);
        star->setTag(i);
        const std::string sound = "sound/star0" + std::to_string(i) + ".mp3";
        // With a delay of 0 the stars start 0.2, 0.7 and 1.2 s after the pop. Each takes 0.5 s to
        // shrink from four times its size, so one lands as the next appears. Show has to come
        // before the shrinking, as the stars were hidden until now.
        star->runAction(velk::Sequence::create(
            velk::DelayTime::create(delay + 0.2f + 0.5f * static_cast<float>(i - 1)), velk::Show::create(),
            velk::CallFunc::create([sound] {
                if (AudioUtil* audio = AudioUtil::getInstance()) audio->playSoundEffect(sound);
            }),
            velk::Spawn::create(velk::RotateTo::create(0.5f, 0.0f),
                                velk::EaseBackOut::create(velk::ScaleTo::create(0.5f, 1.0f)))));
    }
}

void WinDialog::replayTouch() {
    if (!areButtonsEnabled()) return;
    playClickSound();
    velk::Director::getInstance()->popToRootScene();
    // The request names the level just won; the map acts on it after the return.
    UserData::CreateInstance()->reopenRequest = level;
}

void WinDialog::nextTouch() {
    if (!areButtonsEnabled()) return;
    playClickSound();
    velk::Director::getInstance()->popToRootScene();
    // The next level is requested only if the section table has it. After the last level no
    // request is made and the player simply arrives on the map.
    if (swCsvMgr::CreateInstance()->GetCsvsection()->GetByID(level + 1) != nullptr)
        UserData::CreateInstance()->reopenRequest = level + 1;
}
