/*
 * Builds a tree of widgets from a JSON layout document. A name is resolved to a path, the text
 * parsed once and kept in a cache keyed by that path, and the "root" object is then turned into
 * widgets recursively, parents before their children. Each widget object is read through a small
 * field reader that logs a wrong value and hands back a default, so one bad field does not stop
 * the build. The cache and the text lookup are process-wide state without a lock; the lookup is
 * consulted only while widgets are built, so it has to be set before loading.
 */
#include "engine/assets/LayoutReader.h"

#include "engine/assets/DocumentNumber.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>

namespace velk {

using nlohmann::json;

namespace {

// A function-local static is constructed on first use, so a lookup can be set even during another
// file's static initialisation.
LayoutReader::TextLookup& textLookup() {
    static LayoutReader::TextLookup lookup;
    return lookup;
}

// Resolved path to parsed document. Only documents that parsed are stored, so a found entry is not
// null.
std::map<std::string, std::shared_ptr<const json>>& cache() {
    static std::map<std::string, std::shared_ptr<const json>> documents;
    return documents;
}

// A whole number of a document as a 64-bit value; false for one beyond 64 bits or not whole.
bool wholeNumber(const json& v, int64_t& out) {
    // The unsigned case comes first because the library also answers is_number_integer() for
    // unsigned values, and reading one above INT64_MAX as signed would wrap to a negative number.
    // A value written 3.0 is a float to the parser and is refused.
    if (v.is_number_unsigned()) {
        const uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(INT64_MAX)) return false;
        out = static_cast<int64_t>(u);
        return true;
    }
    if (!v.is_number_integer()) return false;
    out = v.get<int64_t>();
    return true;
}

// Ranges used only by layouts, beside the shared ones of DocumentNumber.
constexpr DocumentNumber::Range kPercent{0.0, 100.0};
constexpr DocumentNumber::Range kFontSize{0.0, 1000.0};

// Reads fields of one widget object, logging every field of the wrong shape once. Numbers are
// held to the range of what they measure (DocumentNumber); whole numbers never wrap.
class Fields {
public:
    // The object and the file name are held by reference and must outlive this reader; the path is
    // copied because callers pass a temporary such as path() + "/title".
    Fields(const json& object, const std::string& file, const std::string& path)
        : _object(object), _file(file), _path(path) {}

    // True for a null value too, which the typed readers treat as missing: "scale": null counts as
    // present here but is then read as the fallback 1.
    bool has(const char* key) const { return _object.contains(key); }

    // A value of the wrong type gives the fallback, while a number outside the range is clamped:
    // "percent": 130 reads as 100, "percent": "130" as the fallback.
    float number(const char* key, float fallback, DocumentNumber::Range range) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_number()) return bad(key, "a number"), fallback;
        return DocumentNumber::heldFloat(v->get<double>(), range, fallback, where(), key);
    }

    // Unlike number(), a value outside the limits is not clamped but replaced by the fallback: an
    // outline width of 100 with limits 0..64 and fallback 2 gives 2.
    int integer(const char* key, int fallback, int lowest = INT_MIN, int highest = INT_MAX) const {
        const json* v = find(key);
        if (!v) return fallback;
        int64_t n = 0;
        if (!wholeNumber(*v, n)) return bad(key, "a whole number"), fallback;
        if (n < lowest || n > highest) {
            const std::string expected =
                "a whole number " + std::to_string(lowest) + ".." + std::to_string(highest);
            return bad(key, expected.c_str()), fallback;
        }
        return static_cast<int>(n);
    }

    bool flag(const char* key, bool fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_boolean()) return bad(key, "true or false"), fallback;
        return v->get<bool>();
    }

    std::string text(const char* key, const std::string& fallback = "") const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_string()) return bad(key, "a text"), fallback;
        return v->get<std::string>();
    }

    // A wrong shape drops both values, but each number is held to the range by itself: [50, 1e9]
    // as a size gives (50, 100000). The fallback is also taken per component.
    Vec2 pair(const char* key, const Vec2& fallback, DocumentNumber::Range range) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            return bad(key, "a pair of numbers [a, b]"), fallback;
        return Vec2(DocumentNumber::heldFloat((*v)[0].get<double>(), range, fallback.x, where(), key),
                    DocumentNumber::heldFloat((*v)[1].get<double>(), range, fallback.y, where(), key));
    }

    // One bad component rejects the whole colour, so a result never mixes document and default
    // values. Elements after the third are ignored.
    Color3B color(const char* key, const Color3B& fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_array() || v->size() < 3) return bad(key, "a colour [r, g, b]"), fallback;
        uint8_t c[3];
        for (int i = 0; i < 3; ++i) {
            int64_t n = 0;
            if (!wholeNumber((*v)[i], n) || n < 0 || n > 255)
                return bad(key, "a colour of whole numbers 0..255"), fallback;
            c[i] = static_cast<uint8_t>(n);
        }
        return Color3B(c[0], c[1], c[2]);
    }

    uint8_t byte(const char* key, uint8_t fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        int64_t n = 0;
        if (!wholeNumber(*v, n) || n < 0 || n > 255) return bad(key, "a whole number 0..255"), fallback;
        return static_cast<uint8_t>(n);
    }

    // One of the given words.
    int choice(const char* key, std::initializer_list<const char*> words, int fallback) const {
        // A missing word and an empty one both give the fallback without a log line here; a value
        // that is not a string has already been logged by text(). The result is the word's index,
        // which callers cast to an enum, so the order of the words must match the enum's.
        std::string word = text(key);
        if (word.empty()) return fallback;
        int index = 0;
        for (const char* w : words) {
            if (word == w) return index;
            ++index;
        }
        std::string expected;
        for (const char* w : words) expected += (expected.empty() ? "" : ", ") + std::string(w);
        bad(key, ("one of " + expected).c_str());
        return fallback;
    }

    // The pointer leads into the parsed document and is valid only while that document lives.
    const json* object(const char* key) const {
        const json* v = find(key);
        if (!v) return nullptr;
        if (!v->is_object()) return bad(key, "an object"), nullptr;
        return v;
    }

    void bad(const char* key, const char* expected) const {
        logError("%s: %s: \"%s\" should be %s; default used", _file.c_str(), _path.c_str(), key, expected);
    }

    const std::string& file() const { return _file; }
    const std::string& path() const { return _path; }

private:
    const json* find(const char* key) const {
        auto it = _object.find(key);
        // An explicit null counts as a missing field, so it gives the default without a log line.
        return it == _object.end() || it->is_null() ? nullptr : &*it;
    }
    std::string where() const { return _file + ": " + _path; }

    const json& _object;
    const std::string& _file;
    std::string _path;
};

// A text's words: the lookup's for its "textId" when it has one, else the layout's own.
std::string localised(const Fields& f) {
    // An empty answer from the lookup means "no such text" here, and the layout's own words are
    // kept. A "textId" of the wrong shape is logged and looked up as 0.
    const std::string own = f.text("text");
    if (!f.has("textId") || !textLookup()) return own;
    const std::string looked = textLookup()(f.integer("textId", 0));
    return looked.empty() ? own : looked;
}

// Same order as the words of "kind" in build(), because the index of the word is used as the kind.
// A new kind needs its word at the same place there, and a case in createWidget().
enum Kind { NODE, PANEL, IMAGE, BUTTON, CHECKBOX, TEXT, ATLAS, BAR, LIST, SCROLL };

// NODE has no case of its own and takes the default, a plain Widget.
Widget* createWidget(int kind) {
    switch (kind) {
    case PANEL: return Layout::create();
    case IMAGE: return ImageView::create();
    case BUTTON: return Button::create();
    case CHECKBOX: return CheckBox::create();
    case TEXT: return Text::create("", "", 20.0f);
    case ATLAS: return TextAtlas::create();
    case BAR: return LoadingBar::create();
    case LIST: return ListView::create();
    case SCROLL: return ScrollView::create();
    default: return Widget::create();
    }
}

// The casts below are unchecked: the widget must be the one createWidget() made for the same kind.
void applyKindProperties(Widget* widget, int kind, const Fields& f) {
    // One "res" covers all the pictures of the widget, the background image included: file paths
    // by default, frame names with "frame".
    TextureResType res =
        f.choice("res", {"file", "frame"}, 0) == 1 ? TextureResType::PLIST : TextureResType::LOCAL;
    switch (kind) {
    case PANEL:
    case LIST:
    case SCROLL: {
        Layout* panel = static_cast<Layout*>(widget);
        if (const json* bg = f.object("background")) {
            Fields b(*bg, f.file(), f.path() + "/background");
            // A background with a colour but no type is drawn solid: {"color": [0, 0, 0]} gives 1,
            // "solid". Without a colour the default is 0, "none".
            int type = b.choice("type", {"none", "solid", "gradient"}, b.has("color") ? 1 : 0);
            panel->setBackGroundColorType(static_cast<Layout::BackGroundColorType>(type));
            Color3B start = b.color("color", Color3B::WHITE);
            // A missing end colour repeats the start colour, so a gradient without one is uniform.
            panel->setBackGroundColor(start, b.color("endColor", start));
            panel->setBackGroundColorOpacity(b.byte("opacity", 255));
            std::string image = b.text("image");
            if (!image.empty()) panel->setBackGroundImage(image, res);
        }
        // Lists and scroll views clip by default, panels do not.
        panel->setClippingEnabled(f.flag("clip", kind != PANEL));
        if (kind == PANEL) {
            int type = f.choice("layout", {"absolute", "vertical", "horizontal"}, 0);
            panel->setLayoutType(static_cast<Layout::Type>(type));
        } else {
            // Reached for lists as well as scroll views; only the inner size below is left to the
            // plain scroll view.
            ScrollView* view = static_cast<ScrollView*>(widget);
            int direction = f.choice("direction", {"none", "vertical", "horizontal", "both"}, 1);
            view->setDirection(static_cast<ScrollView::Direction>(direction));
            view->setBounceEnabled(f.flag("bounce", false));
            view->setScrollBarOpacity(f.byte("scrollBarOpacity", 100));
            if (kind == SCROLL) {
                const Vec2 inner = f.pair("innerSize", Vec2(), DocumentNumber::kSize);
                view->setInnerContainerSize(Size(inner.x, inner.y));
            }
            if (kind == LIST) {
                ListView* list = static_cast<ListView*>(widget);
                list->setListDirection(static_cast<ScrollView::Direction>(direction));
                list->setItemsMargin(f.number("margin", 0, DocumentNumber::kCoordinate));
                // Without a word, or with an unknown one, index 2 is used: "center".
                int gravity = f.choice("gravity", {"left", "right", "center", "top", "bottom", "middle"}, 2);
                list->setGravity(static_cast<ListView::Gravity>(gravity));
            }
        }
        break;
    }
    case IMAGE: static_cast<ImageView*>(widget)->loadTexture(f.text("image"), res); break;
    case BUTTON: {
        Button* button = static_cast<Button*>(widget);
        button->loadTextures(f.text("normal"), f.text("pressed"), f.text("disabled"), res);
        // A button without a "title" object keeps the font, colour and text it was created with.
        if (const json* title = f.object("title")) {
            Fields t(*title, f.file(), f.path() + "/title");
            button->setTitleFontName(t.text("font"));
            button->setTitleFontSize(t.number("size", 24, kFontSize));
            button->setTitleColor(t.color("color", Color3B::WHITE));
            button->setTitleText(localised(t));
        }
        break;
    }
    case CHECKBOX: {
        CheckBox* box = static_cast<CheckBox*>(widget);
        box->loadTextures(f.text("box"), f.text("boxSelected"), f.text("cross"), f.text("boxDisabled"),
                          f.text("crossDisabled"), res);
        box->setSelected(f.flag("selected", false));
        break;
    }
    case TEXT: {
        Text* text = static_cast<Text*>(widget);
        text->setFontName(f.text("font"));
        text->setFontSize(f.number("fontSize", 20, kFontSize));
        // "textOpacity" is the alpha of the text colour, read apart from the "opacity" that
        // build() sets on the widget as a whole.
        text->setTextColor(Color4B(f.color("textColor", Color3B::WHITE), f.byte("textOpacity", 255)));
        if (const json* outline = f.object("outline")) {
            Fields o(*outline, f.file(), f.path() + "/outline");
            text->enableOutline(Color4B(o.color("color", Color3B::BLACK), 255), o.integer("width", 2, 0, 64));
        }
        text->setTextHorizontalAlignment(
            static_cast<Text::HAlign>(f.choice("hAlign", {"left", "center", "right"}, 0)));
        text->setTextVerticalAlignment(
            static_cast<Text::VAlign>(f.choice("vAlign", {"top", "center", "bottom"}, 0)));
        Vec2 area = f.pair("area", Vec2(), DocumentNumber::kSize);
        // One positive side is enough: [300, 0] passes a fixed width of 300 with height 0, while
        // [0, 0] or no area leaves the text area untouched.
        if (area.x > 0 || area.y > 0) text->setTextAreaSize(Size(area.x, area.y));
        text->setString(localised(f));
        break;
    }
    case ATLAS: {
        // Cell sizes lose their fraction in the cast below: 24.9 becomes 24. The digits come from
        // "text" directly; "textId" is not consulted for this kind.
        Vec2 cell = f.pair("itemSize", Vec2(), DocumentNumber::kSize);
        std::string start = f.text("startChar", "0");
        static_cast<TextAtlas*>(widget)->setProperty(
            f.text("text"), f.text("charMap"), static_cast<int>(cell.x), static_cast<int>(cell.y), start);
        break;
    }
    case BAR: {
        LoadingBar* bar = static_cast<LoadingBar*>(widget);
        bar->loadTexture(f.text("image"), res);
        bar->setPercent(f.number("percent", 100, kPercent));
        bar->setDirection(f.choice("direction", {"left", "right"}, 0) == 1 ? LoadingBar::Direction::RIGHT
                                                                           : LoadingBar::Direction::LEFT);
        break;
    }
    default: break;
    }
}

// Makes one widget and, by recursion, everything below it. Null means this widget and its subtree
// were skipped; only the root's null reaches the caller of load(), a child's is passed over by its
// parent.
Widget* build(const json& object, const std::string& file, const std::string& parentPath, int depth) {
    if (!object.is_object()) {
        logError("%s: %s: a widget should be an object; skipped", file.c_str(), parentPath.c_str());
        return nullptr;
    }
    // Bounds the recursion, and with it the use of the stack. The root has depth 0, so depth 64 is
    // still built and 65 is not.
    if (depth > 64) {
        logError("%s: %s: widgets nested deeper than 64; skipped", file.c_str(), parentPath.c_str());
        return nullptr;
    }
    // Read by hand because the field reader needs the path, and the path needs the name. A name of
    // the wrong shape is silently empty here and logged by f.text("name") below.
    std::string name =
        object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : "";
    // Used in log lines only: a child "title" of a root "bg" is reported as "bg/title", a root
    // without a name as "(root)".
    std::string path = parentPath.empty() ? (name.empty() ? "(root)" : name) : parentPath + "/" + name;
    Fields f(object, file, path);
    // An unknown kind is logged and built as a plain node, so its children still appear.
    int kind = f.choice(
        "kind", {"node", "panel", "image", "button", "checkbox", "text", "atlas", "bar", "list", "scroll"},
        NODE);
    Widget* widget = createWidget(kind);
    if (!widget) return nullptr;

    widget->setName(f.text("name"));
    widget->setTag(f.integer("tag", Node::kInvalidTag));
    // Plain nodes and panels sit by their lower-left corner unless told otherwise.
    Vec2 defaultAnchor =
        (kind == NODE || kind == PANEL || kind == LIST || kind == SCROLL) ? Vec2::ZERO : Vec2::ANCHOR_MIDDLE;
    widget->setAnchorPoint(f.pair("anchor", defaultAnchor, DocumentNumber::kFraction));
    // Comes before the size, so that an explicit "size" is applied after the kind's pictures and
    // text have been set.
    applyKindProperties(widget, kind, f);
    // A text's fixed area is its size; a "size" beside it would replace the area.
    if (f.has("size") && !(kind == TEXT && f.has("area"))) {
        Vec2 size = f.pair("size", Vec2(), DocumentNumber::kSize);
        widget->setContentSize(Size(size.x, size.y));
    }
    widget->setPosition(f.pair("position", Vec2(), DocumentNumber::kCoordinate));
    if (f.has("scale")) {
        // Either [x, y] or one number for both axes. Indexing the const object is allowed only
        // because has() proved the key present; the library does not insert a missing key there.
        if (object["scale"].is_array()) {
            Vec2 scale = f.pair("scale", Vec2(1, 1), DocumentNumber::kScale);
            widget->setScale(scale.x, scale.y);
        } else {
            widget->setScale(f.number("scale", 1, DocumentNumber::kScale));
        }
    }
    widget->setRotation(f.number("rotation", 0, DocumentNumber::kAngle));
    widget->setVisible(f.flag("visible", true));
    widget->setOpacity(f.byte("opacity", 255));
    widget->setColor(f.color("color", Color3B::WHITE));
    widget->setCascadeOpacityEnabled(f.flag("cascadeOpacity", false));
    widget->setBright(f.flag("bright", true));
    widget->setEnabled(f.flag("enabled", true));
    // Must be set before the widget is returned, because the parent reads it back when it adds
    // this widget as a child.
    widget->setLocalZOrder(f.integer("z", 0));
    // The kinds a player operates take touches by default; the others need "touch": true.
    bool touchDefault = kind == BUTTON || kind == CHECKBOX || kind == LIST || kind == SCROLL;
    widget->setTouchEnabled(f.flag("touch", touchDefault));
    widget->setSwallowTouches(f.flag("swallow", true));

    // Children are built after the widget's own fields are applied. A missing or null list means
    // no children and is not logged.
    auto children = object.find("children");
    if (children != object.end() && !children->is_null()) {
        if (!children->is_array()) {
            f.bad("children", "a list of widgets");
        } else {
            ListView* list = kind == LIST ? static_cast<ListView*>(widget) : nullptr;
            for (const json& child : *children) {
                Widget* built = build(child, file, path, depth + 1);
                // A damaged child is left out and its siblings are still built.
                if (!built) continue;
                // Children of a list become its items, in document order; their z order is not
                // passed on, as it is for other parents.
                if (list) list->pushBackCustomItem(built);
                else widget->addChild(built, built->getLocalZOrder());
            }
        }
    }
    // Has to follow the loop, since the layout can arrange only children already added. Nested
    // panels have done theirs by now, inside the recursive calls.
    if (kind == PANEL) static_cast<Layout*>(widget)->forceDoLayout();
    return widget;
}

// Finds where a document stops being readable. The tree parser reports the place of a syntax
// error but not of a number beyond double range; this walk reports both.
class FaultPlace : public nlohmann::json_sax<json> {
public:
    size_t byte = 0;

    // The value callbacks accept everything and store nothing; returning true keeps the walk going
    // to the fault.
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    // Returning false ends the walk, so the first fault is the one kept.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        byte = position;
        return false;
    }
};

size_t lineOfByte(const std::string& text, size_t byte) {
    const auto end = text.begin() + static_cast<std::ptrdiff_t>(std::min(byte, text.size()));
    return 1 + static_cast<size_t>(std::count(text.begin(), end, '\n'));
}

// Returns null after one log line, or an object that has a "root". What the root contains is not
// checked here but by build().
std::shared_ptr<const json> parseDocument(const std::string& text, const std::string& file) {
    std::shared_ptr<json> document;
    try {
        document = std::make_shared<json>(json::parse(text));
    } catch (const json::exception& error) {
        // Any fault of the text, a number out of range included, is a damaged document.
        FaultPlace place;
        // The second walk runs only for a damaged text and only to find the place; its own result
        // is not needed.
        json::sax_parse(text, &place);
        logError("%s:%zu: damaged layout document: %s", file.c_str(), lineOfByte(text, place.byte),
                 error.what());
        return nullptr;
    }
    if (!document->is_object() || !document->contains("root")) {
        logError("%s:1: a layout document is an object with a \"root\" widget", file.c_str());
        return nullptr;
    }
    return document;
}

}  // namespace

std::string LayoutReader::documentNameFor(const std::string& name) {
    const std::string designer = ".csb";
    // The strict comparison leaves a name that is nothing but ".csb" unchanged. "UI/WinDialog.csb"
    // becomes "UI/WinDialog.json", and a name with another ending is returned as it is.
    if (name.size() > designer.size() &&
        name.compare(name.size() - designer.size(), designer.size(), designer) == 0)
        return name.substr(0, name.size() - designer.size()) + ".json";
    return name;
}

// Tries the ".json" name first, then the name as given, and returns the shared document or null.
// Callers share one read-only copy, hence the const.
std::shared_ptr<const json> LayoutReader::document(const std::string& name) {
    std::string file = documentNameFor(name);
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(file);
    if (path.empty() && file != name) {
        // A pack may also keep the designer name with the same JSON inside.
        path = files.fullPathForFilename(name);
        // Faults found while parsing are then reported under the name that was really found.
        if (!path.empty()) file = name;
    }
    if (path.empty()) {
        logError("%s: layout not found (looked for \"%s\")", name.c_str(), file.c_str());
        return nullptr;
    }
    // Keyed by the resolved file, so a change of search paths never serves another pack's copy.
    auto cached = cache().find(path);
    if (cached != cache().end()) return cached->second;
    std::shared_ptr<const json> parsed = parseDocument(files.getStringFromFile(path), file);
    // A failed parse is not remembered, so the next request reads the file and logs the fault
    // again.
    if (parsed) cache()[path] = parsed;
    return parsed;
}

// Fills the cache so that a later load() skips reading and parsing; no widgets are made.
bool LayoutReader::preload(const std::string& name) { return document(name) != nullptr; }

Node* LayoutReader::load(const std::string& name) {
    // This local pointer keeps the document alive during the build, since the field readers hold
    // references into it.
    std::shared_ptr<const json> parsed = document(name);
    if (!parsed) return nullptr;
    return build((*parsed)["root"], documentNameFor(name), "", 0);
}

// Bypasses the cache: the text is parsed on each call, and the name serves log lines only.
Node* LayoutReader::loadFromString(const std::string& text, const std::string& nameForErrors) {
    std::shared_ptr<const json> parsed = parseDocument(text, nameForErrors);
    if (!parsed) return nullptr;
    return build((*parsed)["root"], nameForErrors, "", 0);
}

// Drops only the cache's share; a document still held by a caller lives until that pointer goes.
// Later loads read the files again.
void LayoutReader::clearCache() { cache().clear(); }

// Affects widgets built from now on; texts already made keep their words. An empty function turns
// the lookup off, and layouts then use their own "text".
void LayoutReader::setTextLookup(TextLookup lookup) { textLookup() = std::move(lookup); }

}  // namespace velk
