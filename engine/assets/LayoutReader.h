#pragma once

// Builds widget trees from the content pack's layout documents (content/UI/FORMAT.md). Code
// asks for the designer names ("UI/WinDialog.csb"); the reader loads the JSON document of the
// same base name ("UI/WinDialog.json"). Each document is parsed once and kept, so preloading a
// layout makes later loads cheap; every load builds a fresh, autoreleased tree.
//
// A missing or damaged document answers null with a log line naming the file and the fault;
// a bad field inside a sound document is logged (file, widget path, field) and left at its
// default, and the rest of the tree is still built.

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace velk {

class Node;
class Widget;

class LayoutReader {
public:
    // The root of a fresh tree, or null.
    static Node* load(const std::string& name);
    // Parses and keeps the document without building it; false when it cannot be read.
    static bool preload(const std::string& name);
    // Builds a tree from document text (tests, tools); nameForErrors appears in log lines.
    static Node* loadFromString(const std::string& text, const std::string& nameForErrors);
    // The document file a layout name maps to ("UI/x.csb" -> "UI/x.json").
    static std::string documentNameFor(const std::string& name);
    static void clearCache();

    // Texts and button titles with a "textId" take their words from this lookup (the game's
    // language table) when it answers something, so a layout reads in the player's language;
    // the layout's own "text" stays as the fallback. Asked at every load, never kept.
    using TextLookup = std::function<std::string(int id)>;
    static void setTextLookup(TextLookup lookup);

private:
    static std::shared_ptr<const nlohmann::json> document(const std::string& name);
};

}  // namespace velk
