#pragma once

// Item templates of the dialogs' lists, taken from their own item layouts.

#include "engine/core/Types.h"

#include <string>
#include <vector>

namespace velk {
class Node;
class Widget;
}  // namespace velk

class DialogLayout {
public:
    // A layout's widget taken out as an item template (the "bg" of an item layout), or null
    // (logged). The template is autoreleased and belongs to no parent.
    static velk::Widget* itemTemplate(const char* file, const char* name);

    // One row of a picture-and-description list: the row's "icon" picture (a frame name) and
    // the language text id of its "des" text.
    struct DescriptionRow {
        std::string icon;
        int textId = 0;
    };
    // How the rows' "des" text is set: its fixed area, its font size (0 keeps the layout's) and
    // how far left of two thirds of the row it sits.
    struct DescriptionStyle {
        velk::Size area;
        float fontSize = 0;
        float shiftLeft = 0;
    };
    // Fills the "list" of [panel] (from [layout]) with one row per entry, cloned from the "bg"
    // of [itemLayout]. Missing widgets are logged and leave the list as far as it got.
    static void fillDescriptionList(velk::Node* panel, const char* layout, const char* itemLayout,
                                    const std::vector<DescriptionRow>& rows, const DescriptionStyle& style);
};
