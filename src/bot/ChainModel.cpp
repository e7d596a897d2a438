/*
 * Plays a shot forward on a list of balls ordered head first, so steps fall as the index rises.
 * play links the shot in with insert, which answers its index, and hands that index to resolve for
 * crushes or to convert for recolouring. Moves are worked out by ChainRules on a copied list of
 * steps and written back through setSteps. These calls change the model in place, so a caller that
 * wants to try several shots needs a fresh copy for each; room and pairs only read it.
 */
#include "bot/ChainModel.h"

#include "chain/ChainRules.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kWild = BALL_WILD;
constexpr int kIce = EFFECT_ICE;
constexpr int kGift = EFFECT_GIFT;
constexpr int kBallSteps = ChainRules::kSpacing;
constexpr int kMatchTouch = ChainRules::kMatchTouch;

}  // namespace

bool ChainModel::matches(int a, int b) {
    return ChainRules::canCrush(static_cast<Ball_Type>(a), static_cast<Ball_Type>(b));
}

bool ChainModel::touching(size_t a, size_t b) const {
    return ChainRules::touchForMatch(balls[a].step, balls[b].step);
}

// The range starts as the ball itself, so a ball without a match gives a group of size 1. The
// matched indices are reduced to their lowest and highest, so their order does not matter.
ChainModel::Group ChainModel::groupAround(size_t i) const {
    std::vector<ChainBall> chain;
    chain.reserve(balls.size());
    for (const ModelBall& b : balls) chain.push_back({b.step, static_cast<Ball_Type>(b.type)});
    const ChainRules::Match match = ChainRules::findMatch(chain, i);
    Group g;
    g.first = g.last = i;
    for (size_t k : match.group) {
        g.first = std::min(g.first, k);
        g.last = std::max(g.last, k);
    }
    g.ahead = match.ahead < 0 ? kNone : static_cast<size_t>(match.ahead);
    g.behind = match.behind < 0 ? kNone : static_cast<size_t>(match.behind);
    return g;
}

std::vector<int> ChainModel::steps() const {
    std::vector<int> out;
    out.reserve(balls.size());
    for (const ModelBall& b : balls) out.push_back(b.step);
    return out;
}

void ChainModel::setSteps(const std::vector<int>& steps) {
    for (size_t k = 0; k < balls.size() && k < steps.size(); ++k) balls[k].step = steps[k];
}

// The flag picks which touching neighbours come along, the lower indices or the higher ones; the
// sign of delta picks the way they move, positive being towards the hole. An index past the end
// does nothing.
void ChainModel::shiftPiece(size_t i, bool towardsHead, int delta) {
    if (i >= balls.size() || delta == 0) return;
    std::vector<int> s = steps();
    if (towardsHead) ChainRules::pushRun(s, i, delta);
    else ChainRules::pullRun(s, i, delta);
    setSteps(s);
}

// `hit` must be a valid index. The pieces are moved before the shot enters the list, because both
// shifts use indices of the list without it.
size_t ChainModel::insert(size_t hit, bool front, int type) {
    ModelBall shot;
    shot.type = type;
    const int a = balls[hit].step;
    // The slide leaves each neighbour exactly one ball from the shot, moving the balls that touch
    // it along: the piece in front forward, the piece behind back.
    if (front) {
        // If a ball took 40 steps, a hit at 200 would put the shot at 220. A neighbour ahead at
        // 240 is too close and moves to 260 with its piece, and the hit ball goes back to 180. A
        // neighbour a full ball or more from the shot stays put.
        shot.step = a + kBallSteps / 2;
        if (hit > 0 && std::abs(balls[hit - 1].step - shot.step) < kBallSteps)
            shiftPiece(hit - 1, true, shot.step + kBallSteps - balls[hit - 1].step);
        shiftPiece(hit, false, shot.step - kBallSteps - a);
        balls.insert(balls.begin() + static_cast<long>(hit), shot);
        return hit;
    }
    // The mirror case: the shot lands half a ball behind, and the hit ball moves forward with the
    // run touching it.
    shot.step = a - kBallSteps / 2;
    if (hit + 1 < balls.size() && std::abs(balls[hit + 1].step - shot.step) < kBallSteps)
        shiftPiece(hit + 1, false, shot.step - kBallSteps - balls[hit + 1].step);
    shiftPiece(hit, true, shot.step + kBallSteps - a);
    balls.insert(balls.begin() + static_cast<long>(hit) + 1, shot);
    return hit + 1;
}

// The types must be equal, so a wildcard does not close on another colour. The front piece moves
// back and the rear one stays: with a ball of 40 steps, 300 and 200 become 240 and 200. Balls of
// one colour that already touch also answer true.
bool ChainModel::closeGap(size_t front) {
    if (front + 1 >= balls.size() || balls[front].type != balls[front + 1].type) return false;
    int gap = balls[front].step - balls[front + 1].step;
    if (gap > kBallSteps) shiftPiece(front, true, kBallSteps - gap);
    return true;
}

// Each turn looks for a group of three around `at`. Before the first crush one gap may be closed
// to complete a group; after a crush the loop goes on only if the closing gap makes a new group.
ShotOutcome ChainModel::resolve(size_t index, int combo, bool closures) {
    ShotOutcome out;
    size_t at = index;
    bool reaction = false;
    bool first = true;
    while (at < balls.size()) {
        Group g = groupAround(at);
        if (g.size() < 3) {
            // A shot that ends a piece pulls in the ball across the gap when it has its colour.
            if (!first || !closures) break;
            first = false;
            auto gapAt = [this](size_t f) {
                return f + 1 < balls.size() && balls[f].type == balls[f + 1].type &&
                       balls[f].step - balls[f + 1].step > kMatchTouch - 1;
            };
            // The gap ahead is tried first. With two reds beyond it and a red shot, the front
            // piece is pulled back and the next turn finds a group of three. `at` steps onto the
            // ball that was pulled in.
            if (at > 0 && gapAt(at - 1)) {
                closeGap(at - 1);
                --at;
                continue;
            }
            if (gapAt(at)) {
                closeGap(at);
                continue;
            }
            break;
        }
        first = false;
        int crushedHere = 0;
        std::vector<ModelBall> kept;
        kept.reserve(balls.size());
        // Iced balls in the group stay and are not counted: three balls with one iced crush two,
        // and points are given for two.
        for (size_t k = 0; k < balls.size(); ++k) {
            ModelBall& b = balls[k];
            if (k < g.first || k > g.last) {
                kept.push_back(b);
                continue;
            }
            if (b.effect == kIce) {
                // Ice takes the hit: the ball stays without it.
                b.effect = 0;
                ++out.iceBroken;
                kept.push_back(b);
                continue;
            }
            ++crushedHere;
            if (b.type >= 0 && b.type < static_cast<int>(out.crushedByType.size()))
                ++out.crushedByType[b.type];
            if (b.effect == kGift) ++out.gifts;
        }
        out.crushed += crushedHere;
        // The combo rises after the points are worked out, so the first crush uses the count
        // passed in and a reaction uses one more.
        out.points += ChainRules::crushPoints(crushedHere, combo);
        ++combo;
        if (reaction) {
            ++out.reactions;
            out.points += ChainRules::doubleHitPoints(out.reactions);
        }
        // This is decided on the old list, before the swap makes g.behind stale. `ahead` stays
        // valid because balls are removed only behind it: with group 3 to 5 crushed, ball 2 keeps
        // its index and old ball 6 becomes 3. An iced ball that stayed takes that place instead,
        // and closeGap then compares with it.
        const bool attracts = g.ahead != kNone && g.behind != kNone && g.ahead != g.behind &&
                              std::abs(balls[g.ahead].step - balls[g.behind].step) > kMatchTouch - 1 &&
                              balls[g.ahead].type == balls[g.behind].type;
        const size_t ahead = g.ahead;
        balls.swap(kept);
        if (!closures || !attracts || !closeGap(ahead)) break;
        if (groupAround(ahead).size() >= 3) {
            at = ahead;
            reaction = true;
            continue;
        }
        // The joined piece finds no group and recoils two balls from its front.
        size_t front = ahead;
        while (front > 0 && balls[front - 1].step - balls[front].step <= kBallSteps) --front;
        // Starting from the front of the run and shifting towards the tail takes the whole joined
        // piece back.
        shiftPiece(front, false, -ChainRules::rollbackDistance(1));
        break;
    }
    return out;
}

// Nothing is crushed here. A neighbour that already has the colour uses up one of the three places
// without being counted: behind a shot of type 4, the types 4, 2, 5, 1 become 4, 4, 4, 1 and
// recolored is 2. Distance is measured from ball to ball, and a wider gap ends that side.
ShotOutcome ChainModel::convert(size_t index) {
    ShotOutcome out;
    const int t = balls[index].type;
    int d = balls[index].step;
    for (size_t k = index + 1, n = 0; k < balls.size() && n < 3; ++k, ++n) {
        if (std::abs(d - balls[k].step) > 2 * kBallSteps) break;
        if (balls[k].type != t) ++out.recolored;
        balls[k].type = t;
        d = balls[k].step;
    }
    // The front side is measured from the shot again, with three places of its own.
    d = balls[index].step;
    for (size_t k = index, n = 0; k > 0 && n < 3; --k, ++n) {
        if (std::abs(d - balls[k - 1].step) > 2 * kBallSteps) break;
        if (balls[k - 1].type != t) ++out.recolored;
        balls[k - 1].type = t;
        d = balls[k - 1].step;
    }
    return out;
}

ShotOutcome ChainModel::play(size_t hit, bool front, int type, int combo, bool converts, bool closures) {
    size_t at = insert(hit, front, type);
    return converts ? convert(at) : resolve(at, combo, closures);
}

// The empty check also protects the tail index, which would wrap around on an empty list.
void ChainModel::push(int n) {
    if (balls.empty() || n <= 0) return;
    // As the steady push moves it: the tail and the touching run in front of it.
    std::vector<int> s = steps();
    ChainRules::pushRun(s, s.size() - 1, n);
    setSteps(s);
}

// With length 1000, the head at 700, balls of 40 steps and one spacing of 140 between neighbours,
// the room is 300 plus 100, so 400.
int ChainModel::room() const {
    if (balls.empty()) return length;
    int room = length - balls.front().step;
    for (size_t k = 0; k + 1 < balls.size(); ++k) {
        int gap = balls[k].step - balls[k + 1].step;
        if (gap > kBallSteps) room += gap - kBallSteps;
    }
    // A new ball enters at the start and pushes only once it reaches the tail.
    if (feeding && balls.back().step > kBallSteps) room += balls.back().step - kBallSteps;
    return room;
}

// Neighbours are counted, not groups: three touching balls of one colour make two pairs. Wildcards
// are left out.
int ChainModel::pairs() const {
    int count = 0;
    for (size_t k = 0; k + 1 < balls.size(); ++k) {
        if (balls[k].type != kWild && balls[k].type == balls[k + 1].type && touching(k, k + 1)) ++count;
    }
    return count;
}
