/*
 * Plays the running level by itself: it reads the board, has the planner choose a shot, swap or
 * skill, and taps the screen for it. Each update() first asks playableGame() whether play is open;
 * playLevel() then paces the shots and holds a chosen one as pending until the reaction time is
 * over, and carryOut() turns it into a tap. While play is closed the pending shot is dropped, and
 * in a whole run the dialog pilot gets the frame. act() plans and taps at once, without the
 * pacing.
 */
#include "bot/AutoPlayer.h"

#include "bot/Board.h"
#include "chain/Ball.h"
#include "dialog/BaseDialog.h"
#include "game/GameScene.h"
#include "shooter/Emitter.h"

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cmath>

namespace {

bool hasDialogChild(const velk::Node* node) {
    for (velk::Node* child : node->getChildren()) {
        if (dynamic_cast<BaseDialog*>(child) != nullptr) return true;
    }
    return false;
}

}  // namespace

AutoPlayer* AutoPlayer::create() { return create(BotProfile(), 0); }

AutoPlayer* AutoPlayer::create(const BotProfile& profile, uint32_t seed) {
    auto* player = new (std::nothrow) AutoPlayer();
    if (player != nullptr && player->init(profile, seed)) {
        player->autorelease();
        return player;
    }
    delete player;
    return nullptr;
}

bool AutoPlayer::init(const BotProfile& profile, uint32_t seed) {
    if (!Node::init()) return false;
    planner = ShotPlanner(profile);
    pilot = DialogPilot(profile);
    rng.seed(seed);
    setName("AutoPlayer");
    scheduleUpdate();
    return true;
}

// A following player entered by its own onEnter() call, so no parent takes it out again.
// isRunning() prevents a second exit.
AutoPlayer::~AutoPlayer() {
    if (following && isRunning()) onExit();
}

// For a player outside the scene tree: one that has a parent is refused. No reference is taken
// here, so the caller must hold one, as the web page does.
void AutoPlayer::follow(Reach reach) {
    if (following || getParent() != nullptr) return;
    following = true;
    pilotsDialogs = reach == Reach::wholeRun;
    onEnter();
}

GameScene* AutoPlayer::playableGame() {
    GameScene* game = GameScene::getRunning();
    velk::Director* director = velk::Director::getInstance();
    if (game == nullptr || director->isInTransition() || director->hasPendingSceneChanges()) return nullptr;
    if (game->getState() != STATE_PLAYING || game->isGamePaused() || game->isLocked()) return nullptr;
    if (game->getEmitters().empty()) return nullptr;
    velk::Scene* running = director->getRunningScene();
    // A dialog may hang on the scene or on the game node, so both are searched, direct children
    // only.
    if ((running != nullptr && hasDialogChild(running)) || hasDialogChild(game)) return nullptr;
    if (game->getChildByName("aimImg") != nullptr) return nullptr;
    return game;
}

void AutoPlayer::update(float dt) {
    GameScene* game = playableGame();
    if (game == nullptr) {
        // Between shots the clock stops: waits are counted in seconds of play.
        readySince = -1.0f;
        havePending = false;
        if (pilotsDialogs) pilot.step(dt, finger);
        return;
    }
    // lastShot, pendingDue and nextLook are readings of this clock, so a pause uses up none of the
    // waits.
    clock += dt;
    playLevel(*game);
}

void AutoPlayer::playLevel(GameScene& game) {
    Board board = Board::read(game);
    bool loaded = false;
    for (const ShooterView& s : board.shooters) loaded = loaded || !s.queue.empty();
    if (!loaded || !board.anyTarget()) {
        readySince = -1.0f;
        havePending = false;
        return;
    }
    if (readySince < 0.0f) readySince = clock;
    const BotProfile& profile = planner.getProfile();
    const float waited = clock - readySince;
    longestWait = std::max(longestWait, waited);

    if (havePending) {
        // The plan is the one made earlier, but the board is this frame's, so the tap uses the
        // shooter's present state. A plan that can no longer be carried out is dropped, and
        // planning resumes next frame.
        if (clock >= pendingDue || waited >= kMaxHold) {
            havePending = false;
            carryOut(pending, board);
        }
        return;
    }
    // Planning starts a reaction time early so that the shot falls on the beat: at 2 shots a
    // second and 0.2 seconds of reaction, it begins 0.3 seconds after the last shot and the tap is
    // due at 0.5. The floor of 0.1 limits the gap to 10 seconds and avoids a division by zero.
    const float gap = 1.0f / std::max(0.1f, profile.shotsPerSecond);
    float lead = profile.reactionSeconds;
    if (clock < lastShot + gap - lead) return;
    const bool late = waited + lead >= kMaxHold;
    // On a time limit the player keeps the tempo and waits less for the chains to settle.
    const float settleCap = board.aim.timeLeft >= 0.0f ? kSettleCapTimed : kSettleCap;
    if (!board.settled() && waited < settleCap && !late) return;
    // Shortens the reaction to what is left of the longest hold: with 0.1 seconds left, the shot
    // is due in 0.1.
    if (late) lead = std::max(0.0f, kMaxHold - waited);
    if (clock < nextLook && !late) return;
    // The last argument turns false after a swap until the next shot, so the player cannot keep
    // swapping back and forth.
    Plan plan = planner.plan(board, lead, !swappedSinceShot);
    // With shots counted, a shot that crushes nothing waits for the chain to offer better while
    // the hold allows.
    if (board.aim.shotsLeft >= 0 && plan.kind == Plan::SHOOT && plan.crushes == 0 && !late) {
        nextLook = clock + kLookAgain;
        return;
    }
    if (plan.kind == Plan::SHOOT) {
        pending = plan;
        havePending = true;
        pendingDue = clock + lead;
        if (lead <= 0.0f) {
            havePending = false;
            carryOut(pending, board);
        }
        return;
    }
    carryOut(plan, board);
}

// Answers true only when a tap was made. The plan's shooter index is checked against this board,
// which may be newer than the plan.
bool AutoPlayer::carryOut(const Plan& plan, const Board& board) {
    if (plan.kind == Plan::NONE || plan.shooter < 0 ||
        plan.shooter >= static_cast<int>(board.shooters.size()))
        return false;
    const ShooterView& shooter = board.shooters[static_cast<size_t>(plan.shooter)];
    if (plan.kind == Plan::SWAP) {
        // The shooter refuses a swap right after a shot or a swap; try again next frame.
        if (shooter.swapLocked || shooter.shotLocked) return false;
        finger.tap(shooter.swapAt);
        swappedSinceShot = true;
        return true;
    }
    if (plan.kind == Plan::SKILL) {
        for (const SkillButton& b : board.skills) {
            if (b.id != plan.skill || !b.ready) continue;
            finger.tap(b.at);
            ++skillsUsed;
            return true;
        }
        return false;
    }
    if (shooter.queue.empty()) return false;
    velk::Vec2 aim = plan.aim + aimError();
    velk::Vec2 d = aim - shooter.start;
    float length = d.length();
    // Written as a negation so that a NaN length is refused as well.
    if (!(length > 1.0f)) return false;
    velk::Vec2 at;
    if (!board.tapFor(plan.shooter, d * (1.0f / length), std::max(length, 60.0f), at)) return false;
    finger.tap(at);
    ++shots;
    lastShot = clock;
    longestWait = std::max(longestWait, readySince >= 0.0f ? clock - readySince : 0.0f);
    readySince = -1.0f;
    swappedSinceShot = false;
    return true;
}

bool AutoPlayer::act() {
    GameScene* game = playableGame();
    if (game == nullptr) return false;
    Board board = Board::read(*game);
    return carryOut(planner.plan(board, 0.0f, true), board);
}

velk::Vec2 AutoPlayer::aimError() {
    const float sigma = planner.getProfile().aimErrorPx;
    if (sigma <= 0.0f) return velk::Vec2();
    // Box-Muller on the player's own generator, so the game's draws are never disturbed.
    auto uniform = [this] { return (static_cast<float>(rng() >> 8) + 0.5f) / 16777216.0f; };
    // The half added in uniform() keeps its result above 0, where the logarithm would be infinite.
    // The smallest value, 0.5 / 16777216, limits the radius to about 5.9 times sigma.
    float r = sigma * std::sqrt(-2.0f * std::log(uniform()));
    float a = 6.28318530718f * uniform();
    return velk::Vec2(r * std::cos(a), r * std::sin(a));
}
