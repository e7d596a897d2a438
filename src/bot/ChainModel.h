#pragma once

// A plain copy of one chain as the player sees it (each ball's step, colour and effect, head
// first), on which the automatic player plays a shot forward: where the shot ball lands, the
// group it makes, the crushes and gap closures that follow, and the chain's steady push. It is a
// model for choosing shots, not a second game: sounds, popups, new balls and frame-by-frame
// knock-backs are left out and moves are applied whole, so it stays cheap enough to try every
// shot a player could take, several times a second. The match rule and the step arithmetic are
// the game's own (ChainRules).

#include <array>
#include <cstddef>
#include <vector>

struct ModelBall {
    int step = 0;
    int type = 0;     // Ball_Type; 8 is the wildcard
    int effect = 0;   // Ball_Effect
    int source = -1;  // index of the ball in the snapshot the model was made from; -1 for a shot
};

// What one shot did to a chain.
struct ShotOutcome {
    int crushed = 0;  // balls that left the chain
    std::array<int, 9> crushedByType{};
    int reactions = 0;  // crushes set off by a gap closure
    int points = 0;
    int gifts = 0;
    int iceBroken = 0;
    int recolored = 0;  // balls a convert shot gave its colour to
};

class ChainModel {
public:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    std::vector<ModelBall> balls;  // head first
    int length = 0;                // path length in steps
    bool feeding = false;          // new balls still enter behind the tail

    // The group of touching, matching balls around balls[i] (a wildcard joins the side that can
    // make a group), and the balls just beyond it on each side (kNone at a chain end).
    struct Group {
        size_t first = 0;
        size_t last = 0;
        size_t ahead = kNone;
        size_t behind = kNone;
        size_t size() const { return last - first + 1; }
    };
    Group groupAround(size_t i) const;
    static bool matches(int a, int b);

    // Links a ball of `type` in front of (towards the hole) or behind balls[hit], with the
    // neighbours moved apart as the slide leaves them; answers the new ball's index.
    size_t insert(size_t hit, bool front, int type);
    // Crushes from balls[index] on, with the gap closures and chain reactions that follow (or
    // only the first group without `closures`). `combo` is the line's combo count before the shot.
    ShotOutcome resolve(size_t index, int combo, bool closures = true);
    // A convert shot at balls[index]: up to three touching neighbours on each side take its colour.
    ShotOutcome convert(size_t index);
    // The shot's whole play: insert, then resolve (or convert).
    ShotOutcome play(size_t hit, bool front, int type, int combo, bool converts, bool closures = true);

    // One frame of the steady push: the tail and the touching run in front of it move n steps
    // (a piece it runs into joins on the next frame, as in the game).
    void push(int n);
    // Steps the head can still travel before it reaches the hole, counting the gaps the rear
    // must close first (while balls still enter, the one between the path start and the tail
    // too): the room the chain has left.
    int room() const;
    // Touching neighbours of one colour: a pair waits for one more ball.
    int pairs() const;

private:
    bool touching(size_t a, size_t b) const;
    std::vector<int> steps() const;
    void setSteps(const std::vector<int>& steps);
    // Moves balls[i] and every ball touching it on one side by `delta` steps.
    void shiftPiece(size_t i, bool towardsHead, int delta);
    // The gap between balls[front] and balls[front + 1] closes when both have the same colour;
    // answers whether it did.
    bool closeGap(size_t front);
};
