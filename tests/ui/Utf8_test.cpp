#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(Utf8, CodePointsAndDamagedBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> codes;
    };
    const Case cases[] = {
        {"Av", {'A', 'v'}},
        {"\xC3\xA9", {0xE9}},                            // two bytes
        {"\xE5\x85\xB3\xE5\x8D\xA1", {0x5173, 0x5361}},  // Chinese, three bytes each
        {"\xF0\x9F\x8E\xB2", {0x1F3B2}},                 // four bytes
        {"\xE5\x85", {0xFFFD, 0xFFFD}},                  // cut short: each byte alone
        {"\x80x", {0xFFFD, 'x'}},                        // a continuation byte without a start
        {"\xFFx", {0xFFFD, 'x'}},                        // never a start byte
        {"\xC3x", {0xFFFD, 'x'}},                        // a start byte followed by a plain one
    };
    for (const Case& c : cases) {
        std::vector<uint32_t> codes;
        for (size_t i = 0; i < c.text.size();) codes.push_back(velk::nextCodePoint(c.text, i));
        EXPECT_EQ(codes, c.codes) << c.text;
    }
}
