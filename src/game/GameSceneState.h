#pragma once

// Where the game layer is in its level: the flow compares the values, so their order matters
// (2 is not used).

enum GameSceneState : int {
    STATE_NONE = 0,
    STATE_PREPARED = 1,
    STATE_PLAYING = 3,
    STATE_FAILING = 4,
    STATE_OVER = 5,
    STATE_STAGE_UP = 6,
};
