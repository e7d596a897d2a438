// The skills tab of the info dialog: upgrades and the two equipped slots.

#include "config/formatTableText.h"
#include "config/getFixedText.h"
#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "dialog/DialogLayout.h"
#include "dialog/LayoutLookup.h"
#include "dialog/SectionRefresh.h"
#include "dialog/WidgetText.h"
#include "platform/AudioUtil.h"
#include "progress/ModulesData.h"
#include "progress/SkillData.h"
#include "progress/UserData.h"
#include "screens/CardDialog.h"
#include "screens/InfoDialog.h"
#include "screens/InfoDialogParts.h"
#include "screens/SkillInfoDialog.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Analytics.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"

using namespace InfoDialogParts;

namespace {

const char* const kSkillItem = "UI/SkillItem.csb";
// skillIconTouch gives this name to the description list it inserts, and removeDesList recognises
// the list by it.
const char* const kDesListName = "des_list";

// Levels 1 to 4 are raised with gold, 5 and 6 with cards, and at 7 the upgrade button is hidden.
// It is also the number of lines in a skill's description.
constexpr int kMaxSkillLevel = 7;
constexpr int kCooldownLineText = 70;

swCsvskill* skills() { return swCsvMgr::CreateInstance()->GetCsvskill(); }

// The gold price of raising a skill from [level]; false when the table has no entry for it
// (the upgrade is then refused rather than charged a neighbouring price).
bool goldPrice(int id, int level, int& price) {
    // The prices start at level 1: raising from level 1 reads entry 0, from level 4 entry 3. Level
    // 0 gives index -1 and is refused by the range check.
    const std::vector<int> prices = skills()->Getgold(id);
    const int index = level - 1;
    if (index < 0 || index >= static_cast<int>(prices.size())) return false;
    price = swCsvskill::entryAt(prices, index);
    // A negative entry counts as no price. The callers convert the price to unsigned, where a
    // negative number would become a huge one.
    return price >= 0;
}

}  // namespace

// Changes only the picture of a slot; the caller stores the choice in SkillData itself. Skill 0
// means an empty slot and hides the image, as does a skill without an icon path. Any slot other
// than 1 means the second.
void InfoDialog::setSlotImage(int slot, int skill) {
    velk::ImageView* image = slot == 1 ? skill1Img : skill2Img;
    if (image == nullptr) return;
    const std::string icon = skill != 0 ? skills()->Getimg_path(skill) : std::string();
    if (icon.empty()) {
        image->setVisible(false);
        return;
    }
    image->loadTexture(icon, velk::TextureResType::PLIST);
    image->setVisible(true);
}

// Sets up the two slot buttons from the stored choice, then clones one list item per skill in
// ascending id order. The parts that do not change are filled here, and updateSkillItem does the
// rest, which it repeats after each upgrade or change of slots.
void InfoDialog::showSkillWidget() {
    shownTab = 3;
    if (!selectTab(chkSkill, MODULE_SKILLS, getFixedText(957, "Upgrade"), unlockText(5))) return;
    SkillData* data = SkillData::CreateInstance();
    if (btnSkill1 != nullptr) {
        btnSkill1->setVisible(true);
        btnSkill1->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { skill1BtnTouch(s, t); });
    }
    if (btnSkill2 != nullptr) {
        btnSkill2->setVisible(true);
        btnSkill2->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { skill2BtnTouch(s, t); });
    }
    setSlotImage(1, data->getSkill1ID());
    setSlotImage(2, data->getSkill2ID());

    skillList = velk::ListView::create();
    skillList->setContentSize(velk::Size(500, 677));
    skillList->setItemsMargin(9);
    skillList->setGravity(velk::ListView::Gravity::CENTER_HORIZONTAL);
    skillList->setScrollBarOpacity(0);
    centreOnFrame(skillList, content, frame);
    content->addChild(skillList);

    velk::Widget* model = DialogLayout::itemTemplate(kSkillItem, "bg");
    if (model == nullptr) return;
    const bool plainFont = !chinese();
    for (int id : sortedIds(skills()->GetIDs())) {
        velk::Widget* item = model->clone();
        // The tag carries the skill id: updateSkillItem finds the item by it, and the touch
        // handlers read it back.
        item->setTag(id);
        item->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { skillItemTouch(s, t); });
        auto* icon = LayoutLookup::get<velk::Widget>(item, "icon", kSkillItem);
        if (icon != nullptr)
            icon->addTouchEventListener(
                [this](velk::Ref* s, velk::Widget::TouchEventType t) { skillIconTouch(s, t); });
        if (auto* name = LayoutLookup::get<velk::Text>(item, "name", kSkillItem)) {
            name->setString(getLanguageText(skills()->Getskill_name(id)));
            if (plainFont) name->setFontName(kFont);
            const float width = name->getContentSize().width;
            // A name 200 wide is scaled by 0.7 to 140, and its centre then goes to 70 + 130 = 200.
            if (width > 140) name->setScale(140 / width);
            // Left edge at 130, a shrunk name included.
            name->setPositionX(width * name->getScaleX() / 2 + 130);
        }
        auto* level = LayoutLookup::get<velk::Text>(item, "level", kSkillItem);
        if (level != nullptr) {
            level->setString(number("Lv%d", data->getSkillLevel(id)));
            level->setFontName(kFont);
        }
        // updateSkillItem leaves the icon's touch state alone, so it is switched on here for
        // skills already unlocked.
        if (data->getSkillUnlock(id)) {
            if (icon != nullptr) icon->setTouchEnabled(true);
            show(level, true);
        }
        if (auto* upgrade = LayoutLookup::get<velk::Widget>(item, "btn_upgrade", kSkillItem))
            upgrade->addTouchEventListener(
                [this](velk::Ref* s, velk::Widget::TouchEventType t) { upGradeTouch(s, t); });
        // The item must be in the list first, because updateSkillItem looks it up there by tag and
        // returns without effect if it finds none.
        skillList->pushBackCustomItem(item);
        updateSkillItem(id);
    }
}

// Redraws one item from what SkillData and UserData hold now, so callers must store a change
// before calling this. It does nothing when the list or the item is absent, which lets the slot
// handlers call it without checking.
void InfoDialog::updateSkillItem(int id) {
    if (skillList == nullptr) return;
    velk::Widget* item = skillList->getItemByTag(id);
    if (item == nullptr) return;
    SkillData* data = SkillData::CreateInstance();
    UserData* user = UserData::CreateInstance();
    auto* icon = dynamic_cast<velk::ImageView*>(item->getChildByName("icon"));
    auto* upgrade = dynamic_cast<velk::Widget*>(item->getChildByName("btn_upgrade"));
    velk::Node* level = item->getChildByName("level");
    velk::Node* gold = upgrade != nullptr ? upgrade->getChildByName("gold") : nullptr;
    velk::Node* price = upgrade != nullptr ? upgrade->getChildByName("num") : nullptr;
    velk::Node* card = upgrade != nullptr ? upgrade->getChildByName("card") : nullptr;
    velk::Node* cardNum = card != nullptr ? card->getChildByName("num") : nullptr;
    const int lv = data->getSkillLevel(id);

    // Sets the look and the enabled state together, so a button that cannot be used also appears
    // dimmed.
    auto setButton = [upgrade](bool usable) {
        if (upgrade == nullptr) return;
        upgrade->setBright(usable);
        upgrade->setEnabled(usable);
    };
    if (data->getSkillUnlock(id)) {
        if (icon != nullptr) icon->loadTexture(skills()->Getimg_path(id), velk::TextureResType::PLIST);
        show(item->getChildByName("lock"), false);
        item->setTouchEnabled(true);
        if (upgrade != nullptr) {
            show(upgrade->getChildByName("up"), true);
            show(upgrade->getChildByName("upbl"), false);
        }
        show(item->getChildByName("max"), lv >= kMaxSkillLevel);
        show(upgrade, lv < kMaxSkillLevel);
        // These bounds mirror the ones in upGradeTouch, gold below level 5 and cards at 5 and 6.
        // If only one place changes, the button shows a different price from the one charged.
        if (lv < 5) {
            show(gold, true);
            show(price, true);
            show(card, false);
            int cost = 0;
            const bool priced = goldPrice(id, lv, cost);
            // Without a valid price the number stays blank and the button is disabled, instead of
            // offering the upgrade for 0.
            WidgetText::set(price, priced ? number("%d", cost) : std::string());
            setButton(priced && user->hasGold(static_cast<unsigned>(cost)));
        } else if (lv < kMaxSkillLevel) {
            // Going from 5 to 6 costs one card and from 6 to 7 two, so the last two levels take
            // three cards together.
            const int cards = lv == 5 ? 1 : 2;
            show(gold, false);
            show(price, false);
            show(card, true);
            WidgetText::set(cardNum, number("/%d", cards));
            setButton(user->hasUpgradecard(static_cast<unsigned>(cards)));
        } else {
            setButton(false);
        }
        if (level != nullptr) {
            WidgetText::set(level, number("Lv%d", lv));
            level->setVisible(true);
        }
    } else {
        // A locked skill shows its grey picture and the lock, and neither the item nor its upgrade
        // button reacts to touch, so it cannot be equipped or raised from here.
        if (icon != nullptr) icon->loadTexture(skills()->Getgraytex(id), velk::TextureResType::PLIST);
        show(item->getChildByName("lock"), true);
        setButton(false);
        if (upgrade != nullptr) {
            show(upgrade->getChildByName("up"), false);
            show(upgrade->getChildByName("upbl"), true);
        }
        item->setTouchEnabled(false);
        show(level, false);
    }
    // Runs for locked and unlocked skills alike and compares with the stored slots, which is why
    // the slot handlers write SkillData before they redraw.
    show(item->getChildByName("selected"), data->getSkill1ID() == id || data->getSkill2ID() == id);
    if (upgrade != nullptr) upgrade->setPositionY(item->getContentSize().height / 3);
}

// Checks unlock, level and funds again from the stored data instead of relying on the button's
// state, then pays, raises the level and redraws. The sound plays before these checks, so a
// refused tap is heard too.
void InfoDialog::upGradeTouch(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    if (AudioUtil* audio = AudioUtil::getInstance())
        audio->playSoundEffect(kUpgradeSound, false, 1.0f, 0.0f, 1.0f);
    velk::Widget* item = senderItem(sender);
    if (item == nullptr) return;
    const int id = item->getTag();
    SkillData* data = SkillData::CreateInstance();
    UserData* user = UserData::CreateInstance();
    if (!data->getSkillUnlock(id)) return;
    const int level = data->getSkillLevel(id);
    if (level <= 4) {
        int price = 0;
        // The order of the two tests matters: price is filled in only when goldPrice succeeds, and
        // only then may it be compared with the player's gold.
        if (!goldPrice(id, level, price) || !user->hasGold(static_cast<unsigned>(price))) return;
        user->useGold(static_cast<unsigned>(price));
        if (SectionRefresh* map = SectionRefresh::find()) map->updataGold();
    } else if (level == 5 || level == 6) {
        const unsigned cards = level == 5 ? 1 : 2;
        if (!user->hasUpgradecard(cards)) return;
        user->useUpgradecard(cards);
        refreshCardCount();
    } else {
        // Covers the top level, where there is nothing left to buy.
        return;
    }
    // Reached only once the gold or cards are spent, as each refusal has already returned.
    data->addSkillLevel(id, 1);
    velk::Analytics::getInstance().event("skillup");
    // Gold and cards are shared, so paying for one skill can put another out of reach. With 100
    // gold and two upgrades at 80, buying one leaves 20, and the other button has to be disabled.
    for (int skill : sortedIds(skills()->GetIDs())) updateSkillItem(skill);
}

// Tapping an equipped skill takes it off; tapping another puts it in the first empty slot, or in
// slot 1 when both are taken. From slots 3 and 5, tapping 3 leaves 0 and 5, tapping 2 gives 2 and
// 5, and tapping 4 then gives 4 and 5.
void InfoDialog::skillItemTouch(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    auto* item = dynamic_cast<velk::Widget*>(sender);
    if (item == nullptr) return;
    const int e = item->getTag();
    SkillData* data = SkillData::CreateInstance();
    if (!data->getSkillUnlock(e)) return;
    const int s1 = data->getSkill1ID();
    const int s2 = data->getSkill2ID();
    // Both slots are compared with the tapped skill before an empty one is looked for, so the same
    // skill cannot end up in both.
    if (e == s1) {
        data->setSkill1ID(0);
        setSlotImage(1, 0);
    } else if (e == s2) {
        data->setSkill2ID(0);
        setSlotImage(2, 0);
    } else if (s1 == 0) {
        data->setSkill1ID(e);
        setSlotImage(1, e);
    } else if (s2 == 0) {
        data->setSkill2ID(e);
        setSlotImage(2, e);
    } else {
        data->setSkill1ID(e);
        setSlotImage(1, e);
        // The skill pushed out of slot 1 needs a redraw as well, or it would keep its selected
        // mark.
        updateSkillItem(s1);
    }
    updateSkillItem(e);
}

// Empties slot 1 when its button is tapped. A stored id outside 1 to 5, including 0 for an empty
// slot, is ignored.
void InfoDialog::skill1BtnTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    SkillData* data = SkillData::CreateInstance();
    const int skill = data->getSkill1ID();
    if (skill < 1 || skill > 5) return;
    data->setSkill1ID(0);
    // The slot is already cleared in the data, so this redraw removes the selected mark.
    updateSkillItem(skill);
    setSlotImage(1, 0);
}

// The same for slot 2, which leaves slot 1 as it is; the skills do not move up.
void InfoDialog::skill2BtnTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    SkillData* data = SkillData::CreateInstance();
    const int skill = data->getSkill2ID();
    if (skill < 1 || skill > 5) return;
    data->setSkill2ID(0);
    updateSkillItem(skill);
    setSlotImage(2, 0);
}

// Opens the skill's description as an extra entry right below its item, one line per level. The
// icon then serves as the close button, with skillIconTouch and removeDesList handing its listener
// back and forth.
void InfoDialog::skillIconTouch(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || skillList == nullptr) return;
    auto* icon = dynamic_cast<velk::Widget*>(sender);
    velk::Widget* item = senderItem(sender);
    if (icon == nullptr || item == nullptr) return;
    const ssize_t index = skillList->getIndex(item);
    if (index < 0) return;
    // Swapped only after the checks above, so a tap that opens nothing leaves the icon ready to
    // open.
    icon->addTouchEventListener(
        [this](velk::Ref* s, velk::Widget::TouchEventType t) { removeDesList(s, t); });

    const int id = item->getTag();
    const int level = SkillData::CreateInstance()->getSkillLevel(id);
    const std::vector<int> effect = skills()->Geteffect(id);
    const std::vector<int> cooldown = skills()->Getcooldown(id);
    const std::string effectText = getLanguageText(skills()->Getskill_eff(id));
    const std::string cooldownText = getLanguageText(kCooldownLineText);

    velk::ListView* lines = velk::ListView::create();
    lines->setName(kDesListName);
    lines->setTouchEnabled(false);
    lines->setScrollBarOpacity(0);
    lines->setItemsMargin(1);
    float lineHeight = 0;
    for (int i = 1; i <= kMaxSkillLevel; ++i) {
        const bool effectLine = i <= 5 && id != 4;
        const std::string text =
            effectLine ? formatTableText(effectText, {i, swCsvskill::entryAt(effect, i - 1)})
                       : formatTableText(cooldownText, {i, swCsvskill::entryAt(cooldown, i - 1)});
        velk::Text* line = velk::Text::create(text, "", 24);
        line->setTextColor(level < i ? velk::Color4B(128, 128, 128, 255) : velk::Color4B(77, 71, 41, 255));
        lines->pushBackCustomItem(line);
        lineHeight = line->getContentSize().height;
    }
    // Makes room for every line plus its margin of 1, using the height of the last line: at 30 per
    // line the list is 31 * 7 = 217 high. The list has touch switched off, so it should not need
    // scrolling.
    lines->setContentSize(velk::Size(400, (lineHeight + 1) * kMaxSkillLevel));
    // The place directly after the item is where removeDesList looks for the description.
    skillList->insertCustomItem(lines, index + 1);
    skillList->jumpToItem(index + 1, velk::Vec2::ANCHOR_MIDDLE, velk::Vec2::ANCHOR_MIDDLE);
}

// Undoes skillIconTouch: gives the icon its opening handler back, removes the description and
// scrolls to the skill's item.
void InfoDialog::removeDesList(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || skillList == nullptr) return;
    auto* icon = dynamic_cast<velk::Widget*>(sender);
    velk::Widget* item = senderItem(sender);
    if (icon == nullptr || item == nullptr) return;
    icon->addTouchEventListener(
        [this](velk::Ref* s, velk::Widget::TouchEventType t) { skillIconTouch(s, t); });
    // Looked up anew, because descriptions opened or closed above this item shift its position.
    const ssize_t index = skillList->getIndex(item);
    if (index < 0) return;
    velk::Widget* next = skillList->getItem(index + 1);
    // The entry below may be the next skill's item or none at all, so the name is compared before
    // anything is removed.
    if (next != nullptr && next->getName() == kDesListName) skillList->removeItem(index + 1);
    skillList->jumpToItem(index, velk::Vec2::ANCHOR_MIDDLE, velk::Vec2::ANCHOR_MIDDLE);
}

void InfoDialog::infoTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    SkillInfoDialog* dialog = SkillInfoDialog::create(0);
    // Added to the running scene rather than to this panel, so it is not one of the children that
    // go when the panel is emptied.
    if (dialog != nullptr && running != nullptr) running->addChild(dialog);
}

// Opens the card dialog in the same way, as a child of the running scene. Nothing is redrawn here,
// so the upgrade buttons keep their state until the next updateSkillItem.
void InfoDialog::cardTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    CardDialog* dialog = CardDialog::create(0);
    if (dialog != nullptr && running != nullptr) running->addChild(dialog);
}
