#pragma once

// The chain's rules as plain functions over its balls' steps and colours, listed head first
// (index 0 is the ball nearest the hole): the match rule of a crush, and the step arithmetic of
// pushing, pulling and rolling. GameLine runs them on a snapshot of its balls and keeps the
// scene's side effects (sounds, armatures, reports to the game layer); tests check them on plain
// data.

#include "chain/BallTypes.h"

#include <cstddef>
#include <vector>

struct ChainBall {
    int step = 0;
    Ball_Type type = BALL_NONE;
};

namespace ChainRules {

// Touching balls sit this many steps apart.
constexpr int kSpacing = 60;
// Balls still being moved apart count as touching when matching.
constexpr int kMatchTouch = 62;
// Balls on these steps or lower are entering (or behind the start): they cannot be hit.
constexpr int kEnteringSteps = 30;
// What the fast roll-in moves a frame: 1400 steps a second at its fixed 0.02 s a frame.
constexpr int kHurrySteps = 28;

// ---- Matching ----

// a and b match when either is the wildcard or both have one colour.
bool canCrush(Ball_Type a, Ball_Type b);
bool touchForMatch(int stepA, int stepB);

// The group a crush at one ball finds: the balls in the order the crush visits them (the ball
// itself first, except for a wildcard joining a coloured side), and the first ball beyond the
// group towards the head (ahead) and towards the tail (behind), -1 where there is none.
struct Match {
    std::vector<size_t> group;
    int ahead = -1;
    int behind = -1;
    // Three or more balls are crushed.
    bool found() const { return group.size() >= 3; }
};
Match findMatch(const std::vector<ChainBall>& chain, size_t ball);

// Points of a crush of [crushed] balls (ice that only broke does not count) at the line's combo
// count, and the bonus of the n-th chain reaction since the last insertion (n from 1).
int crushPoints(int crushed, int comboCount);
int doubleHitPoints(int n);

// ---- Steps ----

// Whole steps out of a carried fraction; the fraction stays.
int takeWholeSteps(float& remainder);

// The steady push in steps per second: half the line's speed under the slow-down skill and
// within 300 steps of the hole (never halved twice).
float pushSpeed(float speed, bool slowed, int stepsToHole);
// The fast roll-in in steps per second once [rolledIn] balls have rolled in.
float rollInSpeed(int rolledIn, float decrement);

// A push of the ball at [from] by n steps moves it and the touching run in front of it (towards
// the head); a pull moves it and the touching run behind it. Neighbours up to 60 apart touch,
// and those nearer than 60 are set exactly 60 apart first. The new steps are written to [steps];
// the moved indices are answered, [from] first.
std::vector<size_t> pushRun(std::vector<int>& steps, size_t from, int n);
std::vector<size_t> pullRun(std::vector<int>& steps, size_t from, int n);
// The same into [moved], whose room is kept from call to call.
void pushRun(std::vector<int>& steps, size_t from, int n, std::vector<size_t>& moved);
void pullRun(std::vector<int>& steps, size_t from, int n, std::vector<size_t>& moved);

// The steps the front piece of a closing gap moves back this frame: 10 a frame (the fraction
// carried in [remainder]) while the gap is 62 or more, the rest of it below that, 0 once the
// pieces touch (60 apart or less).
int closeGapStep(int gap, float& remainder);

// Knock-back distance of a rollback kind: 1 after a closure without a group (two balls), 2 for
// the balls behind a crushed group (one ball), 3 a revive; 0 for any other kind.
int rollbackDistance(int kind);

}  // namespace ChainRules
