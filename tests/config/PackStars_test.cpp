// Star thresholds from the casual player's measured wins: what a velk-sim runs file gives, and
// where the second and third stars fall among the wins.

#include "tools/tablegen/PackGenerator.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

TEST(PackStars, FallAmongTheMeasuredWins) {
    struct Case {
        std::vector<int> atEnd;
        int first;
        std::vector<int> stars;
    };
    const Case cases[] = {
        // Two stars above a fifth of the wins, three above two thirds of them.
        {{1000, 1200, 1100, 1400, 1300}, 210, {210, 1080, 1270}},
        {{920, 1500, 2000}, 300, {300, 1150, 1670}},
        // Wins all alike, or under the first star, still give three rising thresholds.
        {{800, 800, 800}, 300, {300, 800, 810}},
        {{200, 250, 300}, 400, {400, 410, 420}},
        // Too few wins to say: the rule's thresholds stay.
        {{800, 900}, 300, {}},
    };
    for (const Case& c : cases) {
        PackScores wins;
        wins.atEnd = c.atEnd;
        EXPECT_EQ(PackGenerator::measuredStars(wins, c.first), c.stars);
    }
}

TEST(PackStars, RunsFileGivesTheCasualWinsByLevel) {
    const std::string file = (std::filesystem::temp_directory_path() / "pack_stars_runs.csv").string();
    {
        std::ofstream out(file);
        out << "level,profile,seed,result,score_at_aim,score,stars\n"
               "4,casual,1,won,300,900,3\n"
               "4,casual,2,lost,,500,0\n"
               "4,expert,1,won,500,1500,3\n"
               "4,casual,3,won,310,950,3\n"
               ",casual,1,won,100,200,0\n";
    }
    std::map<int, PackScores> scores;
    std::string error;
    ASSERT_TRUE(PackGenerator::readScores(file, scores, error)) << error;
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(scores[4].atEnd, (std::vector<int>{900, 950}));

    {
        std::ofstream out(file);
        out << "level,profile,result\n4,casual,won\n";
    }
    EXPECT_FALSE(PackGenerator::readScores(file, scores, error));
    EXPECT_EQ(error, file + ": needs the columns level, profile, result and score");
    std::filesystem::remove(file);
    EXPECT_FALSE(PackGenerator::readScores(file, scores, error));
    EXPECT_EQ(error, file + ": cannot be read");
}
