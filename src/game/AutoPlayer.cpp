// The automatic player: plain looks at the chains and a tap through the event dispatcher.

#include "game/AutoPlayer.h"

#include "chain/Ball.h"
#include "chain/GameLine.h"
#include "dialog/BaseDialog.h"
#include "game/GameScene.h"
#include "shooter/Emitter.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scene.h"

#include <iterator>
#include <list>

namespace {

// One-sided: a wild ball matches any colour, but a wild `t` matches only wild balls. That is why
// pickTarget tests for a wild shot separately.
bool sameColour(const Ball* a, Ball_Type t) { return a->getType() == t || a->getType() == BALL_WILD; }

// Looks at direct children only, not at deeper nodes.
bool hasDialogChild(const velk::Node* node) {
    for (velk::Node* child : node->getChildren()) {
        if (dynamic_cast<BaseDialog*>(child) != nullptr) return true;
    }
    return false;
}

}  // namespace

AutoPlayer* AutoPlayer::create() { return velk::createWithInit<AutoPlayer>(); }

bool AutoPlayer::init() {
    if (!Node::init()) return false;
    setName("AutoPlayer");
    scheduleUpdate();
    return true;
}

// The timer restarts only after a tap. When act refuses, `waited` stays above the interval and the
// next frame tries again.
void AutoPlayer::update(float dt) {
    waited += dt;
    if (waited < kInterval) return;
    if (act()) waited = 0.0f;
}

// Dialogs may hang on the scene or on the game itself, so both are searched. The "aimImg" child
// counts as a dialog too and holds back taps while it is there.
bool AutoPlayer::isDialogOpen(const GameScene* game) {
    velk::Scene* running = velk::Director::getInstance()->getRunningScene();
    if (running != nullptr && hasDialogChild(running)) return true;
    return hasDialogChild(game) || game->getChildByName("aimImg") != nullptr;
}

// Checks each ball of each chain and keeps the best one that shooter `index` can hit directly.
// When there is none, or no ball is loaded, `found` is false and the position is the shooter's
// own.
AutoPlayer::Target AutoPlayer::pickTarget(GameScene* game, int index) {
    Emitter* emitter = game->getEmitters()[static_cast<size_t>(index)].get();
    velk::Vec2 from = emitter->getEmitterWorldPos();
    Ball* current = emitter->getB1();
    if (current == nullptr) return {from, false, false};
    Ball_Type colour = current->getType();
    const Ball* best = nullptr;
    bool bestPairs = false;
    for (const velk::RefPtr<GameLine>& line : game->getLines()) {
        const std::list<Ball*>& balls = line->getBalls();
        for (auto it = balls.begin(); it != balls.end(); ++it) {
            const Ball* b = *it;
            if (colour != BALL_WILD && !sameColour(b, colour)) continue;
            velk::Vec2 at = b->getWorldPosition();
            // A touch goes to the shooter of its half of the screen.
            if (game->getEmitterIndex(at) != index) continue;
            // Only a ball the shot meets first: nothing else on the straight line before it.
            velk::Vec2 d = at - from;
            // A ball practically on the shooter gives no usable direction, and the length divides
            // below.
            if (!(d.length() > 1.0f)) continue;
            // Stretches the direction to the full aiming distance: for d = (30, 40), of length 50,
            // a reach of 1000 would give (600, 800).
            velk::Vec2 reach = from + d * (Emitter::kAimReach / d.length());
            // If the first thing met on that line lies more than 1 unit from this ball, something
            // else stands in front.
            if (game->getNearPos(from, reach).distance(at) > 1.0f) continue;
            // The begin and end checks keep prev and next inside the list for the first and last
            // ball.
            bool pairs = (it != balls.begin() && sameColour(*std::prev(it), b->getType())) ||
                         (std::next(it) != balls.end() && sameColour(*std::next(it), b->getType()));
            // A matching neighbour outranks any step: a paired ball at step 40 beats a single one
            // at step 90. Between equals the higher step wins, and on a tie the ball found first
            // stays.
            bool better = best == nullptr || (pairs && !bestPairs) ||
                          (pairs == bestPairs && b->getStep() > best->getStep());
            if (better) {
                best = b;
                bestPairs = pairs;
            }
        }
    }
    if (best == nullptr) return {from, false, false};
    return {best->getWorldPosition(), true, bestPairs};
}

// Answers false, without touching anything, whenever the game is not ready for a tap; update then
// asks again next frame.
bool AutoPlayer::act() {
    GameScene* game = GameScene::getRunning();
    velk::Director* director = velk::Director::getInstance();
    if (game == nullptr || director->isInTransition()) return false;
    if (game->getState() != STATE_PLAYING || game->isGamePaused() || game->isLocked()) return false;
    // Waits for the previous shot to land, so each choice is made on settled chains.
    if (game->getEmitters().empty() || game->getFlyingBallCount() > 0 || isDialogOpen(game)) return false;
    // The shooter with the best shot; the first one swaps when none has a shot.
    Target target = pickTarget(game, 0);
    // A later shooter takes over only if none has a shot yet or if it brings a pair and the
    // current one does not; otherwise the lower index stays.
    for (int i = 1; i < static_cast<int>(game->getEmitters().size()); ++i) {
        Target other = pickTarget(game, i);
        if (other.found && (!target.found || (other.pairs && !target.pairs))) target = other;
    }
    velk::EventDispatcher& events = director->getEventDispatcher();
    // Both events share one touch id and one point, which makes them a tap without movement. With
    // no shot found, that point is the first shooter itself.
    events.dispatchTouch(velk::EventTouch::EventCode::BEGAN, kTouchId, target.at);
    events.dispatchTouch(velk::EventTouch::EventCode::ENDED, kTouchId, target.at);
    ++taps;
    return true;
}
