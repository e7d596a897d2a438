#pragma once

// What the meta-game dialogs ask of the level map after they change gold, lives, the player
// level or tokens. The map implements it; a dialog finds it as the running scene's child named
// "SectionScene" and skips the refresh when the map is not there (a dialog opened in a level).

#include "engine/core/Types.h"

class SectionRefresh {
public:
    virtual ~SectionRefresh() = default;

    // The map's entering step: music, head bar, menu, tokens, the column and teaching.
    virtual void resume() = 0;
    virtual void updataGold() = 0;
    // The menu badges of daily tasks and achievements; a map without them has nothing to do.
    virtual void updataTips() {}
    // Menu buttons shown for newly unlocked modules, with their badges.
    virtual void updataMenu() {}
    virtual void updataLevel() = 0;
    virtual void updataEggs() = 0;
    virtual void initLove() = 0;
    // World position that flying coins head for.
    virtual velk::Vec2 getGoldPos() const = 0;

    // The level map of the running scene, or null.
    static SectionRefresh* find();
};
