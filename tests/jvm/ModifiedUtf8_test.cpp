/*
 * Checks the conversions between standard UTF-8 and the modified form JNI uses, where U+0000 takes
 * two bytes and a supplementary character is two encoded surrogates. One table of valid pairs runs
 * through both directions, so each row is also a round trip. Two tables of malformed input run
 * through one direction each, because the same bytes can be valid in one form and broken in the
 * other.
 */
#include "engine/backend/jni/ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velk::ModifiedUtf8;

struct Pair {
    const char* what;
    std::string utf8;
    std::string modified;
};

// Texts that are valid in both forms, written both ways.
const Pair kPairs[] = {
    {"empty", "", ""},
    {"ASCII", "Goal 2,5", "Goal 2,5"},
    {"two-byte letters", "Ünïcode é", "Ünïcode é"},
    {"Chinese, three bytes each", "关卡目标 關卡目標", "关卡目标 關卡目標"},
    {"U+0000 inside", std::string("a\0b", 3),
     "a\xC0\x80"
     "b"},
    {"U+20000, a supplementary ideograph", "\xF0\xA0\x80\x80", "\xED\xA1\x80\xED\xB0\x80"},
    {"U+1F600 between letters", "x\xF0\x9F\x98\x80y", "x\xED\xA0\xBD\xED\xB8\x80y"},
    {"U+FFFF and U+10FFFF, the ends of each form", "\xEF\xBF\xBF\xF4\x8F\xBF\xBF",
     "\xEF\xBF\xBF\xED\xAF\xBF\xED\xBF\xBF"},
};

TEST(ModifiedUtf8Test, ValidTextsConvertBothWays) {
    for (const Pair& pair : kPairs) {
        SCOPED_TRACE(pair.what);
        EXPECT_EQ(ModifiedUtf8::fromUtf8(pair.utf8), pair.modified);
        EXPECT_EQ(ModifiedUtf8::toUtf8(pair.modified), pair.utf8);
    }
}

struct Bad {
    const char* what;
    std::string input;
    std::string expected;
};

// A macro and not a constant, so that the compiler can join it to the neighbouring literals.
#define FFFD "\xEF\xBF\xBD"

// Here each rejected byte gives its own U+FFFD: the cut sequence E4 B8 gives two, the encoded
// surrogate ED A0 80 three.
TEST(ModifiedUtf8Test, MalformedGameTextBecomesReplacementCharacters) {
    const Bad cases[] = {
        {"a stray continuation byte",
         "a\x80"
         "b",
         "a" FFFD "b"},
        {"a sequence cut short at the end", "a\xE4\xB8", "a" FFFD FFFD},
        {"an overlong slash", "\xC0\xAF", FFFD FFFD},
        {"an overlong U+0000 is not the game's form", "\xC0\x80", FFFD FFFD},
        {"an encoded surrogate", "\xED\xA0\x80", FFFD FFFD FFFD},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", FFFD FFFD FFFD FFFD},
        {"a byte no sequence starts with", "\xFF", FFFD},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.what);
        EXPECT_EQ(ModifiedUtf8::fromUtf8(bad.input), bad.expected);
    }
}

// An unpaired surrogate is well-formed as three bytes, so it gives one U+FFFD, not three. After a
// high surrogate without a partner the scan resumes at the next unit: in D840 D840 DC00 the second
// D840 still pairs up, giving U+20000.
TEST(ModifiedUtf8Test, MalformedJavaTextBecomesReplacementCharacters) {
    const Bad cases[] = {
        {"a high surrogate alone", "\xED\xA1\x80x", FFFD "x"},
        {"a low surrogate alone", "\xED\xB0\x80", FFFD},
        {"two high surrogates, then a low one", "\xED\xA1\x80\xED\xA1\x80\xED\xB0\x80",
         FFFD "\xF0\xA0\x80\x80"},
        {"a high surrogate at the end", "ab\xED\xA1\x80", "ab" FFFD},
        {"a four-byte sequence, which the modified form never has", "\xF0\x9F\x98\x80", FFFD FFFD FFFD FFFD},
        {"a sequence cut short", "\xE4\xB8", FFFD FFFD},
    };
    for (const Bad& bad : cases) {
        SCOPED_TRACE(bad.what);
        EXPECT_EQ(ModifiedUtf8::toUtf8(bad.input), bad.expected);
    }
}

}  // namespace
