// The player's skills acting on a line, clearing a line, and the win sequence.

#include "chain/GameLine.h"
#include "chain/ScorePopup.h"
#include "config/swCsvMgr.h"
#include "platform/AudioUtil.h"
#include "progress/SkillData.h"

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Sequence.h"

#include <algorithm>
#include <cmath>

namespace {

// Distance from p to the segment a-b (to the nearer end when the projection falls outside).
float distanceToSegment(const velk::Vec2& p, const velk::Vec2& a, const velk::Vec2& b) {
    velk::Vec2 ab = b - a;
    float len2 = ab.x * ab.x + ab.y * ab.y;
    if (len2 <= 0.0f) return p.distance(a);
    float t = ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / len2;
    t = std::clamp(t, 0.0f, 1.0f);
    return p.distance(a + ab * t);
}

}  // namespace

// Looks up the skill's effect for the player's current level. The caller sets the unit: a radius
// for the burst, a half width for the laser, seconds for the slow-down and balls for the rollback.
int GameLine::skillStrength(int skill) {
    std::vector<int> list = swCsvMgr::CreateInstance()->GetCsvskill()->Geteffect(skill);
    return swCsvskill::entryAt(list, SkillData::CreateInstance()->getSkillLevel(skill));
}

// Does nothing for a ball no longer in the chain, so a victim removed by an earlier crush is not
// counted twice.
void GameLine::crushBySkill(Ball* c) {
    if (c == nullptr || !isInChain(c)) return;
    // The ball leaves the chain first: its crush reports score, and nothing may meet it again.
    velk::RefPtr<Ball> hold(c);
    removeFromChain(c);
    ChainReports* game = scene();
    if (c->getEffectType() == EFFECT_GIFT && game != nullptr) {
        game->addGiftNum(1);
        giftNum = game->getGiftNum();
        game->showPackage(giftNum);
    }
    if (game != nullptr) game->notifyAddCrushBall(c);
    c->crush(true, true);
}

void GameLine::crushVictims(const std::vector<Ball*>& victims) {
    // Victims are picked before any removal; each one is checked again as a crush reports out.
    std::vector<velk::RefPtr<Ball>> held(victims.begin(), victims.end());
    for (const velk::RefPtr<Ball>& c : held) crushBySkill(c.get());
}

// Collects every ball whose centre lies strictly within the radius, then crushes them. Removing
// balls inside the loop would invalidate its iterator.
void GameLine::skillBurst(Ball* shot) {
    if (shot == nullptr) return;
    float radius = static_cast<float>(skillStrength(SKILL_BURST));
    velk::Vec2 w = shot->getWorldPosition();
    std::vector<Ball*> victims;
    for (Ball* c : balls) {
        if (radius > w.distance(c->getWorldPosition())) victims.push_back(c);
    }
    crushVictims(victims);
}

void GameLine::skillLaster(const velk::Vec2& from, const velk::Vec2& to) {
    float halfWidth = static_cast<float>(skillStrength(SKILL_LASER));
    std::vector<Ball*> victims;
    for (Ball* c : balls) {
        if (halfWidth > distanceToSegment(c->getWorldPosition(), from, to)) victims.push_back(c);
    }
    crushVictims(victims);
    // Checked after the removals, so that the test sees the chain as the laser left it.
    if (ChainReports* game = scene()) game->checkPass();
}

void GameLine::skillSlowDown() {
    // A second use while slowed is ignored and does not extend the time.
    if (slowed) return;
    slowed = true;
    float duration = static_cast<float>(std::max(0, skillStrength(SKILL_SLOWDOWN)));
    runAction(velk::Sequence::create(velk::DelayTime::create(duration),
                                     velk::CallFunc::create([this] { slowed = false; })));
}

void GameLine::skillRollback() {
    if (balls.empty()) return;
    // One ball is 60 steps, so a strength of 3 rolls back 180.
    startSkillRollback(skillStrength(SKILL_ROLLBACK) * 60);
}

void GameLine::clearAllBall(bool withCrush) {
    std::list<Ball*> all;
    // The chain is emptied before any ball is crushed, so code called from crush finds no balls
    // here.
    all.swap(balls);
    for (Ball* b : all) removeFromChain(b);  // drops their records
    std::vector<velk::RefPtr<Ball>> held(all.begin(), all.end());
    for (const velk::RefPtr<Ball>& b : held) {
        if (withCrush) b->crush(false, true);
        else b->removeFromParent();
    }
}

// Stops roll-in and slides, then hands over to winBallEffect, which clears the chain, and that to
// winEffect, which pays out the rest of the curve.
void GameLine::win() {
    collisionBalls.clear();
    unschedule(&GameLine::startRollInBall);
    unschedule(&GameLine::pushInBall);
    unschedule(&GameLine::extrusionBall);
    schedule(&GameLine::winBallEffect);
    state = LINE_OVER;
}

// Takes one ball per call from the front; the handle keeps it alive between leaving the chain and
// its crush.
void GameLine::winBallEffect(float) {
    if (!balls.empty()) {
        velk::RefPtr<Ball> head(balls.front());
        removeFromChain(head.get());
        head->crush(true, true);
        return;
    }
    unschedule(&GameLine::winBallEffect);
    schedule(&GameLine::winEffect, 0.02f);
}

void GameLine::winEffect(float) {
    // Each tick pays 30 points and moves 60 steps on. With a curve of 1000 and winCursor at 820,
    // it pays at 820, 880 and 940, 90 in all, then reports the end once.
    if (curve && winCursor < curve->getLenght()) {
        if (AudioUtil* audio = AudioUtil::getInstance()) audio->playSoundEffect("sound/wineffect.mp3");
        ScorePopup::show(30, curve->getPos(std::max(winCursor, 0)), this, 0.9f, 0.8f, 0.3f);
        lineScore += 30;
        winCursor += 60;
        if (ChainReports* game = scene()) game->addScore(30);
        return;
    }
    unschedule(&GameLine::winEffect);
    if (ChainReports* game = scene()) game->notifyWinEnd();
}
