#include "chain/ChainRules.h"

#include <cstdlib>
#include <initializer_list>

namespace ChainRules {

bool canCrush(Ball_Type a, Ball_Type b) { return a == BALL_WILD || b == BALL_WILD || a == b; }

bool touchForMatch(int stepA, int stepB) { return std::abs(stepA - stepB) <= kMatchTouch; }

namespace {

// The chain by index as the match rule walks it: neighbours towards the head (lower index) or
// the tail, -1 past either end.
struct Walk {
    const std::vector<ChainBall>& chain;

    int neighbour(int i, bool towardsHead) const {
        const int n = towardsHead ? i - 1 : i + 1;
        return n >= 0 && n < static_cast<int>(chain.size()) ? n : -1;
    }
    const ChainBall& at(int i) const { return chain[static_cast<size_t>(i)]; }
    bool touching(int a, int b) const { return touchForMatch(at(a).step, at(b).step); }
    bool matches(int a, int b) const { return canCrush(at(a).type, at(b).type); }
    bool wild(int i) const { return at(i).type == BALL_WILD; }
};

// A coloured ball: towards the tail, then towards the head, while the balls touch and match;
// the ball that stops a walk is the one beyond the group on that side.
void colouredGroup(const Walk& w, int self, std::vector<int>& group, Match& match) {
    for (bool towardsHead : {false, true}) {
        int& stop = towardsHead ? match.ahead : match.behind;
        int c = self;
        for (int n = w.neighbour(c, towardsHead); n != -1; n = w.neighbour(c, towardsHead)) {
            if (!w.touching(c, n) || !w.matches(c, n) || !w.matches(n, self)) {
                stop = n;
                break;
            }
            group.push_back(n);
            c = n;
        }
    }
}

// The touching wildcards on one side of a wildcard join the group; answers the first coloured
// ball beyond them that touches (-1 for none) and sets [stop] to the ball beyond the group.
int wildSide(const Walk& w, int self, bool towardsHead, std::vector<int>& group, int& stop) {
    int x = w.neighbour(self, towardsHead);
    if (x == -1) return -1;
    stop = x;
    if (!w.touching(x, self)) return -1;
    if (w.wild(x)) stop = -1;
    while (x != -1 && w.wild(x)) {
        group.push_back(x);
        const int q = w.neighbour(x, towardsHead);
        if (q != -1 && !w.touching(x, q)) stop = q;
        x = q != -1 && w.touching(x, q) ? q : -1;
    }
    return x;
}

// The run of matching touching balls from a start, away from the wildcard.
std::vector<int> runFrom(const Walk& w, int from, bool towardsHead) {
    std::vector<int> out;
    if (from == -1) return out;
    out.push_back(from);
    for (int n = w.neighbour(from, towardsHead); n != -1; n = w.neighbour(n, towardsHead)) {
        const int c = out.back();
        if (!w.touching(c, n) || !w.matches(c, n) || !w.matches(from, n)) break;
        out.push_back(n);
    }
    return out;
}

// A wildcard: the touching wildcards on each side and the first coloured ball beyond them (a in
// front, b behind); then the side that can make a group joins, or both when a and b match.
void wildGroup(const Walk& w, int self, std::vector<int>& group, Match& match) {
    const int a = wildSide(w, self, true, group, match.ahead);
    const int b = wildSide(w, self, false, group, match.behind);
    const std::vector<int> l1 = runFrom(w, a, true);
    const std::vector<int> l2 = runFrom(w, b, false);
    const std::vector<int> wilds = group;
    auto join = [&](std::initializer_list<const std::vector<int>*> runs) {
        group.clear();
        for (const std::vector<int>* r : runs) group.insert(group.end(), r->begin(), r->end());
        group.insert(group.end(), wilds.begin(), wilds.end());
    };
    if (a != -1 && b != -1 && w.matches(a, b)) {
        join({&l2, &l1});
        match.ahead = w.neighbour(l1.back(), true);
        match.behind = w.neighbour(l2.back(), false);
    } else if (!l1.empty() && (l1.size() > 1 || wilds.size() >= 2)) {
        join({&l1});
        match.ahead = w.neighbour(l1.back(), true);
    } else if (!l2.empty()) {
        join({&l2});
        match.behind = w.neighbour(l2.back(), false);
    }
}

}  // namespace

Match findMatch(const std::vector<ChainBall>& chain, size_t ball) {
    Match match;
    if (ball >= chain.size()) return match;
    const Walk walk{chain};
    const int self = static_cast<int>(ball);
    std::vector<int> group{self};
    if (walk.wild(self)) {
        wildGroup(walk, self, group, match);
    } else {
        colouredGroup(walk, self, group, match);
    }
    match.group.assign(group.begin(), group.end());
    return match;
}

int crushPoints(int crushed, int comboCount) { return crushed * (comboCount * 5 + 10); }

int doubleHitPoints(int n) { return n * 10; }

int takeWholeSteps(float& remainder) {
    if (remainder < 1.0f) return 0;
    const int n = static_cast<int>(remainder);
    remainder -= static_cast<float>(n);
    return n;
}

float pushSpeed(float speed, bool slowed, int stepsToHole) {
    return slowed || stepsToHole <= 300 ? speed / 2.0f : speed;
}

float rollInSpeed(int rolledIn, float decrement) {
    return 1400.0f - static_cast<float>(rolledIn) * decrement;
}

namespace {

// The run from [from] one way: each touching neighbour (up to 60 apart) joins, set exactly 60
// from the one before it when nearer; then every member moves by n.
void moveRun(std::vector<int>& steps, size_t from, int n, bool towardsHead, std::vector<size_t>& moved) {
    moved.clear();
    if (from >= steps.size()) return;
    moved.push_back(from);
    const int direction = towardsHead ? 1 : -1;
    for (size_t c = from;;) {
        if (towardsHead ? c == 0 : c + 1 >= steps.size()) break;
        const size_t p = towardsHead ? c - 1 : c + 1;
        const int diff = std::abs(steps[c] - steps[p]);
        if (diff > kSpacing) break;
        moved.push_back(p);
        if (diff < kSpacing) steps[p] = steps[c] + direction * kSpacing;
        c = p;
    }
    for (size_t i : moved) steps[i] += n;
}

}  // namespace

void pushRun(std::vector<int>& steps, size_t from, int n, std::vector<size_t>& moved) {
    moveRun(steps, from, n, true, moved);
}

void pullRun(std::vector<int>& steps, size_t from, int n, std::vector<size_t>& moved) {
    moveRun(steps, from, n, false, moved);
}

std::vector<size_t> pushRun(std::vector<int>& steps, size_t from, int n) {
    std::vector<size_t> moved;
    pushRun(steps, from, n, moved);
    return moved;
}

std::vector<size_t> pullRun(std::vector<int>& steps, size_t from, int n) {
    std::vector<size_t> moved;
    pullRun(steps, from, n, moved);
    return moved;
}

int closeGapStep(int gap, float& remainder) {
    if (gap >= kMatchTouch) {
        remainder += 10.0f;
        return takeWholeSteps(remainder);
    }
    return gap > kSpacing ? gap - kSpacing : 0;
}

int rollbackDistance(int kind) {
    switch (kind) {
    case 1: return 2 * kSpacing;
    case 2: return kSpacing;
    case 3: return 1200;
    default: return 0;
    }
}

}  // namespace ChainRules
