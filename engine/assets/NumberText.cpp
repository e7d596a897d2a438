/*
 * Turns doubles into text and back by one of two routes picked at compile time: the standard
 * library's to_chars and from_chars where they handle floating point, otherwise strtod and
 * snprintf. The fallback parser marks out the number by hand before converting it, and the
 * fallback formatter raises the precision until the text reads back as the same double.
 */
#include "engine/assets/NumberText.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace velk {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The word must be lower case: setting bit 0x20 folds an ASCII letter of the input, so "INF"
// matches "inf".
bool startsWithWord(const char* first, const char* last, const char* word) {
    for (; *word != '\0'; ++word, ++first) {
        if (first == last || (*first | 0x20) != *word) return false;
    }
    return true;
}

}  // namespace

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L

const char* parseDouble(const char* first, const char* last, double& value) {
    const auto result = std::from_chars(first, last, value);
    return result.ec == std::errc() ? result.ptr : nullptr;
}

std::string formatDouble(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

#else

const char* parseDouble(const char* first, const char* last, double& value) {
    return parseDoubleFallback(first, last, value);
}

std::string formatDouble(double value) { return formatDoubleFallback(value); }

#endif

const char* parseDoubleFallback(const char* first, const char* last, double& value) {
    const char* at = first;
    if (at != last && *at == '-') ++at;
    // The longest prefix that is a number: digits, a fraction, an exponent; or inf / nan.
    const char* end = nullptr;
    // The longer spelling comes first and the first match stays, so "infinity" is not cut to
    // "inf".
    for (const char* word : {"infinity", "inf", "nan"}) {
        if (end == nullptr && startsWithWord(at, last, word)) end = at + std::char_traits<char>::length(word);
    }
    if (end == nullptr) {
        const char* digits = at;
        while (at != last && isDigit(*at)) ++at;
        bool any = at != digits;
        if (at != last && *at == '.') {
            const char* fraction = ++at;
            while (at != last && isDigit(*at)) ++at;
            any = any || at != fraction;
        }
        if (!any) return nullptr;
        end = at;
        if (at != last && (*at == 'e' || *at == 'E')) {
            const char* exponent = at + 1;
            if (exponent != last && (*exponent == '+' || *exponent == '-')) ++exponent;
            const char* exponentDigits = exponent;
            while (exponent != last && isDigit(*exponent)) ++exponent;
            // An exponent without digits is left unread: "2e+" ends after the 2.
            if (exponent != exponentDigits) end = exponent;
        }
    }
    // strtod needs a terminated string and must see the marked prefix alone: for "0x10" that is
    // "0", where the whole text would be read as hexadecimal.
    std::string text(first, end);
    // strtod does not clear errno on success, so an old ERANGE would make a plain 0 look out of
    // range.
    errno = 0;
    double parsed = std::strtod(text.c_str(), nullptr);
    // Too large, or so small that nothing but zero is left; a subnormal still counts.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0.0)) return nullptr;
    value = parsed;
    return end;
}

std::string formatDoubleFallback(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    char buffer[64];
    int digits = 1;
    for (; digits < 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
        if (std::strtod(buffer, nullptr) == value) break;
    }
    std::snprintf(buffer, sizeof buffer, "%.*e", digits - 1, value);
    std::string exponentForm = buffer;
    int exponent = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // Decimals that keep the same significant digits: 1500 has 2 digits at exponent 3, so none,
    // and "1500" beats "1.5e+03", while 100000 loses to "1e+05". A plain form cut off by the
    // buffer is still longer than the exponent form, so it is not chosen.
    std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, digits - 1 - exponent), value);
    std::string plainForm = buffer;
    return plainForm.size() <= exponentForm.size() ? plainForm : exponentForm;
}

}  // namespace velk
