#pragma once

// The win dialog of a chapter level: stars earned (popping in one by one with their sounds),
// score and best, the star gold and experience, a tip, and the replay and next buttons, which
// lead back to the level map and reopen a start dialog there. It shows a result the game has
// already saved (LevelResult); only the gift gold is its own: gift balls collected in the level
// are turned into gold by the gift package overlay 2.5 s after the dialog opens, and the buttons
// wait for it.

#include "game/GiftPackageDialog.h"

#include <vector>

class WinDialog : public GiftPackageDialog {
public:
    static constexpr float kGiftDelay = 2.5f;

    static WinDialog* create(int level, int stars, int score, int gold, int exp, int gifts,
                             const std::vector<int>& effects, float delay);
    using BaseDialog::init;
    bool init(int level, int stars, int score, int gold, int exp, int gifts, const std::vector<int>& effects,
              float delay);

    // The panel pops in, then the stars follow.
    void showDialog() override;
    void showDialogCallFun();

    // Buttons
    void replayTouch();
    void nextTouch();

    int getLevel() const { return level; }
    int getStars() const { return stars; }
    int getExpShown() const { return expShown; }

protected:
    friend class BaseDialog;  // its factory constructs
    WinDialog() = default;

private:
    void showTexts();
    void showTip();

    int level = 0;
    int stars = 0;
    int score = 0;
    int gold = 0;
    int expShown = 0;
    std::vector<int> effects;
};
