/*
 * Runs the level map: head bar, menu buttons and a scrolling column of chapter pictures with level
 * buttons. init builds it from one layout, resume brings it up to date on each entry, and update
 * refills lives and stocks a pool of buttons. The table view asks this class for its cells, and
 * level buttons move between the pool and the cells as pages scroll. The progress singletons hold
 * the state and the updata methods copy it into widgets. Taps open dialogs on the running scene,
 * while the reward and save notices are children of the map.
 */
#include "screens/SectionScene.h"

#include "config/formatTableText.h"
#include "config/getFixedText.h"
#include "config/swCsvMgr.h"
#include "context/GameContext.h"
#include "dialog/AddGoldDialog.h"
#include "dialog/AddLoveDialog.h"
#include "dialog/BackKeyGuard.h"
#include "dialog/BaseDialog.h"
#include "dialog/LayoutLookup.h"
#include "dialog/WidgetText.h"
#include "platform/AdvUtil.h"
#include "platform/AudioUtil.h"
#include "progress/AchvData.h"
#include "progress/ModulesData.h"
#include "progress/SectionData.h"
#include "progress/TaskData.h"
#include "progress/UserData.h"
#include "screens/GradeDialog.h"
#include "screens/InfoDialog.h"
#include "screens/ModeDialog.h"
#include "screens/RewardDialog.h"
#include "screens/SaveNoticeDialog.h"
#include "screens/StartDialog.h"

#include "engine/assets/Armature.h"
#include "engine/assets/ArmatureDataManager.h"
#include "engine/assets/LayoutReader.h"
#include "engine/assets/ParticleSystem.h"
#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/EaseBounceOut.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/MoveTo.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

namespace {

const char* const kFont = "ARLRDBD_0.TTF";
const char* const kMusic = "sound/homepage.mp3";
const char* const kCloud = "1yunwu";
const char* const kTeachAnimation = "teach_animation";
// Just long enough to push work past the current step: the delayed actions run on a later frame.
const float kDeferSeconds = 0.01f;
// How far the skill button hangs below the achievements button.
const float kMenuGap = 111.0f;
const char* const kChapterSign = "ui/chapter_sign.png";
const int kChapterText = 960;
// Centre of the sign above the picture's foot: below the chapter's first level button.
const float kChapterSignY = 58.0f;

// The armatures the map shows, registered here when the loading screen has not done it.
void registerArmature(const char* name) {
    velk::ArmatureDataManager& armatures = velk::ArmatureDataManager::getInstance();
    if (armatures.getArmatureData(name) == nullptr)
        armatures.addArmatureFileInfo(std::string("animation/") + name + ".csb");
}

velk::Size visibleSize() { return velk::Director::getInstance()->getVisibleSize(); }

velk::Size boxSize(const velk::Node* node) {
    const velk::Size& size = node->getContentSize();
    return velk::Size(size.width * node->getScaleX(), size.height * node->getScaleY());
}

}  // namespace

// A map that cannot be created still gives a scene, only an empty one.
velk::Scene* SectionScene::createScene() {
    velk::Scene* scene = velk::Scene::create();
    if (scene == nullptr) return nullptr;
    if (SectionScene* map = SectionScene::create()) scene->addChild(map);
    return scene;
}

// When init fails, the one reference from new is released here; otherwise autorelease takes it
// over.
SectionScene* SectionScene::create() {
    SectionScene* map = new (std::nothrow) SectionScene();
    if (map == nullptr) return nullptr;
    if (!map->init()) {
        map->release();
        return nullptr;
    }
    map->autorelease();
    return map;
}

SectionScene::~SectionScene() {
    // The table is destroyed with the root after this layer's own members; it must not call
    // back into a half-destroyed map.
    if (tableView != nullptr) {
        tableView->setDataSource(nullptr);
        tableView->setDelegate(nullptr);
    }
}

// Order matters in places: the armatures are registered before the chapter list is built, since
// its cells may show them, and the calendar is added once the map beneath it stands.
bool SectionScene::init() {
    if (!velk::Layer::init()) return false;
    setName("SectionScene");
    root = velk::LayoutReader::load(kLayout);
    if (root == nullptr) return true;  // logged by the reader; the map stays empty

    if (AudioUtil* audio = AudioUtil::getInstance()) {
        audio->stopSoundBackground();
        audio->playSoundBackground(kMusic, true);
    }
    const velk::Size window = visibleSize();
    const velk::Size rootSize = root->getContentSize();
    root->setAnchorPoint(velk::Vec2(0, 0));
    // Centres the root, with its anchor at the lower left corner. A root wider than the window
    // gets a negative x: 720 in a window of 640 starts at -40.
    root->setPosition(velk::Vec2((window.width - rootSize.width) / 2, (window.height - rootSize.height) / 2));
    addChild(root);

    if (velk::ParticleSystem* dots = velk::ParticleSystem::create("slow_dian.plist")) {
        dots->setRotation(90);
        dots->setPosition(velk::Vec2(window.width / 2, window.height));
        addChild(dots);
    }
    registerArmature(kCloud);
    registerArmature(kTeachAnimation);

    initMenu();
    initHead();
    initApp();
    initSectionList();
    initEgg();
    checkReward();

    scheduleUpdate();
    auto* keys = velk::EventListenerKeyboard::create();
    // Presses are ignored; the back key acts on release.
    keys->onKeyPressed = [](velk::KeyCode, velk::Event*) {};
    keys->onKeyReleased = [this](velk::KeyCode key, velk::Event*) { keyReleased(key); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

velk::Node* SectionScene::find(const std::string& path) const {
    return root != nullptr ? LayoutLookup::get<velk::Node>(root, path, kLayout) : nullptr;
}

// Puts the node's visible centre on a world point whatever its anchor is. With anchor 0 and a
// scaled width of 100, x becomes local.x - 50, so the middle lands on local.x; with anchor 0.5 the
// correction is 0.
void SectionScene::placeCentre(velk::Node* node, const velk::Vec2& world) const {
    if (node == nullptr || node->getParent() == nullptr) return;
    const velk::Vec2 local = node->getParent()->convertToNodeSpace(world);
    const velk::Size box = boxSize(node);
    const velk::Vec2& anchor = node->getAnchorPoint();
    node->setPosition(
        velk::Vec2(local.x + (anchor.x - 0.5f) * box.width, local.y + (anchor.y - 0.5f) * box.height));
}

// ---- creation ------------------------------------------------------------------------------

// A window wider than the column letterboxes the map as a level is: the head bar, the column
// and every button stay together on the column, the sides stay empty.
float SectionScene::columnLeft() const {
    // With a column of 640 in a window of 1000 the left edge is 180 and columnRight gives 820. In
    // a window of 600 the column is cut to the window and the edge is 0.
    const float window = visibleSize().width;
    velk::Node* list = root != nullptr ? root->getChildByName("list") : nullptr;
    const float width = list != nullptr ? std::min(list->getContentSize().width, window) : window;
    return (window - width) / 2;
}

float SectionScene::columnRight() const { return visibleSize().width - columnLeft(); }

// The chapter list is shortened by this, so a layout without a head panel yields 0 and a
// full-height list.
float SectionScene::headHeight() const {
    velk::Node* head = root != nullptr ? root->getChildByName("headpanel") : nullptr;
    return head != nullptr ? boxSize(head).height : 0.0f;
}

void SectionScene::initMenu() {
    velk::Node* menu = find("menupanel");
    if (menu == nullptr) return;
    const velk::Size window = visibleSize();
    const velk::Size size = boxSize(menu);
    // The lower left corner that puts the menu against the column's right edge with its top 200
    // below the window's. The anchor share is added afterwards, because setPosition places the
    // anchor, not the corner.
    const velk::Vec2 corner =
        root->convertToNodeSpace(velk::Vec2(columnRight() - size.width, window.height - size.height - 200));
    const velk::Vec2& anchor = menu->getAnchorPoint();
    menu->setPosition(velk::Vec2(corner.x + anchor.x * size.width, corner.y + anchor.y * size.height));

    const struct {
        const char* name;
        int module;
        void (SectionScene::*handler)(velk::Ref*, velk::Widget::TouchEventType);
    } buttons[] = {{"btn_daily", MODULE_TASKS, &SectionScene::dialyTouch},
                   {"btn_ach", MODULE_ACHIEVEMENTS, &SectionScene::achTouch},
                   {"btn_skill", MODULE_SKILLS, &SectionScene::skillTouch}};
    ModulesData* modules = ModulesData::CreateInstance();
    for (const auto& entry : buttons) {
        auto* button = dynamic_cast<velk::Widget*>(find(std::string("menupanel/") + entry.name));
        if (button == nullptr) continue;
        // Copied by value into the lambda: the array is local and gone by the time a tap arrives.
        auto handler = entry.handler;
        button->addTouchEventListener(
            [this, handler](velk::Ref* s, velk::Widget::TouchEventType t) { (this->*handler)(s, t); });
        // All tips start hidden. updataTips then decides on the daily and achievement ones, and
        // the skill tip stays hidden.
        if (velk::Node* tip = button->getChildByName("tip")) tip->setVisible(false);
        // Locked buttons are hidden here; updataMenu shows them on a later entry once their module
        // is unlocked.
        if (!modules->getModulesUnlcok(entry.module)) button->setVisible(false);
    }
    updataTips();
}

// Centres the bar at the top of the window, then keeps the labels so that the updata methods need
// no lookup each time.
void SectionScene::initHead() {
    velk::Node* head = find("headpanel");
    if (head == nullptr) return;
    const velk::Size window = visibleSize();
    const velk::Size size = boxSize(head);
    const velk::Vec2 corner =
        root->convertToNodeSpace(velk::Vec2((window.width - size.width) / 2, window.height - size.height));
    const velk::Vec2& anchor = head->getAnchorPoint();
    head->setPosition(velk::Vec2(corner.x + anchor.x * size.width, corner.y + anchor.y * size.height));

    // A missing node or one of another type leaves the pointer null, which the updata methods
    // treat as nothing to write.
    goldLabel = dynamic_cast<velk::Text*>(find("headpanel/goldback/num"));
    loveLabel = dynamic_cast<velk::Text*>(find("headpanel/loveback/love/num"));
    loveTimeLabel = dynamic_cast<velk::Text*>(find("headpanel/loveback/time"));
    levelLabel = dynamic_cast<velk::TextAtlas*>(find("headpanel/lvback/lv"));
    for (velk::Text* label : {goldLabel, loveLabel, loveTimeLabel})
        if (label != nullptr) label->setFontName(kFont);

    const struct {
        const char* path;
        void (SectionScene::*handler)(velk::Ref*, velk::Widget::TouchEventType);
    } buttons[] = {{"headpanel/goldback/btn_add", &SectionScene::addGoldTouch},
                   {"headpanel/loveback/btn_add", &SectionScene::addLoveTouch},
                   {"headpanel/lvback", &SectionScene::levelTouch},
                   {"headpanel/btn_mode", &SectionScene::modeTouch}};
    for (const auto& entry : buttons) {
        auto* button = dynamic_cast<velk::Widget*>(find(entry.path));
        if (button == nullptr) continue;
        auto handler = entry.handler;
        // Switched on here, so taps arrive even where the layout left a widget untouchable.
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this, handler](velk::Ref* s, velk::Widget::TouchEventType t) { (this->*handler)(s, t); });
    }

    updataGold();
    updataLove();
    // Credits lives earned while the game was away and writes both life labels again.
    initLove();
    updataLevel();
    updateBtnMode();
}

// Works out the resting place first, then lets the button fall onto it from above the window.
void SectionScene::initApp() {
    appButton = dynamic_cast<velk::Widget*>(find("btn_app"));
    if (appButton == nullptr) return;
    appRed = appButton->getChildByName("red");
    appButton->addTouchEventListener(
        [this](velk::Ref* s, velk::Widget::TouchEventType t) { appTouch(s, t); });
    const velk::Size box = boxSize(appButton);
    placeCentre(appButton, velk::Vec2(columnLeft() + box.width / 2 + 10, box.height / 2 + 10));
    // The position is read back after placing, so the fall ends exactly where a direct placement
    // would have put the button.
    const velk::Vec2 place = appButton->getPosition();

    // Drops in from above the window.
    appButton->setVisible(true);
    placeCentre(appButton,
                velk::Vec2(columnLeft() + box.width / 2 + 10, visibleSize().height + box.height / 2));
    // Only the height of the starting point counts; x is taken from the resting place so that the
    // fall is vertical.
    appButton->setPosition(velk::Vec2(place.x, appButton->getPosition().y));
    appButton->runAction(velk::EaseBounceOut::create(velk::MoveTo::create(1.5f, place)));
    setAppNum(AdvUtil::getAppNum());
}

void SectionScene::initSectionList() {
    velk::Node* list = find("list");
    const velk::Size window = visibleSize();
    // The layout's list only supplies the width. It is hidden, and a table view takes its place.
    listWidth = list != nullptr ? list->getContentSize().width : window.width;
    if (list != nullptr) list->setVisible(false);
    itemTemplate = dynamic_cast<velk::Widget*>(find("item"));
    if (itemTemplate != nullptr) {
        itemTemplate->setVisible(false);
        // Clones are cast to Button before use, so a template of another type could yield none.
        // Setting it to null also stops update from cloning it in vain.
        if (dynamic_cast<velk::Button*>(itemTemplate) == nullptr) {
            velk::logError("%s: \"item\" is not a button; no level buttons", kLayout);
            itemTemplate = nullptr;
        }
    }

    chapterSizes.clear();
    totalHeight = 0;
    swCsvchapter* chapters = swCsvMgr::CreateInstance()->GetCsvchapter();
    for (int id : chapters->GetIDs()) {
        const std::string tex = chapters->Gettex(id);
        // Only the size: a page's pixels are decoded when its cell comes into view.
        velk::Size size = velk::TextureCache::getInstance().getImageSize(tex);
        if (size.width <= 0 || size.height <= 0) {
            velk::logError("chapter %d: picture \"%s\" cannot be loaded", id, tex.c_str());
            // A failed picture still gets an entry, because the cell index is used directly as the
            // index into chapterSizes. Height 0 keeps it from adding to the column.
            size = velk::Size(listWidth, 0);
        }
        chapterSizes.push_back(size);
        totalHeight += size.height;
    }

    // The column ends under the head bar, so no level button is cut by it or tapped through it.
    tableView = velk::TableView::create(this, velk::Size(listWidth, window.height - headHeight()));
    if (tableView == nullptr) return;
    tableView->setDirection(velk::ScrollView::Direction::VERTICAL);
    // The first chapter sits at the bottom and later ones follow upwards.
    tableView->setVerticalFillOrder(velk::TableView::VerticalFillOrder::BOTTOM_UP);
    tableView->setDelegate(this);
    tableView->setBounceable(false);
    // The column is the whole screen; a scroll bar would only draw a line down its edge.
    tableView->setScrollBarEnabled(false);
    tableView->setAnchorPoint(velk::Vec2(0, 0));
    // From the window's bottom edge: on a tall window the root is centred above it.
    tableView->setPosition(root->convertToNodeSpace(velk::Vec2((window.width - listWidth) / 2, 0)));
    root->addChild(tableView);
    tableView->reloadData();
    // Set after reloadData, which lays out the content. The offset is negative because moving up
    // the column pushes the content down: a distance of 800 gives -800.
    tableView->setContentOffset(
        velk::Vec2(0, -caculataItemPrecentInList(SectionData::CreateInstance()->getCurSection())));
}

void SectionScene::initEgg() {
    auto* egg = dynamic_cast<velk::Widget*>(find("btn_egg"));
    if (egg == nullptr) return;
    egg->addTouchEventListener([this](velk::Ref* s, velk::Widget::TouchEventType t) { eggTouch(s, t); });
    const velk::Size box = boxSize(egg);
    // Mirrors the app button: 10 from the column's right edge and 10 from the bottom.
    placeCentre(egg, velk::Vec2(columnRight() - box.width / 2 - 10, box.height / 2 + 10));
    updataEggs();
}

// The calendar becomes a child of the map, not of the running scene, as the map is not yet in a
// scene during init. keyReleased therefore searches both places.
void SectionScene::checkReward() {
    if (UserData::CreateInstance()->getSignReward()) return;
    if (RewardDialog* reward = RewardDialog::create(0)) addChild(reward, 2);
}

void SectionScene::showSaveNotice() {
    // Once a run, over the daily reward: a player must not play an evening that is not saved
    // without being told.
    const velk::UserDefault::Report& report = velk::UserDefault::getInstance().getTrouble();
    if (saveNoticeShown || report.trouble == velk::UserDefault::Trouble::None) return;
    if (SaveNoticeDialog* notice = SaveNoticeDialog::create(report, 0.3f)) {
        addChild(notice, 3);
        // Set only once a notice really exists, so a failed creation is tried again on the next
        // entry.
        saveNoticeShown = true;
    }
}

// ---- entering and leaving ------------------------------------------------------------------

void SectionScene::resume() {
    // Everything a level or dialog may have changed is copied to the screen again. A save notice
    // comes first, then teaching, and only without teaching is a dialog reopened.
    velk::Layer::resume();
    if (root == nullptr) return;
    if (AudioUtil* audio = AudioUtil::getInstance()) {
        audio->stopSoundBackground();
        audio->playSoundBackground(kMusic, true);
    }
    AdvUtil::showBanner();
    AdvUtil::loadRewardedVideoAd();
    updataGold();
    // Goes by the stored clock time, so it covers time in which update did not run.
    initLove();
    updataLevel();
    updataMenu();
    updataEggs();
    updateBtnMode();
    // Rebuilds the cells, and doing so can clear reopenRequest when a newly opened chapter comes
    // into view. It therefore has to come before the request is read.
    updateSectionBtn();
    showSaveNotice();
    // The request is left standing while a module is being taught, so a later entry can still
    // serve it.
    if (updataTeach()) return;

    // Deferred on this layer, which stays, rather than on a scene that may be on its way out.
    UserData* user = UserData::CreateInstance();
    // -1 asks for the endless dialog, a positive number for the start dialog of that level, and 0
    // for nothing. A request for a locked level opens nothing.
    const int request = user->reopenRequest;
    if (request == -1) {
        // Cleared before the delay, so another entry in the meantime cannot open the dialog twice.
        user->reopenRequest = 0;
        runAction(
            velk::Sequence::create(velk::DelayTime::create(kDeferSeconds),
                                   velk::CallFunc::create([this] { openDialog(ModeDialog::create(0.5f)); })));
    } else if (request > 0 && SectionData::CreateInstance()->getSectionUnlock(request)) {
        user->reopenRequest = 0;
        runAction(velk::Sequence::create(
            velk::DelayTime::create(kDeferSeconds),
            velk::CallFunc::create([this, request] { openDialog(StartDialog::create(request, 0.5f)); })));
    }
}

// Height 0 puts the buttons and the column back to the bottom at once, without a move action, and
// ends the polling for a banner height.
void SectionScene::pause() {
    velk::Layer::pause();
    if (root == nullptr) return;
    AdvUtil::hideBanner();
    updataBanner(0);
}

// Three jobs per frame: the life timer, one clone for the pool, and asking for the banner height
// while it is awaited.
void SectionScene::update(float dt) {
    if (root == nullptr) return;
    UserData* user = UserData::CreateInstance();
    if (user->needAutoCollectLove()) {
        const float t = loveElapsed + dt;
        if (t >= UserData::LOVE_REFILL_SECONDS) {
            loveElapsed = 0;
            user->addLove(1);
            // Saved together with the new life, so initLove counts from this moment and does not
            // credit the same time again.
            user->setLoveReciveTime(static_cast<int>(velk::Clock::getInstance().now()));
        } else {
            loveElapsed = t;
        }
        // Asks again whether lives are missing, so the life that fills the stock switches the
        // label to the full text in the same frame.
        updataLoveTime(loveElapsed);
        updataLove();
    }
    // One clone per frame spreads the cost of filling the pool. Until it is full, tableCellAtIndex
    // clones what it lacks.
    if (itemTemplate != nullptr && buttonPool.size() < static_cast<size_t>(kPoolSize)) {
        if (auto* button = dynamic_cast<velk::Button*>(itemTemplate->clone()))
            buttonPool.emplace_back(button);
    }
    // Asked each frame until updataBanner clears the flag.
    if (waitBannerHeight) AdvUtil::getBannerHeight();
}

// ---- head bar ------------------------------------------------------------------------------

void SectionScene::updataGold() {
    // Does nothing on a layout without the label. Sixteen characters hold any 32-bit number, which
    // needs at most 11 and the end mark.
    if (goldLabel == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", UserData::CreateInstance()->getGold());
    goldLabel->setString(text);
}

void SectionScene::updataLove() {
    if (loveLabel == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", UserData::CreateInstance()->getLove());
    loveLabel->setString(text);
}

// Turns clock time since the last refill into lives. With no stored time the counting starts now,
// from the elapsed time in memory. With lives full only the labels are written.
void SectionScene::initLove() {
    UserData* user = UserData::CreateInstance();
    if (user->needAutoCollectLove()) {
        const int64_t now = velk::Clock::getInstance().now();
        const int stored = user->getLoveReciveTime();
        double elapsed = loveElapsed;
        bool credit = true;
        if (stored != 0) {
            // The difference is between clock readings, so it includes time when the game was
            // closed.
            elapsed = static_cast<double>(now - stored);
            if (elapsed < 0) {
                // The clock moved back: the refill starts again instead of crediting.
                loveElapsed = 0;
                credit = false;
            }
        } else {
            user->setLoveReciveTime(static_cast<int>(now));
        }
        if (credit) {
            if (elapsed >= UserData::LOVE_REFILL_SECONDS) {
                // Only whole periods count: two and a half give 2 lives.
                const double lives = std::floor(elapsed / UserData::LOVE_REFILL_SECONDS);
                // Limited before the conversion, because a double too large for an int has no
                // defined result when cast. A long absence thus adds MAX_LOVE at most.
                user->addLove(lives > UserData::MAX_LOVE ? UserData::MAX_LOVE : static_cast<int>(lives));
                user->setLoveReciveTime(static_cast<int>(now));
                loveElapsed = 0;
            } else {
                // Less than a full period: the running timer carries on from here in update.
                loveElapsed = static_cast<float>(elapsed);
            }
        }
    }
    updataLove();
    updataLoveTime(loveElapsed);
}

// Shows the time left, cut to whole seconds: 65 seconds give 01:05, and a negative rest counts as
// 00:00. When lives are full the elapsed time plays no part.
std::string SectionScene::loveTimeText(float elapsed, bool full) {
    if (full) return getFixedText(954, "FULL");
    int left = static_cast<int>(UserData::LOVE_REFILL_SECONDS - elapsed);
    if (left < 0) left = 0;
    const int minutes = left / 60;
    const int seconds = left % 60;
    char text[24];
    std::snprintf(text, sizeof text, "%s%d:%s%d", minutes < 10 ? "0" : "", minutes, seconds < 10 ? "0" : "",
                  seconds);
    return text;
}

void SectionScene::updataLoveTime(float elapsed) {
    if (loveTimeLabel == nullptr) return;
    const bool full = !UserData::CreateInstance()->needAutoCollectLove();
    // Only the countdown forces the label to show; the full text leaves its visibility as it is.
    if (!full) loveTimeLabel->setVisible(true);
    loveTimeLabel->setString(loveTimeText(elapsed, full));
}

void SectionScene::updataLevel() {
    if (levelLabel == nullptr) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", UserData::CreateInstance()->getLevel());
    levelLabel->setString(text);
    // Measured after the new text is set. A level 60 wide is scaled to 0.75 to fit 45, and a
    // narrower one goes back to scale 1.
    const float width = levelLabel->getContentSize().width;
    levelLabel->setScale(width > 45 ? 45 / width : 1.0f);
}

void SectionScene::updateBtnMode() {
    if (velk::Node* mode = root != nullptr ? root->getChildByPath("headpanel/btn_mode") : nullptr)
        mode->setVisible(ModulesData::CreateInstance()->getModulesUnlcok(MODULE_ENDLESS));
}

// Given in world coordinates, since callers such as the reward calendar convert it into their own
// space. Without the icon the point is the middle of the window's top edge.
velk::Vec2 SectionScene::getGoldPos() const {
    velk::Node* gold = root != nullptr ? root->getChildByPath("headpanel/goldback/gold") : nullptr;
    if (gold == nullptr) return velk::Vec2(visibleSize().width / 2, visibleSize().height);
    const velk::Size& size = gold->getContentSize();
    return gold->convertToWorldSpace(velk::Vec2(size.width / 2, size.height / 2));
}

void SectionScene::setAppNum(int num) {
    appNum = num;
    // The lambda reads appNum when it runs, not when it is queued, so two quick calls both end up
    // showing the newer number.
    runAction(velk::Sequence::create(velk::DelayTime::create(kDeferSeconds), velk::CallFunc::create([this] {
                                         if (appRed == nullptr) return;
                                         char text[16];
                                         std::snprintf(text, sizeof text, "%d", appNum);
                                         WidgetText::set(appRed->getChildByName("num"), text);
                                     })));
}

// ---- menu, tokens ---------------------------------------------------------------------------

void SectionScene::updataTips() {
    if (velk::Node* tip = root != nullptr ? root->getChildByPath("menupanel/btn_daily/tip") : nullptr)
        tip->setVisible(TaskData::CreateInstance()->getTaskNeedTip());
    if (velk::Node* tip = root != nullptr ? root->getChildByPath("menupanel/btn_ach/tip") : nullptr)
        tip->setVisible(AchvData::CreateInstance()->getAchvNeedTip());
}

void SectionScene::updataMenu() {
    if (root == nullptr) return;
    if (velk::Node* tip = root->getChildByPath("menupanel/btn_daily/tip"))
        tip->setVisible(TaskData::CreateInstance()->getTaskNeedTip());
    // Achievement progress is brought up to date before the tip flag below is read.
    InfoDialog::updateAchvProgress();
    if (velk::Node* tip = root->getChildByPath("menupanel/btn_ach/tip"))
        tip->setVisible(AchvData::CreateInstance()->getAchvNeedTip());

    ModulesData* modules = ModulesData::CreateInstance();
    velk::Node* daily = root->getChildByPath("menupanel/btn_daily");
    velk::Node* ach = root->getChildByPath("menupanel/btn_ach");
    velk::Node* skill = root->getChildByPath("menupanel/btn_skill");
    // This method only ever shows menu buttons; hiding the locked ones is left to initMenu.
    if (daily != nullptr && modules->getModulesUnlcok(MODULE_TASKS)) daily->setVisible(true);
    if (ach != nullptr && skill != nullptr) {
        if (modules->getModulesUnlcok(MODULE_ACHIEVEMENTS)) {
            ach->setVisible(true);
            // Worked out from the achievements button each time, so repeated calls do not push the
            // skill button further down. With that button at y 400 the skill button goes to 289,
            // and while achievements are locked it takes the empty place itself.
            skill->setPosition(ach->getPosition() - velk::Vec2(0, kMenuGap));
        } else {
            skill->setPosition(ach->getPosition());
        }
    }
    if (skill != nullptr && modules->getModulesUnlcok(MODULE_SKILLS)) skill->setVisible(true);
}

// The button follows the unlock state in both directions. Its tip shows with the count only when
// there is at least one token; at 0 the old number stays in the hidden tip.
void SectionScene::updataEggs() {
    velk::Node* egg = root != nullptr ? root->getChildByName("btn_egg") : nullptr;
    if (egg == nullptr) return;
    egg->setVisible(ModulesData::CreateInstance()->getModulesUnlcok(MODULE_GASHAPON));
    velk::Node* tip = egg->getChildByName("tip");
    if (tip == nullptr) return;
    const int tokens = UserData::CreateInstance()->getTwistedeggs();
    tip->setVisible(tokens > 0);
    if (tokens > 0) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", tokens);
        WidgetText::set(tip->getChildByName("num"), text);
    }
}

// ---- banner --------------------------------------------------------------------------------

void SectionScene::bannerLoad() { waitBannerHeight = true; }

// Lifts what stands at the bottom of the window by the banner's height; 0 brings it back down.
void SectionScene::updataBanner(float height) {
    waitBannerHeight = false;
    if (root == nullptr) return;
    const velk::Size window = visibleSize();
    auto move = [height](velk::Node* node, const velk::Vec2& place) {
        // An earlier move, or the app button's opening fall, would otherwise go on pulling the
        // node to its old place.
        node->stopAllActions();
        // A banner that appears slides the nodes up in a tenth of a second; its removal puts them
        // back at once.
        if (height > 0) node->runAction(velk::MoveTo::create(0.1f, place));
        else node->setPosition(place);
    };
    // Where a centre at [world] puts the node in its parent.
    auto placeFor = [](velk::Node* node, const velk::Vec2& world) {
        // The same sum as in placeCentre, but it returns the place instead of setting it, so that
        // move can travel there.
        const velk::Vec2 local = node->getParent()->convertToNodeSpace(world);
        const velk::Size box = boxSize(node);
        const velk::Vec2& anchor = node->getAnchorPoint();
        return velk::Vec2(local.x + (anchor.x - 0.5f) * box.width, local.y + (anchor.y - 0.5f) * box.height);
    };
    if (appButton != nullptr) {
        const velk::Size box = boxSize(appButton);
        move(appButton, placeFor(appButton, velk::Vec2(columnLeft() + box.width / 2 + 10,
                                                       box.height / 2 + 10 + height)));
    }
    if (velk::Node* egg = root->getChildByName("btn_egg")) {
        const velk::Size box = boxSize(egg);
        move(egg,
             placeFor(egg, velk::Vec2(columnRight() - box.width / 2 - 10, box.height / 2 + 10 + height)));
    }
    if (tableView != nullptr) {
        move(tableView, root->convertToNodeSpace(
                            velk::Vec2((window.width - tableView->getViewSize().width) / 2, height)));
        // The column starts higher and must lose the same height to keep its top under the head
        // bar. With a window of 960, a banner of 100 and a head of 80, it is 780 high and runs
        // from 100 to 880.
        tableView->setViewSize(
            velk::Size(tableView->getViewSize().width, window.height - height - headHeight()));
    }
    // Of the controls that can be taught, only the egg button is lifted by the banner, so only its
    // overlay has to move along.
    if (teach.isOpen() && teach.getLayer()->getTag() == MODULE_GASHAPON)
        move(teach.getLayer(), velk::Vec2(0, height));
}

// ---- chapter column ------------------------------------------------------------------------

int SectionScene::chapterCount() const {
    // The column grows in steps of 3, 5, 7, 10 and 14 chapters. With 3 returned here, a is 4 and
    // the count becomes 5; anything past 10 gives 14.
    const int a = SectionData::CreateInstance()->getUnlockChapterNum() + 1;
    int count = a <= 3 ? 3 : a <= 5 ? 5 : a <= 7 ? 7 : a <= 10 ? 10 : 14;
    // Cells exist only for chapters the table has.
    const int rows = static_cast<int>(chapterSizes.size());
    return count < rows ? count : rows;
}

ssize_t SectionScene::numberOfCellsInTableView(velk::TableView*) { return chapterCount(); }

// Pictures differ in height, so each index has its own size. An index outside the table takes no
// room.
velk::Size SectionScene::tableCellSizeForIndex(velk::TableView*, ssize_t idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= chapterSizes.size()) return velk::Size::ZERO;
    return chapterSizes[static_cast<size_t>(idx)];
}

velk::Size SectionScene::cellSizeForTable(velk::TableView*) { return velk::Size::ZERO; }

// Fills a recycled or new cell with the chapter's picture, clouds, sign and level buttons. A
// picture that fails to load returns an otherwise empty cell.
velk::TableViewCell* SectionScene::tableCellAtIndex(velk::TableView* table, ssize_t idx) {
    velk::TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) cell = velk::TableViewCell::create();
    if (cell == nullptr) return nullptr;
    cell->removeAllChildren();
    // Lower chapters are drawn over the ones above them: index 0 gets 9, index 3 gets 6.
    cell->setLocalZOrder(9 - static_cast<int>(idx));

    swCsvchapter* chapters = swCsvMgr::CreateInstance()->GetCsvchapter();
    const std::vector<int> ids = chapters->GetIDs();
    if (idx < 0 || static_cast<size_t>(idx) >= ids.size()) return cell;
    const int chapter = ids[static_cast<size_t>(idx)];
    velk::Sprite* picture = velk::Sprite::create(chapters->Gettex(chapter));
    if (picture == nullptr) return cell;
    picture->setAnchorPoint(velk::Vec2(0, 0));
    // tableCellWillRecycle finds the picture, and through it the buttons, by this tag.
    picture->setTag(kPictureTag);
    cell->addChild(picture);

    const velk::Size size = picture->getContentSize();
    const velk::Vec2 cloudPlace(size.width / 2, size.height - 210);
    SectionData* sections = SectionData::CreateInstance();
    // An index counted from 0 is compared with a number of chapters, so this is the page right
    // after that many: with 3 it is index 3, the fourth page, that lies under the cloud.
    if (idx == sections->getUnlockChapterNum()) {
        if (velk::Armature* cloud = velk::Armature::create(kCloud)) {
            cloud->setPosition(cloudPlace);
            cell->addChild(cloud, 2);
        }
    }
    UserData* user = UserData::CreateInstance();
    if (user->newChapter == chapter) {
        if (velk::Armature* clearing = velk::Armature::create(kCloud)) {
            clearing->setPosition(cloudPlace);
            cell->addChild(clearing, 2);
            clearing->getAnimation()->play("Animation1", -1, 0);
        }
        // Cleared so that rebuilding this cell does not play the clouds again. The pending request
        // is dropped too, which keeps resume from opening a dialog over the animation.
        user->newChapter = 0;
        user->reopenRequest = 0;
    }

    const int last = chapters->Getendid(chapter);
    // A chapter whose start lies past its end has no levels and gets no sign.
    if (chapters->Getstartid(chapter) <= last) addChapterSign(cell, chapter, size);
    if (itemTemplate == nullptr) return cell;
    for (int level = chapters->Getstartid(chapter); level <= last; ++level) {
        velk::RefPtr<velk::Button> button;
        if (!buttonPool.empty()) {
            // The pool may hold the only reference: keep it until the picture has the button.
            button = std::move(buttonPool.back());
            buttonPool.pop_back();
        } else {
            // The pool can be empty soon after the map opens, since update adds just one button
            // per frame.
            button = dynamic_cast<velk::Button*>(itemTemplate->clone());
        }
        if (!button) continue;
        picture->addChild(button.get());
        fillButton(button.get(), level);
    }
    return cell;
}

// The chapter's name at the foot of its picture, where the player enters it, so it labels the
// levels above it; a text, so it reads in every language.
void SectionScene::addChapterSign(velk::Node* cell, int chapter, const velk::Size& picture) {
    velk::ImageView* sign = velk::ImageView::create(kChapterSign);
    if (sign == nullptr) return;
    sign->setName("chapter_sign");
    sign->setPosition(velk::Vec2(picture.width / 2, kChapterSignY));
    velk::Text* name =
        velk::Text::create(formatTableText(getFixedText(kChapterText, "Chapter %d"), {chapter}), kFont, 38);
    if (name != nullptr) {
        name->setName("name");
        name->enableOutline(velk::Color4B(95, 45, 20, 255), 3);
        const velk::Size box = sign->getContentSize();
        name->setPosition(velk::Vec2(box.width / 2, box.height - 43));
        sign->addChild(name);
    }
    // Above the picture, which has no order of its own, and below the clouds at 2.
    cell->addChild(sign, 1);
}

// A pooled button still looks like the level it last served, so tag, touch, picture, stars, number
// and position are all set again.
void SectionScene::fillButton(velk::Button* button, int level) {
    button->setTag(level);
    button->setVisible(true);
    button->setTouchEnabled(true);
    button->addTouchEventListener(
        [this](velk::Ref* s, velk::Widget::TouchEventType t) { sectionTouch(s, t); });
    // The touch also goes on to the table view, so a drag that begins on a button can still scroll
    // the column.
    button->setSwallowTouches(false);
    if (velk::Node* mark = button->getChildByName("identification")) mark->setVisible(false);

    velk::Node* completed = button->getChildByName("level_completed");
    velk::Node* lock = button->getChildByName("level_lock");
    velk::Node* unlock = button->getChildByName("level_unlock");
    // Shows the one label passed in and hides the other two.
    auto show = [&](velk::Node* visible) {
        for (velk::Node* label : {completed, lock, unlock})
            if (label != nullptr) label->setVisible(label == visible);
    };
    // With 2 earned, star1 and star2 get the first picture and star3 the second. Hidden stars keep
    // whatever picture they had.
    auto stars = [&](int earned, bool visible) {
        for (int j = 1; j <= 3; ++j) {
            char name[8];
            std::snprintf(name, sizeof name, "star%d", j);
            velk::Node* star = button->getChildByName(name);
            if (star == nullptr) continue;
            star->setVisible(visible);
            if (!visible) continue;
            if (auto* image = dynamic_cast<velk::ImageView*>(star))
                image->loadTexture(j <= earned ? "middlebstars.png" : "middlebstarshs.png",
                                   velk::TextureResType::PLIST);
        }
    };

    SectionData* sections = SectionData::CreateInstance();
    // Resets the order a pooled button may have kept; only the current level's button is raised to
    // 1.
    button->setLocalZOrder(0);
    // The order of the tests decides the look. The current level comes first, so it appears open
    // without stars even if it has a score. Then come passed levels, locked ones, and last those
    // open but not yet passed.
    if (level == sections->getCurSection()) {
        button->loadTextureNormal("unlockbutton.png", velk::TextureResType::PLIST);
        button->setLocalZOrder(1);
        show(unlock);
        stars(0, false);
    } else if (sections->getSectionPassScore(level) > 0) {
        button->loadTextureNormal("clearancebutton.png", velk::TextureResType::PLIST);
        show(completed);
        stars(sections->getSectionPassStar(level), true);
    } else if (!sections->getSectionUnlock(level)) {
        button->loadTextureNormal("notbutton.png", velk::TextureResType::PLIST);
        show(lock);
        stars(0, false);
        button->setTouchEnabled(false);
    } else {
        button->loadTextureNormal("unlockbutton.png", velk::TextureResType::PLIST);
        show(unlock);
        stars(0, false);
    }
    char text[16];
    std::snprintf(text, sizeof text, "%d", level);
    // All three labels get the number, the hidden ones included, so no old level number is left
    // behind.
    for (velk::Node* label : {completed, lock, unlock}) WidgetText::set(label, text);
    // In the picture's own coordinates, as the button is its child.
    button->setPosition(swCsvMgr::CreateInstance()->GetCsvsection()->Getscenepos(level));
}

// Takes the level buttons back into the pool before the cell is emptied for another chapter.
void SectionScene::tableCellWillRecycle(velk::TableView*, velk::TableViewCell* cell) {
    if (cell == nullptr) return;
    if (velk::Node* picture = cell->getChildByTag(kPictureTag)) {
        // A copy: buttons leave the picture while we walk.
        const std::vector<velk::Node*> children = picture->getChildren();
        for (velk::Node* child : children) {
            auto* button = dynamic_cast<velk::Button*>(child);
            if (button == nullptr) continue;
            button->setTouchEnabled(false);
            // The pool takes its reference here, before removeAllChildren drops the picture's; the
            // other way round the button could be destroyed.
            buttonPool.emplace_back(button);
        }
        picture->removeAllChildren();
    }
    cell->removeAllChildren();
}

void SectionScene::updateSectionBtn() {
    if (tableView == nullptr) return;
    // Reloading picks up new scores and unlocks; the offset is then set again so that the current
    // level is back in view.
    tableView->reloadData();
    tableView->setContentOffset(
        velk::Vec2(0, -caculataItemPrecentInList(SectionData::CreateInstance()->getCurSection())));
}

// Gives the distance to scroll up so that a level stands at mid-height. A level without a row
// gives the upper limit.
float SectionScene::caculataItemPrecentInList(int level) const {
    const velk::Size window = visibleSize();
    const float cap = totalHeight - window.width / 2;
    swCsvMgr* tables = swCsvMgr::CreateInstance();
    if (!tables->GetCsvsection()->HasID(level)) return cap;
    const int chapter = tables->GetCsvsection()->Getchapter(level);
    float below = 0;
    const std::vector<int> ids = tables->GetCsvchapter()->GetIDs();
    for (size_t i = 0; i < ids.size() && i < chapterSizes.size(); ++i)
        if (ids[i] < chapter) below += chapterSizes[i].height;
    // The heights of all lower chapters plus the place within its own, less half a window: 2000 +
    // 300 - 480 = 1820. Near the bottom the result would be negative and is held at 0.
    float y = below + tables->GetCsvsection()->Getscenepos(level).y - window.height / 2;
    if (y <= 0) y = 0;
    return y < cap ? y : cap;
}

// ---- teaching ------------------------------------------------------------------------------

velk::Node* SectionScene::teachTarget(int id) const {
    if (root == nullptr) return nullptr;
    // Links a module to the control it is taught on. A module not listed gives null, which
    // updataTeach passes over.
    switch (id) {
    case MODULE_GASHAPON: return root->getChildByName("btn_egg");
    case MODULE_TASKS: return root->getChildByPath("menupanel/btn_daily");
    case MODULE_SKILLS: return root->getChildByPath("menupanel/btn_skill");
    case MODULE_ACHIEVEMENTS: return root->getChildByPath("menupanel/btn_ach");
    case MODULE_ENDLESS: return root->getChildByPath("headpanel/btn_mode");
    default: return nullptr;
    }
}

// Starts the first pending module in table order and leaves the rest for later entries. The result
// tells resume to hold back its reopening.
bool SectionScene::updataTeach() {
    ModulesData* modules = ModulesData::CreateInstance();
    for (int id : swCsvMgr::CreateInstance()->GetCsvmodules()->GetIDs()) {
        // Only a module whose control can be shown counts; another would block reopening for good.
        if (id == MODULE_PROPS || !modules->getModulesTeach(id) ||
            dynamic_cast<velk::Widget*>(teachTarget(id)) == nullptr)
            continue;
        startTeach(id);
        return true;
    }
    return false;
}

// Dims the map and shows a copy of the control with a pointing hand. An overlay that is already
// open stays as it is.
void SectionScene::startTeach(int id) {
    if (teach.isOpen() || root == nullptr) return;
    auto* target = dynamic_cast<velk::Widget*>(teachTarget(id));
    if (target == nullptr || target->getParent() == nullptr) return;
    if (!teach.open(root, root->getContentSize(), TeachOverlay::kMapDim, id)) return;
    const velk::Vec2 place = teach.placeOf(target);
    // The real control stays in its parent under the dimming; its copy lies at the same place
    // above.
    velk::Widget* copy = target->clone();
    if (copy != nullptr) {
        // The original may still be hidden, and its clone would be too.
        copy->setVisible(true);
        copy->setPosition(place);
    }
    teach.show(copy, TeachOverlay::makeHand(place));
}

// The result tells touchModule whether a lesson was really open.
bool SectionScene::removeTeach() {
    if (!teach.isOpen()) return false;
    teach.close();
    return true;
}

// ---- handlers ------------------------------------------------------------------------------

void SectionScene::openDialog(velk::Node* dialog) {
    // Null is accepted, so the result of a create call can be passed on unchecked.
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (dialog != nullptr && running != nullptr) running->addChild(dialog);
}

void SectionScene::openByName(const std::string& className, int argument) {
    // Goes through the registry of names, so the map needs no header for a dialog opened this way.
    openDialog(GameContext::current().dialogs.create(className, argument));
}

void SectionScene::touchModule(int module, const std::function<void()>& open) {
    // The lesson counts as learned only if its overlay was open at the tap; an ordinary tap leaves
    // the flag alone. The gashapon flag is not cleared here. Both steps come before the dialog
    // opens.
    if (removeTeach() && module != MODULE_GASHAPON)
        ModulesData::CreateInstance()->setModulesTeach(module, false);
    open();
}

void SectionScene::addGoldTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    BaseDialog::playClickSound();
    openDialog(AddGoldDialog::create(0));
}

void SectionScene::addLoveTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    BaseDialog::playClickSound();
    openDialog(AddLoveDialog::create(MODE_LEVEL, 0, {}, {}, 0));
}

void SectionScene::levelTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    BaseDialog::playClickSound();
    openDialog(GradeDialog::create(0));
}

void SectionScene::modeTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    BaseDialog::playClickSound();
    touchModule(MODULE_ENDLESS, [this] { openDialog(ModeDialog::create(0)); });
}

void SectionScene::dialyTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    BaseDialog::playClickSound();
    // The three InfoDialog handlers differ in the module they report and in this first argument, 1
    // to 3.
    touchModule(MODULE_TASKS, [this] { openDialog(InfoDialog::create(1, 0)); });
}

void SectionScene::achTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    BaseDialog::playClickSound();
    touchModule(MODULE_ACHIEVEMENTS, [this] { openDialog(InfoDialog::create(2, 0)); });
}

void SectionScene::skillTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    BaseDialog::playClickSound();
    touchModule(MODULE_SKILLS, [this] { openDialog(InfoDialog::create(3, 0)); });
}

void SectionScene::eggTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    BaseDialog::playClickSound();
    touchModule(MODULE_GASHAPON, [this] { openByName("GashaponDialog", 0); });
}

void SectionScene::appTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    BaseDialog::playClickSound();
    AdvUtil::showAppWall();
}

void SectionScene::sectionTouch(velk::Ref* sender, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    BaseDialog::playClickSound();
    auto* button = dynamic_cast<velk::Node*>(sender);
    if (button == nullptr) return;
    const int level = button->getTag();
    // Locked buttons are untouchable already; this asks the current data once more before opening.
    if (!SectionData::CreateInstance()->getSectionUnlock(level)) return;
    // Null for a level without a row.
    openDialog(StartDialog::create(level, 0));
}

// Closes at most one dialog per press. The names are tried in the order listed, each in the
// running scene first and then among the map's own children, where the reward and save notices
// live.
void SectionScene::keyReleased(velk::KeyCode key) {
    if (key != velk::KeyCode::KEY_BACK) return;
    // These must match what the dialogs pass to setName, or the back key will not find them.
    static const char* const kDialogs[] = {"AddLoveDialog", "PropDialog",     "SkillInfoDialog",
                                           "CardDialog",    "InfoDialog",     "StartDialog",
                                           "AddGoldDialog", "GashaponDialog", "GradeDialog",
                                           "RewardDialog",  "ModeDialog",     "SaveNoticeDialog"};
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    for (const char* name : kDialogs) {
        velk::Node* found = running != nullptr ? running->getChildByName(name) : nullptr;
        if (found == nullptr) found = getChildByName(name);
        if (found == nullptr) continue;
        // A dialog that refuses the key uses it up: nothing beneath it closes and the exit prompt
        // does not appear.
        if (auto* guard = dynamic_cast<BackKeyGuard*>(found); guard != nullptr && guard->refusesBackKey())
            return;
        if (auto* dialog = dynamic_cast<BaseDialog*>(found)) dialog->closeDialog();
        return;
    }
    // Reached only when none of the listed dialogs is open, and then only while the map is in the
    // running scene.
    if (running != nullptr && running->getChildByName("SectionScene") != nullptr) AdvUtil::showExitRate();
}
