/*
 * Turns single column values into the text of a table field, which line() in the header joins with
 * commas; nothing is quoted or escaped.
 */
#include "config/swCsvWriter.h"

#include <cmath>
#include <cstdio>

namespace {

std::string number(float value) {
    // Whole numbers as integers, as the tables are written by hand.
    if (std::floor(value) == value && std::fabs(value) < 1e9f)
        return std::to_string(static_cast<long>(value));
    // %g keeps six significant digits, so 1234.567 is written as 1234.57, and 1e9, past the
    // whole-number branch, as 1e+09.
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

}  // namespace

std::string swCsvWriter::field(int value) { return std::to_string(value); }

std::string swCsvWriter::field(const std::string& value) { return value; }

std::string swCsvWriter::field(const std::vector<int>& values) {
    std::string out;
    // The separator goes before each piece except the first: {1, 2, 3} gives 1|2|3, and an empty
    // list gives an empty field.
    for (size_t i = 0; i < values.size(); ++i) out += (i > 0 ? "|" : "") + std::to_string(values[i]);
    return out;
}

std::string swCsvWriter::field(const std::vector<std::string>& values) {
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i > 0 ? "|" : "") + values[i];
    return out;
}

std::string swCsvWriter::field(const velk::Vec2& point) { return number(point.x) + "|" + number(point.y); }
