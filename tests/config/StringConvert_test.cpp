/*
 * Pins down how table text becomes lists, numbers and vectors. SplitString cuts the text, the list
 * converters turn each piece into a number, and the vector converters fill components from "|"
 * separated text. Results go into the caller's object, so many checks start from stale contents to
 * show what gets overwritten. Number conversion is as lenient as C's, and the IsPlain functions
 * are the strict test for the same text.
 */
#include "config/StringConvert.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <string>
#include <vector>

TEST(SplitString, CutsAtEverySeparatorKeepingEmptyPieces) {
    struct Case {
        std::string text;
        std::string separator;
        std::vector<std::string> pieces;
    };
    // The list has one piece more than there are separators: "a,,b," holds three commas and gives
    // "a", "", "b" and "". Spaces are kept, and a separator may be longer than one character.
    const Case cases[] = {
        {"abc", ",", {"abc"}},
        {",", ",", {"", ""}},
        {"a,,b,", ",", {"a", "", "b", ""}},
        {"1|2|3", "|", {"1", "2", "3"}},
        {"a--b--", "--", {"a", "b", ""}},
        {" a , b ", ",", {" a ", " b "}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> list{"stale"};
        SplitString(c.text, c.separator, list);
        EXPECT_EQ(list, c.pieces) << "text \"" << c.text << "\"";
    }
}

// A caller that reuses a list must clear it first, or empty text leaves the previous entries in
// place.
TEST(SplitString, EmptyTextLeavesTheListAsItWas) {
    std::vector<std::string> list{"kept", "too"};
    SplitString("", ",", list);
    EXPECT_EQ(list, (std::vector<std::string>{"kept", "too"}));
    // StringToStringVec clears first, so there the same text gives an empty list.
    StringToStringVec("", ",", list);
    EXPECT_TRUE(list.empty());
}

// An empty string is found at every position, so a search that steps by the separator's length
// would not move forward.
TEST(SplitString, EmptySeparatorGivesTheWholeTextInsteadOfLoopingForever) {
    std::vector<std::string> list;
    SplitString("abc", "", list);
    EXPECT_EQ(list, (std::vector<std::string>{"abc"}));
}

TEST(StringToIntVec, ConvertsEachPieceTheCWayByPointerAndByReference) {
    struct Case {
        std::string text;
        std::vector<int> values;
    };
    // "3|x|" has three pieces, and both "x" and the empty last one convert to 0. "12abc" and "1.9"
    // stop at the first character that cannot belong to an int.
    const Case cases[] = {
        {"3|x|", {3, 0, 0}},
        {"", {}},
        {"10|-2|+7", {10, -2, 7}},
        {" 4|12abc|1.9", {4, 12, 1}},
    };
    for (const auto& c : cases) {
        std::vector<int> byReference{99};
        StringToIntVec(c.text, "|", byReference);
        EXPECT_EQ(byReference, c.values) << c.text;
        std::vector<int> byPointer{99};
        StringToIntVec(c.text, "|", &byPointer);
        EXPECT_EQ(byPointer, c.values) << c.text;
    }
    StringToIntVec("1|2", "|", static_cast<std::vector<int>*>(nullptr));  // no crash
}

TEST(StringToFloatVec, ConvertsEachPieceToFloat) {
    std::vector<float> values;
    // The unreadable "x" becomes 0 and keeps its place, so the values after it do not shift.
    StringToFloatVec("1.5|x|-2", "|", values);
    EXPECT_EQ(values, (std::vector<float>{1.5f, 0.0f, -2.0f}));
}

TEST(StringToVec, MissingComponentsAreZero) {
    struct Case {
        std::string text;
        float x, y, z;
    };
    const Case cases[] = {
        {"", 0, 0, 0},    {"100|200.5", 100, 200.5f, 0}, {"1|", 1, 0, 0}, {"7", 7, 0, 0}, {"1|2|3", 1, 2, 3},
        {"a|5", 0, 5, 0},
    };
    for (const auto& c : cases) {
        // Starting from 9 shows that a missing component is written as 0 rather than left alone. A
        // third component in the text is ignored here.
        velk::Vec2 point(9, 9);
        StringToVec2(c.text, point);
        EXPECT_EQ(point, velk::Vec2(c.x, c.y)) << c.text;
        velk::Vec3 point3(9, 9, 9);
        StringToVec3(c.text, point3);
        EXPECT_EQ(point3.x, c.x) << c.text;
        EXPECT_EQ(point3.y, c.y) << c.text;
        EXPECT_EQ(point3.z, c.z) << c.text;
    }
}

TEST(StringToNumber, FollowsCParsingAndClampsOutOfRangeValues) {
    EXPECT_EQ(StringToInt("  42abc"), 42);
    EXPECT_EQ(StringToInt("abc"), 0);
    EXPECT_EQ(StringToInt("1.9"), 1);
    EXPECT_EQ(StringToInt("99999999999999999999"), INT_MAX);
    EXPECT_EQ(StringToInt("-99999999999999999999"), INT_MIN);
    EXPECT_FLOAT_EQ(StringToFloat(" 2.5e1x"), 25.0f);
    // 1e300 fits a double but not a float, and it is held at FLT_MAX instead of becoming infinity.
    EXPECT_EQ(StringToFloat("1e300"), FLT_MAX);
    EXPECT_EQ(StringToFloat("nothing"), 0.0f);
}

TEST(StringToNumber, PlainFormsRefuseWhatCParsingWouldQuietlyAccept) {
    for (const char* good : {"0", "-12", "+3", "2147483647"}) EXPECT_TRUE(IsPlainInt(good)) << good;
    // 2147483648 is one more than INT_MAX, so digits alone are not enough: the value has to fit an
    // int.
    for (const char* bad : {"", " 1", "1 ", "1.5", "12x", "-", "2147483648", "x"}) {
        EXPECT_FALSE(IsPlainInt(bad)) << bad;
    }
    for (const char* good : {"200.5", "-3", "1e2", ".5"}) EXPECT_TRUE(IsPlainNumber(good)) << good;
    // C parsing consumes "nan", "inf" and "0x10" whole, so checking for leftover characters would
    // not refuse them.
    for (const char* bad : {"", "nan", "inf", " 1", "1|", "0x10", "5px"}) {
        EXPECT_FALSE(IsPlainNumber(bad)) << bad;
    }
}
