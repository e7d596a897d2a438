/*
 * Runs a slot machine whose result is drawn before the reels move; the reels are then halted where
 * the drawn symbol stands in the middle window. A start costs a token or, when there is none, a
 * rewarded video, and both ways meet in start(). From there update() drives the spin: it looks for
 * the stopping place, wraps symbols round the ring and counts down the wait for the next video.
 * The callback on the middle reel ends the spin and pays out. The spinning flag is shared by the
 * handlers, which refuse to close the dialog or start again while it is set.
 */
#include "screens/GashaponDialog.h"

#include "config/swCsvMgr.h"
#include "dialog/GoldRain.h"
#include "dialog/LevelUpDialog.h"
#include "dialog/SectionRefresh.h"
#include "platform/AdvUtil.h"
#include "platform/AudioUtil.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/StoreCodec.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"

#include "engine/assets/Armature.h"
#include "engine/assets/ParticleSystem.h"
#include "engine/core/CallFuncN.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/EaseOut.h"
#include "engine/core/MoveBy.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/Analytics.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <cstdio>
#include <string>

namespace {

constexpr float kSpinDelay = 0.1f;
constexpr float kSpinSeconds = 20.0f;
// How far the reels would travel left if nothing stopped them; checkStop() normally cuts the move
// short.
constexpr float kSpinDistance = 24000.0f;
constexpr float kSpinEaseRate = 2.0f;
constexpr float kStopSeconds = 0.3f;
constexpr float kStopEaseRate = 10.0f;
// Symbols sit this far above the middle of their window, which leaves room for the caption below.
constexpr float kSymbolRaise = 22.0f;
constexpr float kCaptionDrop = 70.0f;
constexpr float kCaptionSize = 28.0f;
constexpr uint8_t kSideReelOpacity = 100;
constexpr float kNumOffset = 25.0f;
constexpr const char* kFont = "ARLRDBD_0.TTF";
constexpr const char* kStopParticles = "particles/shengji_2.plist";

std::string format(const char* pattern, int value) {
    // Long enough for the names built here: "illumination%d.png" with the longest int takes 27
    // characters and the terminator. Longer text would be cut, not overrun.
    char text[32];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

template <class T>
T* childOf(const velk::Node* parent, const std::string& name) {
    // A null parent, a missing child and a child of another type end alike in a logged null, so
    // lookups can be chained without a check after each one.
    T* found = parent != nullptr ? dynamic_cast<T*>(parent->getChildByName(name)) : nullptr;
    if (found == nullptr)
        velk::logError("%s: the layout has no usable \"%s\"", GashaponDialog::kLayout, name.c_str());
    return found;
}

// Ring position 1..6 sits at (t - 0.5) window widths, position 0 after them at 6.5.
float ringX(int tag, float width) { return (tag == 0 ? 6.5f : static_cast<float>(tag) - 0.5f) * width; }

}  // namespace

// Each row holds the first and last draw, the reward, its amount and the slot table row that ends
// up in the middle window. The index is the outcome number that checkStop() turns into a stopping
// place, so the order of the rows matters: moving one would pay something other than the symbol
// shown. The ranges give the odds out of 100, for example 35 for 300 gold (0 to 34) and 3 for 1000
// gold (42 to 44).
const GashaponDialog::Outcome GashaponDialog::kOutcomes[7] = {
    {35, 41, REWARD_GOLD, 500, 2},  {0, 34, REWARD_GOLD, 300, 1}, {95, 99, REWARD_CARD, 1, 7},
    {85, 94, REWARD_TOKENS, 2, 6},  {75, 84, REWARD_EXP, 300, 5}, {45, 74, REWARD_EXP, 150, 4},
    {42, 44, REWARD_GOLD, 1000, 3},
};

int GashaponDialog::outcomeForDraw(int draw) {
    // Brings any int into 0..99, negative ones too: -1 becomes 99 and wins outcome 2, 135 becomes
    // 35 and wins outcome 0.
    const int r = ((draw % 100) + 100) % 100;
    for (int i = 0; i < 7; ++i) {
        if (r >= kOutcomes[i].drawFrom && r <= kOutcomes[i].drawTo) return i;
    }
    return 1;  // the ranges cover 0..99; never reached
}

GashaponDialog* GashaponDialog::create(float delay) { return createDialog<GashaponDialog>(delay); }

GashaponDialog::~GashaponDialog() = default;

bool GashaponDialog::init(float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("GashaponDialog");
    // Sized up front so that a reel whose window is missing leaves a null in its place and the
    // others keep their index.
    reels.resize(kReels);
    // A tap on the dialog itself closes it just as the close button does.
    addTouchEventListener([this](velk::Ref* s, velk::Widget::TouchEventType t) { okTouchDown(s, t); });

    if (loadRoot(kLayout)) {
        panel = root->getChildByName("back");
        if (panel == nullptr) velk::logError("%s: the layout has no panel \"back\"", kLayout);
    }
    velk::Node* top = panel != nullptr ? childOf<velk::Node>(panel, "top") : nullptr;
    if (auto* close = childOf<velk::Widget>(top, "btn_close"))
        close->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { okTouchDown(s, t); });
    btnStart = childOf<velk::Widget>(top, "start");
    if (btnStart != nullptr) {
        btnStart->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { startTouch(s, t); });
        timeLabel = childOf<velk::Text>(btnStart, "time");
        if (auto* num = childOf<velk::TextAtlas>(btnStart, "num"))
            num->setString(format("/%d", UserData::CreateInstance()->getTwistedeggs()));
    }
    if (panel != nullptr) {
        middleWindow = childOf<velk::Node>(panel, "slot2");
        buildLights();
        buildReels();
    }

    // Teaching copies the start button, so it has to come after the button has been looked up.
    if (ModulesData::CreateInstance()->getModulesTeach(MODULE_GASHAPON)) startTeach();
    AdvUtil::loadRewardedVideoAd();
    scheduleUpdate();
    // The timer is set before the button is drawn, because updateBtnStart() reads it to decide
    // whether a video spin is ready.
    initVideoTime();
    updateBtnStart();
    return true;
}

// Collects the lamps of the layout and adds a mirrored copy of each on the other side of the
// panel.
void GashaponDialog::buildLights() {
    const float width = panel->getContentSize().width;
    std::vector<velk::RefPtr<velk::ImageView>> clones;
    std::vector<int> cloneNumbers;
    for (int i = 1; i <= kLights; ++i) {
        auto* light = childOf<velk::ImageView>(panel, format("illumination%d", i));
        // A missing lamp leaves a gap in the numbering; that is why the numbers are stored beside
        // the lamps rather than taken from the index.
        if (light == nullptr) continue;
        lights.emplace_back(light);
        lightNumbers.push_back(i);
        auto* copy = dynamic_cast<velk::ImageView*>(light->clone());
        if (copy == nullptr) continue;
        // Mirrored about the vertical centre line: on a panel 600 wide, a lamp at 40 gets its copy
        // at 560.
        copy->setPosition(velk::Vec2(width - light->getPositionX(), light->getPositionY()));
        copy->setTag(i);
        panel->addChild(copy);
        clones.emplace_back(copy);
        cloneNumbers.push_back(i);
    }
    // Both lists are extended in the same order, so lights[i] and lightNumbers[i] remain a pair. A
    // copy carries its original's number and therefore shows the same picture.
    lights.insert(lights.end(), clones.begin(), clones.end());
    lightNumbers.insert(lightNumbers.end(), cloneNumbers.begin(), cloneNumbers.end());
}

// Builds one strip of symbols per window. The strip is a node that the spin moves as a whole,
// while wrapReels() moves single symbols within it.
void GashaponDialog::buildReels() {
    swCsvslot* table = swCsvMgr::CreateInstance()->GetCsvslot();
    for (int r = 1; r <= kReels; ++r) {
        velk::Node* win = window(r);
        if (win == nullptr) continue;
        const velk::Size size = win->getContentSize();
        velk::Node* reel = velk::Node::create();
        reel->setTag(r);
        win->addChild(reel);
        reels[r - 1] = reel;
        // Laid out as the ring settles: reel 1 shows row 2 in its window, reel 2 row 1, reel 3 row 7.
        for (int k = 1; k <= kRows; ++k) {
            // The tag is the place in the ring, and tag 1 starts in the window. Row 7 on reel 3
            // gives (7 + 3 - 2) % 7 = 1. On the middle reel the tag is simply the row, with row 7
            // as tag 0.
            const int tag = (k + r - 2) % kRows;
            if (!table->HasID(k))
                velk::logError("slot table: row %d is missing; its symbol is left blank", k);
            // A missing row still gets an image, because wrapReels() places each symbol by its
            // neighbour and needs an unbroken ring.
            velk::ImageView* image =
                table->HasID(k) ? velk::ImageView::create(table->Getfile(k), velk::TextureResType::PLIST)
                                : velk::ImageView::create();
            image->setTag(tag);
            image->setPosition(velk::Vec2(ringX(tag, size.width), size.height / 2 + kSymbolRaise));
            const velk::Size picture = image->getContentSize();
            velk::Text* caption = velk::Text::create(table->Getdes(k), kFont, kCaptionSize);
            // The caption is a child of the picture, so its position is in the picture's own
            // coordinates and it travels with the symbol.
            caption->setPosition(velk::Vec2(picture.width / 2, picture.height / 2 - kCaptionDrop));
            if (r == 2) {
                caption->setTextColor(velk::Color4B(160, 75, 35, 255));
            } else {
                caption->setTextColor(velk::Color4B(230, 230, 230, 255));
                image->setOpacity(kSideReelOpacity);
            }
            image->addChild(caption);
            reel->addChild(image);
        }
    }
}

velk::Node* GashaponDialog::window(int r) const {
    return panel != nullptr ? childOf<velk::Node>(panel, format("slot%d", r)) : nullptr;
}

velk::Node* GashaponDialog::getReel(int tag) const {
    // Tags count from 1, the vector from 0. The answer is also null for a reel whose window was
    // missing.
    return tag >= 1 && tag <= static_cast<int>(reels.size()) ? reels[tag - 1].get() : nullptr;
}

void GashaponDialog::onExit() {
    // Gone some other way mid-spin (the scene replaced): the looped sound would play on for ever.
    if (spinning && slotSoundId != 0) {
        if (AudioUtil* audio = AudioUtil::getInstance()) audio->stopSoundEffect(slotSoundId);
        slotSoundId = 0;
    }
    BaseDialog::onExit();
    // Closed by the back key while teaching: the overlay would block the map. It goes on the
    // next frame; removing it now could change the scene's children mid-walk.
    teach.closeLater();
}

void GashaponDialog::keyBackTouch() {
    // The back key is ignored during a spin, as the close button is, so the reward is paid before
    // the dialog can go.
    if (!spinning) closeDialog();
}

void GashaponDialog::okTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || spinning) return;
    playClickSound();
    closeDialog();
}

bool GashaponDialog::startAllowed() const {
    // A token is enough by itself; the video and its wait matter only without one.
    if (UserData::CreateInstance()->hasTwistedeggs(1)) return true;
    return AdvUtil::isRewardVideoLoad() && videoTimer >= kVideoWait;
}

void GashaponDialog::startTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || spinning || isClosing()) return;
    // The first tap ends the teaching for good, even when the check below then refuses the spin.
    if (teach.isOpen()) {
        removeTeach();
        ModulesData::CreateInstance()->setModulesTeach(MODULE_GASHAPON, false);
    }
    // The teaching copy is never disabled: it follows the real button's rule here.
    if (!startAllowed()) return;
    playClickSound();
    // Both counters move on the tap, so a video spin is counted when the video is asked for, not
    // when it has been watched.
    TaskData::CreateInstance()->setUseGashapon(true);
    AchvData::CreateInstance()->addSlotTimes(1);
    UserData* user = UserData::CreateInstance();
    if (user->hasTwistedeggs(1)) {
        // The token is spent before the reels move, and the button shows the new count at once;
        // start() then disables it.
        user->useTwistedeggs(1);
        updateBtnStart();
        start();
        return;
    }
    // The wait starts again at the request. The time is stored with the user data as well, so
    // reopening the dialog does not shorten the wait. The spin itself follows in
    // videoRewardComplete().
    videoTimer = 0.0f;
    requestRewardVideo();
    user->setVideoReciveTime(StoreCodec::truncateTime(velk::Clock::getInstance().now()));
    updataVideoTime(videoTimer);
    updateBtnStart();
}

void GashaponDialog::start() {
    // A second start would loop a second sound and stack the reel moves.
    if (spinning) return;
    if (AudioUtil* audio = AudioUtil::getInstance())
        slotSoundId = audio->playSoundEffect(kSpinSound, true, kSpinPitch);
    setStartUsable(false);
    spinning = true;
    stopping = false;
    spinTime = 0.0f;
    // The result is fixed here; the reels only act it out.
    outcome = outcomeForDraw(velk::Random::rand() % 100);
    for (const velk::RefPtr<velk::Node>& reel : reels) {
        if (!reel) continue;
        // One long eased move per reel. The reels get the same move, so they stay in step and one
        // stopping place serves them all.
        reel->runAction(velk::Sequence::create(
            velk::DelayTime::create(kSpinDelay),
            velk::EaseOut::create(velk::MoveBy::create(kSpinSeconds, velk::Vec2(-kSpinDistance, 0)),
                                  kSpinEaseRate)));
    }
    schedule(&GashaponDialog::colorAnimation, kLightInterval);
    // The map shows the token count too, and a token may just have been spent.
    if (SectionRefresh* map = SectionRefresh::find()) map->updataEggs();
}

void GashaponDialog::update(float dt) {
    // Once the stop move has begun, the search for the stopping place must not run again, or it
    // would queue another stop.
    if (spinning && !stopping) {
        spinTime += dt;
        checkStop();
    }
    // Runs on every update, also during the stop move, since symbols can still leave on the left
    // then.
    wrapReels();
    // Counts only up to the full wait. While it runs the button is redrawn after the countdown,
    // because with tokens left updateBtnStart() hides the label that updataVideoTime() has just
    // shown.
    if (videoTimer < kVideoWait) {
        videoTimer += dt;
        updataVideoTime(videoTimer);
        updateBtnStart();
    }
}

void GashaponDialog::checkStop() {
    // Before this much time the reels run on even if the right symbol passes.
    if (spinTime < kMinSpin) return;
    velk::Node* reel = getReel(2);
    velk::Node* symbol = reel != nullptr ? reel->getChildByTag(1) : nullptr;
    if (symbol == nullptr || middleWindow == nullptr) {
        // Nothing to watch: settle at once rather than spin for ever with the token spent.
        stopping = true;
        slotStopCallFun(reel != nullptr ? reel : this);
        return;
    }
    // The symbol's position is relative to the moving reel; going through world space gives its
    // place as seen from the fixed window.
    const float x = middleWindow->convertToNodeSpace(reel->convertToWorldSpace(symbol->getPosition())).x;
    const float w = middleWindow->getContentSize().width;
    // The symbol sits `outcome` windows along the ring when the outcome's row is in the middle.
    // Outcome 0 puts it half a window left of the strip, where the wrap never leaves a symbol,
    // so its target is the same place a whole ring on.
    const float f = w * static_cast<float>(outcome == 0 ? kRows : outcome) - w / 2;
    // With windows 200 wide, outcome 3 gives f = 3 * 200 - 100 = 500. Tag 1 then stands two
    // windows right of the middle, which puts tag 0 next to it and tag 6, row 6, in the window.
    // The reels only run left, so x has to be at f or right of it. At first it must also be within
    // kNearStop, for a short last move; from kPreciseSpin on any distance will do, which keeps the
    // spin from dragging on.
    if (x < f || (x > f + kNearStop && spinTime < kPreciseSpin)) return;
    stopping = true;
    for (const velk::RefPtr<velk::Node>& each : reels) {
        if (!each) continue;
        // The long move has to go first, or it would add its own travel to the stop move.
        each->stopAllActions();
        // Each reel moves by the same rest: with x at 530 and f at 500, 30 to the left. Each one
        // also calls back, but slotStopCallFun() acts only for the middle reel, so the payout
        // happens once.
        each->runAction(velk::Sequence::create(
            velk::EaseOut::create(velk::MoveBy::create(kStopSeconds, velk::Vec2(-(x - f), 0)), kStopEaseRate),
            velk::CallFuncN::create([this](velk::Node* node) { slotStopCallFun(node); })));
    }
}

// Makes the strips endless: a symbol whose centre has passed the left edge of the window is put at
// the right end of the ring.
void GashaponDialog::wrapReels() {
    for (int r = 1; r <= kReels; ++r) {
        velk::Node* reel = getReel(r);
        velk::Node* win = reel != nullptr ? reel->getParent() : nullptr;
        if (win == nullptr) continue;
        const float w = win->getContentSize().width;
        for (velk::Node* symbol : reel->getChildren()) {
            const float x = win->convertToNodeSpace(reel->convertToWorldSpace(symbol->getPosition())).x;
            if (x >= 0) continue;
            velk::Node* before =
                reel->getChildByTag(symbol->getTag() == 0 ? kRows - 1 : symbol->getTag() - 1);
            // Placed one window after its predecessor in the ring, not moved by a fixed distance,
            // so the spacing stays exact however far it had overshot. For tag 1 the predecessor is
            // tag 0, for tag 0 the highest tag.
            if (before != nullptr) symbol->setPositionX(before->getPositionX() + w);
        }
    }
}

void GashaponDialog::slotStopCallFun(velk::Node* reel) {
    // Without a watched reel the dialog itself stands for the middle one.
    if (reel == nullptr || (reel != this && reel->getTag() != 2) || !spinning) return;
    if (AudioUtil* audio = AudioUtil::getInstance()) {
        audio->stopSoundEffect(slotSoundId);
        audio->playSoundEffect(kStopSound);
    }
    // The id is spent; keeping it could make a later stop hit the wrong sound.
    slotSoundId = 0;
    unschedule(&GashaponDialog::colorAnimation);
    // Cleared before payOutcome(), whose updateBtnStart() keeps the button off while a spin is
    // under way.
    spinning = false;
    stopping = true;
    if (UserData::CreateInstance()->hasTwistedeggs(1)) setStartUsable(true);
    for (const velk::RefPtr<velk::ImageView>& light : lights)
        light->loadTexture("illumination0.png", velk::TextureResType::PLIST);
    payOutcome();
}

void GashaponDialog::payOutcome() {
    UserData* user = UserData::CreateInstance();
    const Outcome& won = kOutcomes[outcome];
    // Taken before the reward so that a rise in level caused by it can be seen afterwards.
    const int levelBefore = user->getLevel();
    switch (won.kind) {
    case REWARD_GOLD: user->addGold(static_cast<unsigned>(won.amount)); break;
    case REWARD_CARD: user->addUpgradecard(static_cast<unsigned>(won.amount)); break;
    case REWARD_TOKENS: user->addTwistedeggs(static_cast<unsigned>(won.amount)); break;
    case REWARD_EXP: user->addExp(won.amount); break;
    }
    const int levelNow = user->getLevel();
    if (levelNow > levelBefore) {
        swCsvmodules* modules = swCsvMgr::CreateInstance()->GetCsvmodules();
        ModulesData* unlocks = ModulesData::CreateInstance();
        // Goes through the whole table rather than the new level alone, so a jump from 3 to 5 also
        // unlocks what belongs to level 4. Modules already open are skipped.
        for (int id : modules->GetIDs()) {
            if (modules->GetunlockLevel(id) <= levelNow && !unlocks->getModulesUnlcok(id))
                unlocks->setModulesUnlcok(id);
        }
        if (velk::Scene* running = velk::Director::getInstance()->getRunningScene()) {
            // Added to the scene, not to this dialog, so it does not depend on this dialog's node
            // staying there.
            if (LevelUpDialog* dialog = LevelUpDialog::create(levelNow, this)) running->addChild(dialog);
        }
    }
    SectionRefresh* map = SectionRefresh::find();
    if (won.kind == REWARD_GOLD) {
        if (map != nullptr) map->updataGold();
        addColletEffect();
    } else {
        if (middleWindow != nullptr && panel != nullptr) {
            if (velk::ParticleSystem* burst = velk::ParticleSystem::create(kStopParticles)) {
                const velk::Size size = middleWindow->getContentSize();
                burst->setAutoRemoveOnFinish(true);
                // The burst hangs on the panel, so the middle of the window has to be converted
                // into the panel's coordinates.
                burst->setPosition(panel->convertToNodeSpace(
                    middleWindow->convertToWorldSpace(velk::Vec2(size.width / 2, size.height / 2))));
                panel->addChild(burst, 2);
            }
        }
        // Outcome 3 is the one that pays tokens, so the count on the map is out of date.
        if (outcome == 3 && map != nullptr) map->updataEggs();
    }
    // Also after gold: with the last token spent the button would otherwise stay dimmed even
    // when a video spin is ready.
    updateBtnStart();
    if (map != nullptr) map->updataMenu();
}

void GashaponDialog::addColletEffect() { GoldRain::start(); }

// The step is not reset between spins; the running light goes on from where it stopped.
void GashaponDialog::colorAnimation(float) { setLightTextures(lightStep++); }

void GashaponDialog::setLightTextures(int step) {
    for (size_t i = 0; i < lights.size(); ++i) {
        // Each step hands every lamp the next picture, so the pattern travels along the row. At
        // step 1 lamp 1 shows picture 2, and the highest number wraps round to 0.
        lights[i]->loadTexture(format("illumination%d.png", (lightNumbers[i] + step) % kLights),
                               velk::TextureResType::PLIST);
    }
}

void GashaponDialog::setStartUsable(bool usable) {
    if (btnStart == nullptr) return;
    // Look and touch are switched together, so a dimmed button never takes a tap.
    btnStart->setBright(usable);
    btnStart->setEnabled(usable);
}

void GashaponDialog::initVideoTime() {
    const int stored = UserData::CreateInstance()->getVideoReciveTime();
    // Zero stands for no request so far, and the first video needs no wait.
    if (stored == 0) {
        videoTimer = kVideoWait;
    } else {
        // The stored time is an int cut down from the clock's value, so it is widened again before
        // the subtraction.
        const int64_t elapsed = velk::Clock::getInstance().now() - StoreCodec::widenTime(stored);
        // A clock set back counts as a request made just now: the usual wait, not the jump.
        videoTimer = elapsed < 0                                   ? 0.0f
                     : elapsed >= static_cast<int64_t>(kVideoWait) ? kVideoWait
                                                                   : static_cast<float>(elapsed);
    }
    updataVideoTime(videoTimer);
}

// Draws the countdown while the wait lasts and the video icon after it. It ignores the tokens, so
// updateBtnStart() has to follow where they matter.
void GashaponDialog::updataVideoTime(float t) {
    if (btnStart == nullptr) return;
    velk::Node* video = btnStart->getChildByName("video");
    // Cut to whole seconds: 125.7 left shows as 02:05, and the last part of a second as 00:00.
    const int left = static_cast<int>(kVideoWait - t);
    if (kVideoWait - t > 0) {
        if (auto* label = dynamic_cast<velk::Text*>(timeLabel)) {
            char text[16];
            std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
            label->setString(text);
        }
        if (timeLabel != nullptr) timeLabel->setVisible(true);
        if (video != nullptr) video->setVisible(false);
    } else {
        if (timeLabel != nullptr) timeLabel->setVisible(false);
        if (video != nullptr) video->setVisible(true);
    }
}

// Decides the button's look from the tokens, the spin and the video wait, with tokens taking
// precedence. Without tokens the countdown label is left as updataVideoTime() set it.
void GashaponDialog::updateBtnStart() {
    if (btnStart == nullptr) return;
    velk::Node* video = btnStart->getChildByName("video");
    velk::Node* img = btnStart->getChildByName("img");
    auto* num = dynamic_cast<velk::TextAtlas*>(btnStart->getChildByName("num"));
    // Hidden first and shown again only at the end, when there is no token and the wait is over.
    if (video != nullptr) video->setVisible(false);
    const int tokens = UserData::CreateInstance()->getTwistedeggs();
    const float width = btnStart->getContentSize().width;
    // A spin under way keeps the button off whatever the tokens say.
    const bool idle = !spinning;
    if (tokens >= 1) {
        setStartUsable(idle);
        if (img != nullptr) img->setVisible(true);
        if (num != nullptr) {
            num->setVisible(true);
            num->setString(format("/%d", tokens));
            num->setPositionX(width / 2 + kNumOffset);
            // The icon and the count are placed on either side of the button's middle, and the
            // icon shifts further left as the number gets wider.
            if (img != nullptr) img->setPositionX(width / 2 - num->getContentSize().width / 2);
        }
        if (timeLabel != nullptr) timeLabel->setVisible(false);
        return;
    }
    if (img != nullptr) img->setVisible(false);
    if (num != nullptr) num->setVisible(false);
    const bool ready = videoTimer >= kVideoWait;
    // The wait alone is not enough: with no video loaded the button shows the video icon but stays
    // off.
    setStartUsable(idle && ready && AdvUtil::isRewardVideoLoad());
    if (video != nullptr && ready) video->setVisible(true);
}

void GashaponDialog::videoRewardLoaded() {
    // The timer first: redrawn after it, the button keeps the token look when tokens are left.
    initVideoTime();
    updateBtnStart();
}

void GashaponDialog::videoRewardComplete() {
    // Reached only through deliverVideoReward, so once per request; never on top of a spin.
    if (spinning || isClosing()) return;
    // Goes straight to start(), because startTouch() has already done the counting and restarted
    // the wait when the video was requested.
    start();
    velk::Analytics::getInstance().event("videofinish", "GashaponDialog");
}

void GashaponDialog::startTeach() {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    // If the overlay cannot open, the real button stays visible and works as usual.
    if (btnStart == nullptr ||
        !teach.open(running, velk::Director::getInstance()->getVisibleSize(), TeachOverlay::kDialogDim))
        return;
    const velk::Vec2 place = teach.placeOf(btnStart);
    velk::Widget* copy = btnStart->clone();
    if (copy != nullptr) {
        // The copy's own listener, which would reach this dialog through its old handler.
        copy->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { startTouch(s, t); });
        copy->setPosition(place);
        // The pop-in scale of the panel is not the copy's.
        copy->setScale(btnStart->getScaleX(), btnStart->getScaleY());
    }
    // Hidden so that only the copy on the overlay is seen; removeTeach() brings it back.
    btnStart->setVisible(false);
    teach.show(copy, TeachOverlay::makeHand(place));
}

void GashaponDialog::removeTeach() {
    if (btnStart != nullptr) btnStart->setVisible(true);
    // The tap came from the copy on the overlay: it goes on the next frame, not under its own
    // handler.
    teach.closeLater();
}
