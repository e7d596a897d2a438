#pragma once

// Text conversions used by the tables, the progress store and the host bridge. Numbers follow
// the C library: leading blanks are skipped, reading stops at the first character that is not
// part of the number, and text without a leading number reads as 0. No argument text is changed.

#include "engine/core/Types.h"

#include <string>
#include <vector>

// C text-to-integer; values beyond the int range are clamped instead of overflowing.
int StringToInt(const std::string& text);
// C text-to-double narrowed to float; values beyond the float range are clamped.
float StringToFloat(const std::string& text);

// Cuts text at every separator. An empty text leaves the list as it was; otherwise the list is
// replaced by the pieces, empty ones included ("a||b|" gives "a", "", "b", "").
void SplitString(const std::string& text, const std::string& separator, std::vector<std::string>& list);
void StringToStringVec(const std::string& text, const std::string& separator, std::vector<std::string>& list);
// The list is cleared first; every piece goes through StringToInt ("3|x|" gives 3, 0, 0).
void StringToIntVec(const std::string& text, const std::string& separator, std::vector<int>* list);
void StringToIntVec(const std::string& text, const std::string& separator, std::vector<int>& list);
void StringToFloatVec(const std::string& text, const std::string& separator, std::vector<float>* list);
void StringToFloatVec(const std::string& text, const std::string& separator, std::vector<float>& list);
// "x|y" (and "x|y|z"). Components the text does not give are 0: "" gives (0, 0), "1|" (1, 0).
void StringToVec2(const std::string& text, velk::Vec2& point);
void StringToVec3(const std::string& text, velk::Vec3& point);

// Strict forms for content checks: the whole text is one decimal integer ("-12", not " 12",
// "1.5" or "12x"), or one decimal number ("200.5", "-3", "1e2").
bool IsPlainInt(const std::string& text);
bool IsPlainNumber(const std::string& text);
