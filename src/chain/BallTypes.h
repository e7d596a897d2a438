#pragma once

// What a ball is, as plain values: its colour, the effect a chain gives it and the skill a
// shooter gives it. The rules over chains (ChainRules) use them without the ball node.

// Colours 1..7; 8 is the wildcard that matches every colour.
enum Ball_Type : int {
    BALL_NONE = 0,
    BALL_CYAN = 1,
    BALL_BLUE = 2,
    BALL_PURPLE = 3,
    BALL_RED = 4,
    BALL_GREEN = 5,
    BALL_ORANGE = 6,
    BALL_YELLOW = 7,
    BALL_WILD = 8,
};

enum Ball_Effect : int {
    EFFECT_NONE = 0,
    EFFECT_ICE = 1,    // the first match only breaks the ice
    EFFECT_WILD = 2,   // the ball becomes the wildcard
    EFFECT_GIFT = 3,   // crushing it collects a gift package
    EFFECT_PLAIN = 4,  // no rule of its own; drawn above plain balls
};

enum GameSkill : int {
    SKILL_NONE = 0,
    SKILL_BURST = 1,
    SKILL_SLOWDOWN = 2,
    SKILL_ROLLBACK = 3,
    SKILL_CONVERT = 4,
    SKILL_LASER = 5,
};
