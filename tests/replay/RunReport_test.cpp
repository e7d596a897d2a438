// The run report's JSON: every key in its place, read back whole, and what is not a report.

#include "game/RunReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A report with every field set except the stage, which a level does not have. The tests below
// take it as their starting point and rely on its values, such as the score of 3100.
RunReport wonLevel() {
    RunReport report;
    report.mode = "level";
    report.level = 37;
    report.seed = 5;
    report.result = "won";
    report.scoreAtAim = 2400;
    report.score = 3100;
    report.stars = 2;
    report.frames = 5318;
    report.shots = 52;
    report.skillsUsed = 1;
    report.propsUsed = 2;
    report.longestShotGap = 10.25;
    report.stateHash = "0123456789abcdef";
    return report;
}

TEST(RunReport, KeysAreWrittenInOrderWithNullsForWhatDoesNotApply) {
    RunReport report = wonLevel();
    report.seed.reset();
    const std::string json = report.toJson();
    std::vector<std::string> keys = {
        "mode",  "level",       "seed",       "result", "score_at_aim",       "score",     "stars", "frames",
        "shots", "skills_used", "props_used", "stage",  "longest_shot_gap_s", "state_hash"};
    // Each search starts where the last key was found, so a key written too early is missed and
    // fails. The quotes are part of the search, which keeps "score" from matching inside
    // "score_at_aim".
    size_t at = 0;
    for (const std::string& key : keys) {
        size_t found = json.find("\"" + key + "\"", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found;
    }
    EXPECT_NE(json.find("\"seed\": null"), std::string::npos);
    EXPECT_NE(json.find("\"stage\": null"), std::string::npos);
    EXPECT_EQ(json.back(), '\n');
}

TEST(RunReport, ReadsBackWhatItWrote) {
    RunReport endless;
    endless.mode = "endless";
    endless.level = 1;
    endless.result = "lost";
    endless.stage = 4;
    endless.score = 5145;
    // Between them the three leave each optional field both set and unset: the win has a seed but
    // no stage, the endless run a stage but no seed, and the last is all defaults.
    for (const RunReport& report : {wonLevel(), endless, RunReport()}) {
        std::string error;
        std::optional<RunReport> read = RunReport::fromJson(report.toJson(), &error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(*read, report);
    }
}

TEST(RunReport, RefusesWhatIsNotAReport) {
    std::string whole = wonLevel().toJson();
    // Cuts from the key to the end of its line, newline included. This relies on one key to a
    // line, and on a key that is not the last, so that the JSON left over still parses.
    auto without = [&](const std::string& key) {
        std::string text = whole;
        size_t at = text.find("\"" + key + "\"");
        text.erase(at, text.find('\n', at) + 1 - at);
        return text;
    };
    // Changes the first match only. The text has to occur in the report, since
    // std::string::replace throws when given npos as its position.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string text = whole;
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        std::string text;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {without("frames"), "\"frames\" is missing"},
        {replaced("\"won\"", "\"maybe\""), "result \"maybe\""},
        {replaced("\"score\": 3100", "\"score\": \"high\""), "\"score\" holds string"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(RunReport::fromJson(c.text, &error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
