#pragma once

// Builds the thirteen tables of the default content pack from a handful of rules: the levels
// of the level map from the track list and a per-level schedule of aims, colours and speeds,
// the endless stages and layouts, and the small hand-written tables (props, skills, player
// levels, login, gashapon, modules, tasks, achievements, texts). The levels' star thresholds
// come from the casual player's measured wins where there are some. The output is committed
// under content/csv/; the benchmark also uses it to make larger packs.

#include <map>
#include <string>
#include <vector>

// One track as its description file gives it (content/tracks/tNN.txt): the shooters in
// track-picture space and the planned length of every path, in steps.
struct PackTrack {
    int number = 0;
    std::string name;                // "t11"
    std::vector<std::string> paths;  // "t11a", "t11b"
    std::vector<int> lengths;        // one per path
    std::vector<int> shooters;       // x, y pairs
};

// The casual player's measured wins of one level (tools/velk-sim's runs.csv): the final score
// of each.
struct PackScores {
    std::vector<int> atEnd;
};

struct PackOptions {
    int levels = 180;                  // level-map levels; the last chapter grows or shrinks (at least 173)
    int texts = 0;                     // pad the language table with filler texts up to this many rows
    std::vector<PackTrack> tracks;     // t01..t16, from readTracks
    std::map<int, PackScores> scores;  // by level, from readScores; levels without use the rule
};

class PackGenerator {
public:
    explicit PackGenerator(PackOptions options);

    // File name ("section.csv") to its full text, three header lines included; empty unless
    // the options hold all sixteen tracks.
    std::map<std::string, std::string> generate() const;

    static constexpr int kMinimumLevels = 173;
    static constexpr int kTrackCount = 16;
    // Reads t01..t16 from the description folder; false with a reason when one is unusable.
    static bool readTracks(const std::string& folder, std::vector<PackTrack>& tracks, std::string& error);
    // Reads the casual player's wins from a velk-sim runs.csv; false with a reason when the file
    // cannot be read or lacks the columns.
    static bool readScores(const std::string& file, std::map<int, PackScores>& scores, std::string& error);
    // Star thresholds from measured wins: the first at [first], the score meeting the aim makes
    // at least, two at the final score a fifth of the wins stay under, three at one two thirds
    // stay under. Empty when fewer than three wins were measured.
    static std::vector<int> measuredStars(const PackScores& wins, int first);

private:
    using Track = PackTrack;
    struct Level;

    const Track& track(int number) const;
    static std::vector<std::string> pathFiles(const Track& track);
    static std::string trackPicture(const Track& track);

    const Track& trackForLevel(int n) const;
    int chapterOf(int n) const;
    int chapterStart(int chapter) const;
    Level makeLevel(int n, int& colourCursor) const;

    std::string sectionTable() const;
    std::string chapterTable() const;
    std::string sectionRandomTable() const;
    std::string lineTable() const;
    std::string languageTable() const;
    static std::string effectTable();
    static std::string skillTable();
    static std::string levelTable();
    static std::string loginTable();
    static std::string slotTable();
    static std::string modulesTable();
    static std::string taskTable();
    static std::string achievementTable();

    PackOptions _options;
    std::vector<int> _chapterEnds;  // last level of chapters 1..13
};
