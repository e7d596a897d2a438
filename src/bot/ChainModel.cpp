#include "bot/ChainModel.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kWild = 8;
constexpr int kIce = 1;
constexpr int kGift = 3;
constexpr int kBallSteps = 60;
// Balls still being moved apart count as touching for matching, as in the game.
constexpr int kMatchTouch = 62;

}  // namespace

bool ChainModel::matches(int a, int b) { return a == kWild || b == kWild || a == b; }

bool ChainModel::touching(size_t a, size_t b) const {
    return std::abs(balls[a].step - balls[b].step) <= kMatchTouch;
}

ChainModel::Group ChainModel::groupAround(size_t i) const {
    Group g;
    g.first = g.last = i;
    const size_t n = balls.size();
    auto match = [this](size_t a, size_t b) { return matches(balls[a].type, balls[b].type); };
    auto neighbour = [n](size_t at, bool towardsHead) -> size_t {
        if (towardsHead) return at == 0 ? kNone : at - 1;
        return at + 1 < n ? at + 1 : kNone;
    };

    if (balls[i].type != kWild) {
        for (bool towardsHead : {false, true}) {
            size_t& stop = towardsHead ? g.ahead : g.behind;
            size_t c = i;
            for (size_t next = neighbour(c, towardsHead); next != kNone; next = neighbour(c, towardsHead)) {
                if (!touching(c, next) || !match(c, next) || !match(next, i)) {
                    stop = next;
                    break;
                }
                (towardsHead ? g.first : g.last) = next;
                c = next;
            }
        }
        return g;
    }

    // A wildcard: the touching wildcards on each side belong to it; A and B are the first
    // coloured balls beyond them. It joins both sides when A and B match, else the front side
    // when that alone can make a group, else the back side.
    size_t lo = i, hi = i;
    auto wildSide = [&](bool towardsHead, size_t& stop) -> size_t {
        size_t x = neighbour(i, towardsHead);
        if (x == kNone) return kNone;
        stop = x;
        if (!touching(x, i)) return kNone;
        if (balls[x].type == kWild) stop = kNone;
        while (x != kNone && balls[x].type == kWild) {
            (towardsHead ? lo : hi) = x;
            size_t q = neighbour(x, towardsHead);
            if (q != kNone && !touching(x, q)) stop = q;
            x = (q != kNone && touching(x, q)) ? q : kNone;
        }
        return x;
    };
    size_t a = wildSide(true, g.ahead);
    size_t b = wildSide(false, g.behind);
    // The far end of the run of matching touching balls from `from`, away from the wildcard.
    auto runEnd = [&](size_t from, bool towardsHead, size_t& count) -> size_t {
        count = 0;
        if (from == kNone) return kNone;
        count = 1;
        size_t end = from;
        for (size_t next = neighbour(end, towardsHead); next != kNone; next = neighbour(next, towardsHead)) {
            if (!touching(end, next) || !match(end, next) || !match(from, next)) break;
            end = next;
            ++count;
        }
        return end;
    };
    size_t l1 = 0, l2 = 0;
    size_t frontEnd = runEnd(a, true, l1);
    size_t backEnd = runEnd(b, false, l2);
    const size_t wilds = hi - lo + 1;
    g.first = lo;
    g.last = hi;
    if (a != kNone && b != kNone && match(a, b)) {
        g.first = frontEnd;
        g.last = backEnd;
        g.ahead = neighbour(frontEnd, true);
        g.behind = neighbour(backEnd, false);
    } else if (l1 > 0 && (l1 > 1 || wilds >= 2)) {
        g.first = frontEnd;
        g.ahead = neighbour(frontEnd, true);
    } else if (l2 > 0) {
        g.last = backEnd;
        g.behind = neighbour(backEnd, false);
    }
    return g;
}

void ChainModel::shiftPiece(size_t i, bool towardsHead, int delta) {
    if (i >= balls.size() || delta == 0) return;
    size_t from = i, to = i;
    if (towardsHead) {
        while (from > 0 && balls[from - 1].step - balls[from].step <= kBallSteps) --from;
    } else {
        while (to + 1 < balls.size() && balls[to].step - balls[to + 1].step <= kBallSteps) ++to;
    }
    for (size_t k = from; k <= to; ++k) balls[k].step += delta;
}

size_t ChainModel::insert(size_t hit, bool front, int type) {
    ModelBall shot;
    shot.type = type;
    const int a = balls[hit].step;
    // The slide leaves each neighbour exactly one ball from the shot, moving the balls that touch
    // it along: the piece in front forward, the piece behind back.
    if (front) {
        shot.step = a + kBallSteps / 2;
        if (hit > 0 && std::abs(balls[hit - 1].step - shot.step) < kBallSteps)
            shiftPiece(hit - 1, true, shot.step + kBallSteps - balls[hit - 1].step);
        shiftPiece(hit, false, shot.step - kBallSteps - a);
        balls.insert(balls.begin() + static_cast<long>(hit), shot);
        return hit;
    }
    shot.step = a - kBallSteps / 2;
    if (hit + 1 < balls.size() && std::abs(balls[hit + 1].step - shot.step) < kBallSteps)
        shiftPiece(hit + 1, false, shot.step - kBallSteps - balls[hit + 1].step);
    shiftPiece(hit, true, shot.step + kBallSteps - a);
    balls.insert(balls.begin() + static_cast<long>(hit) + 1, shot);
    return hit + 1;
}

bool ChainModel::closeGap(size_t front) {
    if (front + 1 >= balls.size() || balls[front].type != balls[front + 1].type) return false;
    int gap = balls[front].step - balls[front + 1].step;
    if (gap > kBallSteps) shiftPiece(front, true, kBallSteps - gap);
    return true;
}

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
        out.points += crushedHere * (combo * 5 + 10);
        ++combo;
        if (reaction) {
            ++out.reactions;
            out.points += out.reactions * 10;
        }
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
        shiftPiece(front, false, -2 * kBallSteps);
        break;
    }
    return out;
}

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

void ChainModel::push(int steps) {
    if (balls.empty() || steps <= 0) return;
    size_t from = balls.size() - 1;
    int left = steps;
    while (left > 0) {
        while (from > 0 && balls[from - 1].step - balls[from].step <= kBallSteps) --from;
        int move = left;
        if (from > 0) move = std::min(left, balls[from - 1].step - balls[from].step - kBallSteps);
        for (size_t k = from; k < balls.size(); ++k) balls[k].step += move;
        left -= move;
        if (from == 0) break;
    }
}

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

int ChainModel::pairs() const {
    int count = 0;
    for (size_t k = 0; k + 1 < balls.size(); ++k) {
        if (balls[k].type != kWild && balls[k].type == balls[k + 1].type && touching(k, k + 1)) ++count;
    }
    return count;
}
