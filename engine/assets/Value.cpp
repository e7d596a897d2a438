/*
 * Converts, copies and compares the values of key-value documents. The variant's alternatives must
 * stay in the order of the Type enumerators, because getType() is a cast of the variant's index.
 * Lists and dictionaries sit behind unique_ptr, so copying and comparing work on their contents
 * and recurse into nested values. asFloat, and asInt for anything but an integer, narrow what
 * asDouble answers.
 */
#include "engine/assets/Value.h"

#include "engine/assets/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace velk {
namespace {

// One list for the whole process, so the const asValueVector() can answer a reference that
// outlives the call.
const ValueVector& emptyVector() {
    static const ValueVector empty;
    return empty;
}

const ValueMap& emptyMap() {
    static const ValueMap empty;
    return empty;
}

// Casting a double outside the int range is undefined, so both ends are tested before the cast:
// 3e9 gives INT_MAX and -2.7 gives -2. NaN would slip past both range tests, so it goes first.
int clampToInt(double value) {
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

// The number a text starts with, after leading blanks; 0 when it starts with none.
double numberFromText(const std::string& text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string::npos) return 0.0;
    if (text[start] == '+') ++start;
    double value = 0.0;
    return parseDouble(text.data() + start, text.data() + text.size(), value) != nullptr ? value : 0.0;
}

}  // namespace

Value::Value(ValueVector values) : _data(std::make_unique<ValueVector>(std::move(values))) {}

Value::Value(ValueMap values) : _data(std::make_unique<ValueMap>(std::move(values))) {}

Value::Value(const Value& other) { *this = other; }

// A moved-from list or dictionary would hold a null pointer; it becomes null instead.
Value::Value(Value&& other) noexcept : _data(std::move(other._data)) { other._data = std::monostate{}; }

Value& Value::operator=(Value&& other) noexcept {
    if (this == &other) return *this;
    // `other` may live inside this value's own list or dictionary: take it out first.
    Data taken = std::move(other._data);
    other._data = std::monostate{};
    // This destroys the old contents, and `other` with them when it was nested inside, so `other`
    // must not be touched from here on.
    _data = std::move(taken);
    return *this;
}

Value& Value::operator=(const Value& other) {
    if (this == &other) return *this;
    switch (other.getType()) {
    // The new list is complete before the old one is destroyed, and its elements are copied
    // through this same operator, which makes the copy deep.
    case Type::Vector: _data = std::make_unique<ValueVector>(other.asValueVector()); break;
    case Type::Map: _data = std::make_unique<ValueMap>(other.asValueMap()); break;
    // `other` may live inside this value's own list or dictionary, which the assignment
    // destroys before it constructs the new alternative: copy first.
    case Type::Null: _data = std::monostate{}; break;
    case Type::Bool: _data = bool(std::get<bool>(other._data)); break;
    case Type::Integer: _data = int(std::get<int>(other._data)); break;
    case Type::Double: _data = double(std::get<double>(other._data)); break;
    case Type::String: _data = std::string(std::get<std::string>(other._data)); break;
    }
    return *this;
}

// Integer 1 and real 1.0 are unequal, since the types must match. Lists and dictionaries need
// their own cases: the variant would compare the pointers and call two equal copies different.
bool Value::operator==(const Value& other) const {
    if (getType() != other.getType()) return false;
    switch (getType()) {
    case Type::Vector: return asValueVector() == other.asValueVector();
    case Type::Map: return asValueMap() == other.asValueMap();
    default: return _data == other._data;
    }
}

double Value::asDouble() const {
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_data) ? 1.0 : 0.0;
    case Type::Integer: return std::get<int>(_data);
    case Type::Double: return std::get<double>(_data);
    case Type::String: return numberFromText(std::get<std::string>(_data));
    default: return 0.0;
    }
}

// 1e300 answers FLT_MAX, while infinities and NaN skip the clamp and stay what they are.
float Value::asFloat() const {
    const double value = asDouble();
    if (!std::isfinite(value)) return static_cast<float>(value);
    return static_cast<float>(std::clamp(value, double{-FLT_MAX}, double{FLT_MAX}));
}

int Value::asInt() const {
    if (getType() == Type::Integer) return std::get<int>(_data);
    return clampToInt(asDouble());
}

bool Value::asBool() const {
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_data);
    case Type::Integer: return std::get<int>(_data) != 0;
    case Type::Double: return std::get<double>(_data) != 0.0;
    case Type::String: {
        const std::string& text = std::get<std::string>(_data);
        if (text == "true" || text == "TRUE" || text == "True") return true;
        const double number = numberFromText(text);
        // So "0.5" is true although asInt() reads it as 0, and a text without a number, such as
        // "yes", is false.
        return number != 0.0 && !std::isnan(number);
    }
    default: return false;
    }
}

std::string Value::asString() const {
    switch (getType()) {
    case Type::Bool: return std::get<bool>(_data) ? "true" : "false";
    case Type::Integer: return std::to_string(std::get<int>(_data));
    case Type::Double: {
        return formatDouble(std::get<double>(_data));
    }
    case Type::String: return std::get<std::string>(_data);
    default: return {};
    }
}

const ValueVector& Value::asValueVector() const {
    if (getType() != Type::Vector) return emptyVector();
    return *std::get<std::unique_ptr<ValueVector>>(_data);
}

// On a non-const value even a plain read picks this overload, which discards a text or number held
// before. Read through a const reference to keep it.
ValueVector& Value::asValueVector() {
    if (getType() != Type::Vector) _data = std::make_unique<ValueVector>();
    return *std::get<std::unique_ptr<ValueVector>>(_data);
}

const ValueMap& Value::asValueMap() const {
    if (getType() != Type::Map) return emptyMap();
    return *std::get<std::unique_ptr<ValueMap>>(_data);
}

ValueMap& Value::asValueMap() {
    if (getType() != Type::Map) _data = std::make_unique<ValueMap>();
    return *std::get<std::unique_ptr<ValueMap>>(_data);
}

}  // namespace velk
