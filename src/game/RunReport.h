#pragma once

// What one run of the game came to, in a form a program reads: one JSON object, written at
// exit by `velk --report FILE` and read back by the tools (toJson / fromJson).
//
//   "mode"                "level" or "endless"; null when no level was played
//   "level"               the level played (endless: the stage the run began at)
//   "seed"                the seed of both random generators; null when not known
//   "result"              "won", "lost" or "unfinished"
//   "score_at_aim"        the score at the moment the aim was met; null unless won
//   "score"               the final score: a level's with its end-of-level bonus, an endless
//                         run's summed over every stage
//   "stars"               stars earned (0 unless won)
//   "frames"              frames from the start of the run until the result was known (every
//                         frame run when unfinished)
//   "shots"               balls shot, lasers included
//   "skills_used"         skills fired from the skill bar
//   "props_used"          props the level was started with
//   "stage"               the endless stage reached; null for a level
//   "longest_shot_gap_s"  the longest stretch of play without a shot, in seconds of play: from
//                         the start of play to the first shot, between shots, and from the last
//                         shot to the result (or to the end of the run)
//   "state_hash"          the StateHash of the state the run ended in, 16 hex digits
//
// RunReporter fills one in while the game runs.

#include <cstdint>
#include <optional>
#include <string>

struct RunReport {
    std::string mode;  // "" for none
    int level = 0;
    std::optional<uint32_t> seed;
    std::string result = "unfinished";
    std::optional<int> scoreAtAim;
    int score = 0;
    int stars = 0;
    int64_t frames = 0;
    int shots = 0;
    int skillsUsed = 0;
    int propsUsed = 0;
    std::optional<int> stage;
    double longestShotGap = 0.0;
    std::string stateHash;

    // The object, keys in the order above, indented, with a final line break.
    std::string toJson() const;
    // Null with a reason when the text is not a report (not JSON, a key missing or of the
    // wrong kind).
    static std::optional<RunReport> fromJson(const std::string& text, std::string* error = nullptr);
    // Writes toJson() to a file; false with a reason.
    bool writeFile(const std::string& path, std::string* error = nullptr) const;

    bool operator==(const RunReport& other) const = default;
};
