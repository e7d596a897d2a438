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

float distanceToSegment(const velk::Vec2& p, const velk::Vec2& a, const velk::Vec2& b) {
    velk::Vec2 ab = b - a;
    float len2 = ab.lengthSquared();
    if (len2 <= 0.0f) return p.distance(a);
    float t = std::clamp((p - a).dot(ab) / len2, 0.0f, 1.0f);
    return p.distance(a + ab * t);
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

// One candidate action: a shot with the current or the next ball, where it aims, what it does.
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

bool better(const Option& a, const Option& b) { return a.value > b.value; }

// The aims a player considers from one shooter: at every ball it can hit where the ball will be
// when the shot arrives (with a sharper eye also just in front of and behind it, to choose the
// side), and a ring of directions for throwing a ball away.
std::vector<velk::Vec2> aimsFrom(const Board& board, const std::vector<Forecast>& casts,
                                 const velk::Vec2& start, bool sides, size_t& chainAims) {
    std::vector<velk::Vec2> aims;
    for (size_t l = 0; l < board.lines.size(); ++l) {
        const Forecast& f = casts[l];
        const LineView& line = board.lines[l];
        for (size_t b = 0; b < f.count; ++b) {
            if (!f.hittable[f.index(0, b)]) continue;
            int frame = 0;
            for (int i = 0; i < 3; ++i) {
                float d = f.at[f.index(frame, b)].distance(start);
                frame =
                    std::clamp(static_cast<int>(std::lround((d - 40.0f) / kPerFrame)), 0, kFlightFrames - 1);
            }
            velk::Vec2 p = f.at[f.index(frame, b)];
            aims.push_back(p);
            if (!sides) continue;
            int step = f.steps[f.index(frame, b)];
            velk::Vec2 t = line.worldAt(step + 1) - line.worldAt(step);
            if (t.length() > 0.001f) {
                t = t * (kSideOffset / t.length());
                aims.push_back(p + t);
                aims.push_back(p - t);
            }
        }
    }
    chainAims = aims.size();
    for (int i = 0; i < kDumpDirections; ++i) {
        float a = kTwoPi * static_cast<float>(i) / kDumpDirections;
        aims.push_back(start + velk::Vec2(std::cos(a), std::sin(a)) * 400.0f);
    }
    return aims;
}

// Balls within `radius` of a point on every line at one frame, weighted by how much each line
// needs the room, with a colour aim's balls counted extra.
float clearedNear(const Board& board, const std::vector<Forecast>& casts, int frame, const velk::Vec2& point,
                  const velk::Vec2* segmentEnd, float radius, int& count) {
    float value = 0.0f;
    count = 0;
    for (size_t l = 0; l < board.lines.size(); ++l) {
        const Forecast& f = casts[l];
        const float weight = urgency(board.lines[l]);
        for (size_t b = 0; b < f.count; ++b) {
            const velk::Vec2& at = f.at[f.index(frame, b)];
            float d = segmentEnd != nullptr ? distanceToSegment(at, point, *segmentEnd) : at.distance(point);
            if (!(radius > d)) continue;
            ++count;
            value += weight + 0.5f;
            if (board.aim.colour > 0 &&
                f.models[static_cast<size_t>(frame)].balls[b].type == board.aim.colour)
                value += 2.5f;
        }
    }
    return value;
}

bool ready(const Board& board, int skill) {
    for (const SkillButton& b : board.skills) {
        if (b.id == skill && b.ready) return true;
    }
    return false;
}

// One look at the board: the chains forecast over the flight, then every option each shooter
// offers, then the ranking. A ball skill loaded on a shooter is fired first, at its best aim.
struct Look {
    const ShotPlanner& planner;
    const Board& board;
    const int depth;
    std::vector<Forecast> casts;
    // (line, ball) pairs some aim reaches: where a later shot can go too.
    std::vector<std::vector<unsigned char>> reachable;
    std::vector<Option> options;
    Option skillShot;
    // What the bomb and the laser would clear if they were loaded now.
    int bestBurst = 0;
    int bestLaser = 0;

    Look(const ShotPlanner& planner, const Board& board, int leadFrames)
        : planner(planner), board(board), depth(planner.getProfile().lookAheadDepth) {
        casts.reserve(board.lines.size());
        for (const LineView& l : board.lines) casts.push_back(forecast(l, leadFrames));
        reachable.resize(board.lines.size());
        for (size_t l = 0; l < board.lines.size(); ++l) reachable[l].assign(casts[l].count, 0);
    }

    void surveyShooter(size_t s, bool maySwap);
    // A bomb or laser aim: what it clears, kept when it is the best so far.
    void weighSkillAim(size_t s, const velk::Vec2& aim, float reach, int frame, const velk::Vec2& centre,
                       const velk::Vec2* end, float radius);
    // What a shot with each ball the shooter may fire achieves at the ball it hits.
    void weighShots(size_t s, const velk::Vec2& aim, float reach, const Hit& hit, bool maySwap,
                    std::map<std::tuple<int, size_t, bool, int>, Option>& best) const;
    // Best first: a swap costs a little, and without look-ahead the next ball is considered only
    // when the current one crushes nothing; depth 3 adds the next ball's best shot.
    void rank();
    // The next ball's best shot after an option.
    float followUp(const Option& o) const;
    // A skill from the bar when it does more than the chosen shot, else 0.
    int barSkill(const Option& chosen) const;
};

void Look::surveyShooter(size_t s, bool maySwap) {
    const ShooterView& shooter = board.shooters[s];
    if (shooter.queue.empty()) return;
    const BotProfile& profile = planner.getProfile();
    const float burstRadius = static_cast<float>(GameLine::skillStrength(SKILL_BURST));
    const float laserWidth = static_cast<float>(GameLine::skillStrength(SKILL_LASER));
    Reach reach = reachFrom(shooter.start, casts);
    size_t chainAims = 0;
    std::vector<velk::Vec2> aims = aimsFrom(board, casts, shooter.start, depth >= 2, chainAims);

    std::map<std::tuple<int, size_t, bool, int>, Option> best;
    Option dumpOption;
    for (size_t i = 0; i < aims.size(); ++i) {
        velk::Vec2 d = aims[i] - shooter.start;
        float dist = d.length();
        if (dist < 1.0f) continue;
        velk::Vec2 dir = d * (1.0f / dist);
        velk::Vec2 tap;
        if (!board.tapFor(static_cast<int>(s), dir, std::max(dist, 60.0f), tap)) continue;
        const velk::Vec2 laserEnd = shooter.start + dir * GameScene::kLaserReach;
        if (shooter.skill == SKILL_LASER) {
            weighSkillAim(s, aims[i], dist, 0, shooter.start, &laserEnd, laserWidth);
            continue;
        }
        if (shooter.skill == 0 && ready(board, SKILL_LASER)) {
            int count = 0;
            clearedNear(board, casts, 0, shooter.start, &laserEnd, laserWidth, count);
            bestLaser = std::max(bestLaser, count);
        }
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
        if (shooter.skill == 0 && ready(board, SKILL_BURST)) {
            int count = 0;
            clearedNear(board, casts, hit.frame, hit.at, nullptr, burstRadius, count);
            bestBurst = std::max(bestBurst, count);
        }
        if (shooter.skill == SKILL_BURST) {
            weighSkillAim(s, aims[i], dist, hit.frame, hit.at, nullptr, burstRadius);
            continue;
        }
        reachable[static_cast<size_t>(hit.line)][hit.ball] = 1;
        weighShots(s, aims[i], dist, hit, maySwap, best);
    }
    for (auto& [key, o] : best) options.push_back(std::move(o));
    if (dumpOption.value > -1.0e8f && shooter.skill != SKILL_BURST && shooter.skill != SKILL_LASER) {
        // Throwing a ball away costs the combo on every line, and on shot-limited levels a shot.
        int combo = 0;
        for (const LineView& l : board.lines) combo = std::max(combo, l.combo);
        dumpOption.value =
            -0.3f - 0.15f * static_cast<float>(combo) - (board.aim.shotsLeft >= 0 ? 0.5f : 0.0f);
        options.push_back(dumpOption);
    }
}

void Look::weighSkillAim(size_t s, const velk::Vec2& aim, float reach, int frame, const velk::Vec2& centre,
                         const velk::Vec2* end, float radius) {
    Option o;
    int count = 0;
    o.value = clearedNear(board, casts, frame, centre, end, radius, count);
    o.outcome.crushed = count;
    o.shooter = static_cast<int>(s);
    o.aim = aim;
    o.reach = reach;
    if (better(o, skillShot)) skillShot = o;
}

void Look::weighShots(size_t s, const velk::Vec2& aim, float reach, const Hit& hit, bool maySwap,
                      std::map<std::tuple<int, size_t, bool, int>, Option>& best) const {
    const ShooterView& shooter = board.shooters[s];
    const int slots = maySwap ? static_cast<int>(std::min<size_t>(shooter.queue.size(), 2)) : 1;
    for (int slot = 0; slot < slots; ++slot) {
        auto key = std::make_tuple(hit.line, hit.ball, hit.front, slot);
        if (best.count(key) != 0) continue;
        Option o;
        o.shooter = static_cast<int>(s);
        o.slot = slot;
        o.aim = aim;
        o.reach = reach;
        o.hit = hit;
        const int type = shooter.queue[static_cast<size_t>(slot)];
        const bool converts = slot == 0 && shooter.skill == SKILL_CONVERT;
        const LineView& line = board.lines[static_cast<size_t>(hit.line)];
        const ChainModel& before =
            casts[static_cast<size_t>(hit.line)].models[static_cast<size_t>(hit.frame)];
        o.after = before;
        // Without look-ahead only the first group counts, not what gap closures set off.
        o.outcome = o.after.play(hit.ball, hit.front, type, line.combo, converts, depth >= 2);
        o.value = planner.score(board, line, before, o.after, o.outcome);
        best.emplace(key, std::move(o));
    }
}

void Look::rank() {
    bool currentCrushes = false;
    for (const Option& o : options) {
        if (o.slot == 0 && o.outcome.crushed > 0) currentCrushes = true;
    }
    constexpr float kSwapCost = 0.15f;
    for (Option& o : options) {
        if (o.slot == 1) o.value -= kSwapCost;
        if (depth < 2 && o.slot == 1 && currentCrushes) o.value = -1.0e9f;
    }
    std::sort(options.begin(), options.end(), better);
    if (depth >= 3) {
        const size_t top = std::min<size_t>(options.size(), 6);
        for (size_t i = 0; i < top; ++i) options[i].value += 0.6f * followUp(options[i]);
        std::stable_sort(options.begin(), options.begin() + static_cast<long>(top), better);
    }
}

float Look::followUp(const Option& o) const {
    const ShooterView& shooter = board.shooters[static_cast<size_t>(o.shooter)];
    const size_t nextSlot = o.slot == 0 ? 1 : 0;
    if (shooter.queue.size() <= nextSlot) return 0.0f;
    const int next = shooter.queue[nextSlot];
    float bestValue = -1.0e9f;
    for (size_t l = 0; l < board.lines.size(); ++l) {
        const LineView& line = board.lines[l];
        const ChainModel& base = o.dump || static_cast<int>(l) != o.hit.line ? casts[l].models[0] : o.after;
        for (size_t b = 0; b < base.balls.size(); ++b) {
            const int src = base.balls[b].source;
            const bool reached = src < 0 || (static_cast<size_t>(src) < reachable[l].size() &&
                                             reachable[l][static_cast<size_t>(src)] != 0);
            if (!reached || line.unhittableAt(base.balls[b].step)) continue;
            for (bool front : {true, false}) {
                ChainModel after = base;
                ShotOutcome out = after.play(b, front, next, line.combo, false);
                bestValue = std::max(bestValue, planner.score(board, line, base, after, out));
            }
        }
    }
    return bestValue > -1.0e8f ? bestValue : 0.0f;
}

int Look::barSkill(const Option& chosen) const {
    // The slow-down and the roll-back when a chain nears its hole, a bomb or laser that clears
    // more than the shot, a convert when nothing crushes.
    const BotProfile& profile = planner.getProfile();
    float danger = 1.0e6f;
    bool slowed = false;
    for (const LineView& l : board.lines) {
        danger = std::min(danger, l.secondsLeft());
        slowed = slowed || l.slowed;
    }
    const int shot = chosen.outcome.crushed;
    // On a time limit holding the chains back costs time too: only at the last moment.
    const bool timed = board.aim.timeLeft >= 0.0f;
    const bool holdBack = danger < (timed ? profile.skillDangerSeconds / 2 : profile.skillDangerSeconds);
    if (danger < profile.skillDangerSeconds) {
        if (holdBack && ready(board, SKILL_ROLLBACK)) return SKILL_ROLLBACK;
        if (holdBack && ready(board, SKILL_SLOWDOWN) && !slowed) return SKILL_SLOWDOWN;
        if (ready(board, SKILL_BURST) && bestBurst >= 3) return SKILL_BURST;
        if (ready(board, SKILL_LASER) && bestLaser >= 3) return SKILL_LASER;
    }
    if (depth < 2) return 0;
    const int worth = std::max(6, shot + 3);
    if (ready(board, SKILL_BURST) && bestBurst >= worth) return SKILL_BURST;
    if (ready(board, SKILL_LASER) && bestLaser >= worth) return SKILL_LASER;
    if (ready(board, SKILL_CONVERT) && shot == 0 &&
        board.shooters[static_cast<size_t>(chosen.shooter)].skill == 0)
        return SKILL_CONVERT;
    return 0;
}

Plan shotPlan(const Option& o) {
    Plan plan;
    plan.kind = Plan::SHOOT;
    plan.shooter = o.shooter;
    plan.aim = o.aim;
    plan.reach = o.reach;
    plan.value = o.value;
    plan.crushes = o.outcome.crushed;
    return plan;
}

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
    if (board.shooters.empty() || board.lines.empty()) return Plan();
    Look look(*this, board, std::max(0, static_cast<int>(std::lround(lead * 60.0f))));
    for (size_t s = 0; s < board.shooters.size(); ++s) look.surveyShooter(s, maySwap);
    if (look.skillShot.value > -1.0e8f) return shotPlan(look.skillShot);
    if (look.options.empty()) return Plan();
    look.rank();
    const Option& chosen = look.options.front();
    if (const int skill = look.barSkill(chosen)) {
        Plan plan;
        plan.kind = Plan::SKILL;
        plan.skill = skill;
        return plan;
    }
    Plan plan = shotPlan(chosen);
    if (chosen.slot == 1) {
        // Swap first; the next look aims the swapped ball.
        plan.kind = Plan::SWAP;
        plan.aim = velk::Vec2();
        plan.reach = 0.0f;
    }
    return plan;
}
