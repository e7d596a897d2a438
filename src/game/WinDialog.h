#pragma once

// The win dialog of a chapter level: stars earned (popping in one by one with their sounds),
// score and best, the star gold (credited at once) and experience, a tip, and the replay and
// next buttons, which lead back to the level map and reopen a start dialog there. Winning the
// last level of certain chapters opens the chapter group that follows. Gift balls collected in
// the level are turned into gold by the gift package overlay 2.5 s after the dialog opens; the
// buttons wait for it.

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

    // The chapter group a won level opens: the chapter whose lock decides it (0 for none) and
    // the chapters unlocked with it.
    struct ChapterGroup {
        int first = 0;
        std::vector<int> chapters;
    };
    static ChapterGroup chapterGroupFor(int level);

protected:
    friend class BaseDialog;  // its factory constructs
    WinDialog() = default;

private:
    void keepRecords(int gifts);
    void showTexts();
    void showTip();
    void unlockChapters();

    int level = 0;
    int stars = 0;
    int score = 0;
    int gold = 0;
    int expShown = 0;
    std::vector<int> effects;
};
