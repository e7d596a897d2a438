/*
 * Runs a dialog with three tabs, tasks, achievements and skills, that share one content node. init
 * looks up the widgets once, wires the handlers and opens the requested tab; after that the check
 * boxes switch tabs. A switch goes through selectTab, which resets the frame, empties the content
 * node and reports whether the module is open, so that a list may be built in it. The dialog
 * slides in from the right and out again, and the closing flag lets that exit start only once.
 * Meanwhile update fills a pool of achievement items, one per frame.
 */
#include "screens/InfoDialog.h"

#include "dialog/DialogLayout.h"
#include "dialog/LayoutLookup.h"
#include "dialog/WidgetText.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "screens/InfoDialogParts.h"

#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/MoveBy.h"
#include "engine/core/RemoveSelf.h"
#include "engine/core/Sequence.h"
#include "engine/services/Log.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"

#include <algorithm>

using namespace InfoDialogParts;

namespace {

const char* const kLayout = "UI/InfoDialog.csb";

// Marks the opening slide on root so that closeDialog can find and stop it.
constexpr int kSlideTag = 8401;
constexpr float kCloseShift = 660.0f;

bool moduleOpen(int module) { return ModulesData::CreateInstance()->getModulesUnlcok(module); }

}  // namespace

InfoDialog* InfoDialog::create(int tab, float delay) { return createDialog<InfoDialog>(tab, delay); }

InfoDialog::~InfoDialog() {
    // The table outlives this body (children go with the node base); it must not call back.
    if (achvTable != nullptr) {
        achvTable->setDataSource(nullptr);
        achvTable->setDelegate(nullptr);
    }
}

bool InfoDialog::init(int tab, float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("InfoDialog");

    const std::vector<int> taskIds = sortedIds(tasks()->GetIDs());
    taskCount = static_cast<int>(taskIds.size());
    // The ids have to be in ascending order, since the last one sizes the marks. A highest id of
    // 12 gives 13 entries, 0 to 12; an empty table gives 0 here and still eight entries.
    lastTaskId = taskIds.empty() ? 0 : taskIds.back();
    // Marks by id, as many as the table needs (at least the eight the counting task reads).
    taskMarks.assign(static_cast<size_t>(std::max(lastTaskId, 7)) + 1, false);
    achvCount = static_cast<int>(achievements()->GetCount());

    // The listener sits on the dialog itself, so okTouchDown has to tell a backdrop tap from one
    // on the panel. It is added before the layout loads, so a dialog without its layout can still
    // be closed by a tap.
    addTouchEventListener([this](velk::Ref* s, velk::Widget::TouchEventType t) { okTouchDown(s, t); });
    if (!loadRoot(kLayout) || panel == nullptr) {
        scheduleUpdate();
        return true;
    }

    title = LayoutLookup::get<velk::Text>(panel, "title", kLayout);
    if (title != nullptr) title->setFontName(kFont);
    chkTask = LayoutLookup::get<velk::CheckBox>(panel, "chk_task", kLayout);
    chkAchv = LayoutLookup::get<velk::CheckBox>(panel, "chk_achv", kLayout);
    chkSkill = LayoutLookup::get<velk::CheckBox>(panel, "chk_skill", kLayout);
    btnSkill1 = LayoutLookup::get<velk::Widget>(panel, "btn_skill1", kLayout);
    btnSkill2 = LayoutLookup::get<velk::Widget>(panel, "btn_skill2", kLayout);
    btnInfo = LayoutLookup::get<velk::Widget>(panel, "btn_info", kLayout);
    cardback = LayoutLookup::get<velk::Widget>(panel, "cardback", kLayout);
    bottom = LayoutLookup::get<velk::Node>(panel, "bottom", kLayout);
    frame = LayoutLookup::get<velk::Node>(panel, "Image_7", kLayout);
    content = LayoutLookup::get<velk::Node>(panel, "panel", kLayout);
    // The images are children of the skill buttons, so they can be looked up only where the button
    // was found.
    if (btnSkill1 != nullptr) skill1Img = LayoutLookup::get<velk::ImageView>(btnSkill1, "img", kLayout);
    if (btnSkill2 != nullptr) skill2Img = LayoutLookup::get<velk::ImageView>(btnSkill2, "img", kLayout);

    if (chkTask != nullptr)
        chkTask->addEventListener([this](velk::Ref* s, velk::CheckBox::EventType t) { chkTaskEvent(s, t); });
    if (chkAchv != nullptr)
        chkAchv->addEventListener([this](velk::Ref* s, velk::CheckBox::EventType t) { chkAchvEvent(s, t); });
    if (chkSkill != nullptr)
        chkSkill->addEventListener(
            [this](velk::Ref* s, velk::CheckBox::EventType t) { chkSkillEvent(s, t); });
    updataTips();
    // resetTabs hides the achievements tab while its module is closed; the skill tab moves into
    // its place so that no gap is left in the row.
    if (!moduleOpen(MODULE_ACHIEVEMENTS) && chkSkill != nullptr && chkAchv != nullptr)
        chkSkill->setPosition(chkAchv->getPosition());
    if (btnInfo != nullptr)
        btnInfo->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { infoTouchDown(s, t); });
    // Closing is also a button: a backdrop tap alone is not something a player finds.
    for (const char* name : {"btn_close", "bottom"}) {
        // The cast gives null when the child is absent or is not a widget, and that name is then
        // skipped.
        if (auto* button = dynamic_cast<velk::Widget*>(panel->getChildByName(name)))
            onButtonEnded(button, [this] { closeDialog(); });
    }
    if (cardback != nullptr) {
        cardback->setTouchEnabled(true);
        cardback->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { cardTouchDown(s, t); });
    }
    refreshCardCount();

    // Comes after the lookups because selectTab works on the widgets found above. Any other number
    // opens the dialog with no tab selected and no content.
    switch (tab) {
    case 1: showTaskWidget(); break;
    case 2: showAchvWidget(); break;
    case 3: showSkillWidget(); break;
    default: break;
    }
    scheduleUpdate();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Frame

void InfoDialog::showDialog() {
    if (panel == nullptr || root == nullptr) return;
    // In from the right edge, to where the root was centred in the window.
    const float width = panel->getContentSize().width;
    const float centred = root->getPositionX();
    // Starts the root outside the right edge; the slide then moves it by the difference back to
    // its old place. With a visible width of 640, a panel 560 wide and the root at 320, it starts
    // at 920 and moves by -600. The distance is worked out after this line, so the old position
    // has to be saved first.
    root->setPositionX(velk::Director::getInstance()->getVisibleSize().width + width / 2);
    velk::Action* slide =
        velk::Sequence::create(velk::DelayTime::create(delay),
                               velk::MoveBy::create(0.2f, velk::Vec2(centred - root->getPositionX(), 0)));
    slide->setTag(kSlideTag);
    root->runAction(slide);
}

void InfoDialog::closeDialog() {
    // A second tap or back key during the 0.3 s exit would otherwise start another slide and
    // another removal.
    if (closing) return;
    closing = true;
    if (panel == nullptr || root == nullptr) {
        // Without its layout there is nothing to slide; a dialog that never went would keep
        // swallowing every touch.
        runAction(velk::RemoveSelf::create());
        return;
    }
    // The opening slide moves root and the closing one moves panel, which lies below it. Left
    // running, the first would pull the panel back in while it leaves.
    root->stopAllActionsByTag(kSlideTag);
    panel->runAction(velk::MoveBy::create(0.3f, velk::Vec2(kCloseShift, 0)));
    // The wait equals the length of the panel's slide, so the dialog is removed when the panel has
    // finished moving. Change both times together.
    runAction(velk::Sequence::create(velk::DelayTime::create(0.3f), velk::RemoveSelf::create()));
}

void InfoDialog::keyBackTouch() { closeDialog(); }

void InfoDialog::update(float dt) {
    velk::Layout::update(dt);
    // One fresh item a frame keeps loading off the frame the table scrolls in.
    if (achvPool.size() < kPoolFill) {
        // If the template cannot be loaded nothing is added, the pool stays short and the next
        // frame tries again.
        if (velk::Widget* item = DialogLayout::itemTemplate(kAchvItem, "bg")) achvPool.emplace_back(item);
    }
}

void InfoDialog::okTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    // This local is the whole panel and hides the member of the same name, which is only the area
    // the lists go into. Without a panel, any finished tap closes the dialog.
    auto* content = dynamic_cast<velk::Widget*>(panel);
    if (content != nullptr && content->isTouchInside(getTouchEndPosition())) return;
    closeDialog();
}

void InfoDialog::updataTips() {
    if (chkTask != nullptr)
        show(chkTask->getChildByName("red"), TaskData::CreateInstance()->getTaskNeedTip());
    if (chkAchv != nullptr)
        show(chkAchv->getChildByName("red"), AchvData::CreateInstance()->getAchvNeedTip());
}

void InfoDialog::refreshCardCount() {
    if (cardback == nullptr) return;
    if (velk::Node* num = cardback->getChildByPath("card/num"))
        WidgetText::set(num, number("/%d", UserData::CreateInstance()->getUpgradecard()));
    else velk::logError("%s: the layout has no widget \"cardback/card/num\"", kLayout);
}

velk::Node* InfoDialog::findInPanel(const char* name) const {
    return panel != nullptr ? panel->getChildByName(name) : nullptr;
}

// Puts the frame into the state that tasks and achievements share: no tab selected, the skill
// controls hidden, the tall frame. selectTab builds on this, so whatever the skill tab changes
// there has to be undone here.
void InfoDialog::resetTabs() {
    velk::CheckBox* const tabs[3] = {chkTask, chkAchv, chkSkill};
    const int modules[3] = {MODULE_TASKS, MODULE_ACHIEVEMENTS, MODULE_SKILLS};
    for (int i = 0; i < 3; ++i) {
        velk::CheckBox* tab = tabs[i];
        if (tab == nullptr) continue;
        tab->setSelected(false);
        tab->setLocalZOrder(0);
        show(tab->getChildByName("img"), true);
        show(tab->getChildByName("imgyellow"), false);
        if (!moduleOpen(modules[i])) tab->setVisible(false);
    }
    show(btnSkill1, false);
    show(btnSkill2, false);
    show(btnInfo, false);
    show(cardback, false);
    show(bottom, true);
    if (frame != nullptr) {
        frame->setContentSize(velk::Size(508, 750));
        frame->setPositionY(485);
    }
    if (content != nullptr) {
        content->setContentSize(velk::Size(508, 750));
        content->setPositionY(505);
    }
}

// Returns true only when the content node exists and the module is open; the caller may then fill
// the emptied node. For a closed module it has already put lockedText there. The order matters:
// resetTabs runs first because it would undo the selection and the skill sizes.
bool InfoDialog::selectTab(velk::CheckBox* tab, int module, const std::string& titleText,
                           const std::string& lockedText) {
    if (title != nullptr) title->setString(titleText);
    resetTabs();
    if (tab != nullptr) {
        tab->setSelected(true);
        // Lifts the selected tab above the other two, which resetTabs put at 0.
        tab->setLocalZOrder(2);
        show(tab->getChildByName("img"), false);
        show(tab->getChildByName("imgyellow"), true);
    }
    if (module == MODULE_SKILLS) {
        show(btnInfo, true);
        show(cardback, true);
        show(bottom, false);
        if (frame != nullptr) {
            // The skill tab gives up the bottom bar for its own controls, so frame and content are
            // 61 units shorter than the 750 of the other tabs and sit higher.
            frame->setContentSize(velk::Size(508, 689));
            frame->setPositionY(517);
        }
        if (content != nullptr) {
            content->setContentSize(velk::Size(508, 689));
            content->setPositionY(522);
        }
    }
    // The table is detached before removeAllChildren lets go of it, so it cannot call back into
    // this dialog if something keeps it alive a little longer.
    if (achvTable != nullptr) {
        achvTable->setDataSource(nullptr);
        achvTable->setDelegate(nullptr);
    }
    // These three point at children of content without owning them. They are cleared with the
    // removal below, so the destructor and later switches do not touch a list that is gone.
    taskList = nullptr;
    achvTable = nullptr;
    skillList = nullptr;
    if (content == nullptr) return false;
    content->removeAllChildren();
    if (moduleOpen(module)) return true;
    velk::Text* locked = velk::Text::create(lockedText, "", 50);
    locked->setTextColor(velk::Color4B(0, 0, 0, 255));
    // Read after the resizing above, so the text is centred in the height this tab really has.
    const velk::Size& size = content->getContentSize();
    locked->setPosition(size.width / 2, size.height / 2);
    content->addChild(locked);
    return false;
}

void InfoDialog::chkTaskEvent(velk::Ref*, velk::CheckBox::EventType type) {
    // Tapping the tab that is already selected unchecks its box. The check is put back and the
    // list stays as it is, without a rebuild.
    if (type == velk::CheckBox::EventType::UNSELECTED) {
        if (chkTask != nullptr) chkTask->setSelected(true);
        return;
    }
    showTaskWidget();
}

void InfoDialog::chkAchvEvent(velk::Ref*, velk::CheckBox::EventType type) {
    // As with the task tab, one tab has to stay selected, so the second tap is undone.
    if (type == velk::CheckBox::EventType::UNSELECTED) {
        if (chkAchv != nullptr) chkAchv->setSelected(true);
        return;
    }
    showAchvWidget();
}

void InfoDialog::chkSkillEvent(velk::Ref*, velk::CheckBox::EventType type) {
    // Same rule as the other two tabs: only a change to selected opens the skill list.
    if (type == velk::CheckBox::EventType::UNSELECTED) {
        if (chkSkill != nullptr) chkSkill->setSelected(true);
        return;
    }
    showSkillWidget();
}

// ---------------------------------------------------------------------------------------------
// Rewards

void InfoDialog::getReward(int type, int amount) {
    // Has to come before the cast: an amount of -1 would turn into 4294967295 as a 32-bit unsigned
    // number and be paid out.
    if (amount <= 0) return;
    UserData* user = UserData::CreateInstance();
    const auto n = static_cast<unsigned>(amount);
    // Types 1 to 3 are numbered like the reward slots in GradeDialog; 4 is experience, which has
    // no slot there. An unknown type pays nothing.
    switch (type) {
    case 1: user->addGold(n); break;
    case 2: user->addTwistedeggs(n); break;
    case 3: user->addUpgradecard(n); break;
    case 4: user->addExp(amount); break;
    default: break;
    }
}

void InfoDialog::flyCoins(velk::Node* item) {
    // The flight starts from the item's "gold" child, or from a null node when there is no item.
    // It only shows the payment; onExit ends a flight that is still under way.
    coins.start(this, item != nullptr ? item->getChildByName("gold") : nullptr, velk::Vec2(20, 25), 0.3f);
}

void InfoDialog::onExit() {
    // Closed while coins still fly: the gold is paid, so the map's counter is redrawn all the same.
    coins.finish();
    BaseDialog::onExit();
}
