// The dialogs the level opens, and the intro's aim card taken from the aim dialog.

#include "dialog/LevelUpDialog.h"
#include "game/AimDialog.h"
#include "game/CompleteDialog.h"
#include "game/FailDialog.h"
#include "game/GameScene.h"
#include "game/LoseDialog.h"
#include "game/RestartDialog.h"
#include "game/WinDialog.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace {

// Builds the level's dialogs and puts them on screen. The aim dialog becomes a child of the game
// layer and is found again by name for the intro; the others go on the running scene, beside the
// layer, and are dropped when no scene runs.
velk::Scene* runningScene() { return velk::Director::getInstance()->getRunningScene(); }

// A null dialog is skipped, so callers pass the result of create() unchecked.
void addToRunning(velk::Node* dialog, int z = 0) {
    velk::Scene* running = runningScene();
    if (dialog != nullptr && running != nullptr) running->addChild(dialog, z);
}

}  // namespace

void GameScene::openAimDialog() {
    if (AimDialog* dialog = AimDialog::create(levelId, mode, effects, 0.0f)) addChild(dialog);
}

// Null once the aim dialog is gone, so callers must test it.
velk::Widget* GameScene::aimDialogImage() const {
    if (auto* dialog = getChildByName<AimDialog>("AimDialog")) return dialog->getAimImage();
    return nullptr;
}

velk::Vec2 GameScene::aimDialogPos() const {
    if (auto* dialog = getChildByName<AimDialog>("AimDialog")) return dialog->getAimPos();
    return velk::Vec2::ZERO;
}

void GameScene::aimDialogShowImage(bool show) {
    if (auto* dialog = getChildByName<AimDialog>("AimDialog")) dialog->showAimImg(show);
}

void GameScene::aimDialogClose() {
    if (auto* dialog = getChildByName<AimDialog>("AimDialog")) dialog->closeDialog();
}

// Opens without looking for an earlier win dialog; resultStep() makes that check before calling.
void GameScene::openWinDialog(int stars, int gold) {
    addToRunning(WinDialog::create(levelId, stars, score, gold, 100, giftNum, effects, 0.0f));
}

void GameScene::openLevelUpDialog() {
    velk::Scene* running = runningScene();
    // Leaving here, before the loop, keeps the pop-ups untouched when no new dialog will open.
    if (running == nullptr || running->getChildByName("LevelUpDialog") != nullptr) return;
    for (const char* name : {"combos", "package"}) {
        velk::Node* popUp = bg != nullptr ? bg->getChildByName(name) : nullptr;
        if (popUp == nullptr) continue;
        // Hiding alone would leave the rising action running on the invisible node.
        popUp->stopAllActions();
        popUp->setVisible(false);
    }
    // notifyWinEnd() fills result before calling, so the level shown is the one just recorded.
    if (LevelUpDialog* dialog = LevelUpDialog::create(result.playerLevel, this)) running->addChild(dialog);
}

void GameScene::openFailDialog() { addToRunning(FailDialog::create(levelId, 0.5f)); }

void GameScene::openLoseDialog() { addToRunning(LoseDialog::create(levelId, giftNum, 0.0f)); }

void GameScene::openCompleteDialog() {
    CompleteDialog* banner = CompleteDialog::create(levelId);
    // Without the banner nobody would hand over to the next stage.
    if (banner == nullptr) {
        startLevelUp();
        return;
    }
    // Drawn above the other dialogs added here, which use z 0.
    addToRunning(banner, 1000);
}

void GameScene::openRestartDialog() { addToRunning(RestartDialog::create(levelId, mode, 0.0f)); }
