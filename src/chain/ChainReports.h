#pragma once

// What chains and their balls tell the game layer they play in, and the little they ask of it.
// The game layer implements it; a chain finds it as the child named "GameScene" of the running
// scene (running()) and skips its reports when there is none, as in a tool or a test of its own.

namespace velk {
class Node;
}  // namespace velk

class Ball;
class GameLine;
class ScorePopups;

class ChainReports {
public:
    static constexpr const char* kNodeName = "GameScene";

    virtual ~ChainReports() = default;

    // The running scene's child named "GameScene", or null.
    static velk::Node* runningNode();
    // That child as the receiver of chain reports, or null.
    static ChainReports* running();

    // Motion and the end of a level.
    virtual void addScore(int points) = 0;
    virtual void addBallNum(int count) = 0;
    virtual void notifyStartRollIn() = 0;
    virtual void notifyPushing() = 0;
    virtual void notifyFailing(bool fromCheck, GameLine* line) = 0;
    virtual void notifyFail() = 0;
    virtual void setRelife(bool armed) = 0;
    virtual void notifyWinEnd() = 0;
    // 0 when the level has just been lost, 1 when just won, 2 otherwise.
    virtual int checkPass() = 0;

    // Shots and crushes.
    virtual void notifyAddCrushBall(Ball* ball) = 0;
    // A crushed group of n balls, for the lifetime count of crushed balls.
    virtual void countCrushedGroup(int n) = 0;
    virtual void addGiftNum(int n) = 0;
    virtual int getGiftNum() const = 0;
    virtual void showPackage(int n) = 0;
    virtual void showComboTimes(int n) = 0;
    virtual void changeEmitterBallType() = 0;
    virtual void notifyInsertComplete() = 0;
    virtual void burst(Ball* ball) = 0;

    // The node score popups are added to; null until the layout provides it.
    virtual velk::Node* getBg() const = 0;
    // Popups kept for reuse; null builds each one anew.
    virtual ScorePopups* getScorePopups() { return nullptr; }
};
