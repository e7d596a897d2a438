#pragma once

// Fills the integer placeholders of a table text. Table texts are content, so they are never
// used as printf formats: each "%d" takes the next value, "%%" gives "%", and everything else
// (other "%" sequences, a "%d" with no value left) stays as written.

#include <initializer_list>
#include <string>
#include <vector>

std::string formatTableText(const std::string& text, std::initializer_list<int> values);
std::string formatTableText(const std::string& text, const std::vector<int>& values);
