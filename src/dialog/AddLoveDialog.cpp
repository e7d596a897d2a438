/*
 * Builds a row per offer and turns a tap on its button into paid lives, flying hearts and possibly
 * a started game. The row's tag ties everything together: it indexes the price list, gives the
 * number of lives as 2 * tag + 1, and tells the tap handler which offer was chosen. Gold and lives
 * change at once in the tap; the hearts only carry the display and the later start. The last heart
 * of a purchase reaches heartArrived, which decides from mode and level whether a game follows.
 */
#include "dialog/AddLoveDialog.h"

#include "dialog/DialogLayout.h"
#include "dialog/GameStarter.h"
#include "dialog/LayoutLookup.h"
#include "dialog/SectionRefresh.h"
#include "dialog/WidgetText.h"
#include "progress/UserData.h"

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/EaseSineIn.h"
#include "engine/core/MoveTo.h"
#include "engine/core/Sequence.h"
#include "engine/services/Analytics.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <cstdio>
#include <new>

namespace {

const char* const kLayout = "UI/AddLoveDialog.csb";
const char* const kItemLayout = "UI/AddLoveItem.csb";

// Sixteen bytes hold the longest 32-bit value, "-2147483648", which needs 11 characters and the
// terminator.
std::string number(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

}  // namespace

AddLoveDialog* AddLoveDialog::create(Game_Mode mode, int level, const std::vector<int>& props,
                                     const std::vector<int>& skills, float delay) {
    return createDialog<AddLoveDialog>(mode, level, props, skills, delay);
}

// Returns true even when the layout or its panel is missing, so the dialog still opens as a
// backdrop; list then stays null and the methods that need it do nothing.
bool AddLoveDialog::init(Game_Mode mode_, int level_, const std::vector<int>& props_, const std::vector<int>&,
                         float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("AddLoveDialog");
    mode = mode_;
    level = level_;
    props = props_;
    if (!loadRoot(kLayout) || panel == nullptr) return true;

    if (auto* title = LayoutLookup::get<velk::Text>(panel, "title", kLayout))
        title->setFontName("ARLRDBD_0.TTF");
    if (auto* close = LayoutLookup::get<velk::Widget>(panel, "btn_close", kLayout))
        close->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { closeTouchDown(s, t); });
    list = LayoutLookup::get<velk::ListView>(panel, "list", kLayout);
    if (list != nullptr) {
        list->setItemsMargin(15);
        buildOffers();
    }
    // Runs after buildOffers because it looks the rows up by tag; before that it would find none
    // and leave the buttons in the layout's state.
    updataItemState();
    updataLoveNum();
    return true;
}

void AddLoveDialog::buildOffers() {
    velk::Widget* model = DialogLayout::itemTemplate(kItemLayout, "bg");
    if (model == nullptr) return;
    velk::ImageView* heart = velk::ImageView::create("love.png", velk::TextureResType::PLIST);
    for (int n = 0; n < 3; ++n) {
        // The model itself is never put in the list; each row is a copy, so one offer's tag,
        // hearts and price do not touch another's.
        velk::Widget* item = model->clone();
        item->setTag(n);
        const float height = item->getContentSize().height;
        // The hearts are centred on x = 120 and shrink as the count grows. For n = 1 there are
        // three at scale 0.9 on x = 90, 120 and 150; for n = 2 five at scale 0.8 from x = 60 to
        // 180.
        for (int k = 0; k < 2 * n + 1; ++k) {
            velk::Widget* copy = heart->clone();
            copy->setScale(1.0f - 0.1f * static_cast<float>(n));
            copy->setPosition(velk::Vec2(
                120.0f - 30.0f * static_cast<float>(n) + 30.0f * static_cast<float>(k), height / 2));
            item->addChild(copy);
        }
        if (auto* buy = LayoutLookup::get<velk::Widget>(item, "btn_buy", kItemLayout)) {
            buy->addTouchEventListener(
                [this](velk::Ref* s, velk::Widget::TouchEventType t) { buyTouchDown(s, t); });
            if (auto* gold = LayoutLookup::get<velk::TextAtlas>(buy, "gold", kItemLayout))
                gold->setString(number(prices[static_cast<size_t>(n)]));
        }
        // A text or a digit label, whichever the layout gives.
        WidgetText::set(LayoutLookup::get<velk::Node>(item, "num", kItemLayout), number(2 * n + 1));
        list->pushBackCustomItem(item);
    }
}

// Searches by tag, not by list position, and gives null when the list was not found or the row was
// not built.
velk::Widget* AddLoveDialog::offerItem(int n) const {
    if (list == nullptr) return nullptr;
    for (const velk::RefPtr<velk::Widget>& item : list->getItems())
        if (item->getTag() == n) return item.get();
    return nullptr;
}

// Greys out and disables the offers the current gold does not cover. It has to run again after
// gold changes here, since nothing in this class watches the balance.
void AddLoveDialog::updataItemState() {
    UserData* user = UserData::CreateInstance();
    for (int n = 0; n < 3; ++n) {
        velk::Widget* item = offerItem(n);
        auto* buy = item != nullptr ? item->getChildByName<velk::Widget>("btn_buy") : nullptr;
        if (buy == nullptr) continue;
        bool affordable = user->hasGold(static_cast<unsigned>(prices[static_cast<size_t>(n)]));
        buy->setTouchEnabled(affordable);
        buy->setBright(affordable);
    }
}

void AddLoveDialog::updataLoveNum() {
    if (panel == nullptr) return;
    if (auto* num = LayoutLookup::get<velk::TextAtlas>(panel, "lovebox/num", kLayout))
        num->setString(number(UserData::CreateInstance()->getLove()));
}

// The x of 120 is the centre that buildOffers lays the row's hearts around, so the flight leaves
// from the middle of the picture.
velk::Vec2 AddLoveDialog::getStartPos(int n) const {
    velk::Widget* item = offerItem(n);
    if (item == nullptr) return velk::Vec2::ZERO;
    return item->convertToWorldSpace(velk::Vec2(120.0f, item->getContentSize().height / 2));
}

velk::Vec2 AddLoveDialog::getEndPos() const {
    auto* love = panel != nullptr ? LayoutLookup::get<velk::Node>(panel, "love", kLayout) : nullptr;
    if (love == nullptr) return velk::Vec2::ZERO;
    const velk::Size& size = love->getContentSize();
    return love->convertToWorldSpace(velk::Vec2(size.width / 2, size.height / 2));
}

// Finds the offer through the button's parent, so "btn_buy" must stay a direct child of the tagged
// row. A sender without such a parent gives -1 and is dropped, as is a tap after a game start has
// begun.
void AddLoveDialog::buyTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED || started) return;
    auto* button = dynamic_cast<velk::Node*>(sender);
    velk::Node* item = button != nullptr ? button->getParent() : nullptr;
    int n = item != nullptr ? item->getTag() : -1;
    if (n < 0 || n > 2) return;
    playClickSound();
    UserData* user = UserData::CreateInstance();
    // Lives are given only for gold actually paid.
    const unsigned price = static_cast<unsigned>(prices[static_cast<size_t>(n)]);
    // The balance is read again at the tap because the button only reflects the gold at the last
    // refresh; when it no longer suffices, the buttons are redrawn and nothing is charged.
    if (!user->hasGold(price)) {
        updataItemState();
        return;
    }
    user->useGold(price);
    // Offers 0, 1 and 2 give 1, 3 and 5 lives, matching the hearts drawn on the row.
    user->addLoveWithOutLimit(2 * n + 1);
    if (SectionRefresh* map = SectionRefresh::find()) {
        map->updataGold();
        map->initLove();
    }
    updataItemState();

    // The two positions come in world space, while the hearts become children of this dialog and
    // move in its own space.
    const velk::Vec2 start = convertToNodeSpace(getStartPos(n));
    const velk::Vec2 end = convertToNodeSpace(getEndPos());
    // One heart per life bought, each leaving 0.1 s after the one before and flying for 1 s. For n
    // = 1 they land at about 1.0, 1.1 and 1.2 s, and the one with i = 2 is marked last.
    for (int i = 0; i <= 2 * n; ++i) {
        velk::Sprite* heart = velk::Sprite::createWithSpriteFrameName("love.png");
        // An empty sprite still runs the actions, so the landing that may start the game is not
        // lost with the picture.
        if (heart == nullptr) heart = velk::Sprite::create();
        heart->setPosition(start);
        addChild(heart, 10 - i);
        const bool last = i == 2 * n;
        heart->runAction(velk::Sequence::create(
            velk::DelayTime::create(0.1f * static_cast<float>(i)),
            velk::EaseSineIn::create(velk::MoveTo::create(1.0f, end)),
            velk::CallFunc::create([this, heart, last] { heartArrived(heart, last); })));
        velk::Analytics::getInstance().event("buylife");
    }
}

// Runs once per landed heart: removes it and redraws the lives counter. Only a purchase's last
// heart goes on to start a game. Two quick purchases each have a last heart, and started keeps the
// second from starting another game.
void AddLoveDialog::heartArrived(velk::Node* heart, bool last) {
    // Starting a game removes this dialog, and with it the heart whose action is running.
    velk::RefPtr<AddLoveDialog> keep(this);
    velk::RefPtr<velk::Node> keepHeart(heart);
    heart->removeFromParent();
    updataLoveNum();
    if (!last || started) return;
    UserData* user = UserData::CreateInstance();
    if (mode == MODE_ENDLESS) {
        // With fewer than 2 lives the dialog simply stays open, so a player who had none and
        // bought one can buy again.
        if (!user->hasLove(2)) return;
        // The lives are taken before the scene is built and handed back if that fails; clearing
        // started then lets a later purchase try again.
        user->useLove(2);
        started = true;
        if (!GameStarter::pushGame(1, MODE_ENDLESS, {}, GameStarter::equippedSkills())) {
            user->addLoveWithOutLimit(2);
            started = false;
            return;
        }
        removeFromParent();
    } else if (level >= 1) {
        started = true;
        if (!GameStarter::pushGame(level, MODE_LEVEL, props, GameStarter::equippedSkills())) {
            started = false;
            return;
        }
        removeFromParent();
    }
}

void AddLoveDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    playClickSound();
    closeDialog();
}
