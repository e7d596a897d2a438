#pragma once

// Watches a run frame by frame and fills its RunReport. It follows the first level or endless
// run that plays (the game layer named "GameScene" of the running scene); later games, a retry
// or the next level, do not change the report. Call observe() once after every frame, from the
// first frame on; read report() before the engine is reset.

#include "game/RunReport.h"

#include "engine/core/Ref.h"

#include <cstdint>
#include <optional>

class GameScene;

class RunReporter {
public:
    explicit RunReporter(std::optional<uint32_t> seed);
    ~RunReporter();
    RunReporter(const RunReporter&) = delete;
    RunReporter& operator=(const RunReporter&) = delete;

    void observe();
    // True once nothing can change the report any more: a won level's bonus is counted in, a
    // lost level or endless run is over, or the game has left the screen.
    bool isOver() const;
    // The report as things stand now, with the hash of the present state.
    RunReport report() const;

private:
    bool isDecided() const;

    std::optional<uint32_t> _seed;
    velk::RefPtr<GameScene> _game;
    int64_t _frames = 0;
    int64_t _framesToResult = 0;
    int _firstLevel = 0;
    int _lastShots = 0;
    float _lastShotTime = 0.0f;
    float _longestGap = 0.0f;
    bool _decided = false;
    bool _left = false;
};
