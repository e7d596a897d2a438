// The dialogs the level opens, and the intro's aim card taken from the aim dialog.
// The in-game dialogs are written alongside this scene; until one of them is in the tree, its
// moment is logged and skipped (the intro then starts the lines at once).

#include "game/GameScene.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/services/Log.h"

#if __has_include("game/AimDialog.h")
#include "game/AimDialog.h"
#define VELK_HAS_AIM_DIALOG 1
#endif
#if __has_include("game/WinDialog.h")
#include "game/WinDialog.h"
#define VELK_HAS_WIN_DIALOG 1
#endif
#if __has_include("game/FailDialog.h")
#include "game/FailDialog.h"
#define VELK_HAS_FAIL_DIALOG 1
#endif
#if __has_include("game/LoseDialog.h")
#include "game/LoseDialog.h"
#define VELK_HAS_LOSE_DIALOG 1
#endif
#if __has_include("game/CompleteDialog.h")
#include "game/CompleteDialog.h"
#define VELK_HAS_COMPLETE_DIALOG 1
#endif
#if __has_include("game/RestartDialog.h")
#include "game/RestartDialog.h"
#define VELK_HAS_RESTART_DIALOG 1
#endif

namespace {

velk::Scene* runningScene() { return velk::Director::getInstance()->getRunningScene(); }

void addToRunning(velk::Node* dialog, int z = 0) {
    velk::Scene* running = runningScene();
    if (dialog != nullptr && running != nullptr) running->addChild(dialog, z);
}

}  // namespace

void GameScene::openAimDialog() {
#ifdef VELK_HAS_AIM_DIALOG
    if (AimDialog* dialog = AimDialog::create(levelId, mode, effects, 0.0f)) addChild(dialog);
#endif
}

velk::Widget* GameScene::aimDialogImage() const {
#ifdef VELK_HAS_AIM_DIALOG
    if (auto* dialog = getChildByName<AimDialog>("AimDialog")) return dialog->getAimImage();
#endif
    return nullptr;
}

velk::Vec2 GameScene::aimDialogPos() const {
#ifdef VELK_HAS_AIM_DIALOG
    if (auto* dialog = getChildByName<AimDialog>("AimDialog")) return dialog->getAimPos();
#endif
    return velk::Vec2::ZERO;
}

void GameScene::aimDialogShowImage(bool show) {
#ifdef VELK_HAS_AIM_DIALOG
    if (auto* dialog = getChildByName<AimDialog>("AimDialog")) dialog->showAimImg(show);
#else
    (void)show;
#endif
}

void GameScene::aimDialogClose() {
#ifdef VELK_HAS_AIM_DIALOG
    if (auto* dialog = getChildByName<AimDialog>("AimDialog")) dialog->closeDialog();
#endif
}

void GameScene::openWinDialog(int stars, int gold) {
#ifdef VELK_HAS_WIN_DIALOG
    addToRunning(WinDialog::create(levelId, stars, score, gold, 100, giftNum, effects, 0.0f));
#else
    velk::logWarning("level %d won with %d stars and %d gold; no win dialog yet", levelId, stars, gold);
#endif
}

void GameScene::openFailDialog() {
#ifdef VELK_HAS_FAIL_DIALOG
    addToRunning(FailDialog::create(levelId, 0.5f));
#else
    velk::logWarning("level %d lost; no fail dialog yet", levelId);
#endif
}

void GameScene::openLoseDialog() {
#ifdef VELK_HAS_LOSE_DIALOG
    addToRunning(LoseDialog::create(levelId, giftNum, 0.0f));
#else
    velk::logWarning("endless run over at stage %d; no endless-over dialog yet", levelId);
#endif
}

void GameScene::openCompleteDialog() {
#ifdef VELK_HAS_COMPLETE_DIALOG
    addToRunning(CompleteDialog::create(levelId), 1000);
#else
    // Without the banner nobody would hand over to the next stage.
    startLevelUp();
#endif
}

void GameScene::openRestartDialog() {
#ifdef VELK_HAS_RESTART_DIALOG
    addToRunning(RestartDialog::create(levelId, mode, 0.0f));
#endif
}
