#pragma once

// Item templates of the dialogs' lists, taken from their own item layouts.

namespace velk {
class Widget;
}  // namespace velk

class DialogLayout {
public:
    // A layout's widget taken out as an item template (the "bg" of an item layout), or null
    // (logged). The template is autoreleased and belongs to no parent.
    static velk::Widget* itemTemplate(const char* file, const char* name);
};
