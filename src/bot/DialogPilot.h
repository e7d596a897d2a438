#pragma once

// Plays through the screens around the levels the way a player does, one tap at a time at a
// person's pace: follows a teaching hand, collects gifts and rewards, closes what the game opens
// between levels, equips skills when the skills screen opens, buys the prop the level calls for,
// starts the next level from the map, retries a lost one and buys lives while the gold lasts.
// It reads the screens only; the taps go through the event dispatcher like a finger's.

#include "bot/BotProfile.h"
#include "bot/Finger.h"

#include "engine/core/Types.h"

#include <initializer_list>
#include <string>

namespace velk {
class Node;
}

class DialogPilot {
public:
    DialogPilot() = default;
    explicit DialogPilot(const BotProfile& profile) : profile(profile) {}

    // One look at the screens outside play; true when it touched something.
    bool step(float dt, Finger& finger);
    // Nothing left to do: no life to start a level with and no gold to buy one, or no level.
    bool isStuck() const { return stuck; }
    // Levels started from the map or retried.
    int getStarts() const { return starts; }

private:
    // The next tap for the screen in front; false when it wants none.
    bool next(Finger& finger);
    bool onDialog(velk::Node* dialog, Finger& finger);
    bool onMap(velk::Node* map, Finger& finger);
    bool onStartDialog(velk::Node* dialog, Finger& finger);
    bool onSkills(velk::Node* dialog, Finger& finger);
    bool onLives(velk::Node* dialog, Finger& finger);
    // Taps the first of these widgets below `under` that a finger can press now.
    static bool tapFirst(velk::Node* under, std::initializer_list<const char*> names, Finger& finger);

    BotProfile profile;
    float waited = 0.0f;
    std::string front;  // what was in front at the last look
    int tapsOnFront = 0;
    bool skillsVisited = false;  // since the last level started
    bool stuck = false;
    int starts = 0;
};
