#pragma once

// Opened from the pause panel's replay button: restart at the cost of lives (one for a
// chapter level, two for an endless run) or go on playing. Restarting leaves the level in
// every case: a chapter level goes back to the map, which reopens the level's start dialog;
// an endless run starts anew, or, without two lives, the map opens the buy-lives dialog.

#include "dialog/BaseDialog.h"
#include "game/GameScene.h"

class RestartDialog : public BaseDialog {
public:
    // Seconds after the return to the map at which the buy-lives dialog opens there.
    static constexpr float kOverMapDelay = 0.01f;

    static RestartDialog* create(int level, Game_Mode mode, float delay);
    using BaseDialog::init;
    bool init(int level, Game_Mode mode, float delay);

    // Buttons
    void restartTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);
    void resumeTouchDown(velk::Ref* sender, velk::Widget::TouchEventType type);

    int getLevel() const { return level; }
    Game_Mode getMode() const { return mode; }
    // Lives a restart costs in this mode.
    int getCost() const { return mode == MODE_ENDLESS ? 2 : 1; }

protected:
    friend class BaseDialog;  // its factory constructs
    RestartDialog() = default;

private:
    int level = 0;
    Game_Mode mode = MODE_LEVEL;
    bool left = false;
};
