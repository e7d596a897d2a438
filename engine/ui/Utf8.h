#pragma once

// UTF-8 texts read one code point at a time, as the fonts need them.

#include <cstddef>
#include <cstdint>
#include <string>

namespace velk {

// The code point that starts at byte [i] of [text]; [i] moves past it. A byte that does not
// start a well-formed sequence (or a sequence cut short) comes out as U+FFFD and moves [i] by one.
uint32_t nextCodePoint(const std::string& text, size_t& i);

}  // namespace velk
