/*
 * Turns table text into numbers, lists and vectors, and checks whether text is strictly a number.
 * The list and vector readers all cut their text with SplitString and pass the pieces through
 * StringToInt or StringToFloat, so those two decide how odd pieces read. The numeric lists share
 * one scratch list per thread.
 */
#include "config/StringConvert.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdlib>

int StringToInt(const std::string& text) {
    // strtol rather than atoi: atoi has no defined result on overflow.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    // Matters where long is wider than int: "3000000000" becomes 2147483647. Where both are 32
    // bits, strtol has already stopped at the limit.
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

float StringToFloat(const std::string& text) {
    const double value = std::strtod(text.c_str(), nullptr);
    // Also catches the infinity strtod gives for "inf" or for an overflow such as "1e999".
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

// The text must not be one of the list's own strings, since the first piece would overwrite it
// while it is still being cut.
void SplitString(const std::string& text, const std::string& separator, std::vector<std::string>& list) {
    if (text.empty()) return;
    // Pieces are assigned into the strings already in the list, so a list reused for every
    // line of a table keeps its buffers.
    size_t count = 0;
    auto put = [&](size_t start, size_t length) {
        if (count < list.size()) {
            list[count].assign(text, start, length);
        } else {
            list.emplace_back(text, start, length);
        }
        ++count;
    };
    if (separator.empty()) {
        // Nothing to cut at; searching for "" would never advance.
        put(0, text.size());
    } else {
        size_t start = 0;
        for (size_t found = text.find(separator); found != std::string::npos;
             found = text.find(separator, start)) {
            put(start, found - start);
            // Steps over the whole separator, which may be longer than one character: "a--b" cut
            // at "--" finds 1 and goes on from 3.
            start = found + separator.size();
        }
        put(start, std::string::npos);
    }
    // Drops what a longer earlier text left behind: a list of 5 reused for 3 pieces is cut to 3.
    list.resize(count);
}

void StringToStringVec(const std::string& text, const std::string& separator,
                       std::vector<std::string>& list) {
    // SplitString leaves the list alone on empty text, so without this an empty text would keep
    // the old pieces.
    list.clear();
    SplitString(text, separator, list);
}

namespace {

// One piece list per thread, reused so that list columns do not allocate per call.
std::vector<std::string>& pieces() {
    thread_local std::vector<std::string> list;
    return list;
}

}  // namespace

void StringToIntVec(const std::string& text, const std::string& separator, std::vector<int>& list) {
    list.clear();
    std::vector<std::string>& parts = pieces();
    // The shared list still holds the previous call's pieces, and an empty text would bring them
    // back as numbers.
    parts.clear();
    SplitString(text, separator, parts);
    list.reserve(parts.size());
    for (const auto& part : parts) list.push_back(StringToInt(part));
}

void StringToIntVec(const std::string& text, const std::string& separator, std::vector<int>* list) {
    if (list != nullptr) StringToIntVec(text, separator, *list);
}

void StringToFloatVec(const std::string& text, const std::string& separator, std::vector<float>& list) {
    list.clear();
    std::vector<std::string>& parts = pieces();
    parts.clear();
    SplitString(text, separator, parts);
    list.reserve(parts.size());
    for (const auto& part : parts) list.push_back(StringToFloat(part));
}

void StringToFloatVec(const std::string& text, const std::string& separator, std::vector<float>* list) {
    if (list != nullptr) StringToFloatVec(text, separator, *list);
}

void StringToVec2(const std::string& text, velk::Vec2& point) {
    // Zeroed first, so a component the text lacks does not keep the caller's old value.
    point = velk::Vec2();
    if (text.empty()) return;
    std::vector<float> values;
    StringToFloatVec(text, "|", values);
    if (values.size() > 0) point.x = values[0];
    if (values.size() > 1) point.y = values[1];
}

void StringToVec3(const std::string& text, velk::Vec3& point) {
    point = velk::Vec3();
    if (text.empty()) return;
    std::vector<float> values;
    StringToFloatVec(text, "|", values);
    if (values.size() > 0) point.x = values[0];
    if (values.size() > 1) point.y = values[1];
    if (values.size() > 2) point.z = values[2];
}

bool IsPlainInt(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    // Refuses both an empty text and a sign with no digits after it.
    if (i == text.size()) return false;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    // strtol sets errno on overflow but does not reset it on success, so an earlier error would
    // make a good number fail. The comparison with the int limits then catches values that fit
    // long but not int.
    errno = 0;
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && value >= INT_MIN && value <= INT_MAX;
}

bool IsPlainNumber(const std::string& text) {
    if (text.empty()) return false;
    const char first = text[0];
    const bool startsLikeNumber =
        first == '-' || first == '+' || first == '.' || (first >= '0' && first <= '9');
    if (!startsLikeNumber) return false;  // also refuses "inf", "nan" and leading blanks
    if (text.find_first_of("xX") != std::string::npos) return false;  // no hex floats
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // The number must reach the end of the text: "12x" stops after 2 of 3 characters and is
    // refused.
    return end == text.c_str() + text.size();
}
