#pragma once

// The text of a language-table id for this device: the CH column on a Chinese device whose host
// reports the country "CN" (exactly), TW on any other Chinese device, EN everywhere else. The
// country is asked at every lookup. A missing id gives "". Texts with "%d" placeholders come
// back unchanged; fill them with formatTableText, never with printf.

#include <string>

std::string getLanguageText(int id);
