/*
 * Runs the fallback double reader and writer beside std::from_chars and std::to_chars and requires
 * the same results. The expected values are not written down but come from the standard functions
 * at run time, so the tests need a library that has both floating-point forms.
 */
#include "engine/assets/NumberText.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

// The web build's standard library has no floating-point from_chars / to_chars; its fallbacks
// must read and write exactly what the standard forms do.

TEST(NumberText, FallbackReadsWhatFromCharsReads) {
    // Whole numbers, numbers with a tail and plain refusals are mixed: from_chars takes neither
    // "+1" nor " 1", and it reads "0x1p3" only up to the x.
    const char* const inputs[] = {"0",
                                  "-0",
                                  "12",
                                  "2.75",
                                  "-2.75",
                                  ".5",
                                  "5.",
                                  "1e3",
                                  "1E-3",
                                  "1e",
                                  "1e+",
                                  "1.5x",
                                  "abc",
                                  "",
                                  "-",
                                  "+1",
                                  " 1",
                                  "0x1p3",
                                  "inf",
                                  "-Infinity",
                                  "nan",
                                  "1e400",
                                  "1e-400",
                                  "5e-324",
                                  "0.30000000000000004",
                                  "123456789012345678901234567890"};
    for (const char* input : inputs) {
        const char* last = input + std::strlen(input);
        // Both start at -7, which no input spells, so a fallback that reports success without
        // storing a value is caught.
        double expected = -7.0, actual = -7.0;
        const auto standard = std::from_chars(input, last, expected);
        const char* end = velk::parseDoubleFallback(input, last, actual);
        // Out of range counts as not parsed, so the fallback must answer null for 1e400 although
        // the text is well formed.
        const bool parsed = standard.ec == std::errc();
        EXPECT_EQ(end != nullptr, parsed) << '"' << input << '"';
        if (!parsed || end == nullptr) continue;
        // Where reading stops matters too: in "1.5x" both must end at the x, three characters in.
        EXPECT_EQ(end, standard.ptr) << '"' << input << '"';
        // NaN is unequal even to itself, so it cannot go through the equality check below.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << input;
        } else {
            EXPECT_EQ(actual, expected) << '"' << input << '"';
        }
    }
}

TEST(NumberText, FallbackWritesWhatToCharsWrites) {
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -12.0,
                             2.75,
                             0.1,
                             1.0 / 3.0,
                             100000.0,
                             1e15,
                             1e16,
                             1e17,
                             1e21,
                             1e-4,
                             1e-5,
                             123.456,
                             1e300,
                             -1e300,
                             5e-324,
                             std::numeric_limits<double>::max(),
                             0.30000000000000004,
                             std::numeric_limits<double>::infinity()};
    for (double value : values) {
        // The shortest form of a double takes at most 24 characters, as in
        // -1.7976931348623157e+308, so 64 is ample.
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        // to_chars writes no terminating null, so result.ptr marks the end of the text.
        EXPECT_EQ(velk::formatDoubleFallback(value), std::string(buffer, result.ptr)) << value;
    }
}
