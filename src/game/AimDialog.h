#pragma once

// The level's intro card: the aim (a ball colour or an aim picture with its number) of a
// chapter level, or the target score of an endless stage. It has no buttons; the game's intro
// takes the aim image out of it and closes it.

#include "dialog/BaseDialog.h"
#include "game/GameScene.h"

#include <vector>

class AimDialog : public BaseDialog {
public:
    static AimDialog* create(int level, Game_Mode mode, const std::vector<int>& effects, float delay);
    using BaseDialog::init;
    bool init(int level, Game_Mode mode, const std::vector<int>& effects, float delay);

    // The aim image widget (null when the layout lacks it).
    velk::Widget* getAimImage() const { return aimImage; }
    // The aim image's position in world coordinates.
    velk::Vec2 getAimPos() const;
    void showAimImg(bool show);

    // The number the card shows for a level with these effects.
    static int aimNumber(int level, const std::vector<int>& effects);

protected:
    friend class BaseDialog;  // its factory constructs
    AimDialog() = default;

private:
    int level = 0;
    Game_Mode mode = MODE_LEVEL;
    velk::Widget* aimImage = nullptr;  // a child of the panel until the intro takes it
};
