/*
 * Builds a demo scene from code and keeps it moving. The init() method runs the build steps, which
 * add nodes to the scene and keep pointers to the ones that move or respond later; update() then
 * drives the ring, bars and counter from one accumulated clock. Taps come through a touch listener
 * to tapAt(), which either starts the gift's opening or adds a burst. The scene is also the data
 * source and delegate of its own table, so the table calls back into it for cell sizes, contents
 * and touches.
 */
#include "programs/velk_showcase.h"

#include "engine/assets/ParticleSystem.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerKeyboard.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/MoveBy.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/Sequence.h"
#include "engine/core/Touch.h"
#include "engine/services/AudioEngine.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Label.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ShapeTexture.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"

#include <cmath>
#include <cstdio>
#include <new>

using namespace velk;

namespace {

// A flat coloured box: a white shape stretched and tinted.
Sprite* makeBox(const Size& size, const Color3B& color, uint8_t opacity = 255, const char* shape = "rect") {
    Sprite* box = Sprite::createWithTexture(
        ShapeTexture::get(shape, static_cast<int>(size.width), static_cast<int>(size.height)));
    // The texture takes whole-number sizes, so the cast drops any fraction; setting the content
    // size afterwards gives the sprite the exact size asked for.
    if (box == nullptr) return nullptr;
    box->setContentSize(size);
    box->setColor(color);
    box->setOpacity(opacity);
    return box;
}

}  // namespace

// Returns null when allocation or init() fails. On success the scene is autoreleased, so the
// caller has to hand it to an owner that retains it instead of deleting it.
ShowcaseScene* ShowcaseScene::create() {
    auto* scene = new (std::nothrow) ShowcaseScene();
    if (scene == nullptr) return nullptr;
    if (!scene->init()) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

// Fields such as _ring and _gift stay null until their build step has run, and stay null if that
// step could not make the node, which is why update() and tapAt() test them. Per-frame updates and
// input are switched on after the build steps. Stacking is set mainly by the z order given to
// addChild(), from -10 for the background up to 102 for the coins.
bool ShowcaseScene::init() {
    if (!Scene::init()) return false;
    Size size = Director::getInstance()->getVisibleSize();
    buildBackground(size);
    buildBalls(size);
    buildBars(size);
    buildPanel(size);
    buildLabels(size);
    buildEffects(size);
    buildTable(size);
    listenForTouches();
    scheduleUpdate();
    AudioEngine::getInstance().playBackgroundMusic("sound/homepage.mp3", true);
    return true;
}

void ShowcaseScene::buildBackground(const Size& size) {
    if (Sprite* picture = Sprite::create("section/pass1_bk.jpg")) {
        // The larger of the two ratios makes the picture cover the whole view, with the excess
        // running off the edges. A 640x960 picture in a 720x1280 view has ratios 1.125 and 1.333;
        // 1.333 wins and the picture becomes about 853x1280. The smaller ratio would leave bare
        // strips.
        picture->setPosition(size.width / 2, size.height / 2);
        picture->setScale(std::fmax(size.width / picture->getContentSize().width,
                                    size.height / picture->getContentSize().height));
        addChild(picture, -10);
    } else if (Sprite* plain = makeBox(Size(64, 64), Color3B(30, 44, 80))) {
        // The box is made small and then stretched to the view, which costs no detail because it
        // is one flat colour. With its anchor at the bottom-left corner it needs no position of
        // its own to fill the view.
        plain->setContentSize(size);
        plain->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        addChild(plain, -10);
    }
}

void ShowcaseScene::buildBalls(const Size& size) {
    // The balls are children of this node, so turning it in update() carries them all around its
    // centre. The counter made in buildLabels() uses the same centre coordinates; move both
    // together.
    _ring = Node::create();
    _ring->setPosition(size.width / 2 + 50, size.height * 0.645f);
    addChild(_ring, 1);
    for (int i = 1; i <= 8; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "ball%d.png", i);
        Sprite* ball = Sprite::createWithSpriteFrameName(name);
        // A missing frame leaves a gap in the ring instead of shifting the others, because the
        // angle depends on the ball's number and not on how many were added.
        if (ball == nullptr) continue;
        // Eight steps of 45 degrees at radius 140, starting on the right: ball 1 sits at (140, 0),
        // ball 3 at 90 degrees, about (0, 140).
        float angle = (i - 1) * 2.0f * kPi / 8.0f;
        ball->setPosition(std::cos(angle) * 140.0f, std::sin(angle) * 140.0f);
        _ring->addChild(ball);
    }
}

void ShowcaseScene::buildLabels(const Size& size) {
    Label* title = Label::createWithTTF("VELK", "ARLRDBD_0.TTF", 96);
    title->setPosition(size.width / 2, size.height - 120);
    title->setTextColor(Color4B(255, 214, 70, 255));
    addChild(title, 5);

    Label* subtitle = Label::createWithTTF("Tap to burst, tap the gift to open it", "ARLRDBD_0.TTF", 30);
    subtitle->setPosition(size.width / 2, size.height - 200);
    addChild(subtitle, 5);

    Label* chinese = Label::createWithTTF("欢迎来到游戏", "", 40);
    chinese->setPosition(size.width / 2, size.height - 255);
    chinese->setTextColor(Color4B(200, 235, 255, 255));
    addChild(chinese, 5);

    // The glyph sheet starts at '0' with cells of 22x32, so the text may hold nothing but
    // characters the sheet has from there on. The starting "0" is replaced by update().
    _score = LabelAtlas::create("0", "scorenum.png", 22, 32, '0');
    if (_score != nullptr) {
        _score->setScale(1.5f);
        _score->setPosition(size.width / 2 + 50, size.height * 0.645f);
        addChild(_score, 6);
    }
}

// Children are placed in the panel's own coordinates, measured from its bottom-left corner
// although the panel itself is anchored at its middle. The list spans heights 12 to 232 of 300,
// which leaves the strip above it for the heading at 268.
void ShowcaseScene::buildPanel(const Size& size) {
    // A dialog-like panel: a clipping layout with a title and a list of task rows.
    Layout* panel = Layout::create();
    panel->setContentSize(Size(600, 300));
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Color3B(250, 240, 220));
    panel->setBackGroundColorOpacity(235);
    panel->setClippingEnabled(true);
    panel->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    panel->setPosition(Vec2(size.width / 2, size.height * 0.31f));
    addChild(panel, 4);

    Text* heading = Text::create("Daily task", "ARLRDBD_0.TTF", 40);
    heading->setTextColor(Color4B(160, 75, 35, 255));
    heading->setPosition(Vec2(300, 268));
    panel->addChild(heading);

    ListView* list = ListView::create();
    list->setContentSize(Size(560, 220));
    list->setPosition(Vec2(20, 12));
    list->setItemsMargin(10);
    list->setGravity(ListView::Gravity::CENTER_HORIZONTAL);
    // The six rows need 6 * 64 + 5 * 10 = 434 units of height against the list's 220, so some rows
    // lie outside the window until the list is scrolled; the hidden bar gives no hint of that.
    list->setScrollBarOpacity(0);
    panel->addChild(list);
    const char* tasks[] = {"Crush 30 balls",    "Win 3 levels",    "Use a skill 5 times",
                           "Play the gashapon", "Reach a 5 combo", "Collect 3 stars"};
    int reward = 100;
    for (const char* task : tasks) {
        Layout* row = Layout::create();
        row->setContentSize(Size(540, 64));
        row->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        row->setBackGroundColor(Color3B(236, 220, 190));
        Text* label = Text::create(task, "ARLRDBD_0.TTF", 28);
        label->setTextColor(Color4B(77, 71, 41, 255));
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(Vec2(16, 32));
        row->addChild(label);
        ImageView* coin = ImageView::create("coinicon.png", TextureResType::PLIST);
        coin->setScale(0.6f);
        coin->setPosition(Vec2(430, 32));
        row->addChild(coin);
        char amount[16];
        // The slash is the character just before '0' in ASCII, so a sheet starting at '/' has the
        // slash in cell 0 and the digits in cells 1 to 10. "/100" therefore uses cells 0, 2, 1, 1.
        std::snprintf(amount, sizeof amount, "/%d", reward);
        // Raised outside the check below, so a label that cannot be made does not shift later
        // amounts: the rows run 100, 150 and so on up to 350.
        reward += 50;
        if (LabelAtlas* digits = LabelAtlas::create(amount, "tfont1.png", 32, 44, '/')) {
            digits->setScale(0.6f);
            digits->setPosition(Vec2(490, 32));
            row->addChild(digits);
        }
        list->pushBackCustomItem(row);
    }
    list->forceDoLayout();
}

// Each bar is a dark back and a coloured fill of the same size, position and z order. The back is
// added first so that the fill covers it; swapping the two calls would hide the progress.
void ShowcaseScene::buildBars(const Size& size) {
    Sprite* back = makeBox(Size(420, 28), Color3B(40, 40, 60), 220, "roundrect");
    back->setPosition(size.width / 2 + 20, size.height * 0.455f);
    addChild(back, 3);
    _starBar = ProgressTimer::create(makeBox(Size(420, 28), Color3B(255, 200, 50), 255, "roundrect"));
    _starBar->setType(ProgressTimer::Type::BAR);
    _starBar->setMidpoint(Vec2(0, 0));
    // A change rate of (1, 0) lets the fill vary in width alone, and the midpoint at x = 0 pins it
    // to the left edge, so it grows rightwards.
    _starBar->setBarChangeRate(Vec2(1, 0));
    _starBar->setPosition(back->getPosition());
    addChild(_starBar, 3);

    Sprite* slot = makeBox(Size(90, 90), Color3B(40, 40, 60), 220, "roundrect");
    slot->setPosition(size.width - 90, size.height * 0.455f);
    addChild(slot, 3);
    _skillBar = ProgressTimer::create(makeBox(Size(90, 90), Color3B(90, 200, 255), 255, "roundrect"));
    _skillBar->setType(ProgressTimer::Type::BAR);
    _skillBar->setMidpoint(Vec2(0, 1));
    // Here the height varies and the width stays whole; the midpoint at y = 1 pins the fill to the
    // top edge, so it grows downwards.
    _skillBar->setBarChangeRate(Vec2(0, 1));
    _skillBar->setPosition(slot->getPosition());
    addChild(_skillBar, 3);
}

void ShowcaseScene::buildEffects(const Size& size) {
    if (ParticleSystem* dots = ParticleSystem::create("slow_dian.plist")) {
        dots->setRotation(90);
        dots->setPosition(size.width / 2, size.height);
        addChild(dots, 2);
    }
    // If the armature is missing, _gift stays null and tapAt() treats every tap as a burst.
    _gift = Armature::create("gift");
    if (_gift != nullptr) {
        _gift->setPosition(size.width / 2, 100);
        _gift->setScale(0.65f);
        _gift->getAnimation()->play("stand", -1, 1);
        addChild(_gift, 7);
    }
    if (Armature* hand = Armature::create("teach_animation")) {
        hand->setPosition(size.width / 2 + 100, 120);
        hand->getAnimation()->play("Animation1");
        addChild(hand, 8);
    }
}

void ShowcaseScene::buildTable(const Size& size) {
    TableView* table = TableView::create(this, Size(130, 360));
    table->setDelegate(this);
    table->setDirection(ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::BOTTOM_UP);
    table->setBounceable(false);
    table->setPosition(Vec2(16, size.height * 0.50f));
    addChild(table, 4);
    // Loading comes last because it asks this scene for the cells and lays them out by the
    // direction and fill order set above.
    table->reloadData();
}

// Every fifth cell is taller: indexes 4, 9, 14 and so on. With 30 cells the column is 24 * 80 + 6
// * 110 = 2580 units high, seen through a window of 360.
Size ShowcaseScene::tableCellSizeForIndex(TableView*, ssize_t idx) {
    return Size(130, idx % 5 == 4 ? 110 : 80);
}

// Cells are recycled, so the children are built once per cell and found again by the names "face"
// and "number". Text and colour must be set on every call, since a reused cell still shows its
// former row, including the green left by a touch.
TableViewCell* ShowcaseScene::tableCellAtIndex(TableView* table, ssize_t idx) {
    TableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = TableViewCell::create();
        Sprite* face = makeBox(Size(110, 64), Color3B(255, 255, 255), 255, "roundrect");
        face->setName("face");
        face->setPosition(65, 40);
        cell->addChild(face);
        Label* number = Label::createWithTTF("", "ARLRDBD_0.TTF", 30);
        number->setName("number");
        number->setPosition(65, 40);
        cell->addChild(number);
    }
    char text[16];
    std::snprintf(text, sizeof text, "Lv %d", static_cast<int>(idx) + 1);
    static_cast<Label*>(cell->getChildByName("number"))->setString(text);
    cell->getChildByName("face")->setColor(idx % 5 == 4 ? Color3B(240, 150, 60) : Color3B(70, 150, 220));
    return cell;
}

ssize_t ShowcaseScene::numberOfCellsInTableView(TableView*) { return 30; }

// The green is not remembered by index. It lasts until tableCellAtIndex() fills this cell again
// and paints it orange or blue.
void ShowcaseScene::tableCellTouched(TableView*, TableViewCell* cell) {
    AudioEngine::getInstance().playEffect("sound/ev_button_click.mp3");
    cell->getChildByName("face")->setColor(Color3B(90, 200, 90));
}

void ShowcaseScene::listenForTouches() {
    auto* touches = EventListenerTouchOneByOne::create();
    // Returning true claims the touch; without that the end of the touch would not be delivered
    // and no tap would reach tapAt().
    touches->onTouchBegan = [](Touch*, Event*) { return true; };
    touches->onTouchEnded = [this](Touch* touch, Event*) { tapAt(touch->getLocation()); };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode key, Event*) {
        if (key == KeyCode::KEY_BACK) Director::getInstance()->end();
    };
    getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
}

void ShowcaseScene::tapAt(const Vec2& world) {
    // The gift reacts within 110 units of its world position. While it is opening, a tap there
    // falls through to the burst below, so the opening cannot be restarted halfway.
    if (_gift != nullptr && !_giftOpening && _gift->getWorldPosition().distance(world) < 110) {
        openGift();
        return;
    }
    if (ParticleSystem* fire = ParticleSystem::create("particles/fire.plist")) {
        // Each tap adds a new particle system, so finished ones must remove themselves or the
        // scene would keep growing.
        fire->setAutoRemoveOnFinish(true);
        fire->setPosition(world);
        addChild(fire, 100);
    }
    AudioEngine::getInstance().playEffect("sound/crush1.mp3");
}

// Called with _gift known to be non-null. The flag set here is cleared only by the completion
// handler below, so the "open" movement has to finish before the gift can be opened again.
void ShowcaseScene::openGift() {
    _giftOpening = true;
    AudioEngine::getInstance().playEffect("sound/ev_button_click.mp3");
    _gift->getAnimation()->setMovementEventCallFunc(
        [this](Armature* armature, MovementEventType type, const std::string& movement) {
            // The handler stays installed after the opening and also receives events of the
            // "stand" movement started at its end; this test lets through nothing but the end of
            // "open".
            if (type != MovementEventType::COMPLETE || movement != "open") return;
            Size size = Director::getInstance()->getVisibleSize();
            AudioEngine::getInstance().playEffect("sound/dropcoin.mp3");
            // Two coin showers, one at the top of the view and one halfway up; each removes itself
            // when its movement completes.
            for (float y : {size.height, size.height / 2}) {
                if (Armature* coins = Armature::create("jinbidiaoluo")) {
                    coins->setPosition(size.width / 2 - 50, y);
                    coins->getAnimation()->setMovementEventCallFunc(
                        [](Armature* self, MovementEventType t, const std::string&) {
                            if (t == MovementEventType::COMPLETE) self->removeFromParent();
                        });
                    coins->getAnimation()->play("Animation1");
                    addChild(coins, 102);
                }
            }
            if (ParticleSystem* sparkle = ParticleSystem::create("particles/shengji_2.plist")) {
                sparkle->setAutoRemoveOnFinish(true);
                sparkle->setPosition(armature->getPosition());
                addChild(sparkle, 101);
            }
            armature->getAnimation()->play("stand", -1, 1);
            _giftOpening = false;
        });
    // Started after the handler is in place, so its completion is not missed.
    _gift->getAnimation()->play("open");
}

void ShowcaseScene::update(float dt) {
    _time += dt;
    // 40 degrees per second, a full turn every 9 seconds.
    if (_ring != nullptr) _ring->setRotation(_time * 40.0f);
    // A sawtooth from 0 up to 1 every 4 seconds, shared by both bars. At 5 seconds it is 0.25,
    // giving 30 percent on the star bar and 25 on the skill bar. The star bar is full from about
    // 3.33 seconds and holds there until the cycle restarts.
    float cycle = std::fmod(_time, 4.0f) / 4.0f;
    if (_starBar != nullptr) _starBar->setPercentage(cycle * 120.0f);  // past 100 on purpose: clamped
    if (_skillBar != nullptr) _skillBar->setPercentage(cycle * 100.0f);
    if (_score != nullptr) {
        char digits[16];
        std::snprintf(digits, sizeof digits, "%d", static_cast<int>(_time * 37.0f));
        _score->setString(digits);
    }
}
