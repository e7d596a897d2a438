/*
 * Builds the stage banner from its layout and drives it as a chain of actions. init places the two
 * captions outside the layout and starts their slide; the sequence on level then calls showCallFun
 * for the exit, whose own sequence calls animationHideFun, which tells the running game to go on
 * and removes the banner. Only level carries the callbacks, while complete just moves alongside.
 * If the layout is unusable, a plain delay leads straight to animationHideFun, so the hand-over
 * comes on both paths.
 */
#include "game/CompleteDialog.h"

#include "dialog/WidgetText.h"
#include "game/GameScene.h"
#include "platform/AdvUtil.h"

#include "engine/assets/LayoutReader.h"
#include "engine/core/CallFuncN.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/EaseBackOut.h"
#include "engine/core/FadeOut.h"
#include "engine/core/MoveBy.h"
#include "engine/core/MoveTo.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "engine/services/Log.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <new>
#include <string>

namespace {

constexpr const char* kLayout = "UI/LevelComplete.csb";

}  // namespace

CompleteDialog* CompleteDialog::create(int stage) { return velk::createWithInit<CompleteDialog>(stage); }

bool CompleteDialog::init(int stage_) {
    if (!velk::Widget::init()) return false;
    stage = stage_;
    setName("CompleteDialog");
    AdvUtil::loadRewardedVideoAd();
    const velk::Size window = velk::Director::getInstance()->getVisibleSize();
    root = velk::LayoutReader::load(kLayout);
    level = root != nullptr ? root->getChildByName("level") : nullptr;
    complete = root != nullptr ? root->getChildByName("complete") : nullptr;
    if (root == nullptr || level == nullptr || complete == nullptr) {
        // The next stage must still come: hand over after the banner's usual time.
        velk::logError("CompleteDialog: layout %s or its \"level\"/\"complete\" is missing; no banner shown",
                       kLayout);
        root = level = complete = nullptr;
        // 0.4 + 1.0 + 0.6 = 2.0 s, as long as the normal run: 0.4 s in, 1.0 s hold, then 0.3 s
        // delay and 0.3 s slide out.
        runAction(velk::Sequence::create(
            velk::DelayTime::create(kSlideIn + kHold + 0.6f),
            velk::CallFuncN::create([this](velk::Node* node) { animationHideFun(node); })));
        return true;
    }
    addChild(root);
    root->setAnchorPoint(velk::Vec2(0.5f, 0.5f));
    root->setPosition(window.width / 2, window.height / 2);
    const velk::Size layout = root->getContentSize();

    float labelWidth = 0.0f;
    if (velk::Node* lv = level->getChildByName("lv")) {
        // The text is set before lv is measured, since its width decides how far level stops left
        // of the centre: with a layout 640 wide and a number 60 wide, level stops at 320 - 30 =
        // 290. Without lv the shift is 0.
        WidgetText::set(lv, std::to_string(stage));
        const velk::Size node = level->getContentSize();
        lv->setPosition(node.width, node.height / 2);
        labelWidth = lv->getContentSize().width;
    } else {
        velk::logError("CompleteDialog: layout %s has no \"level\"/\"lv\"", kLayout);
    }

    const float levelY = level->getPosition().y;
    level->setPositionX(-level->getContentSize().width / 2);
    level->runAction(
        velk::Sequence::create(velk::EaseBackOut::create(velk::MoveTo::create(
                                   kSlideIn, velk::Vec2(layout.width / 2 - labelWidth / 2, levelY))),
                               velk::DelayTime::create(kHold),
                               velk::CallFuncN::create([this](velk::Node* node) { showCallFun(node); })));

    const float completeY = complete->getPosition().y;
    complete->setPositionX(layout.width + complete->getContentSize().width / 2);
    complete->runAction(velk::Sequence::create(
        velk::EaseBackOut::create(velk::MoveTo::create(kSlideIn, velk::Vec2(layout.width / 2, completeY))),
        velk::DelayTime::create(kHold)));
    return true;
}

void CompleteDialog::showCallFun(velk::Node*) {
    if (root == nullptr) return;
    const float width = velk::Director::getInstance()->getVisibleSize().width;
    root->runAction(velk::FadeOut::create(0.1f));
    // complete moves from 0.2 to 0.5 s and level from 0.3 to 0.6 s, so the hand-over hangs on
    // level, the last to finish. Each travels on in the direction it came from the start, by half
    // the window plus 200.
    complete->runAction(velk::Sequence::create(
        velk::DelayTime::create(0.2f),
        velk::Spawn::create(velk::ScaleTo::create(0.3f, 1.0f),
                            velk::MoveBy::create(0.3f, velk::Vec2(-200 - width / 2, 0)))));
    level->runAction(velk::Sequence::create(
        velk::DelayTime::create(0.3f),
        velk::Spawn::create(velk::ScaleTo::create(0.3f, 1.0f),
                            velk::MoveBy::create(0.3f, velk::Vec2(width / 2 + 200, 0))),
        velk::CallFuncN::create([this](velk::Node* node) { animationHideFun(node); })));
}

void CompleteDialog::animationHideFun(velk::Node*) {
    // A second call must not start another stage, so the flag is set before the game is called.
    if (handedOver) return;
    handedOver = true;
    // The banner may be the last holder of the node this runs on; keep it until the end.
    velk::RefPtr<CompleteDialog> keep(this);
    if (GameScene* game = GameScene::getRunning()) game->startLevelUp();
    removeFromParent();
}
