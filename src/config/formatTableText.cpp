/*
 * Copies a table text while replacing its placeholders in one pass from left to right. Both
 * overloads hand their values to fill as a pointer and a count.
 */
#include "config/formatTableText.h"

#include <cstddef>

namespace {

std::string fill(const std::string& text, const int* values, size_t count) {
    std::string out;
    out.reserve(text.size() + count * 4);
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            const char kind = text[i + 1];
            // Both signs are consumed together, so "%%d" comes out as "%d" and takes no value.
            if (kind == '%') {
                out += '%';
                ++i;
                continue;
            }
            // "Level %d of %d" with the single value 3 gives "Level 3 of %d".
            if (kind == 'd' && next < count) {
                out += std::to_string(values[next++]);
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

std::string formatTableText(const std::string& text, std::initializer_list<int> values) {
    return fill(text, values.begin(), values.size());
}

std::string formatTableText(const std::string& text, const std::vector<int>& values) {
    return fill(text, values.data(), values.size());
}
