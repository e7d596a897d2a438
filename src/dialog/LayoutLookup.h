#pragma once

// Finds a named widget of a dialog layout by a path of direct children ("bg/lovebox/num"). A
// widget the layout lacks is a fault of the layout file: it is logged with the file and the
// path, and the caller skips the step that needed it.

#include "engine/core/Node.h"

#include <string>

class LayoutLookup {
public:
    // The node at [path] below [from] when it is a T, else null (logged, naming [layout]).
    template <class T>
    static T* get(const velk::Node* from, const std::string& path, const char* layout) {
        T* found = from != nullptr ? dynamic_cast<T*>(from->getChildByPath(path)) : nullptr;
        if (found == nullptr) report(path, layout, from != nullptr && from->getChildByPath(path) != nullptr);
        return found;
    }

private:
    static void report(const std::string& path, const char* layout, bool wrongKind);
};
