#pragma once

// One value of a key-value document: nothing, a boolean, an integer, a real, a text, a list or a
// dictionary. Readers ask for the type they expect and get a lenient conversion ("12" reads as
// 12, 1 as true), so a document written by hand with a text where a number was meant still loads.
// Copies are deep.

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace velk {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Bool, Integer, Double, String, Vector, Map };

    // Making
    Value() = default;
    Value(bool value) : _data(value) {}
    Value(int value) : _data(value) {}
    Value(double value) : _data(value) {}
    Value(float value) : _data(static_cast<double>(value)) {}
    Value(const char* text) : _data(std::string(text ? text : "")) {}
    Value(std::string text) : _data(std::move(text)) {}
    Value(ValueVector values);
    Value(ValueMap values);

    Value(const Value& other);
    Value(Value&& other) noexcept;  // leaves `other` null
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value() = default;

    // Inspecting
    Type getType() const { return static_cast<Type>(_data.index()); }
    bool isNull() const { return getType() == Type::Null; }
    bool operator==(const Value& other) const;

    // Converting. Numbers from texts use the C locale; a text that is no number reads as 0, a
    // real is truncated towards zero and clamped to the int range (NaN reads as 0). asBool is
    // true for a non-zero number and for the texts "true" and numbers other than 0. asString
    // writes numbers in their shortest exact form and booleans as "true"/"false"; lists and
    // dictionaries read as "".
    int asInt() const;
    // Held to the float range: a real beyond it reads as the largest float of its sign.
    float asFloat() const;
    double asDouble() const;
    bool asBool() const;
    std::string asString() const;

    // Lists and dictionaries. The const forms answer an empty one for any other type; the
    // mutable forms turn a value of any other type into an empty one first.
    const ValueVector& asValueVector() const;
    ValueVector& asValueVector();
    const ValueMap& asValueMap() const;
    ValueMap& asValueMap();

private:
    using Data = std::variant<std::monostate, bool, int, double, std::string, std::unique_ptr<ValueVector>,
                              std::unique_ptr<ValueMap>>;
    Data _data;
};

}  // namespace velk
