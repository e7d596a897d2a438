#pragma once

// How a level is played: a chapter level from the level table, or a stage of the endless run.
// Shared by the chains, the game layer, its dialogs and the screens that start a game.

enum Game_Mode : int {
    MODE_LEVEL = 0,
    MODE_ENDLESS = 1,
};
