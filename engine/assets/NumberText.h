#pragma once

// Doubles to text and back, the same on every standard library and in every locale: what
// std::from_chars and std::to_chars do, with a fallback where the library lacks their
// floating-point forms (the web build's).

#include <string>

namespace velk {

// Reads a decimal number from the start of [first, last) as std::from_chars does (no leading
// blank or '+', no hexadecimal); answers the end of the number, or null (value untouched) when
// there is none or it is out of range.
const char* parseDouble(const char* first, const char* last, double& value);

// The shortest text that reads back as the same double, in plain or exponent form, whichever
// is shorter.
std::string formatDouble(double value);

// The fallbacks themselves, built everywhere so that tests hold them against the standard forms.
const char* parseDoubleFallback(const char* first, const char* last, double& value);
std::string formatDoubleFallback(double value);

}  // namespace velk
