/*
 * Computes the game's configuration tables and returns them as CSV texts keyed by file name.
 * generate is the entry point and needs the complete track list that readTracks loads; scores from
 * readScores are optional and only refine the star limits. Most tables are written out by hand or
 * follow short formulas, while the level table comes from makeLevel, which derives track, aim,
 * speed and limits from the level number. The tables refer to one another by id, above all to the
 * texts of languageTable, so an id changed in one place has to change in the others.
 */
#include "tools/tablegen/PackGenerator.h"

#include "config/swCsvMgr.h"
#include "config/swCsvWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>
#include <sstream>
#include <utility>

namespace {

std::string str(int value) { return std::to_string(value); }

// The format must take exactly one int. A result longer than 31 characters is cut off, so longer
// file name patterns need a bigger buffer. "t%02d.txt" with 3 gives "t03.txt".
std::string formatted(const char* format, int value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Halves go away from zero: 1274 becomes 1250, and 1275 becomes 1300.
int nearest50(double value) { return static_cast<int>(std::lround(value / 50.0)) * 50; }
int down10(double value) { return static_cast<int>(std::floor(value / 10.0)) * 10; }

// A table file: the header lines (a line of titles for people, then the schema's column names
// and types) and one line per record.
template <class Record>
std::string table(const std::string& titles, const std::vector<Record>& rows) {
    std::string out = swCsvWriter::header<Record>(titles);
    for (const Record& r : rows) out += swCsvWriter::line(r);
    return out;
}

// Negative, so it cannot clash with a real aim number. makeLevel replaces it before the level is
// returned.
constexpr int kWinColour = -1;  // placeholder in the aim cycle for a colour aim
// In steps. At 60 steps a ball, the 20 balls rolled in take 1200 of them and leave at least 1600
// to play on.
constexpr int kEndlessLength = 2800;
constexpr int kWaveTopSpeed = 112;     // steps a second of the last wave levels
constexpr int kOneWaveTopSpeed = 225;  // and of the last one-wave aims

}  // namespace

// One level as makeLevel works it out, before sectionTable copies it into a table record. The
// track pointer refers into the generator's options, so a Level must not outlive them.
struct PackGenerator::Level {
    int id = 0;
    int chapter = 0;
    int nextid = 0;
    int x = 0;
    int y = 0;
    const Track* track = nullptr;
    int backfileid = 1;
    int countball = 0;
    int typenum = 0;
    int attacks = 1;
    // 0 asks for balls of any colour and 1 to 7 for one colour; 11 limits the time, 12 the shots,
    // and 13 asks for the waves alone.
    int wintype = 0;
    // Balls, seconds or shots, depending on the aim. It stays 0 for aim 13, which needs no number
    // besides the wave count.
    int winnum = 0;
    int des = 0;
    int rollball = 0;
    int speed = 0;
    std::vector<int> stars;
    std::vector<int> effects;
    // Weights for runs of 1 to 10 balls of one colour, index 0 standing for a run of 1.
    std::vector<int> pro;
    std::vector<int> specialball;
};

// The level count is raised to the minimum first, because the last chapter ends on it. The first
// twelve ends are fixed, so further levels all go to chapter 13. The ends must keep rising, as
// chapterOf takes the first one that is not below the level.
PackGenerator::PackGenerator(PackOptions options) : _options(std::move(options)) {
    _options.levels = std::max(_options.levels, kMinimumLevels);
    _chapterEnds = {15, 35, 55, 74, 90, 106, 119, 132, 145, 154, 163, 172, _options.levels};
}

// Reads t01.txt, t02.txt and so on, in order, so that track number k lands at index k - 1, where
// track() looks for it. Words it doesn't know are skipped. It stops at the first bad file with the
// reason in error; tracks then holds just the ones read before it.
bool PackGenerator::readTracks(const std::string& folder, std::vector<PackTrack>& tracks,
                               std::string& error) {
    tracks.clear();
    for (int number = 1; number <= kTrackCount; ++number) {
        PackTrack track;
        track.number = number;
        const std::string file = folder + "/" + formatted("t%02d.txt", number);
        std::ifstream in(file);
        if (!in) {
            error = file + ": cannot be read";
            return false;
        }
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string word;
            words >> word;
            if (word == "track") {
                words >> track.name;
            } else if (word == "shooter") {
                float x = 0;
                float y = 0;
                words >> x >> y;
                // Shooters are kept as one flat list of x, y, x, y, so two shooters make four
                // numbers.
                track.shooters.push_back(static_cast<int>(std::lround(x)));
                track.shooters.push_back(static_cast<int>(std::lround(y)));
            } else if (word == "path") {
                std::string name;
                words >> name;
                track.paths.push_back(name);
                // The 0 keeps both lists the same size and marks a length still to come. A path
                // whose length line is missing keeps it and is rejected below.
                track.lengths.push_back(0);
            } else if (word == "length" && !track.lengths.empty()) {
                // A length belongs to the path named last before it, so the order of lines in the
                // file matters. A later length for the same path replaces the earlier one.
                words >> track.lengths.back();
            }
        }
        const bool lengthsKnown =
            std::all_of(track.lengths.begin(), track.lengths.end(), [](int length) { return length > 0; });
        // The size limit of 4 counts coordinates, which means two shooters.
        if (track.name.empty() || track.paths.empty() || track.paths.size() > 2 || !lengthsKnown ||
            track.shooters.empty() || track.shooters.size() > 4) {
            error = file + ": needs a track name, 1 or 2 paths with lengths and 1 or 2 shooters";
            return false;
        }
        tracks.push_back(track);
    }
    return true;
}

// Collects the final scores of the casual player's wins by level. Columns are found by name, so
// their order is free and extra ones do no harm. A file with a good header but no matching rows
// still succeeds and leaves the map empty, in which case the star limits come from the rule in
// makeLevel.
bool PackGenerator::readScores(const std::string& file, std::map<int, PackScores>& scores,
                               std::string& error) {
    scores.clear();
    std::ifstream in(file);
    if (!in) {
        error = file + ": cannot be read";
        return false;
    }
    // Splits at every comma and knows no quoting. An empty field at the very end of a line is
    // dropped, so such a row can come out shorter than the header.
    auto split = [](const std::string& line) {
        std::vector<std::string> fields;
        std::stringstream text(line);
        std::string field;
        while (std::getline(text, field, ',')) fields.push_back(field);
        return fields;
    };
    std::string line;
    std::getline(in, line);
    const std::vector<std::string> names = split(line);
    auto column = [&](const char* name) {
        // A missing column gives names.size(), which the check below turns into an error before it
        // is used as an index.
        return static_cast<size_t>(std::find(names.begin(), names.end(), name) - names.begin());
    };
    const size_t level = column("level"), profile = column("profile"), result = column("result"),
                 score = column("score");
    if (std::max({level, profile, result, score}) >= names.size()) {
        error = file + ": needs the columns level, profile, result and score";
        return false;
    }
    while (std::getline(in, line)) {
        const std::vector<std::string> f = split(line);
        // The size test comes first because the others index the row; a short or blank line is
        // skipped there.
        if (f.size() < names.size() || f[profile] != "casual" || f[result] != "won" || f[level].empty())
            continue;
        scores[std::atoi(f[level].c_str())].atEnd.push_back(std::atoi(f[score].c_str()));
    }
    return true;
}

// Turns measured wins into the three star limits. Fewer than three wins say too little, so the
// result is empty and the caller keeps its own limits. The first limit is passed through; the
// second lies where about 80 % of the wins reach it and the third where about a third do. Wins of
// 1000, 1200, 1500, 1600, 2000 and 2400 with a first limit of 800 give 800, 1200 and 1730.
std::vector<int> PackGenerator::measuredStars(const PackScores& wins, int first) {
    if (wins.atEnd.size() < 3) return {};
    std::vector<int> atEnd = wins.atEnd;
    std::sort(atEnd.begin(), atEnd.end());
    // The score under which a [share] of the wins stay, between the measured ones.
    auto under = [&atEnd](double share) {
        // A fractional position in the sorted list: with four wins, a share of 0.2 gives 0.6, a
        // score 60 % of the way from the lowest to the second.
        const double at = share * static_cast<double>(atEnd.size() - 1);
        const size_t below = static_cast<size_t>(at);
        // Keeps the upper neighbour inside the list when the position falls on the last score.
        const size_t above = std::min(below + 1, atEnd.size() - 1);
        return atEnd[below] + (at - static_cast<double>(below)) * (atEnd[above] - atEnd[below]);
    };
    // Rounded to tens, and at least 10 above the limit before it, so the limits still rise when
    // many wins have nearly the same score.
    const int two = std::max(first + 10, static_cast<int>(std::lround(under(0.2) / 10.0)) * 10);
    const int three = std::max(two + 10, static_cast<int>(std::lround(under(2.0 / 3.0) / 10.0)) * 10);
    return {first, two, three};
}

// Numbers start at 1. Nothing is checked here; generate makes sure the list is complete before a
// table asks for a track.
const PackGenerator::Track& PackGenerator::track(int number) const {
    return _options.tracks[static_cast<size_t>(number) - 1];
}

std::vector<std::string> PackGenerator::pathFiles(const Track& track) {
    // Both formats exist for every path; the first eight tracks are read as key-value
    // documents, the others as binary files, so that both readers run in play.
    const std::string extension = track.number <= 8 ? ".xml" : ".dat";
    std::vector<std::string> files;
    for (const auto& path : track.paths) files.push_back("path/" + path + extension);
    return files;
}

// Has to match the name under which pathgen saves the picture of the track.
std::string PackGenerator::trackPicture(const Track& track) { return "track/" + track.name + ".png"; }

// The ends are inclusive: level 15 is in chapter 1, level 16 in chapter 2. A number beyond the
// last end counts as the last chapter.
int PackGenerator::chapterOf(int n) const {
    for (size_t c = 0; c < _chapterEnds.size(); ++c) {
        if (n <= _chapterEnds[c]) return static_cast<int>(c) + 1;
    }
    return static_cast<int>(_chapterEnds.size());
}

// One past the end of the chapter before: chapter 2 starts at 15 + 1 = 16. The index is chapter -
// 2 because chapters count from 1 and the list from 0.
int PackGenerator::chapterStart(int chapter) const {
    return chapter <= 1 ? 1 : _chapterEnds[static_cast<size_t>(chapter) - 2] + 1;
}

// Picks the track from the level number alone, so the same level gets the same track in each run.
// The first 15 levels follow a fixed order, the opening levels of chapters 2 to 6 bring in new
// tracks, and the rest rotate through the tracks met so far, with two-line tracks kept to certain
// slots.
const PackGenerator::Track& PackGenerator::trackForLevel(int n) const {
    auto byNumber = [&](int number) -> const Track& { return track(number); };
    if (n <= 4) return byNumber(n % 2 == 1 ? 1 : 2);
    // Two levels in a row per track: 5 and 6 use track 3, 7 and 8 use track 4, and 15 reaches
    // track 8.
    if (n <= 15) return byNumber(3 + (n - 5) / 2);

    // Each chapter from the second introduces tracks on its first levels.
    static const std::map<int, std::vector<int>> introduced = {
        {2, {9, 10}}, {3, {11, 12}}, {4, {13, 14}}, {5, {15}}, {6, {16}}};
    const int chapter = chapterOf(n);
    const auto intro = introduced.find(chapter);
    const int offset = n - chapterStart(chapter);
    // In chapter 2, level 16 gets track 9 and level 17 track 10; from level 18 on the rotation
    // below takes over.
    if (intro != introduced.end() && offset < static_cast<int>(intro->second.size())) {
        return byNumber(intro->second[static_cast<size_t>(offset)]);
    }
    // The last four chapters leave the plain spirals of the early ones for the other shapes.
    std::vector<int> singles =
        chapter >= 10 ? std::vector<int>{4, 7, 8, 9, 15, 16} : std::vector<int>{3, 4, 5, 6, 7, 8};
    std::vector<int> doubles;
    for (const auto& [from, numbers] : introduced) {
        // Tracks of later chapters stay out until they have been introduced.
        if (from > chapter) continue;
        for (int number : numbers) {
            if (byNumber(number).lengths.size() == 2) doubles.push_back(number);
            else if (chapter < 10) singles.push_back(number);
        }
    }
    // About one level in five runs two lines: the 5th and 8th of every ten (time and "any
    // colour" aims; a wave aim on two lines would count both lines' waves).
    const int slot = (n - 1) % 10;
    if (!doubles.empty() && (slot == 4 || slot == 7)) {
        // Moving on by one for the 8th slot gives the two levels of one ten different tracks when
        // there are at least two: level 45 uses index 4, level 48 index 5, each modulo the count.
        return byNumber(doubles[static_cast<size_t>(n / 10 + (slot == 7)) % doubles.size()]);
    }
    // Neighbouring levels take neighbouring entries. In the last chapters the chapter number
    // shifts the start: level 146 in chapter 10 gives 156 % 6 = 0, which is track 4.
    return byNumber(singles[static_cast<size_t>(n + (chapter >= 10 ? chapter : 0)) % singles.size()]);
}

// Works out one level from its number. The order of the steps matters: the aim has to be settled
// before the speed, and speed, roll-in and run lengths before the time and shot limits computed
// from them. colourCursor carries the turn of the colours from level to level, so levels have to
// be made in order from 1 with the same variable; a single level made alone may get another
// colour.
PackGenerator::Level PackGenerator::makeLevel(int n, int& colourCursor) const {
    // The aims of the first 15 levels, chosen one by one. After them the cycles below repeat every
    // ten levels.
    static const int kFirstAims[15] = {0, 0, 1, 0, 13, 11, 2, 12, 0, 3, 4, 13, 11, 12, 0};
    static const int kCycle[10] = {0, kWinColour, 13, 0, 11, kWinColour, 12, 0, kWinColour, 13};
    // The casual player wins nearly every one-wave aim whatever its speed, roll-in, runs and
    // colours, so from chapter 5 most of those slots become waves, whose speed sets the curve.
    static const int kLateCycle[10] = {0, kWinColour, 13, 13, 11, kWinColour, 12, 13, 13, 13};

    Level level;
    level.id = n;
    level.chapter = chapterOf(n);
    // 0 marks the last level, which has no successor.
    level.nextid = n < _options.levels ? n + 1 : 0;
    level.track = &trackForLevel(n);
    // Five sceneries take turns, so chapter 6 shows number 1 again.
    level.backfileid = (level.chapter - 1) % 5 + 1;
    const int lines = static_cast<int>(level.track->lengths.size());
    const int totalLength = std::accumulate(level.track->lengths.begin(), level.track->lengths.end(), 0);
    const int shortest = *std::min_element(level.track->lengths.begin(), level.track->lengths.end());

    // Button position: a winding route up the chapter picture.
    const int start = chapterStart(level.chapter);
    const int count = _chapterEnds[static_cast<size_t>(level.chapter) - 1] - start + 1;
    const int index = n - start;
    // Buttons alternate between x = 140 and x = 580.
    level.x = 360 + (index % 2 == 0 ? -220 : 220);
    // The levels are spread evenly from y = 120 to y = 1480, however many the chapter has; with 15
    // levels the eighth sits at 800. A chapter of one level takes the other branch, which avoids
    // dividing by zero.
    level.y = count > 1 ? 120 + static_cast<int>(std::lround(index * 1360.0 / (count - 1))) : 120;

    if (n <= 10) level.typenum = 3;
    else if (n <= 55) level.typenum = 4;
    else if (n <= 119) level.typenum = 5;
    else level.typenum = 6;
    // These three override the number of colours, and with it the aim further down.
    if (n == 170 || n == 175 || n == 180) level.typenum = 7;

    if (n <= 15) {
        level.wintype = kFirstAims[n - 1];
        // The fixed colour aims advance the cursor as well. Four of the first 15 levels have one,
        // so level 16 starts with the cursor at 4.
        if (level.wintype >= 1 && level.wintype <= 7) ++colourCursor;
    } else if (level.typenum == 7) {
        level.wintype = 7;  // the only levels with yellow balls
    } else {
        const int* cycle = level.chapter >= 5 ? kLateCycle : kCycle;
        level.wintype = cycle[(n - 1) % 10];
        // A chapter opens on two one-wave aims, the easiest kind.
        if (level.chapter >= 2 && index < 2 && level.wintype > 7) level.wintype = 0;
        // The remainder keeps the colour among those the level really has. Level 16 has 4 colours
        // and the cursor at 4, which gives colour 1; the next colour aim then gets 2.
        if (level.wintype == kWinColour) level.wintype = colourCursor++ % level.typenum + 1;
        // Waves on two lines would count both lines' waves against one aim.
        if (level.wintype == 13 && lines == 2) level.wintype = 12;
    }

    // How hard the level pushes, measured against the automatic player: 0 on the first level,
    // 1 on the 180th; a chapter's first two levels ease off.
    double pressure = std::min(1.0, (n - 1) / 179.0);
    // Clamped at 0, because the powers and shares below expect a value from 0 to 1. Level 16 has
    // 15 / 179, about 0.08, and so drops to 0.
    if (level.chapter >= 2 && index < 2) pressure = std::max(0.0, pressure - 0.15);

    // A quarter step faster per level from 30, up to 75: level 101 gets 55.
    level.speed = std::min(30 + static_cast<int>(std::lround(0.25 * (n - 1))), 75);
    // These reductions come before the speed-up by aim, which closes the gap to the top speed by a
    // share that grows with pressure. They therefore fade out late in the pack: level 180 is at 75
    // - 8 = 67 here and still reaches the full 225.
    if (level.chapter >= 2 && index < 3) level.speed -= 4;
    if (lines == 2) level.speed -= 5;
    if (level.typenum == 7) level.speed -= 8;
    // Clearing every wave is the aim whose win rate follows the speed: the casual player wins
    // nearly all below 100 steps a second and few above 115. A one-wave aim is met while the
    // chain is still rolling in, and gap closures pull its head back, so it takes much faster
    // chains to threaten; they speed up late in the pack only.
    if (level.wintype == 13)
        level.speed += static_cast<int>(std::lround((kWaveTopSpeed - level.speed) * std::pow(pressure, 1.5)));
    else if (level.wintype <= 7)
        level.speed += static_cast<int>(std::lround((kOneWaveTopSpeed - level.speed) * pressure * pressure));
    // Never more than 40 % of the shortest path, at 60 steps a ball, so a short path isn't nearly
    // full at the start. With 3000 steps the bound is 20 balls, and level 90 rolls in 16.
    level.rollball = std::min(10 + n / 15, static_cast<int>(std::floor(0.4 * shortest / 60.0)));

    // Percentages for runs of 1 to 4 balls; each set adds up to 100. Later levels get shorter
    // runs, which take more shots to clear.
    if (n <= 20) level.pro = {0, 20, 40, 40};
    else if (n <= 74) level.pro = {5, 35, 40, 20};
    else if (n <= 145) level.pro = {15, 40, 30, 15};
    else level.pro = {25, 40, 25, 10};
    // The table has ten run columns, and sectionTable reads ten entries.
    level.pro.resize(10, 0);
    double weighted = 0;
    double weights = 0;
    for (size_t k = 0; k < level.pro.size(); ++k) {
        weighted += static_cast<double>(k + 1) * level.pro[k];
        weights += level.pro[k];
    }
    // The average number of balls in a run: 3.2 on the first levels, where (2 * 20 + 3 * 40 + 4 *
    // 40) / 100, and 2.2 from level 146. The shot limit is built on it.
    const double meanRun = weighted / weights;

    if (n <= 3) level.specialball = {0, 0, 0, 0};
    else if (n <= 9) level.specialball = {0, 0, 2, 0};
    else if (n <= 20) level.specialball = {0, 1, 2, 0};
    else if (n <= 74) level.specialball = {2, 1, 2, 0};
    else if (n <= 145) level.specialball = {3, 2, 3, 0};
    else level.specialball = {4, 2, 3, 0};

    const double length = totalLength;
    if (level.wintype <= 7) {
        level.attacks = 1;
        // Balls on one line. A second line brings its own, so each gets 60 %: level 101 has 80
        // balls on one line, or 48 on each of two.
        level.countball = static_cast<int>(std::lround((35 + 0.45 * (n - 1)) * (lines == 2 ? 0.6 : 1.0)));
        // The share of the balls an aim asks for grows late in the pack, so the aim is met only
        // once most of the chain is in; velk-check allows up to 80 %.
        const double supply = (0.6 + 0.18 * pressure * pressure) * level.countball * lines;
        if (level.wintype == 0) {
            // Level 1 has 35 balls on a single line and asks for 60 % of them, which is 21. On a
            // path of 2400 steps the stars then come out at 210, 500 and 900.
            level.winnum = static_cast<int>(std::lround(supply));
            const int w = level.winnum;
            level.stars = {down10(10.0 * w), nearest50(10.0 * w + length / 8),
                           nearest50(15.0 * w + length / 4)};
        } else {
            // Assumes the colours are about equally common and rounds down, so the aim stays
            // within the expected supply. Level 3 on one line has 36 balls in 3 colours: 21.6 / 3
            // gives an aim of 7.
            level.winnum = static_cast<int>(std::floor(supply / level.typenum));
            const int w = level.winnum;
            // While the wanted colour is collected, others are crushed too. The upper stars count
            // on 70 % of a full set of colours: for 7 balls and 3 colours, 14.7.
            const double crushed = 0.7 * w * level.typenum;
            level.stars = {down10(10.0 * w), nearest50(10.0 * crushed + length / 8),
                           nearest50(15.0 * crushed + length / 4)};
        }
        // Texts 101 to 108 are the aims 0 to 7. The wave aims 11 to 13 use texts 111 to 113, hence
        // the different base below.
        level.des = 101 + level.wintype;
    } else {
        // Levels with limited shots stay at two waves throughout; the other wave aims grow from 2
        // to 4.
        level.attacks = level.wintype == 12 ? 2 : (n <= 35 ? 2 : n <= 106 ? 3 : 4);
        // Balls in one wave on one line, so level 50 has 24. The total over waves and lines comes
        // next.
        level.countball = 18 + static_cast<int>(std::lround(0.12 * n));
        const double balls = static_cast<double>(level.countball) * level.attacks * lines;
        // Stays 0 for aim 13, so its stars get no share for time or shots left.
        double limit = 0;
        if (level.wintype == 11) {
            // The waves' coming out, then the seconds a ball the casual player needs to clear
            // them all: both lines' balls, since the lines come out side by side.
            const double entry = (level.countball - level.rollball) * level.attacks * 60.0 / level.speed;
            // Two lines' balls are cleared with the aim moving between them, hence more a ball.
            const double perBall = (0.9 - 0.3 * pressure) * (lines == 2 ? 1.4 : 1.0);
            // Ten seconds of slack, then rounded up to a multiple of 5. With 20 balls a wave, 10
            // of them rolled in, 2 waves, speed 40 and no pressure, coming out takes 30 s and
            // clearing 40 balls 36 s; 76 becomes 80.
            level.winnum = static_cast<int>(std::ceil((entry + perBall * balls + 10) / 5.0)) * 5;
            limit = level.winnum;
        } else if (level.wintype == 12) {
            // Shots allowed per run of one colour, falling from 2.3 to 1.8 as pressure rises. 40
            // balls in runs of 3.2 are 12.5 runs, so 2.3 each plus 4 spare gives 33 shots.
            const double f = 2.3 - 0.5 * pressure + (lines == 2 ? 0.1 : 0.0);
            level.winnum = static_cast<int>(std::ceil(f * balls / meanRun + 4));
            limit = level.winnum;
        }
        // The upper two stars grow with the limit as well as with balls and path length. 40 balls,
        // 80 seconds and 2400 steps give 400, 2000 and 3600.
        level.stars = {down10(10.0 * balls), nearest50(12.0 * balls + length / 8 + 15 * limit),
                       nearest50(15.0 * balls + length / 4 + 30 * limit)};
        level.des = 100 + level.wintype;
    }
    // Rounding can make neighbouring limits equal or even swap them. Going from the second
    // upwards, each is compared with one already corrected, so the result rises strictly.
    for (size_t i = 1; i < level.stars.size(); ++i) {
        if (level.stars[i] <= level.stars[i - 1]) level.stars[i] = level.stars[i - 1] + 50;
    }
    // Measured play, where there is some, replaces the rule above.
    const auto measured = _options.scores.find(n);
    if (measured != _options.scores.end()) {
        // The first limit comes from the rule above, so this has to run after the limits are in
        // order. With too few wins the result is empty and the rule stands.
        const std::vector<int> stars = measuredStars(measured->second, level.stars[0]);
        if (!stars.empty()) level.stars = stars;
    }

    // The ids of the three props offered, as in effectTable. Prop 5 adds seconds and prop 4 adds
    // shots, so each is offered just where that limit exists. Props 3 and 6 are there on every
    // level.
    if (level.wintype == 11) level.effects = {3, 5, 6};
    else if (level.wintype == 12) level.effects = {3, 4, 6};
    else if (n <= 10 || n % 2 == 0) level.effects = {1, 3, 6};
    else level.effects = {2, 3, 6};
    return level;
}

// Makes the levels in rising order with one shared colour cursor, as makeLevel requires, and
// copies each into a record. The titles at the end stand in column order, one for each field, so a
// new column needs a title at the same place.
std::string PackGenerator::sectionTable() const {
    std::vector<csvsection_s::Owned> rows;
    int colourCursor = 0;
    for (int n = 1; n <= _options.levels; ++n) {
        const Level l = makeLevel(n, colourCursor);
        csvsection_s::Owned r;
        r.id = l.id;
        r.chapter = l.chapter;
        r.nextid = l.nextid;
        r.scenepos = velk::Vec2(static_cast<float>(l.x), static_cast<float>(l.y));
        r.datafile = pathFiles(*l.track);
        r.emitterpos = l.track->shooters;
        r.backfileid = l.backfileid;
        r.linefile = trackPicture(*l.track);
        r.countball = l.countball;
        r.typenum = l.typenum;
        r.attacks = l.attacks;
        r.wintype = l.wintype;
        r.winnum = l.winnum;
        r.des = l.des;
        r.rollball = l.rollball;
        r.speed = l.speed;
        r.stars = l.stars;
        r.effects = l.effects;
        // The record has ten separate run fields; this array lets the loop reach them by index.
        int* runs[10] = {&r.pro1, &r.pro2, &r.pro3, &r.pro4, &r.pro5,
                         &r.pro6, &r.pro7, &r.pro8, &r.pro9, &r.pro10};
        for (size_t k = 0; k < 10; ++k) *runs[k] = l.pro[k];
        r.emittertype = 1;
        r.ymeng = formatted("level_%03d", n);
        r.specialball = l.specialball;
        rows.push_back(r);
    }
    return table(
        "level,chapter,next,button,paths,shooters,scenery,track,balls,colours,waves,aim,aim "
        "number,aim text,roll-in,speed,stars,props,run 1,run 2,run 3,run 4,run 5,run 6,run 7,run "
        "8,run 9,run 10,shooter kind,label,specials",
        rows);
}

std::string PackGenerator::chapterTable() const {
    std::vector<csvchapter_s::Owned> rows;
    // The 13 has to match the number of chapter ends set in the constructor.
    for (int c = 1; c <= 13; ++c) {
        rows.push_back({.id = c,
                        .tex = formatted("map/chapter%02d.png", c),
                        .startid = chapterStart(c),
                        .endid = _chapterEnds[static_cast<size_t>(c) - 1]});
    }
    // The last cell is never opened: the clouded "coming soon" chapter, with no levels.
    rows.push_back(
        {.id = 14, .tex = "map/chapter14.png", .startid = _options.levels + 1, .endid = _options.levels});
    return table("chapter,picture,first level,last level", rows);
}

// Thirty endless stages. From the first to the last the speed rises evenly from 35 to 75 and the
// target score from 500 to 6300.
std::string PackGenerator::sectionRandomTable() const {
    std::vector<csvsectionrandom_s::Owned> rows;
    for (int k = 1; k <= 30; ++k) {
        rows.push_back(
            csvsectionrandom_s::Owned{.id = k,
                                      .speed = 35 + static_cast<int>(std::lround(40.0 * (k - 1) / 29)),
                                      .winscore = 500 + 200 * (k - 1),
                                      .specialball = k <= 4    ? std::vector<int>{0, 0, 1, 0}
                                                     : k <= 14 ? std::vector<int>{1, 1, 1, 0}
                                                               : std::vector<int>{2, 1, 2, 0}});
    }
    return table("stage,speed,target score,specials", rows);
}

std::string PackGenerator::lineTable() const {
    // Endless stages always roll in 20 balls (1200 steps) and need room to play after that.
    std::vector<const Track*> longTracks;
    // Starts at 3, so the first two tracks are left out whatever their length.
    for (int number = 3; number <= kTrackCount; ++number) {
        const Track& t = track(number);
        // The shortest path decides, because on a track with two lines each of them needs the
        // room.
        if (*std::min_element(t.lengths.begin(), t.lengths.end()) >= kEndlessLength) {
            longTracks.push_back(&t);
        }
    }
    std::vector<csvline_s::Owned> rows;
    // Testing for an empty list here also guards the remainder below against dividing by zero;
    // with no long track the table has just its header. Otherwise the tracks repeat in turn: with
    // 5 of them, layout 6 uses the first again.
    for (int id = 1; id <= 42 && !longTracks.empty(); ++id) {
        const Track& t = *longTracks[static_cast<size_t>(id - 1) % longTracks.size()];
        rows.push_back(csvline_s::Owned{.id = id,
                                        .datafile = pathFiles(t),
                                        .emitter = t.shooters,
                                        .linefile = trackPicture(t),
                                        .rollnum = 20,
                                        .ymeng = formatted("endless_%02d", id)});
    }
    return table("layout,paths,shooters,track,roll-in,label", rows);
}

std::string PackGenerator::effectTable() {
    // Texts 501, 502, 504 and 505 spell out the strengths 50, 5, 5 and 10 in words, so a strength
    // changed here needs its text changed too.
    const int strengthAndPrice[6][2] = {{50, 100}, {5, 150}, {10, 150}, {5, 120}, {10, 100}, {1, 250}};
    std::vector<csveffect_s::Owned> rows;
    for (int id = 1; id <= 6; ++id) {
        rows.push_back(csveffect_s::Owned{.id = id,
                                          .des = 500 + id,
                                          .num = strengthAndPrice[id - 1][0],
                                          .icon = formatted("prop%d.png", id),
                                          .pride = strengthAndPrice[id - 1][1]});
    }
    return table("prop,text,strength,icon,price", rows);
}

std::string PackGenerator::skillTable() {
    // Both lists hold one value for each of the seven skill levels, so they must stay the same
    // length.
    struct Skill {
        std::vector<int> effect;
        std::vector<int> cooldown;
        int unlockLevel;
    };
    // Skills 1, 2, 3 and 5 get stronger up to level 5, and levels 6 and 7 shorten the cooldown
    // instead. Skill 4 keeps its strength of 3, which text 624 also names, and cools down faster
    // with each level. The four gold prices cover the steps up to level 5; after that text 172
    // asks for upgrade cards.
    const Skill skills[5] = {
        {{110, 125, 140, 155, 170, 170, 170}, {25, 25, 25, 25, 25, 21, 17}, 6},
        {{5, 6, 7, 8, 10, 10, 10}, {35, 35, 35, 35, 35, 30, 25}, 7},
        {{3, 4, 5, 6, 8, 8, 8}, {35, 35, 35, 35, 35, 30, 25}, 7},
        {{3, 3, 3, 3, 3, 3, 3}, {24, 22, 20, 18, 16, 14, 12}, 5},
        {{30, 36, 42, 48, 56, 56, 56}, {30, 30, 30, 30, 30, 26, 22}, 5},
    };
    std::vector<csvskill_s::Owned> rows;
    for (int id = 1; id <= 5; ++id) {
        const Skill& s = skills[id - 1];
        rows.push_back(csvskill_s::Owned{.id = id,
                                         .skill_name = 600 + id,
                                         .skill_eff = 610 + id,
                                         .effect = s.effect,
                                         .cooldown = s.cooldown,
                                         .gold = {100, 200, 400, 800},
                                         .graytex = formatted("skill%d_gray.png", id),
                                         .img_path = formatted("skill%d.png", id),
                                         .des = 620 + id,
                                         .unlockLevel = s.unlockLevel,
                                         .ball_img = formatted("skillball%d.png", id)});
    }
    return table(
        "skill,name,effect text,strength per level,cooldown per level,upgrade gold,grey "
        "icon,icon,description,unlock level,ball mark",
        rows);
}

std::string PackGenerator::levelTable() {
    std::vector<csvlevel_s::Owned> rows;
    for (int level = 1; level <= 40; ++level) {
        // 50 more per level until the cap of 1000, which is reached at level 19.
        const int exp = std::min(100 + 50 * (level - 1), 1000);
        std::vector<int> types;
        std::vector<int> amounts;
        int unlock = 0;
        // The first seven levels are set by hand, since they open the features. The unlock numbers
        // are the ids in modulesTable, and the levels must agree with the unlock levels there:
        // feature 2 opens at level 3 in both. Reward types and amounts are parallel lists, so an
        // entry in one needs its partner in the other.
        switch (level) {
        case 1: unlock = 1; break;
        case 2:
            types = {1};
            amounts = {100};
            break;
        case 3:
            types = {1, 2};
            amounts = {100, 2};
            unlock = 2;
            break;
        case 4:
            types = {1};
            amounts = {150};
            unlock = 3;
            break;
        case 5:
            types = {1};
            amounts = {300};
            unlock = 4;
            break;
        case 6:
            types = {1, 2};
            amounts = {200, 1};
            unlock = 5;
            break;
        case 7:
            types = {1, 3};
            amounts = {300, 1};
            unlock = 6;
            break;
        default:
            types = {1};
            // Gold grows by 20 a level. Level 15 is a multiple of both 3 and 5 and gives 400 gold,
            // a token and a card.
            amounts = {100 + 20 * level};
            // Tokens only beside another reward: the dialog refreshes their badge only then.
            if (level % 3 == 0) {
                types.push_back(2);
                amounts.push_back(1);
            }
            if (level % 5 == 0) {
                types.push_back(3);
                amounts.push_back(1);
            }
            break;
        }
        rows.push_back(csvlevel_s::Owned{
            .Level = level, .Exp = exp, .rewardType = types, .rewardNum = amounts, .unlock = unlock});
    }
    return table("player level,experience to next,reward types,reward amounts,unlocks", rows);
}

std::string PackGenerator::loginTable() {
    struct Day {
        int type;
        int amount;
        const char* file;
    };
    // The reward types are the same numbers as in the other tables: 1 gold, 2 tokens, 3 upgrade
    // cards, 4 experience. The picture is named separately and has to fit the type.
    const Day days[7] = {{1, 100, "login_gold.png"}, {2, 1, "login_token.png"}, {1, 200, "login_gold.png"},
                         {4, 150, "login_exp.png"},  {2, 2, "login_token.png"}, {1, 300, "login_gold.png"},
                         {3, 1, "login_card.png"}};
    std::vector<csvlogin_s::Owned> rows;
    for (int day = 1; day <= 7; ++day) {
        rows.push_back(csvlogin_s::Owned{.day = day,
                                         .reward_type = days[day - 1].type,
                                         .reward_num = days[day - 1].amount,
                                         .file = days[day - 1].file});
    }
    return table("day,reward type,amount,picture", rows);
}

std::string PackGenerator::slotTable() {
    struct Slot {
        int type;
        int amount;
        const char* file;
        const char* caption;
    };
    // The amount appears three times, as a number, in the picture's name and in the caption. They
    // have to be changed together, or the player is shown something other than what is paid out.
    const Slot slots[7] = {
        {1, 300, "slot_gold300.png", "300 Gold"},    {1, 500, "slot_gold500.png", "500 Gold"},
        {1, 1000, "slot_gold1000.png", "1000 Gold"}, {4, 150, "slot_exp150.png", "150 EXP"},
        {4, 300, "slot_exp300.png", "300 EXP"},      {2, 2, "slot_token2.png", "2 Tokens"},
        {3, 1, "slot_card1.png", "1 Card"}};
    std::vector<csvslot_s::Owned> rows;
    for (int id = 1; id <= 7; ++id) {
        rows.push_back(csvslot_s::Owned{.id = id,
                                        .reward_type = slots[id - 1].type,
                                        .reward_num = slots[id - 1].amount,
                                        .file = slots[id - 1].file,
                                        .des = slots[id - 1].caption});
    }
    return table("slot,reward type,amount,picture,caption", rows);
}

std::string PackGenerator::modulesTable() {
    const char* notes[6] = {"props", "gashapon", "tasks", "skills", "achievements", "endless"};
    // Must agree with the unlock column of levelTable, which announces the same features by id at
    // these player levels.
    const int unlockLevels[6] = {1, 3, 4, 5, 6, 7};
    std::vector<csvmodules_s::Owned> rows;
    for (int id = 1; id <= 6; ++id) {
        rows.push_back(csvmodules_s::Owned{.id = id,
                                           .des = notes[id - 1],
                                           .desid = 700 + id,
                                           .unlockLevel = unlockLevels[id - 1],
                                           .teach = 1,
                                           .icon = formatted("module%d.png", id)});
    }
    return table("feature,note,text,unlock level,teaching,icon", rows);
}

std::string PackGenerator::taskTable() {
    // Columns are what is counted, how many, reward type, amount and text id. The last task asks
    // for 5 finished tasks, which is the number of the others, so adding a task may call for a new
    // target there.
    const int tasks[6][5] = {{1, 3, 1, 200, 301}, {2, 3, 1, 150, 302}, {3, 20, 2, 1, 303},
                             {4, 1, 1, 100, 304}, {5, 1, 1, 100, 305}, {7, 5, 3, 1, 306}};
    std::vector<csvtask_s::Owned> rows;
    for (int id = 1; id <= 6; ++id) {
        const int* t = tasks[id - 1];
        rows.push_back(csvtask_s::Owned{.id = id,
                                        .target_type = t[0],
                                        .target_num = t[1],
                                        .reward_type = t[2],
                                        .reward_num = t[3],
                                        .des = t[4]});
    }
    return table("task,counts,target,reward type,amount,text", rows);
}

std::string PackGenerator::achievementTable() {
    // type, target, reward type, amount
    const int rows[33][4] = {
        {1, 15, 1, 200},   {1, 35, 1, 300}, {1, 74, 2, 2},    {1, 106, 1, 500},  {1, 145, 3, 2},
        {1, 180, 1, 1000}, {2, 10, 1, 200}, {2, 40, 2, 2},    {2, 100, 3, 2},    {3, 20, 1, 100},
        {3, 100, 1, 300},  {3, 300, 2, 3},  {4, 5, 1, 100},   {4, 30, 1, 300},   {5, 20, 1, 100},
        {5, 100, 2, 1},    {5, 500, 3, 1},  {6, 5, 1, 200},   {6, 15, 2, 2},     {6, 30, 3, 2},
        {8, 10, 1, 100},   {8, 50, 2, 1},   {9, 500, 1, 200}, {9, 5000, 1, 500}, {9, 20000, 3, 2},
        {12, 5, 1, 100},   {12, 30, 2, 2},  {13, 10, 1, 200}, {13, 100, 3, 1},   {14, 20, 1, 300},
        {14, 35, 3, 2},    {15, 5, 1, 300}, {15, 7, 2, 3},
    };
    std::vector<csvachievement_s::Owned> achievements;
    for (int id = 1; id <= 33; ++id) {
        // Rows with the same type are steps of one goal and share one text, 400 plus the type,
        // with the target filled in. A new type therefore needs a new text. Some targets depend on
        // other tables: 180 needs that many levels, and 35 is five skills at level 7.
        const int* a = rows[id - 1];
        achievements.push_back(csvachievement_s::Owned{.id = id,
                                                       .target_type = a[0],
                                                       .target_num = a[1],
                                                       .reward_type = a[2],
                                                       .reward_num = a[3],
                                                       .des = 400 + a[0]});
    }
    return table("achievement,counts,target,reward type,amount,text", achievements);
}

std::string PackGenerator::languageTable() const {
    // One text with its tag and its three wordings, in the order simplified Chinese, English,
    // traditional Chinese. The wordings of a text have the same number of %d in the same order,
    // because the same values are filled in whichever language is shown.
    struct Text {
        int id;
        const char* tag;
        const char* ch;
        const char* en;
        const char* tw;
    };
    // No ASCII comma anywhere: Chinese texts use the full-width one. Text 60 is followed
    // directly by a module name, hence its trailing space.
    static const Text texts[] = {
        {60, "unlock_prefix", "%d级解锁：", "Level %d unlocks ", "%d級解鎖："},
        {70, "skill_cd_line", "%d级：冷却%d秒", "Lv%d: cooldown %d s", "%d級：冷卻%d秒"},
        {100, "goal_heading", "关卡目标", "Goal", "關卡目標"},
        {101, "aim_any", "消除%d个任意颜色的球", "Crush %d balls of any colour", "消除%d個任意顏色的球"},
        {102, "aim_cyan", "消除%d个青色球", "Crush %d cyan balls", "消除%d個青色球"},
        {103, "aim_blue", "消除%d个蓝色球", "Crush %d blue balls", "消除%d個藍色球"},
        {104, "aim_purple", "消除%d个紫色球", "Crush %d purple balls", "消除%d個紫色球"},
        {105, "aim_red", "消除%d个红色球", "Crush %d red balls", "消除%d個紅色球"},
        {106, "aim_green", "消除%d个绿色球", "Crush %d green balls", "消除%d個綠色球"},
        {107, "aim_orange", "消除%d个橙色球", "Crush %d orange balls", "消除%d個橙色球"},
        {108, "aim_yellow", "消除%d个黄色球", "Crush %d yellow balls", "消除%d個黃色球"},
        {111, "aim_time", "在%d秒内清除所有波次", "Clear every wave within %d seconds",
         "在%d秒內清除所有波次"},
        {112, "aim_shots", "在%d次射击内清除所有波次", "Clear every wave within %d shots",
         "在%d次射擊內清除所有波次"},
        {113, "aim_waves", "清除全部%d波球", "Clear all %d waves", "清除全部%d波球"},
        {170, "restart_cost", "重新开始需要消耗%d点体力，确定吗？",
         "Restarting uses %d of your lives. Restart now?", "重新開始需要消耗%d點體力，確定嗎？"},
        {171, "aim_card", "本关目标", "Your goal", "本關目標"},
        {172, "card_note",
         "升级卡可以把技能从5级升到6级（1张）或从6级升到7级（2张）。扭蛋和成就都能获得升级卡。",
         "Upgrade cards raise a skill from Lv5 to Lv6 (1 card) and from Lv6 to Lv7 (2 cards). Get "
         "them from the gashapon and achievements.",
         "升級卡可以把技能從5級升到6級（1張）或從6級升到7級（2張）。扭蛋和成就都能獲得升級卡。"},
        {200, "tip_swap", "点击发射器可以交换当前球和下一个球。",
         "Tap the shooter to swap the current and next ball.", "點擊發射器可以交換當前球和下一個球。"},
        {201, "tip_match", "三个或更多同色球相连就会被消除。",
         "Three or more touching balls of one colour are crushed.", "三個或更多同色球相連就會被消除。"},
        {202, "tip_gap", "缺口两侧颜色相同时会自动合拢并再次消除。",
         "When both sides of a gap share a colour the gap closes and may crush again.",
         "缺口兩側顏色相同時會自動合攏並再次消除。"},
        {203, "tip_combo", "连续命中可以提高连击加分。",
         "Keep crushing without a miss to raise the combo bonus.", "連續命中可以提高連擊加分。"},
        {204, "tip_hole", "球链接近终点时速度减半，还有机会！",
         "Near the hole the chain moves at half speed. There is still time!",
         "球鏈接近終點時速度減半，還有機會！"},
        {205, "tip_gift", "消除礼包球可以在过关后获得金币。", "Crush gift balls to earn gold when you win.",
         "消除禮包球可以在過關後獲得金幣。"},
        {206, "tip_ice", "冰冻球需要先匹配一次破冰才能被消除。",
         "An iced ball needs one match to break its ice before it can be crushed.",
         "冰凍球需要先匹配一次破冰才能被消除。"},
        {207, "tip_wild", "万能球可以和任何颜色匹配。", "A wildcard ball matches every colour.",
         "萬能球可以和任何顏色匹配。"},
        {208, "tip_revive", "复活道具会在球到达终点时把球链推回一次。",
         "The revive prop pushes the chain back once when a ball reaches the hole.",
         "復活道具會在球到達終點時把球鏈推回一次。"},
        {301, "task_3star", "三星通关%d次", "Win %d levels with three stars", "三星通關%d次"},
        {302, "task_complete", "完成%d个关卡", "Complete %d levels", "完成%d個關卡"},
        {303, "task_skills", "使用技能%d次", "Use skills %d times", "使用技能%d次"},
        {304, "task_props", "带着道具开始一次关卡", "Start a level with a prop", "帶著道具開始一次關卡"},
        {305, "task_gashapon", "玩一次扭蛋", "Play the gashapon once", "玩一次扭蛋"},
        {306, "task_all", "完成%d个每日任务", "Finish %d daily tasks", "完成%d個每日任務"},
        {401, "achv_pass", "通过第%d关", "Pass level %d", "通過第%d關"},
        {402, "achv_3star", "三星通关%d次", "Win %d levels with three stars", "三星通關%d次"},
        {403, "achv_games", "进行%d局游戏", "Play %d games", "進行%d局遊戲"},
        {404, "achv_props", "使用%d个道具", "Use %d props", "使用%d個道具"},
        {405, "achv_skills", "使用技能%d次", "Use skills %d times", "使用技能%d次"},
        {406, "achv_endless", "无尽模式到达第%d关", "Reach stage %d in endless mode", "無盡模式到達第%d關"},
        {408, "achv_fails", "失败%d次也不放弃", "Fail %d times and keep going", "失敗%d次也不放棄"},
        {409, "achv_crush", "累计消除%d个球", "Crush %d balls", "累計消除%d個球"},
        {412, "achv_slot", "玩扭蛋%d次", "Play the gashapon %d times", "玩扭蛋%d次"},
        {413, "achv_gifts", "收集%d个礼包", "Collect %d gifts", "收集%d個禮包"},
        {414, "achv_skill_sum", "技能总等级达到%d", "Reach %d skill levels in total", "技能總等級達到%d"},
        {415, "achv_skill_max", "把一个技能升到%d级", "Raise a skill to level %d", "把一個技能升到%d級"},
        {501, "prop_exp", "过关额外获得50经验", "A win gives 50 extra experience", "過關額外獲得50經驗"},
        {502, "prop_cooldown", "所有技能冷却时间减少5秒", "Every skill cools down 5 seconds faster",
         "所有技能冷卻時間減少5秒"},
        {503, "prop_slow", "球链移动速度降低", "The chains move slower", "球鏈移動速度降低"},
        {504, "prop_shots", "限步关卡多5次射击", "5 extra shots on shot-limited levels", "限步關卡多5次射擊"},
        {505, "prop_time", "限时关卡多10秒", "10 extra seconds on timed levels", "限時關卡多10秒"},
        {506, "prop_revive", "球到达终点时免费复活一次", "One free revive when a ball reaches the hole",
         "球到達終點時免費復活一次"},
        {601, "skill1_name", "炸弹", "Bomb", "炸彈"},
        {602, "skill2_name", "减速", "Slow-down", "減速"},
        {603, "skill3_name", "回退", "Rollback", "回退"},
        {604, "skill4_name", "变色", "Convert", "變色"},
        {605, "skill5_name", "激光", "Laser", "雷射"},
        {611, "skill1_eff", "%d级：爆炸半径%d", "Lv%d: blast radius %d", "%d級：爆炸半徑%d"},
        {612, "skill2_eff", "%d级：减速%d秒", "Lv%d: slow for %d s", "%d級：減速%d秒"},
        {613, "skill3_eff", "%d级：推回%d个球的距离", "Lv%d: push back %d balls", "%d級：推回%d個球的距離"},
        {614, "skill4_eff", "%d级：每侧变色%d个球", "Lv%d: recolour %d balls each side",
         "%d級：每側變色%d個球"},
        {615, "skill5_eff", "%d级：激光宽度%d", "Lv%d: beam half-width %d", "%d級：雷射寬度%d"},
        {621, "skill1_des", "发射炸弹球，炸掉周围所有球", "A bomb that crushes every ball near it",
         "發射炸彈球，炸掉周圍所有球"},
        {622, "skill2_des", "所有球链减速一段时间", "Slows every chain for a while", "所有球鏈減速一段時間"},
        {623, "skill3_des", "把所有球链推回起点方向", "Pushes every chain back towards the start",
         "把所有球鏈推回起點方向"},
        {624, "skill4_des", "射入的球把两侧各3个球变成同色", "The shot ball recolours 3 balls on each side",
         "射入的球把兩側各3個球變成同色"},
        {625, "skill5_des", "发射激光，消除直线上的所有球",
         "Fire a laser that crushes every ball in its path", "發射雷射，消除直線上的所有球"},
        {701, "mod_props", "道具——开局前购买辅助道具", "Props - helpers to buy before a level",
         "道具——開局前購買輔助道具"},
        {702, "mod_gashapon", "扭蛋——转动扭蛋机赢取奖励", "Gashapon - spin the slot for prizes",
         "扭蛋——轉動扭蛋機贏取獎勵"},
        {703, "mod_tasks", "每日任务——每天领取新奖励", "Daily tasks - new rewards every day",
         "每日任務——每天領取新獎勵"},
        {704, "mod_skills", "技能——升级并装备两个技能", "Skills - upgrade and equip two skills",
         "技能——升級並裝備兩個技能"},
        {705, "mod_achv", "成就——达成里程碑获得奖励", "Achievements - rewards for milestones",
         "成就——達成里程碑獲得獎勵"},
        {706, "mod_endless", "无尽模式——看你能走多远", "Endless mode - how far can you go?",
         "無盡模式——看你能走多遠"},
        // The map's notice when the profile cannot be saved; the file's place follows 802 to 805.
        {801, "save_off_title", "进度不会被保存", "Progress is not being saved", "進度不會被保存"},
        {802, "save_off_damaged", "存档已损坏。原文件保持不变：",
         "The saved profile is damaged. It is kept unchanged at:", "存檔已損壞。原檔案保持不變："},
        {803, "save_off_newer", "存档来自更新版本的游戏。原文件保持不变：",
         "The saved profile comes from a newer version of the game. It is kept unchanged at:",
         "存檔來自更新版本的遊戲。原檔案保持不變："},
        {804, "save_off_readonly", "存档无法写入（只读）：",
         "The saved profile cannot be written (it is read-only):", "存檔無法寫入（唯讀）："},
        {805, "save_off_unopenable", "无法打开存档：",
         "The saved profile cannot be opened:", "無法開啟存檔："},
        {806, "save_off_no_folder", "没有可以存放存档的文件夹。",
         "There is no folder to keep the profile in.", "沒有可以存放存檔的資料夾。"},
        {807, "save_off_write", "无法写入磁盘（磁盘已满？）。腾出空间后下次更改时会再次保存。",
         "The disk refused the last save (is it full?). Once there is room the next change saves everything.",
         "無法寫入磁碟（磁碟已滿？）。騰出空間後下次更改時會再次保存。"},
        // The words the layouts show, by their "textId".
        {900, "layout_completed", "已完成", "Completed", "已完成"},
        {901, "layout_received", "已领取", "Received", "已領取"},
        {902, "layout_free_gold", "免费金币", "Free gold", "免費金幣"},
        {903, "layout_watch_get", "观看视频即可获得", "Watch a video and get", "觀看影片即可獲得"},
        {904, "layout_watch", "观看", "Watch", "觀看"},
        {905, "layout_lives", "体力", "Lives", "體力"},
        {906, "layout_level_failed", "关卡失败", "Level failed", "關卡失敗"},
        {907, "layout_retry_helper", "带上道具再试一次", "Try again with a helper", "帶上道具再試一次"},
        {908, "layout_level_caption", "关卡", "LEVEL", "關卡"},
        {909, "layout_combo", "连击", "Combo", "連擊"},
        {910, "layout_paused", "已暂停", "Paused", "已暫停"},
        {911, "layout_tap_resume", "点击继续", "Tap to resume", "點擊繼續"},
        {912, "layout_experience", "经验", "Experience", "經驗"},
        {913, "layout_next_level", "下一级：", "Next level:", "下一級："},
        {914, "layout_daily_task", "每日任务", "Daily task", "每日任務"},
        {915, "layout_stage", "关卡", "Stage", "關卡"},
        {916, "layout_complete", "完成！", "complete!", "完成！"},
        {917, "layout_receive", "领取", "Receive", "領取"},
        {918, "layout_run_over", "挑战结束", "Run over", "挑戰結束"},
        {919, "layout_restart", "重新开始", "Restart", "重新開始"},
        {920, "layout_endless_mode", "无尽模式", "Endless mode", "無盡模式"},
        {921, "layout_how_many", "你能闯过多少关？", "How many stages can you clear?", "你能闖過多少關？"},
        {922, "layout_play", "开始", "Play", "開始"},
        {923, "layout_more_modes", "更多模式即将推出", "More modes are coming", "更多模式即將推出"},
        {924, "layout_restart_q", "重新开始？", "Restart?", "重新開始？"},
        {925, "layout_daily_reward", "每日奖励", "Daily reward", "每日獎勵"},
        {926, "layout_lv", "Lv", "Lv", "Lv"},
        {927, "layout_endless", "无尽", "Endless", "無盡"},
        {928, "layout_max", "满级", "MAX", "滿級"},
        {929, "layout_gashapon", "扭蛋", "Gashapon", "扭蛋"},
        {930, "layout_token_spin", "每次消耗一个扭蛋币", "One token a spin", "每次消耗一個扭蛋幣"},
        {931, "layout_aim", "目标", "Aim", "目標"},
        {932, "layout_take_helper", "带上辅助道具", "Take a helper along", "帶上輔助道具"},
        {933, "layout_new_feature", "新功能", "New feature", "新功能"},
        {934, "layout_level_complete", "关卡完成", "Level complete", "關卡完成"},
        {935, "layout_score", "得分", "Score", "得分"},
        {936, "layout_best", "最佳", "Best", "最佳"},
        {937, "layout_target", "目标分", "Target", "目標分"},
        {938, "layout_level_up", "升级了！", "Level up!", "升級了！"},
        {939, "layout_close", "关闭", "Close", "關閉"},
        {940, "layout_collect", "领取", "Collect", "領取"},
        {941, "layout_go", "前往", "GO", "前往"},
        {942, "layout_ok", "确定", "OK", "確定"},
        {943, "layout_retry", "重试", "Retry", "重試"},
        {944, "layout_resume", "继续", "Resume", "繼續"},
        {945, "layout_next", "下一关", "Next", "下一關"},
        {946, "layout_your_goal", "你的目标", "Your goal", "你的目標"},
        // The words the code writes itself: in English exactly these, in Chinese from here.
        {950, "fixed_level", "第%d关", "Level %d", "第%d關"},
        {951, "fixed_my_best", "最佳：第%d关", "My best %d", "最佳：第%d關"},
        {952, "fixed_my_best_lv", "最佳：第%d关", "My best: Lv %d", "最佳：第%d關"},
        {953, "fixed_day", "第%d天", "Day %d", "第%d天"},
        {954, "fixed_full", "已满", "FULL", "已滿"},
        {955, "fixed_free", "免费", "free", "免費"},
        {956, "fixed_achievement", "成就", "Achievement", "成就"},
        {957, "fixed_upgrade", "升级", "Upgrade", "升級"},
        {958, "fixed_level_unlock", "%d级解锁", "level %d unlock", "%d級解鎖"},
        {959, "fixed_collect_x3", "领取×3", "Collect X3", "領取×3"},
        {960, "fixed_chapter", "第%d章", "Chapter %d", "第%d章"},
    };
    std::vector<csvlanguage_s::Owned> rows;
    for (const auto& t : texts)
        rows.push_back({.id = t.id, .des = t.tag, .CH = t.ch, .EN = t.en, .TW = t.tw});
    // Filler rows for load tests of large packs; never referenced by the game.
    for (int id = 10001; static_cast<int>(rows.size()) < _options.texts; ++id) {
        rows.push_back({.id = id,
                        .des = "filler",
                        .CH = "填充文本" + str(id),
                        .EN = "Filler text number " + str(id),
                        .TW = "填充文字" + str(id)});
    }
    return table("text,tag,simplified,english,traditional", rows);
}

// Builds the tables in memory and writes nothing; the keys are the file names for the caller to
// use. The result is empty when the track list is not complete, because track() indexes it without
// a check, so a caller has to treat an empty map as failure.
std::map<std::string, std::string> PackGenerator::generate() const {
    if (_options.tracks.size() != static_cast<size_t>(kTrackCount)) return {};
    return {
        {"achievement.csv", achievementTable()},
        {"chapter.csv", chapterTable()},
        {"effect.csv", effectTable()},
        {"language.csv", languageTable()},
        {"level.csv", levelTable()},
        {"line.csv", lineTable()},
        {"login.csv", loginTable()},
        {"modules.csv", modulesTable()},
        {"section.csv", sectionTable()},
        {"sectionrandom.csv", sectionRandomTable()},
        {"skill.csv", skillTable()},
        {"slot.csv", slotTable()},
        {"task.csv", taskTable()},
    };
}
