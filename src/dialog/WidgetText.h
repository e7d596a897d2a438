#pragma once

// The string a layout widget shows, whichever kind the layout gives it: a text or a digit
// label. Layouts may swap one kind for the other, so code that fills in a number or a caption
// goes through here.

#include <string>

namespace velk {
class Node;
}  // namespace velk

class WidgetText {
public:
    // Sets the string of a text or digit label; any other node, or none, is left alone.
    static void set(velk::Node* widget, const std::string& text);
};
