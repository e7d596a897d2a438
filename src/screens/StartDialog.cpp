/*
 * Builds the dialog shown before a level and turns the player's choice of props into a started
 * game. init reads the level's row, fills in aim, prop slots and stars, and may begin a teaching
 * step. Taps on a slot or its check box end in choose and drop, which keep the list of chosen ids
 * and the price sum in step; playTouch passes that list on. Teaching copies find the dialog again
 * by name and call the same handlers as the real controls, so both ways share one state.
 */
#include "screens/StartDialog.h"

#include "config/formatTableText.h"
#include "config/getFixedText.h"
#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "config/swCsveffect.h"
#include "config/swCsvsection.h"
#include "dialog/AddGoldDialog.h"
#include "dialog/AddLoveDialog.h"
#include "dialog/GameStarter.h"
#include "dialog/PropDialog.h"
#include "game/FreePropOffer.h"
#include "game/GameScene.h"
#include "platform/AdvUtil.h"
#include "platform/AudioUtil.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/UserData.h"

#include "engine/assets/Armature.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kLayout = "UI/StartDialog.csb";
constexpr const char* kFont = "ARLRDBD_0.TTF";
constexpr float kAimWidth = 550.0f;
constexpr int kAimTextId = 100;

void addToRunningScene(velk::Node* node) {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (running != nullptr && node != nullptr) running->addChild(node);
}

// The open start dialog, found by name so that a teaching copy never holds on to a dialog
// that has gone.
StartDialog* openDialog() {
    return dynamic_cast<StartDialog*>(BaseDialog::findInRunningScene("StartDialog"));
}

}  // namespace

StartDialog* StartDialog::create(int level, float delay) { return createDialog<StartDialog>(level, delay); }

StartDialog::~StartDialog() = default;

bool StartDialog::init(int level_, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    level = level_;
    // A start dialog makes its own offer; an earlier one that was never played is void.
    FreePropOffer::clear();
    UserData* user = UserData::CreateInstance();
    // The free prop must be known before setUpProps writes the price labels and before priceOf is
    // asked. The flag is cleared at once, so a later dialog for level 6 charges the full price
    // again.
    if (level == 6 && user->getLevel6NeedTeach()) {
        freeProp = kLevel6FreeProp;
        user->setLevel6NeedTeach(false);
    }
    if (swCsvMgr::CreateInstance()->GetCsvsection()->GetByID(level) == nullptr) {
        velk::logError("StartDialog: level %d has no row in the level table", level);
        return false;
    }
    // Offered only after the level row is known to exist, so a failed init leaves no offer behind.
    if (freeProp != 0) FreePropOffer::offer(level, freeProp);

    setName("StartDialog");
    // Without a layout the dialog still counts as created, but nothing after this line is set up,
    // teaching included.
    if (!loadRoot(kLayout)) return true;
    if (auto* title = findByPath<velk::Text>("bg/title")) {
        title->setString(formatTableText(getFixedText(950, "Level %d"), {level}));
        title->setFontName(kFont);
    }
    showAim();
    onButtonEnded(
        findByPath<velk::Widget>("bg/propback/btn_info"), [this] { infoTouch(); }, false);
    setUpProps();
    showStars();
    onButtonEnded(
        findByPath<velk::Widget>("bg/btn_play"), [this] { playTouch(); }, false);
    onButtonEnded(
        findByPath<velk::Widget>("bg/btn_close"), [this] { closeTouch(); }, false);
    if (level == 3 && user->getLevel3NeedTeach()) {
        startTeach(kTeachInfo);
        user->setLevel3NeedTeach(false);
    }
    // Teaching has to follow setUpProps: slotOf recognises the slot by the tags and the visible
    // check box that are settled there.
    if (freeProp != 0) startTeach(freeProp);
    return true;
}

void StartDialog::showAim() {
    swCsvsection* section = swCsvMgr::CreateInstance()->GetCsvsection();
    const int winType = section->Getwintype(level);
    if (auto* heading = findByPath<velk::Text>("bg/aims/aims"))
        heading->setString(getLanguageText(kAimTextId));
    if (auto* icon = findByPath<velk::ImageView>("bg/aims/icon")) {
        // Win types 1 to 7 use the ball pictures and all others the aim pictures: type 3 loads
        // "ball3.png", type 13 loads "aim13.png".
        const std::string frame =
            (winType >= 1 && winType <= 7 ? "ball" : "aim") + std::to_string(winType) + ".png";
        icon->loadTexture(frame, velk::TextureResType::PLIST);
    }
    if (auto* des = findByPath<velk::Text>("bg/aims/des")) {
        // Win type 13 counts attacks, so its number comes from another column than that of the
        // other types.
        const int number = winType == 13 ? section->Getattacks(level) : section->Getwinnum(level);
        des->setString(formatTableText(getLanguageText(section->Getdes(level)), {number}));
        const float width = des->getContentSize().width;
        // Long text is shrunk to fit and short text keeps its size: a width of 1100 gives a scale
        // of 0.5.
        if (width > kAimWidth) des->setScale(kAimWidth / width);
    }
}

void StartDialog::setUpProps() {
    velk::Node* propback = findByPath("bg/propback");
    if (propback == nullptr) return;
    const bool unlocked = ModulesData::CreateInstance()->getModulesUnlcok(MODULE_PROPS);
    const std::vector<int> effects = swCsvMgr::CreateInstance()->GetCsvsection()->Geteffects(level);
    swCsveffect* table = swCsvMgr::CreateInstance()->GetCsveffect();
    // Slot names count from 1 and the effect list from 0, so "prop1" shows effects[0].
    for (size_t n = 1; n <= effects.size(); ++n) {
        auto* slot = propback->getChildByName<velk::Widget>("prop" + std::to_string(n));
        if (slot == nullptr) continue;  // the layout has fewer slots than the level props
        auto* box = slot->getChildByName<velk::CheckBox>("select");
        velk::Node* lock = slot->getChildByName("lock");
        velk::Node* prideback = slot->getChildByName("prideback");
        // While props are locked, a slot shows neither box nor price and is centred in the bar. It
        // gets no tag and no touch handler here, which keeps it out of propTouch and slotOf.
        if (!unlocked) {
            if (box != nullptr) box->setVisible(false);
            if (prideback != nullptr) prideback->setVisible(false);
            slot->setPositionY(propback->getContentSize().height / 2);
            continue;
        }
        const int id = effects[n - 1];
        // Slot and check box carry the same prop id as their tag. propTouch and slotOf compare the
        // two, so both must be set together.
        slot->setTag(id);
        slot->setTouchEnabled(true);
        onButtonEnded(
            slot, [this, slot] { propTouch(slot); }, false);
        if (auto* button = dynamic_cast<velk::Button*>(slot)) {
            button->loadTextureNormal(table->Geticon(id), velk::TextureResType::PLIST);
        }
        if (lock != nullptr) lock->setVisible(false);
        if (box != nullptr) {
            box->setSelected(false);
            box->setTag(id);
            box->addEventListener(
                [this, box](velk::Ref*, velk::CheckBox::EventType type) { selectCheck(box, type); });
        } else {
            velk::logError("StartDialog: %s: slot \"prop%zu\" has no check box \"select\"", kLayout, n);
        }
        if (auto* pride = prideback != nullptr ? prideback->getChildByName<velk::Text>("pride") : nullptr) {
            pride->setString(id == freeProp ? getFixedText(955, "free")
                                            : std::to_string(table->Getpride(id)));
            pride->setFontName(kFont);
        }
    }
}

void StartDialog::showStars() {
    const int stars = SectionData::CreateInstance()->getSectionPassStar(level);
    const float rotations[3] = {-25.0f, 0.0f, 25.0f};
    // Only earned stars are touched; with 2 stars, the first is turned by -25 degrees, the second
    // stays upright and the third keeps the layout's picture.
    for (int i = 1; i <= 3 && i <= stars; ++i) {
        auto* star = findByPath<velk::ImageView>("bg/star" + std::to_string(i));
        if (star == nullptr) continue;
        star->loadTexture("middlebStar.png", velk::TextureResType::PLIST);
        star->setRotation(rotations[i - 1]);
    }
}

// choose and drop both take the price from here, so a free prop adds 0 and later removes 0, and
// the sum stays right.
int StartDialog::priceOf(int id) const {
    return id == freeProp ? 0 : swCsvMgr::CreateInstance()->GetCsveffect()->Getpride(id);
}

bool StartDialog::isSelected(int id) const {
    return std::find(selected.begin(), selected.end(), id) != selected.end();
}

// The sum is raised first because the gold must cover all chosen props together. With 100 gold and
// 60 already chosen, a prop for 50 makes 110, is refused, and the sum returns to 60. There is no
// check for duplicates here: callers ask isSelected first.
bool StartDialog::choose(int id) {
    totalPrice += priceOf(id);
    if (UserData::CreateInstance()->hasGold(static_cast<unsigned>(std::max(totalPrice, 0)))) {
        selected.push_back(id);
        return true;
    }
    totalPrice -= priceOf(id);
    addToRunningScene(AddGoldDialog::create(0.0f));
    return false;
}

// An id that is not in the list changes nothing, so the price cannot be taken off twice.
void StartDialog::drop(int id) {
    auto found = std::find(selected.begin(), selected.end(), id);
    if (found == selected.end()) return;
    selected.erase(found);
    totalPrice -= priceOf(id);
}

void StartDialog::propTouch(velk::Widget* slot) {
    playClickSound();
    auto* box = slot != nullptr ? slot->getChildByName<velk::CheckBox>("select") : nullptr;
    if (box != nullptr && slot->getTag() == box->getTag()) {
        // The list decides, not the box's look: the teaching shows the free prop's box ticked
        // before it is chosen, and the tap on it must still choose it.
        const int id = box->getTag();
        if (isSelected(id)) drop(id);
        else choose(id);
        // The box is set from the list afterwards, so a prop refused for lack of gold ends up
        // unticked.
        box->setSelected(isSelected(id));
    }
    // The free prop step leads on to the play button step. The old overlay must go first, since
    // startTeach does nothing while one is open. This happens whether the tap chose the prop or
    // not.
    if (teach.isOpen()) {
        removeTeach();
        startTeach(kTeachPlay);
    }
}

void StartDialog::selectCheck(velk::CheckBox* box, velk::CheckBox::EventType type) {
    playClickSound();
    if (box == nullptr) return;
    const int id = box->getTag();
    if (type == velk::CheckBox::EventType::UNSELECTED) {
        // By the time this event arrives the box has already changed its look, so only the list
        // and the sum need to follow.
        drop(id);
    } else if (!isSelected(id) && !choose(id)) {
        box->setSelected(false);
    }
}

// The checks run in a fixed order: a locked level leaves the dialog open, a missing life leads to
// the lives dialog, and only then is the music stopped and the level started, through the advert
// or directly.
void StartDialog::playTouch() {
    playClickSound();
    removeTeach();
    if (!SectionData::CreateInstance()->getSectionUnlock(level)) return;
    const std::vector<int> skills = GameStarter::equippedSkills();
    if (!UserData::CreateInstance()->hasLove(1)) {
        // The choice is handed over before closeDialog, since the selected list belongs to this
        // dialog.
        addToRunningScene(AddLoveDialog::create(MODE_LEVEL, level, selected, skills, 0.0f));
        closeDialog();
        return;
    }
    if (AudioUtil* audio = AudioUtil::getInstance()) audio->stopSoundBackground();
    if (AdvUtil::isInterstitialAdvLoaded()) {
        AdvUtil::showStartfullAdv(level, AdvUtil::propsToText(selected));
        // This runs inside one of the dialog's own buttons: keep the dialog alive until the
        // frame ends.
        retain();
        autorelease();
        removeFromParent();
        return;
    }
    // If the game could not be pushed, the dialog stays open and the player can try again.
    if (GameStarter::pushGame(level, MODE_LEVEL, selected, skills)) closeDialog();
}

void StartDialog::closeTouch() {
    playClickSound();
    closeDialog();
}

void StartDialog::infoTouch() {
    playClickSound();
    // Tested before removeTeach, because the open overlay decides which argument PropDialog gets.
    if (teach.isOpen()) {
        addToRunningScene(PropDialog::create(5, 0.0f));
        removeTeach();
        return;
    }
    addToRunningScene(PropDialog::create(0, 0.0f));
}

// Gives the set-up slot for a prop, or null when the level does not have it. The ids of the other
// teaching steps are negative and are turned away at the start.
velk::Widget* StartDialog::slotOf(int id) const {
    velk::Node* propback = root != nullptr ? root->getChildByPath("bg/propback") : nullptr;
    if (propback == nullptr || id <= 0) return nullptr;
    // Only a set-up slot carries a prop id as its tag; a locked one keeps the layout's.
    for (int n = 1;; ++n) {
        auto* slot = propback->getChildByName<velk::Widget>("prop" + std::to_string(n));
        if (slot == nullptr) {
            // A child of that name which is not a widget is skipped; the search ends at the first
            // number with no child at all.
            if (propback->getChildByName("prop" + std::to_string(n)) == nullptr) return nullptr;
            continue;
        }
        auto* box = slot->getChildByName<velk::CheckBox>("select");
        if (slot->getTag() == id && box != nullptr && box->getTag() == id && box->isVisible()) return slot;
    }
}

// The action is a plain function that cannot capture anything, so the copy holds no pointer to the
// dialog or to the real control. Both are looked up when the touch ends, and a dialog that has
// gone makes the touch do nothing.
velk::Widget* StartDialog::teachCopy(velk::Widget* control, void (*action)(StartDialog&, velk::Widget*)) {
    velk::Widget* copy = control->clone();
    if (copy == nullptr) return nullptr;
    copy->setPosition(teach.placeOf(control));
    copy->setRotation(control->getRotation());
    copy->setTag(control->getTag());
    copy->setTouchEnabled(true);
    // The copied check box would act on the real dialog's box: the whole copy is one button.
    if (auto* box = copy->getChildByName<velk::CheckBox>("select")) {
        box->addEventListener(nullptr);
        box->setTouchEnabled(false);
    }
    // Controls sit either in the prop bar or directly under "bg": "btn_info" becomes
    // "bg/propback/btn_info" and "btn_play" becomes "bg/btn_play".
    const std::string path = control->getParent()->getName() == "propback"
                                 ? "bg/propback/" + control->getName()
                                 : "bg/" + control->getName();
    copy->addTouchEventListener([action, path](velk::Ref*, velk::Widget::TouchEventType event) {
        if (event != velk::Widget::TouchEventType::ENDED) return;
        StartDialog* dialog = openDialog();
        if (dialog == nullptr || dialog->root == nullptr) return;
        action(*dialog, dialog->root->getChildByPath<velk::Widget>(path));
    });
    return copy;
}

// Picks the real control and the handler for the step, opens the overlay, then shows the copy with
// a hand over it. The play step follows a tap and therefore has no delay.
void StartDialog::startTeach(int type) {
    if (teach.isOpen()) return;
    velk::Widget* control = nullptr;
    void (*action)(StartDialog&, velk::Widget*) = nullptr;
    float wait = kTeachDelay;
    if (type == kTeachInfo) {
        control = root != nullptr ? root->getChildByPath<velk::Widget>("bg/propback/btn_info") : nullptr;
        action = [](StartDialog& dialog, velk::Widget*) { dialog.infoTouch(); };
    } else if (type == kTeachPlay) {
        control = root != nullptr ? root->getChildByPath<velk::Widget>("bg/btn_play") : nullptr;
        action = [](StartDialog& dialog, velk::Widget*) { dialog.playTouch(); };
        wait = 0.0f;
    } else if (type > 0) {
        control = slotOf(type);
        action = [](StartDialog& dialog, velk::Widget* slot) { dialog.propTouch(slot); };
    }
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    // A step without its control is skipped before the overlay opens, as an overlay without a copy
    // would swallow touches with nothing to tap.
    if (control == nullptr || running == nullptr) {
        velk::logInfo("StartDialog: level %d has nothing to teach for step %d", level, type);
        return;
    }
    if (!teach.open(running, velk::Director::getInstance()->getVisibleSize(), TeachOverlay::kDialogDim, type))
        return;
    // The handle keeps the check box alive for the callback even if the dialog closes first. For
    // the information and play steps it is null and the callback does nothing.
    velk::RefPtr<velk::CheckBox> realBox(type > 0 ? control->getChildByName<velk::CheckBox>("select")
                                                  : nullptr);
    teach.show(teachCopy(control, action), TeachOverlay::makeHand(teach.placeOf(control)), wait, [realBox] {
        if (realBox) realBox->setSelected(true);
    });
}

void StartDialog::removeTeach() { teach.close(); }

void StartDialog::onExit() {
    BaseDialog::onExit();
    // Closed some other way (the back key) while teaching: the overlay would block the map.
    // It goes on the next frame; removing it now could change the scene's children mid-walk.
    teach.closeLater();
}
