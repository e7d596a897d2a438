#pragma once

// The words the code writes itself ("Level %d", "Receive", "FULL", ...) for this device: exactly
// [english] on any device that is not Chinese, the Chinese variant of language-table row [id]
// on a Chinese one (simplified or traditional as getLanguageText decides), and [english] again
// when the table lacks the row. Formats come back unchanged; fill them with formatTableText.

#include <string>

std::string getFixedText(int id, const std::string& english);
