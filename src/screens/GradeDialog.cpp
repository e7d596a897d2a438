/*
 * Fills a layout with the player's level and experience, the rewards of the next level, and one
 * list item per row of the modules table. init does this once, from the saved user data and the
 * CSV tables, so nothing redraws while the dialog stays open. Each list item carries its module id
 * as its tag, and goTouchDown reads that tag back to decide which screen replaces this dialog. A
 * widget the layout lacks is skipped, and the rest is still filled in.
 */
#include "screens/GradeDialog.h"

#include "config/formatTableText.h"
#include "config/getFixedText.h"
#include "config/getLanguageText.h"
#include "config/swCsvMgr.h"
#include "context/GameContext.h"
#include "dialog/DialogLayout.h"
#include "dialog/LayoutLookup.h"
#include "dialog/WidgetText.h"
#include "progress/SectionData.h"
#include "progress/UserData.h"
#include "screens/ModeDialog.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Device.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <cstdio>
#include <new>

namespace {

const char* const kLayout = "UI/GradeDialog.csb";
const char* const kItemLayout = "UI/GradeItem.csb";

}  // namespace

GradeDialog* GradeDialog::create(float delay) { return createDialog<GradeDialog>(delay); }

bool GradeDialog::init(float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("GradeDialog");
    // A missing layout still returns true, so the dialog exists but stays empty; the builders
    // below rely on panel being set.
    if (!loadRoot(kLayout) || panel == nullptr) return true;
    if (auto* close = LayoutLookup::get<velk::Widget>(panel, "close", kLayout))
        close->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { closeTouchDown(s, t); });
    showLevel();
    showNextRewards();
    buildModuleList();
    return true;
}

void GradeDialog::showLevel() {
    UserData* user = UserData::CreateInstance();
    const int level = user->getLevel();
    char text[16];
    std::snprintf(text, sizeof text, "%d", level);
    if (auto* grade = LayoutLookup::get<velk::Node>(panel, "gradebox/icon/grade", kLayout))
        WidgetText::set(grade, text);
    if (auto* des = LayoutLookup::get<velk::Text>(panel, "desback/des", kLayout))
        des->setFontName("ARLRDBD_0.TTF");
    if (auto* bar = LayoutLookup::get<velk::LoadingBar>(panel, "desback/bar", kLayout)) {
        // The top level (or a level without a row) needs no experience: the bar is full.
        const int needed = swCsvMgr::CreateInstance()->GetCsvlevel()->GetExp(level);
        // The cast comes before the division because whole numbers would round the fraction down
        // to 0. With 30 of 120 points the bar stands at 25 percent.
        bar->setPercent(needed > 0 ? static_cast<float>(user->getExp()) / static_cast<float>(needed) * 100.0f
                                   : 100.0f);
    }
}

void GradeDialog::showNextRewards() {
    const char* const slots[3] = {"goldicon", "twistedeggs", "card"};
    // All three slots start hidden, and the loop below shows only those the next level pays. A
    // level without rewards therefore shows none.
    for (const char* slot : slots) {
        if (auto* node = LayoutLookup::get<velk::Node>(panel, slot, kLayout)) node->setVisible(false);
    }
    swCsvlevel* levels = swCsvMgr::CreateInstance()->GetCsvlevel();
    const int next = UserData::CreateInstance()->getLevel() + 1;
    const std::vector<int> types = levels->GetrewardType(next);
    const std::vector<int> amounts = levels->GetrewardNum(next);
    for (size_t i = 0; i < types.size(); ++i) {
        // Reward types count from 1 and pick the slot at type - 1: 1 is "goldicon", 2
        // "twistedeggs", 3 "card". Anything else has no slot here and would index outside the
        // array.
        if (types[i] < 1 || types[i] > 3) continue;
        velk::Node* slot = LayoutLookup::get<velk::Node>(panel, slots[types[i] - 1], kLayout);
        if (slot == nullptr) continue;
        slot->setVisible(true);
        auto* num = LayoutLookup::get<velk::Text>(slot, "num", kLayout);
        if (num == nullptr) continue;
        char text[24];
        // The two lists are matched by index. If the amounts are shorter than the types, the
        // reward shows "+0" instead of reading past the end.
        std::snprintf(text, sizeof text, "+%d", i < amounts.size() ? amounts[i] : 0);
        num->setString(text);
        // Must follow setString, since the width is that of the new text. With a centred anchor
        // the text's left edge stays at 85 whatever its length: a width of 60 gives x = 115.
        if (types[i] == 1) num->setPositionX(num->getContentSize().width / 2 + 85);
    }
}

void GradeDialog::buildModuleList() {
    list = LayoutLookup::get<velk::ListView>(panel, "list", kLayout);
    velk::Widget* model = DialogLayout::itemTemplate(kItemLayout, "bg");
    if (list == nullptr || model == nullptr) return;
    list->setItemsMargin(15);
    list->setScrollBarOpacity(0);

    const bool chinese = velk::Device::getCurrentLanguage() == velk::LanguageType::CHINESE;
    const int playerLevel = UserData::CreateInstance()->getLevel();
    swCsvmodules* modules = swCsvMgr::CreateInstance()->GetCsvmodules();
    const std::vector<int> ids = modules->GetIDs();
    int firstLocked = -1;  // index of the lowest locked module's item
    for (size_t index = 0; index < ids.size(); ++index) {
        const int id = ids[index];
        velk::Widget* item = model->clone();
        // goTouchDown takes the module id from the tag of the button's parent, so "btn_go" has to
        // stay a direct child of the item.
        item->setTag(id);
        const velk::Size& size = item->getContentSize();
        if (auto* des = LayoutLookup::get<velk::Text>(item, "des", kItemLayout)) {
            des->setString(getLanguageText(modules->Getdesid(id)));
            des->setPositionX(des->getContentSize().width / 2 + 20);
            if (!chinese) des->setFontName("ARLRDBD_0.TTF");
        }
        auto* go = LayoutLookup::get<velk::Widget>(item, "btn_go", kItemLayout);
        if (go != nullptr)
            go->addTouchEventListener(
                [this](velk::Ref* s, velk::Widget::TouchEventType t) { goTouchDown(s, t); });
        const int unlockLevel = modules->GetunlockLevel(id);
        // Reaching the unlock level is enough: at level 5 a module that unlocks at 5 is usable and
        // one at 6 is locked.
        if (playerLevel < unlockLevel) {
            if (firstLocked < 0) firstLocked = static_cast<int>(index);
            if (go != nullptr) {
                go->setBright(false);
                go->setEnabled(false);
                // A locked item holds two things above each other, the disabled button at two
                // thirds of its height and the requirement at one third. For a height of 120 that
                // is y = 80 and y = 40.
                go->setPositionY(size.height * 2 / 3);
            }
            if (auto* requirement = LayoutLookup::get<velk::Text>(item, "requirement", kItemLayout)) {
                requirement->setString(formatTableText(getFixedText(958, "level %d unlock"), {unlockLevel}));
                requirement->setVisible(true);
                requirement->setPositionY(size.height / 3);
            }
        }
        list->pushBackCustomItem(item);
    }
    // No jump when nothing is locked (-1), which also covers an empty table, or when only the last
    // item is. With six modules, index 3 jumps and index 5 does not.
    if (firstLocked >= 0 && firstLocked != static_cast<int>(ids.size()) - 1)
        list->jumpToItem(firstLocked, velk::Vec2::ZERO, velk::Vec2::ZERO);
}

void GradeDialog::goTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<velk::Node*>(sender);
    velk::Node* item = button != nullptr ? button->getParent() : nullptr;
    if (item == nullptr) return;
    const int module = item->getTag();
    playClickSound();
    // This handler's button goes with the dialog; keep both alive until the handler is done.
    velk::RefPtr<GradeDialog> keep(this);
    // This dialog leaves at once, without closeDialog, so the next screen does not open on top of
    // it.
    removeFromParent();
    openModule(module);
}

void GradeDialog::openModule(int module) {
    velk::Node* next = nullptr;
    // InfoDialog's init takes 1 for tasks, 2 for achievements and 3 for skills, so modules 4 and 5
    // do not follow its tab order. An id not listed leaves next null and nothing is added.
    switch (module) {
    case 1:
        next = GameContext::current().dialogs.create("StartDialog",
                                                     SectionData::CreateInstance()->getCurSection());
        break;
    case 2: next = GameContext::current().dialogs.create("GashaponDialog", 0); break;
    case 3: next = GameContext::current().dialogs.create("InfoDialog", 1); break;
    case 4: next = GameContext::current().dialogs.create("InfoDialog", 3); break;
    case 5: next = GameContext::current().dialogs.create("InfoDialog", 2); break;
    case 6: next = ModeDialog::create(0.0f); break;
    default: break;
    }
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (next != nullptr && running != nullptr) running->addChild(next);
}

void GradeDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    closeDialog();
}
