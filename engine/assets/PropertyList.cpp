/*
 * Reads XML property lists into value maps and writes them back. Parsing first lets tinyxml2 build
 * the element tree, then descends through parseDict, parseArray and parseValue, which call each
 * other and carry one Fault; the first fault ends the descent and parse() logs it with its line. A
 * read gives the whole document or an empty map, not a partial one. Writing appends to a single
 * string from top to bottom and then replaces the target through a temporary file.
 */
#include "engine/assets/PropertyList.h"

#include "engine/assets/NumberText.h"
#include "engine/services/FileUtils.h"
#include "engine/services/Log.h"

#include <tinyxml2.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace velk {
namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// An empty message means no fault: parse() tests it to decide whether to go on, so each fault
// needs some text.
struct Fault {
    int line = 0;
    std::string what;
};

// Returns false in every case, so a parser can record the fault and leave in one statement.
// Without a node the line is 0.
bool fail(Fault& fault, const XMLNode* where, std::string what) {
    fault.line = where ? where->GetLineNum() : 0;
    fault.what = std::move(what);
    return false;
}

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The text inside a leaf element (string, key, integer, real); false when it holds elements.
bool leafText(const XMLElement* element, std::string& text, Fault& fault) {
    text.clear();
    // Text is joined across comments, so "ab", a comment and "cd" read as "abcd".
    for (const XMLNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (child->ToText()) {
            text += child->Value();
        } else if (child->ToElement()) {
            return fail(fault, child,
                        std::string("<") + element->Name() + "> holds an element <" + child->Value() + ">");
        }
    }
    return true;
}

bool parseValue(const XMLElement* element, int depth, Value& out, Fault& fault);

bool parseDict(const XMLElement* element, int depth, ValueMap& out, Fault& fault) {
    // Doubles as the state of the loop: null means a key is expected next, otherwise a value for
    // that key. The pointer is tested rather than the key text, so an empty key is still a key,
    // and it also gives the line to report when no value follows.
    const XMLElement* pendingKey = nullptr;
    std::string key;
    for (const XMLNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (const auto* text = child->ToText()) {
            if (!isBlank(text->Value())) return fail(fault, child, "text outside a value");
            continue;
        }
        const XMLElement* item = child->ToElement();
        if (!item) continue;  // comments
        if (!pendingKey) {
            if (std::string_view(item->Name()) != "key") {
                return fail(fault, item, std::string("<") + item->Name() + "> where a <key> was expected");
            }
            if (!leafText(item, key, fault)) return false;
            if (out.count(key)) return fail(fault, item, "key '" + key + "' appears twice");
            pendingKey = item;
            continue;
        }
        Value value;
        // A second key in place of a value lands here and is reported as an unknown value.
        if (!parseValue(item, depth + 1, value, fault)) return false;
        out.emplace(key, std::move(value));
        pendingKey = nullptr;
    }
    if (pendingKey) return fail(fault, pendingKey, "key '" + key + "' has no value");
    return true;
}

bool parseArray(const XMLElement* element, int depth, ValueVector& out, Fault& fault) {
    for (const XMLNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (const auto* text = child->ToText()) {
            if (!isBlank(text->Value())) return fail(fault, child, "text outside a value");
            continue;
        }
        const XMLElement* item = child->ToElement();
        if (!item) continue;
        Value value;
        if (!parseValue(item, depth + 1, value, fault)) return false;
        out.push_back(std::move(value));
    }
    return true;
}

bool parseValue(const XMLElement* element, int depth, Value& out, Fault& fault) {
    // The limit bounds the recursion. The top dict counts as level 1 and its values as level 2;
    // leaves count as well as containers.
    if (depth > PropertyList::kMaxDepth) return fail(fault, element, "nested too deeply");
    const std::string_view name = element->Name();
    if (name == "dict") {
        ValueMap map;
        if (!parseDict(element, depth, map, fault)) return false;
        out = Value(std::move(map));
        return true;
    }
    if (name == "array") {
        ValueVector values;
        if (!parseArray(element, depth, values, fault)) return false;
        out = Value(std::move(values));
        return true;
    }
    if (name == "true" || name == "false") {
        std::string text;
        if (!leafText(element, text, fault)) return false;
        // Blanks between the opening and closing tags are tolerated, other text is not.
        if (!isBlank(text)) {
            return fail(fault, element, "<" + std::string(name) + "> holds text");
        }
        out = Value(name == "true");
        return true;
    }
    std::string text;
    if (name == "string") {
        if (!leafText(element, text, fault)) return false;
        // Taken as it stands: unlike the numbers below, a string is not trimmed.
        out = Value(std::move(text));
        return true;
    }
    if (name == "integer") {
        if (!leafText(element, text, fault)) return false;
        const std::string number = trimmed(text);
        // from_chars accepts no leading plus sign, so it is stepped over here.
        const char* first = number.data() + (!number.empty() && number[0] == '+' ? 1 : 0);
        const char* last = number.data() + number.size();
        long long parsed = 0;
        const auto result = std::from_chars(first, last, parsed);
        // Comparing the end pointer refuses trailing characters, as in "12px". A number too long
        // even for long long passes this test, since its digits are still consumed, and is
        // reported as out of range below.
        if (number.empty() || result.ec == std::errc::invalid_argument || result.ptr != last) {
            return fail(fault, element, "bad integer '" + number + "'");
        }
        // Parsing into the wider type first lets a value such as 3000000000 be named as out of
        // range where int has 32 bits, rather than wrap in the cast.
        if (result.ec == std::errc::result_out_of_range || parsed < INT_MIN || parsed > INT_MAX) {
            return fail(fault, element, "integer '" + number + "' is out of range");
        }
        out = Value(static_cast<int>(parsed));
        return true;
    }
    if (name == "real") {
        if (!leafText(element, text, fault)) return false;
        const std::string number = trimmed(text);
        const char* first = number.data() + (!number.empty() && number[0] == '+' ? 1 : 0);
        const char* last = number.data() + number.size();
        double parsed = 0.0;
        // A null answer, for no number or one out of range, differs from the end pointer too, so a
        // single comparison covers it and trailing characters alike. "inf" and "nan" are accepted.
        if (number.empty() || parseDouble(first, last, parsed) != last) {
            return fail(fault, element, "bad real '" + number + "'");
        }
        out = Value(parsed);
        return true;
    }
    return fail(fault, element, "unknown value <" + std::string(name) + ">");
}

// The detail part of tinyxml2's error text, without its own name and line prefix.
std::string xmlErrorDetail(const tinyxml2::XMLDocument& doc) {
    std::string detail = doc.ErrorStr() ? doc.ErrorStr() : "";
    const size_t colon = detail.find(": ");
    // Without a colon and blank there is no detail, and the error name stands alone.
    detail = colon == std::string::npos ? std::string() : detail.substr(colon + 2);
    std::string text = std::string("XML error ") + doc.ErrorName();
    if (!detail.empty()) text += " (" + detail + ")";
    return text;
}

void escapeInto(std::string& out, const std::string& text) {
    // One pass over the characters, so the ampersands it writes are not escaped again. Quotes stay
    // as they are because the result goes between tags, not into attributes.
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '\0': break;  // no form in XML
        case '\t':
        case '\n': out += c; break;
        default:
            // The cast matters where char is signed: bytes of UTF-8 text from 0x80 up would be
            // negative and be taken for control characters. A carriage return becomes "&#13;",
            // since an XML reader turns a raw one into a line feed.
            if (static_cast<unsigned char>(c) < 0x20) {
                out += "&#" + std::to_string(static_cast<int>(c)) + ";";
            } else {
                out += c;
            }
        }
    }
}

void writeValue(std::string& out, const Value& value, int indent);

void writeIndent(std::string& out, int indent) { out.append(static_cast<size_t>(indent), '\t'); }

void writeMap(std::string& out, const ValueMap& map, int indent) {
    writeIndent(out, indent);
    out += "<dict>\n";
    for (const auto& [key, value] : map) {
        // The key goes with its null value: writing it alone would produce a document that
        // parseDict() refuses.
        if (value.isNull()) continue;
        writeIndent(out, indent + 1);
        out += "<key>";
        escapeInto(out, key);
        out += "</key>\n";
        writeValue(out, value, indent + 1);
    }
    writeIndent(out, indent);
    out += "</dict>\n";
}

void writeValue(std::string& out, const Value& value, int indent) {
    switch (value.getType()) {
    // Nothing is written, so a null inside an array disappears and the items after it move up: 1,
    // null, 2 is read back as 1, 2.
    case Value::Type::Null: return;
    case Value::Type::Map: writeMap(out, value.asValueMap(), indent); return;
    case Value::Type::Vector:
        writeIndent(out, indent);
        out += "<array>\n";
        for (const Value& item : value.asValueVector()) writeValue(out, item, indent + 1);
        writeIndent(out, indent);
        out += "</array>\n";
        return;
    case Value::Type::Bool:
        writeIndent(out, indent);
        out += value.asBool() ? "<true/>\n" : "<false/>\n";
        return;
    case Value::Type::Integer:
        writeIndent(out, indent);
        out += "<integer>" + value.asString() + "</integer>\n";
        return;
    case Value::Type::Double:
        writeIndent(out, indent);
        out += "<real>" + value.asString() + "</real>\n";
        return;
    case Value::Type::String:
        writeIndent(out, indent);
        out += "<string>";
        escapeInto(out, value.asString());
        out += "</string>\n";
        return;
    }
}

}  // namespace

// Passes the resolved path on, so faults in the content are logged with the file actually read.
// The empty map returned on failure looks the same as that of an empty dict; only the log tells
// them apart.
ValueMap PropertyList::readFile(const std::string& name) {
    const std::string path = FileUtils::getInstance().fullPathForFilename(name);
    if (path.empty()) {
        logError("%s: file not found", name.c_str());
        return {};
    }
    return parse(FileUtils::getInstance().getStringFromFile(path), path);
}

ValueMap PropertyList::parse(std::string_view xml, const std::string& nameForErrors) {
    const char* name = nameForErrors.c_str();
    if (isBlank(xml)) {
        logError("%s: the document is empty", name);
        return {};
    }
    // Entity processing undoes the escapes on reading. The whitespace mode keeps runs of blanks
    // inside text, which collapsing would shorten.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        logError("%s:%d: %s", name, doc.ErrorLineNum(), xmlErrorDetail(doc).c_str());
        return {};
    }
    const XMLElement* root = doc.RootElement();
    const XMLElement* dict = root;
    Fault fault;
    // Both a bare dict and one wrapped in a plist element are accepted. Extra elements beside
    // either are a fault rather than being ignored.
    if (root && root->NextSiblingElement()) {
        fail(fault, root->NextSiblingElement(), "more than one root element");
    } else if (root && std::string_view(root->Name()) == "plist") {
        dict = root->FirstChildElement();
        if (dict && dict->NextSiblingElement()) {
            fail(fault, dict->NextSiblingElement(), "more than one value at the top");
        }
    }
    // Skipped when a fault is already recorded, so the first one is the one logged. An empty plist
    // has no value to point at, so its own line is used.
    if (fault.what.empty() && (!dict || std::string_view(dict->Name()) != "dict")) {
        fail(fault, dict ? dict : root,
             dict ? "the top value is <" + std::string(dict->Name()) + ">, not a <dict>"
                  : std::string("the document holds no <dict>"));
    }
    ValueMap result;
    // A map half filled before a fault is dropped with this function's return.
    if (fault.what.empty() && parseDict(dict, 1, result, fault)) return result;
    logError("%s:%d: %s", name, fault.line, fault.what.c_str());
    return {};
}

std::string PropertyList::toXml(const ValueMap& document) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeMap(out, document, 0);
    out += "</plist>\n";
    return out;
}

bool PropertyList::writeFile(const ValueMap& document, const std::string& path) {
    namespace fs = std::filesystem;
    const std::string text = toXml(document);
    // In the same directory as the target, so the rename normally stays within one file system.
    // Until it succeeds, the previous document stays untouched.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushing before the test brings out errors still hidden in the buffer, such as a full
        // disk; a failed open shows up in the same test. The enclosing block closes the stream
        // before the rename, which Windows may refuse for an open file.
        out.flush();
        if (!out) {
            logError("%s: cannot write the document", path.c_str());
            std::error_code ignored;
            fs::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) {
        // Logged before the clean-up, because remove() overwrites the same error code.
        logError("%s: cannot replace the document: %s", path.c_str(), error.message().c_str());
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace velk
