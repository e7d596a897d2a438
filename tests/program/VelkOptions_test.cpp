/*
 * Feeds argument lists to the command-line parser in memory, without starting the program, and
 * checks the outcome, the filled-in options and the error text. The parsing tests go through one
 * helper that gives each parse a new options object, so no case sees values left by another.
 * Accepted lists are checked field by field; refused ones are checked against a table of message
 * fragments and a common message shape. The usage text is compared with a list kept here by hand,
 * so an option is covered only once it stands there too.
 */
#include "programs/VelkOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Options = VelkOptions;

// Keeps the results of one call together, so a failed expectation can print the parser's own
// error. outcome has no initial value; parse() sets it before a test can read it.
struct Parsed {
    Options::Outcome outcome;
    Options options;
    std::string error;
};

Parsed parse(const std::vector<std::string>& arguments) {
    Parsed p;
    p.outcome = Options::parse(arguments, p.options, p.error);
    return p;
}

TEST(VelkOptions, ReadsEveryKindOfValue) {
    // Both spellings of a value appear: a word of its own (--frames 20000) and one joined by an
    // equals sign (--seed=4294967295, which is 2^32 - 1). --autoplay stands before another option,
    // so it has to do without a profile here.
    Parsed p = parse({"--headless", "--frames", "20000", "--seed=4294967295", "--level", "12", "--autoplay",
                      "--window", "600x900", "--tap", "360,640@30", "--ads", "skip", "--country", "TW"});
    ASSERT_EQ(p.outcome, Options::Outcome::RUN) << p.error;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 20000);
    EXPECT_TRUE(p.options.seeded);
    EXPECT_EQ(p.options.seed, 4294967295u);
    EXPECT_EQ(p.options.level, 12);
    EXPECT_TRUE(p.options.autoplay);
    EXPECT_TRUE(p.options.directStart());
    EXPECT_EQ(p.options.windowWidth, 600);
    EXPECT_TRUE(p.options.customWindow);
    // Must stop the test on failure, because taps[0] below needs an element. In 360,640@30 the
    // part after the @ is the frame.
    ASSERT_EQ(p.options.taps.size(), 1u);
    EXPECT_EQ(p.options.taps[0].frame, 30);
    EXPECT_EQ(p.options.host.video, DesktopHost::VideoMode::SKIP);
    EXPECT_EQ(p.options.host.country, "TW");
    EXPECT_FALSE(parse({}).options.seeded);
}

TEST(VelkOptions, TheAutomaticPlayersProfileIsOptional) {
    EXPECT_EQ(parse({"--level", "3", "--autoplay"}).options.botProfile.name, "casual");
    EXPECT_EQ(parse({"--level", "3", "--autoplay", "expert"}).options.botProfile.name, "expert");
    EXPECT_EQ(parse({"--level", "3", "--autoplay=novice"}).options.botProfile.name, "novice");
    // The word after --autoplay is an option here and must not be taken as a profile name; level 3
    // shows that it was still read as an option.
    Parsed before = parse({"--autoplay", "--level", "3"});
    EXPECT_EQ(before.outcome, Options::Outcome::RUN) << before.error;
    EXPECT_EQ(before.options.level, 3);
    // Without a level it plays the game from the map.
    EXPECT_EQ(parse({"--autoplay"}).outcome, Options::Outcome::RUN);
    Parsed kit = parse({"--headless", "--level", "3", "--autoplay", "--kit", "none"});
    EXPECT_EQ(kit.outcome, Options::Outcome::RUN) << kit.error;
    EXPECT_EQ(kit.options.kit, Options::Kit::NONE);
}

TEST(VelkOptions, HelpWinsOverEverythingAfterIt) {
    EXPECT_EQ(parse({"--help"}).outcome, Options::Outcome::HELP);
    // Reading has to end at -h: had --bogus been judged as well, the outcome would be
    // BAD_ARGUMENTS, as in the first row of the next table.
    EXPECT_EQ(parse({"--headless", "-h", "--bogus"}).outcome, Options::Outcome::HELP);
}

TEST(VelkOptions, BadArgumentsAreOneLineThatPointsToHelp) {
    // says is a fragment of the message, not the whole. Several rows sit right at a limit: --seed
    // refuses 4294967296, one more than the first test accepts, and --level gives the same answer
    // for 0 as for a missing value.
    const struct {
        std::vector<std::string> arguments;
        std::string says;
    } cases[] = {
        {{"--bogus"}, "unknown option --bogus"},
        {{"level"}, "unknown option level"},
        {{"--autoplay", "--showcase"}, "--autoplay cannot be used with --showcase"},
        {{"--autoplay", "--kit", "owned"}, "--kit needs --autoplay with --level N or --endless"},
        {{"--level", "3", "--kit", "none"}, "--kit needs --autoplay"},
        {{"--headless", "--level", "3", "--autoplay", "--kit", "owned", "--profile", "p"}, "no --profile"},
        {{"--headless", "--level", "3", "--autoplay", "--kit", "all"},
         "--kit needs owned or none, not \"all\""},
        {{"--level", "3", "--endless"}, "cannot be used together"},
        {{"--endless", "--showcase"}, "cannot be used together"},
        {{"--level", "0"}, "--level needs a level number from 1"},
        {{"--level"}, "--level needs a level number from 1"},
        {{"--frames", "ten"}, "--frames needs a positive number, not \"ten\""},
        {{"--seed", "-1"}, "--seed needs a number"},
        {{"--seed", "4294967296"}, "--seed needs a number"},
        {{"--window", "10x10"}, "--window needs WxH"},
        {{"--headless=yes"}, "--headless takes no value"},
        {{"--ads", "maybe"}, "--ads needs watch, skip or none"},
        {{"--level", "3", "--autoplay", "pro"}, "--autoplay needs novice, casual or expert, not \"pro\""},
    };
    for (const auto& c : cases) {
        Parsed p = parse(c.arguments);
        EXPECT_EQ(p.outcome, Options::Outcome::BAD_ARGUMENTS) << c.says;
        EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
        // rfind() from position 0 can match only at the very start, so this is a prefix check.
        EXPECT_EQ(p.error.rfind("velk: ", 0), 0u) << p.error;
        EXPECT_NE(p.error.find("velk --help"), std::string::npos) << p.error;
        // The message holds no newline even at its end, so whatever prints it has to supply one.
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << p.error;
    }
}

TEST(VelkOptions, UsageListsEveryOptionOnItsOwnLineAndTheExitCodes) {
    const std::string usage = Options::usage();
    for (const char* option :
         {"--headless", "--frames K", "--screenshot FILE", "--window WxH", "--seed S", "--profile DIR",
          "--language L", "--tap X,Y@K", "--level N", "--endless", "--showcase", "--autoplay", "--ads MODE",
          "--interstitial on|off", "--app-wall N", "--banner-height H", "--country CC", "--help"}) {
        // The newline and two spaces tie the option to the start of a line, and the space behind
        // it stops a longer word from matching in its place.
        EXPECT_NE(usage.find(std::string("\n  ") + option + " "), std::string::npos) << option;
    }
    for (const char* code : {"\n  0  ", "\n  1  ", "\n  2  ", "\n  3  "}) {
        EXPECT_NE(usage.find(code), std::string::npos) << code;
    }
    EXPECT_NE(usage.find("VELK_CONTENT_DIR"), std::string::npos);
}

}  // namespace
