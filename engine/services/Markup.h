#pragma once

// Text put into an HTML or XML document as it stands: the characters that would start a tag, an
// entity or end a quoted attribute are written as entities.

#include <string>

namespace velk {

std::string escapeMarkup(const std::string& text);

}  // namespace velk
