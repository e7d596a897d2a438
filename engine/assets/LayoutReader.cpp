#include "engine/assets/LayoutReader.h"

#include "engine/assets/FileUtils.h"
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
#include <cmath>

namespace velk {

using nlohmann::json;

namespace {

std::map<std::string, std::shared_ptr<const json>>& cache() {
    static std::map<std::string, std::shared_ptr<const json>> documents;
    return documents;
}

// Reads fields of one widget object, logging every field of the wrong shape once.
class Fields {
public:
    Fields(const json& object, const std::string& file, const std::string& path)
        : _object(object), _file(file), _path(path) {}

    bool has(const char* key) const { return _object.contains(key); }

    float number(const char* key, float fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_number()) return bad(key, "a number"), fallback;
        double d = v->get<double>();
        if (!std::isfinite(d)) return bad(key, "a finite number"), fallback;
        return static_cast<float>(d);
    }

    int integer(const char* key, int fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_number_integer()) return bad(key, "a whole number"), fallback;
        return v->get<int>();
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

    Vec2 pair(const char* key, const Vec2& fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
            return bad(key, "a pair of numbers [a, b]"), fallback;
        return Vec2((*v)[0].get<float>(), (*v)[1].get<float>());
    }

    Color3B color(const char* key, const Color3B& fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_array() || v->size() < 3) return bad(key, "a colour [r, g, b]"), fallback;
        uint8_t c[3];
        for (int i = 0; i < 3; ++i) {
            if (!(*v)[i].is_number_integer() || (*v)[i].get<int>() < 0 || (*v)[i].get<int>() > 255)
                return bad(key, "a colour of whole numbers 0..255"), fallback;
            c[i] = static_cast<uint8_t>((*v)[i].get<int>());
        }
        return Color3B(c[0], c[1], c[2]);
    }

    uint8_t byte(const char* key, uint8_t fallback) const {
        const json* v = find(key);
        if (!v) return fallback;
        if (!v->is_number_integer() || v->get<int>() < 0 || v->get<int>() > 255)
            return bad(key, "a whole number 0..255"), fallback;
        return static_cast<uint8_t>(v->get<int>());
    }

    // One of the given words.
    int choice(const char* key, std::initializer_list<const char*> words, int fallback) const {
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
        return it == _object.end() || it->is_null() ? nullptr : &*it;
    }

    const json& _object;
    const std::string& _file;
    std::string _path;
};

enum Kind { NODE, PANEL, IMAGE, BUTTON, CHECKBOX, TEXT, ATLAS, BAR, LIST, SCROLL };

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

void applyKindProperties(Widget* widget, int kind, const Fields& f) {
    TextureResType res =
        f.choice("res", {"file", "frame"}, 0) == 1 ? TextureResType::PLIST : TextureResType::LOCAL;
    switch (kind) {
    case PANEL:
    case LIST:
    case SCROLL: {
        Layout* panel = static_cast<Layout*>(widget);
        if (const json* bg = f.object("background")) {
            Fields b(*bg, f.file(), f.path() + "/background");
            int type = b.choice("type", {"none", "solid", "gradient"}, b.has("color") ? 1 : 0);
            panel->setBackGroundColorType(static_cast<Layout::BackGroundColorType>(type));
            Color3B start = b.color("color", Color3B::WHITE);
            panel->setBackGroundColor(start, b.color("endColor", start));
            panel->setBackGroundColorOpacity(b.byte("opacity", 255));
            std::string image = b.text("image");
            if (!image.empty()) panel->setBackGroundImage(image, res);
        }
        panel->setClippingEnabled(f.flag("clip", kind != PANEL));
        if (kind == PANEL) {
            int type = f.choice("layout", {"absolute", "vertical", "horizontal"}, 0);
            panel->setLayoutType(static_cast<Layout::Type>(type));
        } else {
            ScrollView* view = static_cast<ScrollView*>(widget);
            int direction = f.choice("direction", {"none", "vertical", "horizontal", "both"}, 1);
            view->setDirection(static_cast<ScrollView::Direction>(direction));
            view->setBounceEnabled(f.flag("bounce", false));
            view->setScrollBarOpacity(f.byte("scrollBarOpacity", 100));
            if (kind == SCROLL)
                view->setInnerContainerSize(
                    Size(f.pair("innerSize", Vec2()).x, f.pair("innerSize", Vec2()).y));
            if (kind == LIST) {
                ListView* list = static_cast<ListView*>(widget);
                list->setListDirection(static_cast<ScrollView::Direction>(direction));
                list->setItemsMargin(f.number("margin", 0));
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
        if (const json* title = f.object("title")) {
            Fields t(*title, f.file(), f.path() + "/title");
            button->setTitleFontName(t.text("font"));
            button->setTitleFontSize(t.number("size", 24));
            button->setTitleColor(t.color("color", Color3B::WHITE));
            button->setTitleText(t.text("text"));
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
        text->setFontSize(f.number("fontSize", 20));
        text->setTextColor(Color4B(f.color("textColor", Color3B::WHITE), f.byte("textOpacity", 255)));
        if (const json* outline = f.object("outline")) {
            Fields o(*outline, f.file(), f.path() + "/outline");
            text->enableOutline(Color4B(o.color("color", Color3B::BLACK), 255), o.integer("width", 2));
        }
        text->setTextHorizontalAlignment(
            static_cast<Text::HAlign>(f.choice("hAlign", {"left", "center", "right"}, 0)));
        text->setTextVerticalAlignment(
            static_cast<Text::VAlign>(f.choice("vAlign", {"top", "center", "bottom"}, 0)));
        Vec2 area = f.pair("area", Vec2());
        if (area.x > 0 || area.y > 0) text->setTextAreaSize(Size(area.x, area.y));
        text->setString(f.text("text"));
        break;
    }
    case ATLAS: {
        Vec2 cell = f.pair("itemSize", Vec2());
        std::string start = f.text("startChar", "0");
        static_cast<TextAtlas*>(widget)->setProperty(
            f.text("text"), f.text("charMap"), static_cast<int>(cell.x), static_cast<int>(cell.y), start);
        break;
    }
    case BAR: {
        LoadingBar* bar = static_cast<LoadingBar*>(widget);
        bar->loadTexture(f.text("image"), res);
        bar->setPercent(f.number("percent", 100));
        bar->setDirection(f.choice("direction", {"left", "right"}, 0) == 1 ? LoadingBar::Direction::RIGHT
                                                                           : LoadingBar::Direction::LEFT);
        break;
    }
    default: break;
    }
}

Widget* build(const json& object, const std::string& file, const std::string& parentPath, int depth) {
    if (!object.is_object()) {
        logError("%s: %s: a widget should be an object; skipped", file.c_str(), parentPath.c_str());
        return nullptr;
    }
    if (depth > 64) {
        logError("%s: %s: widgets nested deeper than 64; skipped", file.c_str(), parentPath.c_str());
        return nullptr;
    }
    std::string name =
        object.contains("name") && object["name"].is_string() ? object["name"].get<std::string>() : "";
    std::string path = parentPath.empty() ? (name.empty() ? "(root)" : name) : parentPath + "/" + name;
    Fields f(object, file, path);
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
    widget->setAnchorPoint(f.pair("anchor", defaultAnchor));
    applyKindProperties(widget, kind, f);
    // A text's fixed area is its size; a "size" beside it would replace the area.
    if (f.has("size") && !(kind == TEXT && f.has("area"))) {
        Vec2 size = f.pair("size", Vec2());
        widget->setContentSize(Size(std::max(0.0f, size.x), std::max(0.0f, size.y)));
    }
    widget->setPosition(f.pair("position", Vec2()));
    if (f.has("scale")) {
        if (object["scale"].is_array()) {
            Vec2 scale = f.pair("scale", Vec2(1, 1));
            widget->setScale(scale.x, scale.y);
        } else {
            widget->setScale(f.number("scale", 1));
        }
    }
    widget->setRotation(f.number("rotation", 0));
    widget->setVisible(f.flag("visible", true));
    widget->setOpacity(f.byte("opacity", 255));
    widget->setColor(f.color("color", Color3B::WHITE));
    widget->setCascadeOpacityEnabled(f.flag("cascadeOpacity", false));
    widget->setBright(f.flag("bright", true));
    widget->setEnabled(f.flag("enabled", true));
    widget->setLocalZOrder(f.integer("z", 0));
    bool touchDefault = kind == BUTTON || kind == CHECKBOX || kind == LIST || kind == SCROLL;
    widget->setTouchEnabled(f.flag("touch", touchDefault));
    widget->setSwallowTouches(f.flag("swallow", true));

    auto children = object.find("children");
    if (children != object.end() && !children->is_null()) {
        if (!children->is_array()) {
            f.bad("children", "a list of widgets");
        } else {
            ListView* list = kind == LIST ? static_cast<ListView*>(widget) : nullptr;
            for (const json& child : *children) {
                Widget* built = build(child, file, path, depth + 1);
                if (!built) continue;
                if (list) list->pushBackCustomItem(built);
                else widget->addChild(built, built->getLocalZOrder());
            }
        }
    }
    if (kind == PANEL) static_cast<Layout*>(widget)->forceDoLayout();
    return widget;
}

std::shared_ptr<const json> parseDocument(const std::string& text, const std::string& file) {
    try {
        auto document = std::make_shared<json>(json::parse(text));
        if (!document->is_object() || !document->contains("root")) {
            logError("%s:1: a layout document is an object with a \"root\" widget", file.c_str());
            return nullptr;
        }
        return document;
    } catch (const json::parse_error& error) {
        size_t line =
            1 + static_cast<size_t>(std::count(
                    text.begin(),
                    text.begin() + static_cast<std::ptrdiff_t>(std::min(error.byte, text.size())), '\n'));
        logError("%s:%zu: damaged layout document: %s", file.c_str(), line, error.what());
        return nullptr;
    }
}

}  // namespace

std::string LayoutReader::documentNameFor(const std::string& name) {
    const std::string designer = ".csb";
    if (name.size() > designer.size() &&
        name.compare(name.size() - designer.size(), designer.size(), designer) == 0)
        return name.substr(0, name.size() - designer.size()) + ".json";
    return name;
}

std::shared_ptr<const json> LayoutReader::document(const std::string& name) {
    std::string file = documentNameFor(name);
    FileUtils& files = FileUtils::getInstance();
    std::string path = files.fullPathForFilename(file);
    if (path.empty() && file != name) {
        // A pack may also keep the designer name with the same JSON inside.
        path = files.fullPathForFilename(name);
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
    if (parsed) cache()[path] = parsed;
    return parsed;
}

bool LayoutReader::preload(const std::string& name) { return document(name) != nullptr; }

Node* LayoutReader::load(const std::string& name) {
    std::shared_ptr<const json> parsed = document(name);
    if (!parsed) return nullptr;
    return build((*parsed)["root"], documentNameFor(name), "", 0);
}

Node* LayoutReader::loadFromString(const std::string& text, const std::string& nameForErrors) {
    std::shared_ptr<const json> parsed = parseDocument(text, nameForErrors);
    if (!parsed) return nullptr;
    return build((*parsed)["root"], nameForErrors, "", 0);
}

void LayoutReader::clearCache() { cache().clear(); }

}  // namespace velk
