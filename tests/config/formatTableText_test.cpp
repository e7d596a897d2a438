/*
 * Checks that formatTableText fills "%d" places from left to right, turns "%%" into "%", and
 * leaves all other text, including other printf conversions, unchanged.
 */
#include "config/formatTableText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(formatTableText, FillsOnlyIntegerPlaceholdersInOrder) {
    struct Case {
        std::string text;
        std::vector<int> values;
        std::string result;
    };
    // In "%%d" the pair is read first, so the result is a literal "%d" and the 5 goes unused.
    // Surplus values are ignored.
    const Case cases[] = {
        {"Crush %d balls", {21}, "Crush 21 balls"},
        {"Lv%d: cooldown %d s", {6, -25}, "Lv6: cooldown -25 s"},
        {"100%% sure %d", {3}, "100% sure 3"},
        {"%d and %d", {1}, "1 and %d"},                    // a placeholder with no value stays
        {"%s %n %x %5d %ld", {7, 8}, "%s %n %x %5d %ld"},  // never read as conversions
        {"no placeholder", {1, 2}, "no placeholder"},
        {"ends in %", {1}, "ends in %"},
        {"%%d", {5}, "%d"},
        {"%d级解锁：", {4}, "4级解锁："},
        {"", {}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formatTableText(c.text, c.values), c.result) << c.text;
    }
    EXPECT_EQ(formatTableText("Lv%d: slow for %d s", {2, 6}), "Lv2: slow for 6 s");
}
