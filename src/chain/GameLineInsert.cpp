// Shot insertion: hit tests against the chain, the choice of side, the 0.15 s slide with the
// neighbours making room, and the linking of the shot into the chain.

#include "chain/Ball.h"
#include "chain/ChainReports.h"
#include "chain/GameLine.h"
#include "level/CurveInfo.h"
#include "level/OverlapRect.h"
#include "platform/AudioUtil.h"

#include "engine/core/CallFunc.h"
#include "engine/core/EaseSineOut.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RotateTo.h"
#include "engine/core/ScratchVector.h"
#include "engine/core/Sequence.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTouchDistance = 60.0f;  // a shot touches a chain ball closer than this
constexpr float kAimBand = 30.0f;        // aim queries take balls this near the segment
// Distance from a ball's centre to the overlay's rectangle at which the ball still counts as
// hidden.
constexpr float kHiddenRadius = 30.0f;
constexpr float kSlideSeconds = 0.15f;
constexpr float kDegreesToRadians = 0.017453292f;

void playEffect(const char* file) {
    if (AudioUtil* audio = AudioUtil::getInstance()) audio->playSoundEffect(file, false, 1.0f, 0.0f, 1.0f);
}

// t is the projection of p on the segment, 0 at a and 1 at b; outside that range the nearer end
// counts. For a (0,0), b (100,0) and p (130,40), t is 1.3 and the result is the distance to b, 50.
// A segment of no length is measured from a, which avoids dividing by zero.
float distanceToSegment(const velk::Vec2& p, const velk::Vec2& a, const velk::Vec2& b) {
    velk::Vec2 ab = b - a;
    float len2 = ab.lengthSquared();
    if (len2 <= 0.0f) return p.distance(a);
    float t = (p - a).dot(ab) / len2;
    if (t <= 0.0f) return p.distance(a);
    if (t >= 1.0f) return p.distance(b);
    return p.distance(a + ab * t);
}

}  // namespace

bool GameLine::isHiddenByOverlay(const Ball* b) const {
    return isHiddenUnder(b->getOverLay(), b->getPosition());
}

bool GameLine::isHiddenUnder(const OverlapRect* o, const velk::Vec2& position) {
    if (!o) return false;
    velk::Vec2 c = o->getPosition();
    velk::Size size = o->getContentSize();
    velk::Rect r(c.x - size.width / 2.0f, c.y - size.height / 2.0f, size.width, size.height);
    velk::Vec2 v = position - c;
    float len = v.length();
    // atan2 of |y| gives the unsigned angle to the x axis and stays 0 at the centre itself.
    float degrees = std::atan2(std::fabs(v.y), v.x) / kDegreesToRadians + o->getRotation();
    float a = degrees * kDegreesToRadians;
    velk::Vec2 t(c.x + len * std::cos(a), c.y + len * std::sin(a));
    // The clamped point is the rectangle's nearest point to t, and equals t when t lies inside,
    // giving distance 0. For half width 50, a centre 70 along the axis is 20 from the edge and
    // hidden, while one at 85 is 35 away and visible.
    float nx = std::clamp(t.x, r.getMinX(), r.getMaxX());
    float ny = std::clamp(t.y, r.getMinY(), r.getMaxY());
    return t.distanceSquared(velk::Vec2(nx, ny)) <= kHiddenRadius * kHiddenRadius;
}

// Returns the first touching ball counted from the front, which need not be the closest. Balls
// still entering and balls under an overlay cannot be hit. Both sides are compared in world space
// because the shot is not yet a child of this line.
std::list<Ball*>::iterator GameLine::checkCollision(Ball* shot) {
    velk::Vec2 w = shot->getWorldPosition();
    velk::AffineTransform toWorld = getNodeToWorldTransform();
    for (auto it = balls.begin(); it != balls.end(); ++it) {
        Ball* b = *it;
        if (b->getStep() <= ChainRules::kEnteringSteps) continue;
        if (toWorld.apply(b->getPosition()).distance(w) >= kTouchDistance) continue;
        if (isHiddenByOverlay(b)) continue;
        return it;
    }
    return balls.end();
}

// Finds, among the visible balls near the aim segment, the one closest to its start, and returns
// that ball's world position. If none qualifies the result is a default-constructed Vec2, so
// callers cannot tell a miss from a ball at that position.
velk::Vec2 GameLine::getNearPos(const velk::Vec2& from, const velk::Vec2& to) {
    velk::AffineTransform toWorld = getNodeToWorldTransform();
    velk::Vec2 best;
    float bestDistance = 1000000.0f;
    for (Ball* b : balls) {
        if (b->getStep() <= ChainRules::kEnteringSteps) continue;
        velk::Vec2 w = toWorld.apply(b->getPosition());
        if (distanceToSegment(w, from, to) > kAimBand) continue;
        if (isHiddenByOverlay(b)) continue;
        // Distances are compared squared, so the starting limit of 1000000 admits balls less than
        // 1000 units from the start.
        float d = w.distanceSquared(from);
        if (d < bestDistance) {
            bestDistance = d;
            best = w;
        }
    }
    return best;
}

// True means the shot was used up by this line, either as a burst or by starting its slide; false
// means it touched nothing here.
bool GameLine::updataShootBall(const Shoot_ball& s) {
    ChainReports* game = scene();
    if (!game || !s.ball) return false;
    auto hitIt = checkCollision(s.ball);
    if (hitIt == balls.end()) return false;
    Ball* hit = *hitIt;

    // A burst shot never joins the chain, so it branches off before a side is chosen.
    if (s.ball->getSkill() == SKILL_BURST) {
        game->burst(s.ball);
        return true;
    }
    playEffect("sound/collision.mp3");

    int length = curve->getLenght();
    velk::AffineTransform toWorld = getNodeToWorldTransform();
    velk::Vec2 p = s.ball->getWorldPosition();
    // The side is chosen by comparing the shot with the curve points 60 steps before and after the
    // hit ball, held within the curve's ends. A hit at step 30 uses step 0 for the rear point. A
    // tie goes to the back.
    velk::Vec2 a = toWorld.apply(curve->getPos(std::min(hit->getStep() + 60, length)));
    velk::Vec2 b = toWorld.apply(curve->getPos(std::max(hit->getStep() - 60, 0)));
    insert_type side = p.distance(a) < p.distance(b) ? INSERT_FRONT : INSERT_BACK;
    insertBall(s, hit, side);
    return true;
}

// Starts the slide only; the shot joins balls later, in insertCompelet. Meanwhile the records made
// here let extrusionBall move the neighbours aside. The early return comes before any state
// changes, so inserting stays balanced.
void GameLine::insertBall(const Shoot_ball& s, Ball* hit, insert_type side) {
    auto hitIt = getBallIterator(hit);
    if (hitIt == balls.end() || !s.ball) return;
    doubleHitCount = 0;
    Ball* shot = s.ball;

    int a = hit->getStep();
    int target = 0;
    // forward 1 moves the neighbour towards higher steps, the front of the chain, and 0 towards
    // lower ones. Ids come from the counter shared with the attract records, so each one
    // identifies a single record.
    auto addRecord = [this, shot](Ball* neighbour, int forward) {
        Collision_ball r;
        r.shot = shot;
        r.neighbour = neighbour;
        r.forward = forward;
        r.id = nextRecordId++;
        collisionBalls.push_back(r);
        if (!isScheduled(&GameLine::extrusionBall)) schedule(&GameLine::extrusionBall);
    };
    if (side == INSERT_FRONT) {
        // With the hit at step 300 the shot aims for 330, halfway to a ball at 360. That ball is
        // 30 away, so it gets a forward record, while the hit ball gives way backwards. A ball 60
        // or more from the target already leaves room and needs no record.
        target = a + 30;
        if (hitIt != balls.begin()) {
            Ball* p = *std::prev(hitIt);
            if (std::abs(p->getStep() - target) <= 59) addRecord(p, 1);
        }
        addRecord(hit, 0);
    } else {
        target = a - 30;
        auto next = std::next(hitIt);
        if (next != balls.end()) {
            Ball* q = *next;
            if (std::abs(q->getStep() - target) <= 59) addRecord(q, 0);
        }
        addRecord(hit, 1);
    }

    // Counts slides in progress; insertCompelet takes one off on each of its exits.
    ++inserting;

    // Re-parent at the same screen position; the handle keeps the ball alive in between.
    velk::RefPtr<Ball> keep(shot);
    // The world position must be read while the shot still has its old parent, since its local
    // position means something else under this line.
    velk::Vec2 world = shot->getWorldPosition();
    shot->removeFromParentAndCleanup(false);
    addChild(shot, 500);
    shot->setPosition(convertToNodeSpace(world));
    // The step is settled now although the shot takes 0.15 s to arrive. Neighbours may move
    // meanwhile, which is why keepChainOrder checks it on arrival.
    shot->setStep(target, false);
    applyDepth(shot, false);

    shot->runAction(velk::RotateTo::create(kSlideSeconds, 0.0f));
    // The completion holds the hit ball until it has run, whatever happens to it meanwhile; the
    // shot is the action's own target (a handle to it here would keep it alive forever), and
    // is held while its completion runs.
    velk::RefPtr<Ball> hitRef(hit);
    shot->runAction(velk::Sequence::create(
        velk::EaseSineOut::create(velk::MoveTo::create(kSlideSeconds, curve->getPos(target))),
        velk::CallFunc::create([this, shot, hitRef, side] {
            velk::RefPtr<Ball> hold(shot);
            insertCompelet(shot, hitRef.get(), side);
        }),
        nullptr));
}

// Each frame of a slide, shifts every recorded neighbour just far enough to stay 60 units from
// where the shot is now, so the gap opens at the pace of the slide.
void GameLine::extrusionBall(float) {
    if (collisionBalls.empty()) {
        unschedule(&GameLine::extrusionBall);
        return;
    }
    int length = curve->getLenght();
    // Walk a snapshot: a push can raise a failure whose fail() empties the live list.
    velk::ScratchVector<Collision_ball> snapshot(collisionBuffer);
    snapshot->assign(collisionBalls.begin(), collisionBalls.end());
    for (const Collision_ball& r : *snapshot) {
        // A push for an earlier record may have dropped this one, and its balls must then be left
        // alone.
        if (!hasCollisionRecord(r.id)) continue;
        Ball* shot = r.shot.get();
        Ball* neighbour = r.neighbour.get();
        float d = shot->getPosition().distance(neighbour->getPosition());
        int c = 0;
        // Tries one step further at a time, since on a curve steps and straight-line distance
        // differ. c ends as the signed shift, and stays 0 if the neighbour is already clear. The
        // search stops at the curve's ends.
        while (d < 60.0f) {
            c += r.forward == 1 ? 1 : -1;
            int s = neighbour->getStep() + c;
            if (s < 0 || s >= length) break;
            d = shot->getPosition().distance(curve->getPos(s));
        }
        if (r.forward == 1) {
            pushBallMove(neighbour, c);
        } else {
            pullBallMove(neighbour, c);
        }
    }
    if (collisionBalls.empty()) unschedule(&GameLine::extrusionBall);
}

bool GameLine::hasCollisionRecord(unsigned id) const {
    return std::any_of(collisionBalls.begin(), collisionBalls.end(),
                       [id](const Collision_ball& r) { return r.id == id; });
}

// Links the arrived shot into the chain. Order matters: list position, step order, exact spacing,
// then dropping the records, and only then closures and the crush, which read the finished chain.
void GameLine::insertCompelet(Ball* shot, Ball* hit, insert_type side) {
    // Every exit ends this slide only; others may still be running.
    auto finish = [this] { inserting = std::max(0, inserting - 1); };
    auto hitIt = getBallIterator(hit);
    if (balls.empty() || hitIt == balls.end()) {
        // The chain went away under the slide: the arriving ball bursts with its +10.
        removeCollisionBall(shot);
        shot->crush(true, true);
        finish();
        return;
    }
    // list::insert puts the shot before the given position: before the hit ball for the front,
    // before its successor for the back.
    auto shotIt = side == INSERT_FRONT ? balls.insert(hitIt, shot) : balls.insert(std::next(hitIt), shot);
    keepChainOrder(shotIt);

    // This reads the shot's records to know which way each neighbour gives way, so it must come
    // before they are removed.
    ajustInsertPos(shot);
    removeCollisionBall(shot);

    // Same-coloured neighbours left apart by the slide are drawn together.
    shotIt = getBallIterator(shot);
    if (shotIt != balls.end()) {
        if (shotIt != balls.begin()) {
            Ball* f = *std::prev(shotIt);
            // A record names the front ball of a pair, as attract pulls that one back: the ball
            // ahead in this case, the shot itself for the gap behind it.
            if (f->getType() == shot->getType() && f->getPosition().distance(shot->getPosition()) > 61.0f)
                addBallToAttract(Attract_ball{f, 0.0f, false, 0});
        }
        auto next = std::next(shotIt);
        if (next != balls.end()) {
            Ball* r = *next;
            if (r->getType() == shot->getType() && r->getPosition().distance(shot->getPosition()) > 61.0f)
                addBallToAttract(Attract_ball{shot, 0.0f, false, 0});
        }
    }

    // Converting does not crush, so the completion notice that crush would send is sent here.
    if (shot->getSkill() == SKILL_CONVERT) {
        skillConvert(shot);
        if (ChainReports* game = scene()) game->notifyInsertComplete();
    } else if (!crush(shot, true, false)) {
        // A shot that crushes nothing ends the combo streak.
        comboCount = 0;
    }
    finish();
}

// Sets each recorded neighbour exactly 60 steps from the shot. For a shot at 330 and a rear
// neighbour at 272, diff is 58 and the pull is -2, ending at 270; a front neighbour at 385 is
// pushed by 5 to 390. A neighbour too far away gets the opposite sign and comes closer.
void GameLine::ajustInsertPos(Ball* shot) {
    // The records are copied because a move may change collisionBalls during the loop.
    std::vector<Collision_ball> mine;
    for (const Collision_ball& r : collisionBalls)
        if (r.shot == shot) mine.push_back(r);
    for (const Collision_ball& r : mine) {
        if (!hasCollisionRecord(r.id)) continue;
        Ball* n = r.neighbour.get();
        int diff = std::abs(shot->getStep() - n->getStep());
        if (diff == 60) continue;
        if (r.forward == 1) {
            pushBallMove(n, 60 - diff);
        } else {
            pullBallMove(n, diff - 60);
        }
    }
}

void GameLine::keepChainOrder(std::list<Ball*>::iterator shotIt) {
    // The step was fixed when the slide began; a fast roll-in or a knock-back during the slide
    // can carry a neighbour past it. A shot out of order would leave the chain's steps unsorted,
    // and gap closures would then slide pieces back without end.
    Ball* shot = *shotIt;
    int step = shot->getStep();
    if (shotIt != balls.begin()) {
        // Steps fall from front to back, so the ball ahead must have a higher step than the shot;
        // otherwise the shot drops one spacing below it.
        const int front = (*std::prev(shotIt))->getStep();
        if (front <= step) step = front - ChainRules::kSpacing;
    }
    if (std::next(shotIt) != balls.end()) {
        const int behind = (*std::next(shotIt))->getStep();
        if (behind >= step) step = behind + ChainRules::kSpacing;
    }
    if (step != shot->getStep()) placeBall(shot, step);
}

void GameLine::removeCollisionBall(Ball* b) {
    std::erase_if(collisionBalls, [b](const Collision_ball& r) { return r.shot == b || r.neighbour == b; });
}

// The id given by the caller is overwritten, which is why callers pass 0. The frame callback is
// scheduled once and stops itself when the list is empty.
void GameLine::addBallToAttract(Attract_ball r) {
    r.id = nextRecordId++;
    attractBalls.push_back(r);
    if (!isScheduled(&GameLine::attract)) schedule(&GameLine::attract);
}

void GameLine::removeAttractBall(Ball* b) {
    std::erase_if(attractBalls, [b](const Attract_ball& r) { return r.ball == b; });
}

// Recolours up to three balls on each side of the shot to its own type. The skill is cleared even
// if the ball is not in the chain.
void GameLine::skillConvert(Ball* ball) {
    if (!ball) return;
    Ball_Type t = ball->getType();
    auto it = getBallIterator(ball);
    if (it != balls.end()) {
        int d = ball->getStep();
        auto q = std::next(it);
        for (int k = 0; k < 3 && q != balls.end(); ++k, ++q) {
            // The gap is measured from the last ball recoloured, not from the shot. From 600 with
            // balls at 540, 480 and 300, the first two change and the gap of 180 ends the walk.
            if (std::abs(d - (*q)->getStep()) > 120) break;
            (*q)->changeType(t);
            d = (*q)->getStep();
        }
        int c = ball->getStep();
        for (int k = 0; k < 3 && it != balls.begin(); ++k) {
            --it;
            if (std::abs(c - (*it)->getStep()) > 120) break;
            (*it)->changeType(t);
            c = (*it)->getStep();
        }
    }
    ball->setSkill(SKILL_NONE);
}
