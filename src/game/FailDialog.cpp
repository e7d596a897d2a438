/*
 * Records the failure, fills the dialog's layout from the level tables and turns its buttons into
 * actions. setUpProps stores each prop's id as the tag of its slot and check box; propTouch reads
 * that tag and keeps selected and totalPrice in step, and replayTouch passes selected on to
 * whatever starts the retry. The teaching overlay shows a copy of the third slot whose tap runs
 * the same propTouch. setUpProps therefore has to run before startTeach, which finds nothing to
 * teach on untagged slots.
 */
#include "game/FailDialog.h"

#include "config/formatTableText.h"
#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "config/swCsveffect.h"
#include "config/swCsvmodules.h"
#include "config/swCsvsection.h"
#include "dialog/AddGoldDialog.h"
#include "dialog/AddLoveDialog.h"
#include "dialog/GameStarter.h"
#include "dialog/PropDialog.h"
#include "game/GameScene.h"
#include "platform/AdvUtil.h"
#include "platform/AudioUtil.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/UserData.h"

#include "engine/assets/Armature.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/Device.h"
#include "engine/services/Log.h"
#include "engine/services/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <string>

namespace {

constexpr const char* kLayout = "UI/FailDialog.csb";
constexpr const char* kFont = "ARLRDBD_0.TTF";
constexpr float kAimWidth = 550.0f;
constexpr float kTipWidth = 490.0f;

bool isChinese() { return velk::Device::getCurrentLanguage() == velk::LanguageType::CHINESE; }

// Only shrinks, never enlarges: a text 700 wide with a limit of 550 gets the scale 550 / 700,
// about 0.79, and one 400 wide stays as it is. Call it after the text is set, as the width comes
// from it.
void scaleToWidth(velk::Node* node, float width) {
    const float own = node->getContentSize().width;
    if (own > width) node->setScale(width / own);
}

void addToRunningScene(velk::Node* node) {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (running != nullptr && node != nullptr) running->addChild(node);
}

}  // namespace

FailDialog* FailDialog::create(int level, float delay) { return createDialog<FailDialog>(level, delay); }

FailDialog::~FailDialog() = default;

bool FailDialog::init(int level_, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    level = level_;
    // Two counters with different rules: the achievement counts each failure, the user's fail time
    // only failures on a level whose pass score is still 0. Both are updated before the layout is
    // loaded, so a missing layout does not lose the count.
    AchvData::CreateInstance()->addFailTimes(1);
    UserData* user = UserData::CreateInstance();
    const bool neverPassed = SectionData::CreateInstance()->getSectionPassScore(level) == 0;
    if (neverPassed) user->addFailTime(1);
    propsUnlocked = ModulesData::CreateInstance()->getModulesUnlcok(MODULE_PROPS);
    levelProps = swCsvMgr::CreateInstance()->GetCsvsection()->Geteffects(level);

    setName("FailDialog");
    // Without a layout init still succeeds; the dialog then has no widgets, and no button or
    // teaching is set up.
    if (!loadRoot(kLayout)) return true;
    if (auto* title = findByPath<velk::Text>("bg/title")) title->setFontName(kFont);
    showAim();
    onButtonEnded(
        findByPath<velk::Widget>("bg/propback/btn_info"), [this] { infoTouch(); }, false);
    setUpProps();
    onButtonEnded(
        findByPath<velk::Widget>("bg/btn_replay"), [this] { replayTouch(); }, false);
    onButtonEnded(
        findByPath<velk::Widget>("bg/btn_home"), [this] { homeTouch(); }, false);
    showTip();
    // Runs after addFailTime above, so the value 2 includes the failure just recorded. At 1 or 3
    // nothing is taught, nor on level 51 and later or while props are locked.
    if (level < 51 && neverPassed && user->getFailTime() == 2 && propsUnlocked) startTeach(0);
    return true;
}

void FailDialog::showAim() {
    auto* des = findByPath<velk::Text>("bg/aims/des");
    if (des == nullptr) return;
    swCsvsection* section = swCsvMgr::CreateInstance()->GetCsvsection();
    // Win type 13 keeps its goal number in the attacks column, the other types in winnum; the
    // number is then put into the translated aim text.
    const int number =
        section->Getwintype(level) == 13 ? section->Getattacks(level) : section->Getwinnum(level);
    if (!isChinese()) des->setFontName(kFont);
    des->setString(formatTableText(getLanguageText(section->Getdes(level)), {number}));
    scaleToWidth(des, kAimWidth);
}

void FailDialog::setUpProps() {
    velk::Node* propback = findByPath("bg/propback");
    if (propback == nullptr) return;
    swCsveffect* table = swCsvMgr::CreateInstance()->GetCsveffect();
    for (size_t i = 0; i < levelProps.size(); ++i) {
        // Slots are named from 1 while the list starts at 0, so levelProps[2] belongs to "prop3".
        auto* slot = propback->getChildByName<velk::Widget>("prop" + std::to_string(i + 1));
        if (slot == nullptr) continue;  // the layout has fewer slots than the level props
        const int id = levelProps[i];
        velk::Node* select = slot->getChildByName("select");
        velk::Node* lock = slot->getChildByName("lock");
        velk::Node* prideback = slot->getChildByName("prideback");
        // While props are locked the slot is moved to the middle of the panel's height and gets no
        // tag and no touch handler, so nothing can be selected and totalPrice stays 0.
        if (!propsUnlocked) {
            if (select != nullptr) select->setVisible(false);
            if (prideback != nullptr) prideback->setVisible(false);
            slot->setPositionY(propback->getContentSize().height / 2);
            continue;
        }
        slot->setTag(id);
        slot->setTouchEnabled(true);
        onButtonEnded(
            slot, [this, slot] { propTouch(slot); }, false);
        if (auto* button = dynamic_cast<velk::Button*>(slot))
            button->loadTextureNormal(table->Geticon(id), velk::TextureResType::PLIST);
        else if (auto* image = dynamic_cast<velk::ImageView*>(slot))
            image->loadTexture(table->Geticon(id), velk::TextureResType::PLIST);
        if (lock != nullptr) lock->setVisible(false);
        if (auto* box = dynamic_cast<velk::CheckBox*>(select)) {
            box->setSelected(false);
            // propTouch takes the prop's id from this tag, and startTeach compares it with the
            // slot's tag.
            box->setTag(id);
        } else {
            velk::logError("FailDialog: %s: slot \"prop%zu\" has no check box \"select\"", kLayout, i + 1);
        }
        if (auto* pride = prideback != nullptr ? prideback->getChildByName<velk::Text>("pride") : nullptr) {
            pride->setString(std::to_string(table->Getpride(id)));
            pride->setFontName(kFont);
        }
    }
}

void FailDialog::showTip() {
    velk::Node* desback = findByPath("bg/desback");
    auto* tip = findByPath<velk::Text>("bg/desback/des");
    if (desback == nullptr || tip == nullptr) return;
    std::string text;
    // Levels up to 15 announce the next feature to unlock, or hide the whole panel when none is
    // left (-1). From level 16 on a random remainder of 0 to 8 picks one of the texts 200 to 208.
    if (level < 16) {
        const int next = ModulesData::CreateInstance()->getNextModule();
        if (next == -1) {
            desback->setVisible(false);
            return;
        }
        swCsvmodules* modules = swCsvMgr::CreateInstance()->GetCsvmodules();
        text = formatTableText(getLanguageText(60), {modules->GetunlockLevel(next)}) +
               getLanguageText(modules->Getdesid(next));
    } else {
        text = getLanguageText(200 + velk::Random::rand() % 9);
    }
    if (!isChinese()) tip->setFontName(kFont);
    tip->setString(text);
    scaleToWidth(tip, kTipWidth);
}

bool FailDialog::isSelected(int id) const {
    return std::find(selected.begin(), selected.end(), id) != selected.end();
}

bool FailDialog::isLevelProp(int id) const {
    return std::find(levelProps.begin(), levelProps.end(), id) != levelProps.end();
}

void FailDialog::propTouch(velk::Widget* slot) {
    playClickSound();
    auto* box = slot != nullptr ? slot->getChildByName<velk::CheckBox>("select") : nullptr;
    if (box != nullptr && isLevelProp(box->getTag())) {
        const int id = box->getTag();
        const int price = swCsvMgr::CreateInstance()->GetCsveffect()->Getpride(id);
        // The selection decides, not the box's look: the teaching shows the box ticked ahead of
        // the choice, and a tap must still be able to choose the prop.
        if (!isSelected(id)) {
            // The price is added first so that the gold is checked against the whole selection,
            // then taken back on failure. With 500 gold and 300 already chosen, a prop of 250
            // makes 550: the total returns to 300 and the gold dialog opens.
            totalPrice += price;
            if (UserData::CreateInstance()->hasGold(static_cast<unsigned>(totalPrice))) {
                selected.push_back(id);
            } else {
                totalPrice -= price;
                addToRunningScene(AddGoldDialog::create(0.0f));
            }
        } else {
            selected.erase(std::find(selected.begin(), selected.end(), id));
            totalPrice -= price;
        }
        box->setSelected(isSelected(id));
    }
    // Last, because the tap may come from the copy shown by the overlay that this closes. It runs
    // even when the slot or its box was not usable, so a tap ends the teaching in either case.
    removeTeach();
}

void FailDialog::replayTouch() {
    playClickSound();
    const std::vector<int> skills = GameStarter::equippedSkills();
    // Without a life nothing is restarted here; the dialog that opens receives the level, the
    // selected props and the skills, so the player's choice is not lost.
    if (!UserData::CreateInstance()->hasLove(1)) {
        addToRunningScene(AddLoveDialog::create(MODE_LEVEL, level, selected, skills, 0.0f));
        return;
    }
    if (AudioUtil* audio = AudioUtil::getInstance()) {
        audio->stopSoundBackground();
        audio->playSoundBackground("sound/bgsound.mp3", true);
    }
    // With an advertisement ready the game is not pushed from here: the level and the selected
    // props, written as text, go along with the advertisement instead.
    if (AdvUtil::isInterstitialAdvLoaded()) {
        AdvUtil::showReplayfullAdv(level, AdvUtil::propsToText(selected));
        return;
    }
    GameStarter::pushGame(level, MODE_LEVEL, selected, skills);
}

void FailDialog::homeTouch() {
    playClickSound();
    velk::Director::getInstance()->popToRootScene();
}

void FailDialog::infoTouch() {
    playClickSound();
    addToRunningScene(PropDialog::create(0, 0.0f));
}

void FailDialog::startTeach(int type) {
    if (teach.isOpen()) return;
    auto* prop3 = root != nullptr ? root->getChildByPath<velk::Widget>("bg/propback/prop3") : nullptr;
    auto* box = prop3 != nullptr ? prop3->getChildByName<velk::CheckBox>("select") : nullptr;
    // Only a slot that really offers one of the level's props can be taught.
    if (box == nullptr || prop3->getTag() != box->getTag() || !isLevelProp(box->getTag())) {
        velk::logInfo("FailDialog: level %d has no third prop to teach", level);
        return;
    }
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (!teach.open(running, velk::Director::getInstance()->getVisibleSize(), TeachOverlay::kDialogDim, type))
        return;

    const velk::Vec2 place = teach.placeOf(prop3);
    velk::Widget* copy = prop3->clone();
    if (copy != nullptr) {
        copy->setPosition(place);
        // The copy acts for the real slot; it finds the dialog by name, so it never outlives it.
        copy->addTouchEventListener([](velk::Ref* sender, velk::Widget::TouchEventType event) {
            if (event != velk::Widget::TouchEventType::ENDED) return;
            auto* node = dynamic_cast<velk::Node*>(sender);
            // The copy's parent is the overlay's layer and that layer's parent is the scene, on
            // which the dialog is looked up.
            velk::Node* scene =
                node != nullptr && node->getParent() != nullptr ? node->getParent()->getParent() : nullptr;
            auto* dialog = scene != nullptr ? scene->getChildByName<FailDialog>("FailDialog") : nullptr;
            if (dialog == nullptr || dialog->root == nullptr) return;
            dialog->propTouch(dialog->root->getChildByPath<velk::Widget>("bg/propback/prop3"));
        });
    }
    // The callback runs after the delay, so it holds its own reference to the box. It changes only
    // the tick: selected stays untouched, and the next tap still adds the prop.
    velk::RefPtr<velk::CheckBox> realBox(box);
    teach.show(copy, TeachOverlay::makeHand(place, 1), kTeachDelay,
               [realBox] { realBox->setSelected(true); });
}

void FailDialog::removeTeach() { teach.close(); }
