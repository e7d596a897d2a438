#pragma once

// The one advertisement completion the game is waiting for. The game notes it when it asks the
// host for the entry, start or replay advertisement; a completion is acted on only when it
// matches, and then the request is spent. So a late, repeated or invented completion cannot
// start a level the player did not choose, charge props, or tear down a level in play.

#include <string>

class AdvRequest {
public:
    enum Kind { NONE, ENTER, START, REPLAY };

    static void expect(Kind kind, int level = 0, const std::string& props = "");
    // True when the completion matches the awaited request, which is then spent.
    static bool take(Kind kind, int level = 0, const std::string& props = "");
    static Kind pending();
    // Forgets the awaited request (tests, and a fresh start of the game).
    static void clear();
    static const char* kindName(Kind kind);

private:
    // The game context's request, made on first use.
    static AdvRequest& awaited();

    Kind _kind = NONE;
    int _level = 0;
    std::string _props;
};
