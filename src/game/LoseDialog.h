#pragma once

// The end of an endless run: the stage reached and the best stage, a restart that costs two
// lives (or opens the buy-lives dialog) and the way home. The gift package overlay opens
// 0.5 s after the dialog; until it is collected the restart waits, home does not.

#include "game/GiftPackageDialog.h"

class LoseDialog : public GiftPackageDialog {
public:
    static constexpr float kGiftDelay = 0.5f;
    static constexpr int kRestartLives = 2;

    static LoseDialog* create(int stage, int gifts, float delay);
    using BaseDialog::init;
    bool init(int stage, int gifts, float delay);

    // Buttons
    void replayTouch();
    void homeTouch();

    int getStage() const { return stage; }

protected:
    friend class BaseDialog;  // its factory constructs
    LoseDialog() = default;

private:
    int stage = 0;
    bool restarted = false;
};
