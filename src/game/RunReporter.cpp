/*
 * Follows one game through a run and condenses it into a RunReport. observe() latches onto the
 * first running game it sees, counts frames, measures the gaps between shots and freezes its
 * figures once the result is known. report() joins those figures with what the held game says at
 * that moment, so it can be read before the end as well. The reference in _game keeps the game
 * readable after it has left the screen.
 */
#include "game/RunReporter.h"

#include "config/swCsvMgr.h"
#include "game/GameScene.h"
#include "game/StateHash.h"

#include <algorithm>
#include <cmath>

RunReporter::RunReporter(std::optional<uint32_t> seed) : _seed(seed) {}

RunReporter::~RunReporter() = default;

void RunReporter::observe() {
    ++_frames;
    GameScene* running = GameScene::getRunning();
    if (!_game) {
        if (running == nullptr) {
            // Before a game appears the frame count still advances, so a run that never reaches a
            // level reports every frame.
            _framesToResult = _frames;
            return;
        }
        _game = running;
        _firstLevel = running->getLevelId();
    }
    if (running != _game.get()) {
        // Covered by another game or gone: its last look stands.
        if (!_decided) _framesToResult = _frames;
        // Once set, _left stays set, even if the followed game should run again later.
        _left = _left || !_game->isRunning();
        return;
    }
    // The bonus may still be counted in after the decision, but frames and gaps stay as they were
    // when the result fell.
    if (_decided) return;
    _framesToResult = _frames;
    const float now = _game->getPlayTime();
    // _lastShotTime starts at 0, so the wait for the first shot counts as a gap. Shots at 2.0 s
    // and 7.5 s with the result at 9.0 s give gaps of 2.0, 5.5 and 1.5, and 5.5 is kept.
    if (_game->getShotCount() != _lastShots) {
        // start() sets the count back to 0, so a change either way is a new start or a shot.
        if (_game->getShotCount() > _lastShots) _longestGap = std::max(_longestGap, now - _lastShotTime);
        _lastShots = _game->getShotCount();
        _lastShotTime = now;
    }
    if (isDecided()) {
        _decided = true;
        _longestGap = std::max(_longestGap, now - _lastShotTime);
    }
}

bool RunReporter::isDecided() const {
    if (_game->isWon()) return true;
    // A run counts as lost as soon as the failing state begins; isOver() waits for STATE_OVER.
    return _game->getState() == STATE_FAILING || _game->getState() == STATE_OVER;
}

bool RunReporter::isOver() const {
    if (!_game) return false;
    if (_left) return true;
    // A remaining bonus of 0 means "all counted in" only after the tally has started, so both are
    // asked.
    if (_game->isWon()) return _game->isTallyStarted() && _game->getBonusLeft() == 0;
    return _game->getState() == STATE_OVER;
}

RunReport RunReporter::report() const {
    RunReport report;
    report.seed = _seed;
    report.frames = _framesToResult;
    GameScene* running = GameScene::getRunning();
    // The hash is of the game running now, which need not be the one followed; with none running,
    // the saved values alone are hashed.
    report.stateHash = StateHash::textOf(running);
    if (!_game) return report;
    const GameScene& game = *_game;
    const bool endless = game.getMode() == MODE_ENDLESS;
    report.mode = endless ? "endless" : "level";
    report.level = _firstLevel;
    if (game.isWon()) {
        report.result = "won";
        report.scoreAtAim = game.getScoreAtAim();
    } else if (_decided) {
        // With neither a win nor a decision, the result keeps its default, "unfinished".
        report.result = "lost";
    }
    report.score = endless ? game.getRunScore() : game.getFinalScore();
    if (game.isWon()) {
        std::vector<int> thresholds =
            swCsvMgr::CreateInstance()->GetCsvsection()->Getstars(game.getLevelId());
        report.stars = LevelResult::starsForScore(thresholds, report.score);
    }
    report.shots = game.getShotCount();
    report.skillsUsed = game.getSkillUses();
    report.propsUsed = static_cast<int>(game.getEffects().size());
    if (endless) report.stage = game.getLevelId();
    float gap = _longestGap;
    // While undecided, the stretch since the last shot is still open and has to be counted here; a
    // decided run already has it in _longestGap.
    if (!_decided) gap = std::max(gap, game.getPlayTime() - _lastShotTime);
    // Rounded to milliseconds as a double, so that float noise stays out of the text: 1.23456
    // becomes 1.235.
    report.longestShotGap = std::round(static_cast<double>(gap) * 1000.0) / 1000.0;
    return report;
}
