/*
 * Pins down the text and number conversions that the saved values rely on: reading integers,
 * reading and joining id lists, adding with limits and storing times in an int. These are plain
 * static functions, so the tests are mostly tables of input and expected result. Damaged input
 * must give a usable value instead of a failure, and list reading also logs what it drops.
 */
#include "progress/StoreCodec.h"

#include "engine/services/Log.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

TEST(StoreCodec, NumbersReadLikeTheCConversionWithoutOverflow) {
    struct Case {
        const char* text;
        int expect;
    };
    // Leading white space and one sign are accepted, and reading stops at the first character that
    // is not a digit, so "1 2" gives 1. Values outside the int range stop at its nearest end.
    const Case cases[] = {
        {"12", 12},
        {" 12", 12},
        {"\t-7x", -7},
        {"+3", 3},
        {"", 0},
        {"x", 0},
        {"-", 0},
        {"1 2", 1},
        {"007", 7},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
    };
    for (const Case& c : cases) EXPECT_EQ(StoreCodec::parseInt(c.text), c.expect) << '"' << c.text << '"';
}

TEST(StoreCodec, IdListsSkipEmptyPiecesAndDropBadOnes) {
    struct Case {
        const char* text;
        std::vector<int> expect;
        size_t logged;
    };
    // Ids must be positive and unique: in "3|0|-2|1" both the 0 and the -2 are dropped, with one
    // log entry each. Empty pieces are passed over without a log entry.
    const Case cases[] = {
        {"", {}, 0},           {"3", {3}, 0},         {"3|1|2", {3, 1, 2}, 0},
        {"|3||1|", {3, 1}, 0}, {"3|x|1", {3, 1}, 1},  {"3|0|-2|1", {3, 1}, 2},
        {"3|1|3", {3, 1}, 1},  {"4abc|5", {4, 5}, 0},  // leading number read, as the tables read numbers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new capture for each case keeps entries of earlier cases out of the count.
        velk::LogCapture log;
        EXPECT_EQ(StoreCodec::parseIdList(c.text, "save_test_list"), c.expect);
        EXPECT_EQ(log.count("save_test_list"), c.logged);
    }
    EXPECT_EQ(StoreCodec::joinIdList({}), "");
    EXPECT_EQ(StoreCodec::joinIdList({5}), "5");
    EXPECT_EQ(StoreCodec::joinIdList({5, 1, 12}), "5|1|12");
}

TEST(StoreCodec, SaturatedSumsAndSavedTimes) {
    EXPECT_EQ(StoreCodec::addSaturated(5, 3), 8);
    EXPECT_EQ(StoreCodec::addSaturated(5, -8), -3);
    EXPECT_EQ(StoreCodec::addSaturated(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(StoreCodec::addSaturated(INT_MIN, -1), INT_MIN);
    // The second operand can be far wider than an int, so the limit has to apply to the 64-bit
    // sum.
    EXPECT_EQ(StoreCodec::addSaturated(0, int64_t{1} << 62), INT_MAX);
    EXPECT_EQ(StoreCodec::addSaturated(0, -(int64_t{1} << 62)), INT_MIN);

    // Times after 2038 are written truncated and read back whole until 2106.
    for (const int64_t t : {int64_t{0}, int64_t{1710000000}, int64_t{2147483647}, int64_t{2147483648},
                            int64_t{2177452800}, int64_t{4294967295}}) {
        // 4294967295 is stored as -1 and comes back as 4294967295, because a negative stored value
        // stands for a time 2^32 higher.
        EXPECT_EQ(StoreCodec::widenTime(StoreCodec::truncateTime(t)), t) << t;
    }
    EXPECT_EQ(StoreCodec::truncateTime(1710000000), 1710000000);
}
