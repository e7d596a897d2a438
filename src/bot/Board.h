#pragma once

// What a player sees of a level at one moment, read from the running game layer: each chain as a
// model with the means to put its steps on screen, each shooter's balls, the aim with the time or
// shots left, and the skill buttons. The bot decides from this and nothing else. The pointers
// are valid for the frame the board was read in.

#include "bot/ChainModel.h"

#include "engine/core/Types.h"

#include <vector>

class GameLine;
class GameScene;

struct LineView {
    GameLine* line = nullptr;
    ChainModel chain;
    // Steps per second of the steady push now (the slow-down and the hole's half speed included).
    float stepsPerSecond = 0.0f;
    int combo = 0;
    bool slowed = false;  // the slow-down skill is on
    // Only the steady push moves the chain: no roll-in, slide, gap closure or knock-back.
    bool settled = true;

    velk::Vec2 worldAt(int step) const;
    // A ball on this step cannot be hit or aimed at: just entering, or under an overlap sprite.
    bool unhittableAt(int step) const;
    // Seconds until the head reaches the hole at today's speed.
    float secondsLeft() const;
};

struct ShooterView {
    velk::Vec2 start;        // where its current ball leaves from
    velk::Vec2 swapAt;       // the tap that swaps its balls
    std::vector<int> queue;  // ball types, current first; no entry for an empty slot
    int skill = 0;           // carried by the current ball
    bool shotLocked = false;
    bool swapLocked = false;
};

struct AimView {
    bool endless = false;
    int winType = 0;
    int winNum = 0;
    int progress = 0;        // balls towards a crush aim, waves started towards a wave aim
    int colour = 0;          // the colour a colour aim counts, else 0
    float timeLeft = -1.0f;  // timed levels only
    int shotsLeft = -1;      // shot-limited levels only
    int score = 0;
    int targetScore = 0;  // endless stage
};

struct SkillButton {
    int id = 0;
    bool ready = false;
    velk::Vec2 at;
};

struct Board {
    std::vector<LineView> lines;
    std::vector<ShooterView> shooters;
    AimView aim;
    std::vector<SkillButton> skills;
    velk::Rect screen;  // the visible window
    // Places a tap must not land on: the buttons of the game layer and the shooters themselves.
    std::vector<velk::Rect> keepOut;
    bool flying = false;

    static Board read(GameScene& game);
    bool settled() const;
    // Which shooter a touch at p drives.
    int shooterFor(const velk::Vec2& p) const;
    // A tap that fires shooter `s` along `direction` (from its ball), or false when every point
    // of that ray up to `reach` is taken by a button or the other shooter's half.
    bool tapFor(int s, const velk::Vec2& direction, float reach, velk::Vec2& tap) const;
    // A ball of the chain that can be hit right now.
    bool anyTarget() const;
};
