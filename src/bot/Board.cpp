/*
 * Copies the running level into a plain snapshot and answers geometric questions about it.
 * Board::read gathers the lines first, then the shooters, the aim and the skill slots; the lines
 * must come before the aim, because aim type 13 sums its progress over them. Screen areas that a
 * tap must avoid collect in keepOut on the way, and tapFor steers around them. Each LineView keeps
 * a raw pointer to its GameLine, so worldAt, unhittableAt and anyTarget need that line alive,
 * while settled and secondsLeft use copied values alone.
 */
#include "bot/Board.h"

#include "chain/Ball.h"
#include "chain/ChainRules.h"
#include "chain/GameLine.h"
#include "config/swCsvMgr.h"
#include "game/GameScene.h"
#include "level/CurveInfo.h"
#include "shooter/Emitter.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <cstdio>

namespace {

// Two opposite corners are converted and then sorted, so a mirrored node still gives a rectangle
// with a positive width and height.
velk::Rect worldRect(const velk::Node* node) {
    const velk::Size& size = node->getContentSize();
    velk::Vec2 a = node->convertToWorldSpace(velk::Vec2(0.0f, 0.0f));
    velk::Vec2 b = node->convertToWorldSpace(velk::Vec2(size.width, size.height));
    return velk::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The scheduled callbacks are asked as well as the state, so a roll-in or roll-back still waiting
// on its timer counts as unsettled even while the line reads as pushing.
bool lineSettled(GameLine& line) {
    return line.getState() == LINE_PUSHING && !line.isInserting() && !line.isPaused() &&
           line.getAttractBalls().empty() && line.getRollbacks().empty() &&
           !line.isScheduled(&GameLine::startRollInBall) && !line.isScheduled(&GameLine::rollInBall) &&
           !line.isScheduled(&GameLine::scheduleskillRollback);
}

}  // namespace

// Curve positions are local to the line, hence the conversion. The line must have a curve.
velk::Vec2 LineView::worldAt(int step) const {
    return line->convertToWorldSpace(line->getCurve()->getPos(step));
}

bool LineView::unhittableAt(int step) const {
    if (step <= ChainRules::kEnteringSteps) return true;
    return GameLine::isHiddenUnder(line->getCoverAt(step), line->getCurve()->getPos(step));
}

// A chain that is not being pushed has speed 0 and gets a million seconds, which avoids the
// division and keeps it from looking urgent. A room of 300 steps at 60 steps a second gives 5.
float LineView::secondsLeft() const {
    if (stepsPerSecond <= 0.0f) return 1.0e6f;
    return static_cast<float>(chain.room()) / stepsPerSecond;
}

Board Board::read(GameScene& game) {
    Board board;
    velk::Director* director = velk::Director::getInstance();
    board.screen = velk::Rect(director->getVisibleOrigin(), director->getVisibleSize());
    board.flying = game.getFlyingBallCount() > 0;

    for (const velk::RefPtr<GameLine>& ref : game.getLines()) {
        GameLine& line = *ref;
        LineView view;
        view.line = &line;
        view.chain.length = line.getCurve() != nullptr ? line.getCurve()->getLenght() : 0;
        view.chain.feeding = !line.isAllBallCreate();
        int source = 0;
        // source numbers the balls in the line's own order, so a ball can still be traced back to
        // the snapshot after the model has inserted or crushed others.
        for (const Ball* b : line.getBalls()) {
            view.chain.balls.push_back({b->getStep(), b->getType(), b->getEffectType(), source++});
        }
        const float v = ChainRules::pushSpeed(line.getSpeed(), line.isSlowed(),
                                              view.chain.length - line.getFirstBallStep());
        // Outside the steady push the speed counts as 0, whatever pushSpeed answers.
        view.stepsPerSecond = line.getState() == LINE_PUSHING ? v : 0.0f;
        view.combo = line.getComboCount();
        view.slowed = line.isSlowed();
        view.settled = lineSettled(line);
        board.lines.push_back(std::move(view));
    }

    for (const velk::RefPtr<Emitter>& ref : game.getEmitters()) {
        Emitter& emitter = *ref;
        ShooterView view;
        view.swapAt = emitter.getEmitterWorldPos();
        view.start = emitter.getB1() != nullptr ? emitter.getB1()->getWorldPosition() : view.swapAt;
        // Empty slots are skipped and later balls close up: with only the first and third present
        // the queue has two entries.
        for (const Ball* b : {emitter.getB1(), emitter.getB2(), emitter.getB3()}) {
            if (b != nullptr) view.queue.push_back(b->getType());
        }
        view.skill = emitter.getB1() != nullptr ? emitter.getB1()->getSkill() : 0;
        view.shotLocked = emitter.isShotLocked();
        view.swapLocked = emitter.isSwapLocked();
        if (velk::Node* back = emitter.getBack()) board.keepOut.push_back(worldRect(back));
        board.shooters.push_back(std::move(view));
    }

    swCsvsection* table = swCsvMgr::CreateInstance()->GetCsvsection();
    AimView& aim = board.aim;
    aim.endless = game.getMode() == MODE_ENDLESS;
    aim.score = game.getScore();
    aim.targetScore = game.getTargetScore();
    // An endless stage keeps the defaults, so timeLeft and shotsLeft stay at -1. Otherwise the win
    // type picks what is measured: type 3, for example, sets colour 3 and counts the crushed balls
    // of type 3, or 0 before the first one.
    if (!aim.endless) {
        int id = game.getLevelId();
        aim.winType = table->Getwintype(id);
        aim.winNum = table->Getwinnum(id);
        if (aim.winType == 0) aim.progress = game.getCrushCount();
        if (aim.winType >= 1 && aim.winType <= 7) {
            aim.colour = aim.winType;
            auto it = game.getCrushByType().find(aim.winType);
            aim.progress = it != game.getCrushByType().end() ? it->second : 0;
        }
        if (aim.winType == 11) aim.timeLeft = static_cast<float>(game.aimLimit()) - game.getPlayTime();
        if (aim.winType == 12) aim.shotsLeft = game.aimLimit() - game.getShotCount();
        // Here the target comes from the attacks column and replaces the winNum read above.
        if (aim.winType == 13) {
            aim.winNum = table->Getattacks(id);
            for (const LineView& l : board.lines) aim.progress += l.line->getAttackCount();
        }
    }

    if (velk::Node* bg = game.getBg()) {
        for (const char* name : {"skill1", "skill2"}) {
            velk::Node* slot = bg->getChildByName(name);
            if (slot == nullptr || !slot->isVisible()) continue;
            SkillButton button;
            button.id = slot->getTag();
            auto it = game.getSkillCooldown().find(button.id);
            // A slot whose tag has no cooldown entry adds neither a button nor a keep-out area.
            if (it == game.getSkillCooldown().end()) continue;
            button.ready = it->second <= 0.0f;
            velk::Rect r = worldRect(slot);
            button.at = velk::Vec2(r.getMidX(), r.getMidY());
            board.keepOut.push_back(r);
            board.skills.push_back(button);
        }
        for (const char* name : {"btn_set"}) {
            if (velk::Node* b = bg->getChildByName(name)) board.keepOut.push_back(worldRect(b));
        }
    }
    return board;
}

// One flying ball or one moving line is enough to make the whole board unsettled.
bool Board::settled() const {
    if (flying) return false;
    for (const LineView& l : lines) {
        if (!l.settled) return false;
    }
    return true;
}

// A point exactly on the middle line belongs to shooter 0.
int Board::shooterFor(const velk::Vec2& p) const {
    if (shooters.size() <= 1) return 0;
    return p.x > screen.getMidX() ? 1 : 0;
}

// `direction` must have length 1 for `reach` to be in pixels, and `s` must be an existing shooter.
// A reach of 100 tries 100, 80, 60 and 40; below 40 nothing is tried. On false, `tap` is left
// untouched.
bool Board::tapFor(int s, const velk::Vec2& direction, float reach, velk::Vec2& tap) const {
    const velk::Vec2 from = shooters[static_cast<size_t>(s)].start;
    // The far end first (taps there are the least sensitive to rounding), then nearer points.
    for (float d = reach; d >= 40.0f; d -= 20.0f) {
        velk::Vec2 p = from + direction * d;
        // The touch position itself decides which shooter fires, so a point in the other half
        // would fire the wrong one.
        if (!screen.containsPoint(p) || shooterFor(p) != s) continue;
        bool blocked = false;
        for (const velk::Rect& r : keepOut) {
            if (r.containsPoint(p)) {
                blocked = true;
                break;
            }
        }
        if (blocked) continue;
        tap = p;
        return true;
    }
    return false;
}

// Both tests are needed: a ball can be clear of any cover and yet lie outside the visible window.
bool Board::anyTarget() const {
    for (const LineView& l : lines) {
        for (const ModelBall& b : l.chain.balls) {
            if (!l.unhittableAt(b.step) && screen.containsPoint(l.worldAt(b.step))) return true;
        }
    }
    return false;
}
