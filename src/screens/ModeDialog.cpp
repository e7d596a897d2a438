/*
 * Builds the endless-mode dialog from its layout and handles its play and close buttons. init sets
 * fonts, writes the best level and attaches the touch handlers, passing over widgets the layout
 * lacks. The play handler works once, guarded by leaving: it either takes lives and pushes a game,
 * or puts the lives dialog on the running scene. Both ways end in closeDialog.
 */
#include "screens/ModeDialog.h"

#include "config/formatTableText.h"
#include "config/getFixedText.h"
#include "dialog/AddLoveDialog.h"
#include "dialog/DialogLayout.h"
#include "dialog/GameStarter.h"
#include "dialog/LayoutLookup.h"
#include "platform/AudioUtil.h"
#include "progress/UserData.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"

#include <cstdio>
#include <new>

namespace {

const char* const kLayout = "UI/ModeDialog.csb";
const char* const kFont = "ARLRDBD_0.TTF";

}  // namespace

ModeDialog* ModeDialog::create(float delay) { return createDialog<ModeDialog>(delay); }

bool ModeDialog::init(float delay_) {
    if (!BaseDialog::init(delay_)) return false;
    setName("ModeDialog");
    // Still a success: without its layout the dialog exists but has no texts or buttons to fill.
    if (!loadRoot(kLayout) || panel == nullptr) return true;

    for (const char* path : {"title", "endlessback/worldbest", "endlessback/mybest", "endlessback/icon/label",
                             "endlessback/btn_play/label", "coming/label"}) {
        if (auto* text = LayoutLookup::get<velk::Text>(panel, path, kLayout)) text->setFontName(kFont);
    }
    // Looked up again although the loop above already set its font, because this text alone gets
    // its content here.
    if (auto* best = LayoutLookup::get<velk::Text>(panel, "endlessback/mybest", kLayout)) {
        best->setString(formatTableText(getFixedText(952, "My best: Lv %d"),
                                        {UserData::CreateInstance()->getEndlessBestLv()}));
    }
    if (auto* close = LayoutLookup::get<velk::Widget>(panel, "btn_close", kLayout))
        close->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { closeTouchDown(s, t); });
    if (auto* play = LayoutLookup::get<velk::Widget>(panel, "endlessback/btn_play", kLayout))
        play->addTouchEventListener(
            [this](velk::Ref* s, velk::Widget::TouchEventType t) { endlessTouch(s, t); });
    return true;
}

void ModeDialog::endlessTouch(velk::Ref*, velk::Widget::TouchEventType type) {
    // The dialog stays touchable while it shrinks away; a second tap must not start a second run.
    if (type != velk::Widget::TouchEventType::ENDED || leaving) return;
    // Set before either branch, so it also blocks a second lives dialog.
    leaving = true;
    UserData* user = UserData::CreateInstance();
    // Tested first, so useLove runs only when both lives are there to take.
    if (user->hasLove(2)) {
        user->useLove(2);
        if (AudioUtil* audio = AudioUtil::getInstance()) audio->stopSoundBackground();
        // A run that cannot be built gives the lives back rather than taking them for nothing.
        if (!GameStarter::pushGame(1, MODE_ENDLESS, {}, GameStarter::equippedSkills()))
            user->addLoveWithOutLimit(2);
        closeDialog();
        return;
    }
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    AddLoveDialog* lives = AddLoveDialog::create(MODE_ENDLESS, 0, {}, {}, 0.0f);
    // Added to the scene, not to this dialog, which closes on the next line and would take a child
    // with it.
    if (running != nullptr && lives != nullptr) running->addChild(lives);
    closeDialog();
}

void ModeDialog::closeTouchDown(velk::Ref*, velk::Widget::TouchEventType type) {
    if (type != velk::Widget::TouchEventType::ENDED) return;
    closeDialog();
}
