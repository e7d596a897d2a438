#include "bot/ShotPlanner.h"

#include "chain/GameLine.h"
#include "game/GameScene.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kPerFrame = GameScene::kShotSpeed * kFrame;  // design px a shot flies per frame
constexpr float kTouch = 60.0f;
constexpr int kFlightFrames = 56;
constexpr int kDumpDirections = 24;
constexpr float kSideOffset = 22.0f;  // aiming this far along the path picks the side
constexpr float kTwoPi = 6.28318530718f;

// One chain as it will be over the frames of a flight: steps, screen points and whether each
// ball can be hit, for frames lead .. lead + kFlightFrames.
struct Forecast {
    size_t count = 0;
    std::vector<int> steps;
    std::vector<velk::Vec2> at;
    std::vector<unsigned char> hittable;
    std::vector<ChainModel> models;  // the chain at each frame (steps only differ)

    size_t index(int frame, size_t ball) const { return static_cast<size_t>(frame) * count + ball; }
};

Forecast forecast(const LineView& line, int lead) {
    Forecast f;
    f.count = line.chain.balls.size();
    ChainModel m = line.chain;
    float carried = 0.0f;
    for (int frame = 0; frame < lead + kFlightFrames; ++frame) {
        if (frame >= lead) {
            f.models.push_back(m);
            for (const ModelBall& b : m.balls) {
                f.steps.push_back(b.step);
                f.at.push_back(line.worldAt(b.step));
                f.hittable.push_back(line.unhittableAt(b.step) ? 0 : 1);
            }
        }
        carried += line.stepsPerSecond * kFrame;
        int n = static_cast<int>(carried);
        carried -= static_cast<float>(n);
        m.push(n);
    }
    return f;
}

struct Hit {
    bool found = false;
    int line = -1;
    size_t ball = 0;
    int frame = 0;
    bool front = false;
    velk::Vec2 at;  // the shot ball's centre when it touches
};

// The balls a shot from one shooter could touch, in the order the game tests them: frame, then
// line, then head to tail.
struct Reach {
    struct Candidate {
        int frame;
        int line;
        size_t ball;
    };
    velk::Vec2 start;
    std::vector<Candidate> candidates;
};

Reach reachFrom(const velk::Vec2& start, const std::vector<Forecast>& casts) {
    Reach r;
    r.start = start;
    for (int frame = 0; frame < kFlightFrames; ++frame) {
        const float radius = kPerFrame * static_cast<float>(frame);
        for (size_t l = 0; l < casts.size(); ++l) {
            const Forecast& f = casts[l];
            for (size_t b = 0; b < f.count; ++b) {
                size_t k = f.index(frame, b);
                if (!f.hittable[k]) continue;
                if (std::fabs(f.at[k].distance(start) - radius) >= kTouch) continue;
                r.candidates.push_back({frame, static_cast<int>(l), b});
            }
        }
    }
    return r;
}

Hit fly(const Board& board, const Reach& reach, const std::vector<Forecast>& casts, const velk::Vec2& dir) {
    Hit hit;
    velk::Rect bounds(
        board.screen.origin - velk::Vec2(GameScene::kOffscreenMargin, GameScene::kOffscreenMargin),
        velk::Size(board.screen.size.width + 2 * GameScene::kOffscreenMargin,
                   board.screen.size.height + 2 * GameScene::kOffscreenMargin));
    int exitFrame = kFlightFrames;
    for (int frame = 0; frame < kFlightFrames; ++frame) {
        if (!bounds.containsPoint(reach.start + dir * (kPerFrame * static_cast<float>(frame)))) {
            exitFrame = frame;
            break;
        }
    }
    for (const Reach::Candidate& c : reach.candidates) {
        if (c.frame >= exitFrame) break;
        velk::Vec2 p = reach.start + dir * (kPerFrame * static_cast<float>(c.frame));
        const Forecast& f = casts[static_cast<size_t>(c.line)];
        if (f.at[f.index(c.frame, c.ball)].distance(p) >= kTouch) continue;
        hit.found = true;
        hit.line = c.line;
        hit.ball = c.ball;
        hit.frame = c.frame;
        hit.at = p;
        const LineView& line = board.lines[static_cast<size_t>(c.line)];
        int step = f.steps[f.index(c.frame, c.ball)];
        velk::Vec2 a = line.worldAt(std::min(step + 60, line.chain.length));
        velk::Vec2 b = line.worldAt(std::max(step - 60, 0));
        hit.front = p.distance(a) < p.distance(b);
        return hit;
    }
    return hit;
}

float urgency(const LineView& line) {
    // Calm with twenty seconds or more of room; up to seven times as keen at the hole.
    float seconds = line.secondsLeft();
    return 1.0f + 6.0f * std::max(0.0f, 1.0f - seconds / 20.0f);
}

int remainingAim(const AimView& aim) {
    if (aim.endless) return std::max(0, aim.targetScore - aim.score);
    if (aim.winType <= 7) return std::max(0, aim.winNum - aim.progress);
    return -1;
}

// One candidate: a shot, its value, where it aims, and what it does.
struct Option {
    float value = -1.0e9f;
    int shooter = 0;
    int slot = 0;  // 0 the current ball, 1 the next (swap first)
    velk::Vec2 aim;
    float reach = 0.0f;
    Hit hit;
    ShotOutcome outcome;
    ChainModel after;
    bool dump = false;
};

}  // namespace

float ShotPlanner::score(const Board& board, const LineView& line, const ChainModel& before,
                         const ChainModel& after, const ShotOutcome& o) const {
    const AimView& aim = board.aim;
    float roomBalls = static_cast<float>(after.room() - before.room()) / 60.0f;
    float v = urgency(line) * roomBalls;
    int counted = 0;
    if (aim.endless) {
        v += static_cast<float>(o.points) / 40.0f;
    } else if (aim.winType == 0) {
        counted = o.crushed;
        v += static_cast<float>(o.crushed);
    } else if (aim.colour > 0) {
        counted = o.crushedByType[static_cast<size_t>(aim.colour)];
        v += 2.5f * static_cast<float>(counted);
    } else {
        v += 0.5f * static_cast<float>(o.crushed);
    }
    int left = remainingAim(aim);
    if (left > 0 && ((aim.endless && o.points >= left) || (!aim.endless && counted >= left))) v += 20.0f;
    v += static_cast<float>(o.points) / 100.0f;
    v += 0.8f * static_cast<float>(o.gifts) + 0.3f * static_cast<float>(o.iceBroken);
    v += 0.6f * static_cast<float>(after.pairs() - before.pairs());
    v += 0.4f * static_cast<float>(o.recolored);
    return v;
}

Plan ShotPlanner::plan(const Board& board, float lead, bool maySwap) const {
    Plan none;
    if (board.shooters.empty() || board.lines.empty()) return none;
    const int leadFrames = std::max(0, static_cast<int>(std::lround(lead * 60.0f)));
    std::vector<Forecast> casts;
    casts.reserve(board.lines.size());
    for (const LineView& l : board.lines) casts.push_back(forecast(l, leadFrames));

    const int depth = profile.lookAheadDepth;
    // (line, ball) pairs some aim reaches: where a later shot can go too.
    std::vector<std::vector<unsigned char>> reachable(board.lines.size());
    for (size_t l = 0; l < board.lines.size(); ++l) reachable[l].assign(casts[l].count, 0);

    auto outcomeFor = [&](const Hit& hit, int type, bool converts, ChainModel& after) {
        const LineView& line = board.lines[static_cast<size_t>(hit.line)];
        after = casts[static_cast<size_t>(hit.line)].models[static_cast<size_t>(hit.frame)];
        // Without look-ahead only the first group counts, not what gap closures set off.
        return after.play(hit.ball, hit.front, type, line.combo, converts, depth >= 2);
    };

    // Every aim of every shooter, with each of the balls it may fire.
    std::vector<Option> options;
    for (size_t s = 0; s < board.shooters.size(); ++s) {
        const ShooterView& shooter = board.shooters[s];
        if (shooter.queue.empty()) continue;
        Reach reach = reachFrom(shooter.start, casts);
        std::vector<velk::Vec2> aims;
        for (size_t l = 0; l < board.lines.size(); ++l) {
            const Forecast& f = casts[l];
            const LineView& line = board.lines[l];
            for (size_t b = 0; b < f.count; ++b) {
                if (!f.hittable[f.index(0, b)]) continue;
                int frame = 0;
                for (int i = 0; i < 3; ++i) {
                    float d = f.at[f.index(frame, b)].distance(shooter.start);
                    frame = std::clamp(static_cast<int>(std::lround((d - 40.0f) / kPerFrame)), 0,
                                       kFlightFrames - 1);
                }
                velk::Vec2 p = f.at[f.index(frame, b)];
                if (board.shooterFor(p) != static_cast<int>(s) && board.shooters.size() > 1) {
                    // A target on the other half is still fine: the tap goes nearer the shooter.
                }
                aims.push_back(p);
                if (depth >= 2) {
                    int step = f.steps[f.index(frame, b)];
                    velk::Vec2 t = line.worldAt(step + 1) - line.worldAt(step);
                    if (t.length() > 0.001f) {
                        t = t * (kSideOffset / t.length());
                        aims.push_back(p + t);
                        aims.push_back(p - t);
                    }
                }
            }
        }
        const size_t chainAims = aims.size();
        for (int i = 0; i < kDumpDirections; ++i) {
            float a = kTwoPi * static_cast<float>(i) / kDumpDirections;
            aims.push_back(shooter.start + velk::Vec2(std::cos(a), std::sin(a)) * 400.0f);
        }

        std::map<std::tuple<int, size_t, bool, int>, Option> best;
        Option dumpOption;
        for (size_t i = 0; i < aims.size(); ++i) {
            velk::Vec2 d = aims[i] - shooter.start;
            float dist = d.length();
            if (dist < 1.0f) continue;
            velk::Vec2 dir = d * (1.0f / dist);
            velk::Vec2 tap;
            if (!board.tapFor(static_cast<int>(s), dir, std::max(dist, 60.0f), tap)) continue;
            Hit hit = fly(board, reach, casts, dir);
            if (!hit.found) {
                if (i >= chainAims && profile.dumps && dumpOption.value < -1.0e8f) {
                    dumpOption.value = 0.0f;
                    dumpOption.shooter = static_cast<int>(s);
                    dumpOption.aim = aims[i];
                    dumpOption.reach = dist;
                    dumpOption.dump = true;
                }
                continue;
            }
            reachable[static_cast<size_t>(hit.line)][hit.ball] = 1;
            int slots = maySwap ? static_cast<int>(std::min<size_t>(shooter.queue.size(), 2)) : 1;
            for (int slot = 0; slot < slots; ++slot) {
                auto key = std::make_tuple(hit.line, hit.ball, hit.front, slot);
                if (best.count(key) != 0) continue;
                Option o;
                o.shooter = static_cast<int>(s);
                o.slot = slot;
                o.aim = aims[i];
                o.reach = dist;
                o.hit = hit;
                int type = shooter.queue[static_cast<size_t>(slot)];
                bool converts = slot == 0 && shooter.skill == SKILL_CONVERT;
                o.outcome = outcomeFor(hit, type, converts, o.after);
                const LineView& line = board.lines[static_cast<size_t>(hit.line)];
                const ChainModel& before =
                    casts[static_cast<size_t>(hit.line)].models[static_cast<size_t>(hit.frame)];
                o.value = score(board, line, before, o.after, o.outcome);
                best.emplace(key, std::move(o));
            }
        }
        for (auto& [key, o] : best) options.push_back(std::move(o));
        if (dumpOption.value > -1.0e8f) {
            // Throwing a ball away costs the combo on every line, and on shot-limited levels a shot.
            int combo = 0;
            for (const LineView& l : board.lines) combo = std::max(combo, l.combo);
            dumpOption.value =
                -0.3f - 0.15f * static_cast<float>(combo) - (board.aim.shotsLeft >= 0 ? 0.5f : 0.0f);
            options.push_back(dumpOption);
        }
    }
    if (options.empty()) return none;

    // The next ball's best shot after each of the leading options.
    auto followUp = [&](const Option& o) -> float {
        const ShooterView& shooter = board.shooters[static_cast<size_t>(o.shooter)];
        size_t nextSlot = o.slot == 0 ? 1 : 0;
        if (shooter.queue.size() <= nextSlot) return 0.0f;
        int next = shooter.queue[nextSlot];
        float bestValue = -1.0e9f;
        for (size_t l = 0; l < board.lines.size(); ++l) {
            const LineView& line = board.lines[l];
            const ChainModel& base =
                o.dump || static_cast<int>(l) != o.hit.line ? casts[l].models[0] : o.after;
            for (size_t b = 0; b < base.balls.size(); ++b) {
                int src = base.balls[b].source;
                bool ok = src < 0 || (static_cast<size_t>(src) < reachable[l].size() &&
                                      reachable[l][static_cast<size_t>(src)]);
                if (!ok || line.unhittableAt(base.balls[b].step)) continue;
                for (bool front : {true, false}) {
                    ChainModel after = base;
                    ShotOutcome out = after.play(b, front, next, line.combo, false);
                    bestValue = std::max(bestValue, score(board, line, base, after, out));
                }
            }
        }
        return bestValue > -1.0e8f ? bestValue : 0.0f;
    };

    // Depth 1 looks at the next ball only when the current one has nothing to crush.
    bool currentCrushes = false;
    for (const Option& o : options) {
        if (o.slot == 0 && o.outcome.crushed > 0) currentCrushes = true;
    }
    constexpr float kSwapCost = 0.15f;
    for (Option& o : options) {
        if (o.slot == 1) o.value -= kSwapCost;
        if (depth < 2 && o.slot == 1 && currentCrushes) o.value = -1.0e9f;
    }
    std::sort(options.begin(), options.end(),
              [](const Option& a, const Option& b) { return a.value > b.value; });
    if (depth >= 3) {
        const size_t top = std::min<size_t>(options.size(), 6);
        for (size_t i = 0; i < top; ++i) options[i].value += 0.6f * followUp(options[i]);
        std::stable_sort(options.begin(), options.begin() + static_cast<long>(top),
                         [](const Option& a, const Option& b) { return a.value > b.value; });
    }
    const Option& chosen = options.front();
    Plan plan;
    plan.shooter = chosen.shooter;
    plan.value = chosen.value;
    plan.crushes = chosen.outcome.crushed;
    if (chosen.slot == 1) {
        plan.kind = Plan::SWAP;
        return plan;
    }
    plan.kind = Plan::SHOOT;
    plan.aim = chosen.aim;
    plan.reach = chosen.reach;
    return plan;
}
