/*
 * Pins down how a Value reads as other types and how it owns nested lists and maps. A table first
 * puts values of different kinds through the int, double, float, bool and string readings, which
 * fall back to a default instead of failing. The second test then works on nested values step by
 * step: it changes a copy, undoes the change, moves the copy away and assigns values their own
 * children, so its statements depend on their order.
 */
#include "engine/assets/Value.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <utility>

using velk::Value;
using velk::ValueMap;
using velk::ValueVector;

TEST(Value, ConversionsAreLenient) {
    struct Case {
        Value value;
        int asInt;
        double asDouble;
        bool asBool;
        const char* asString;
    };
    // Fractions are cut toward zero, so -2.75 gives -2, and doubles beyond the int range stop at
    // INT_MAX or INT_MIN. Text gives its leading number: "12abc" reads as 12 and "abc" as 0.
    const Case cases[] = {
        {Value(), 0, 0.0, false, ""},
        {Value(true), 1, 1.0, true, "true"},
        {Value(false), 0, 0.0, false, "false"},
        {Value(-12), -12, -12.0, true, "-12"},
        {Value(2.75), 2, 2.75, true, "2.75"},
        {Value(-2.75), -2, -2.75, true, "-2.75"},
        {Value(0.1), 0, 0.1, true, "0.1"},
        {Value(1e300), INT_MAX, 1e300, true, "1e+300"},
        {Value(-1e300), INT_MIN, -1e300, true, "-1e+300"},
        {Value(std::nan("")), 0, std::nan(""), true, "nan"},
        {Value("12"), 12, 12.0, true, "12"},
        {Value(" +7.5 "), 7, 7.5, true, " +7.5 "},
        {Value("12abc"), 12, 12.0, true, "12abc"},
        {Value("abc"), 0, 0.0, false, "abc"},
        {Value("0"), 0, 0.0, false, "0"},
        {Value("true"), 0, 0.0, true, "true"},
        {Value(""), 0, 0.0, false, ""},
        {Value(ValueVector{Value(1)}), 0, 0.0, false, ""},
        {Value(ValueMap{{"a", Value(1)}}), 0, 0.0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        // NaN equals nothing, itself included, so an equality check would fail on a right answer.
        if (std::isnan(c.asDouble)) {
            EXPECT_TRUE(std::isnan(c.value.asDouble()));
        } else {
            EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
            EXPECT_FLOAT_EQ(c.value.asFloat(), static_cast<float>(c.asDouble));
        }
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(Value, ListsAndDictionariesAreDeepCopiesAndMovedFromValuesAreNull) {
    Value original(ValueMap{{"list", Value(ValueVector{Value(1), Value("two")})}});
    Value copy = original;
    // The edit goes two levels down: a copy that shared the inner list would make the original
    // grow to 3 as well.
    copy.asValueMap()["list"].asValueVector().push_back(Value(3.0));
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 2u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 3u);
    EXPECT_FALSE(copy == original);
    copy.asValueMap()["list"].asValueVector().pop_back();
    EXPECT_TRUE(copy == original);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT: a moved-from value is defined to be null
    // This non-const call may turn the null into a map, so the null check has to come first.
    EXPECT_TRUE(copy.asValueMap().empty());
    EXPECT_TRUE(moved == original);

    // Assigning a value its own child, by copy and by move.
    Value nested(ValueVector{Value(ValueVector{Value(5)})});
    // The source lives inside the target. [[5]] becomes [5] and then 5, which breaks if the old
    // list is released before its child is taken out.
    nested = nested.asValueVector()[0];
    EXPECT_EQ(nested.asValueVector().at(0).asInt(), 5);
    nested = std::move(nested.asValueVector()[0]);
    EXPECT_EQ(nested.asInt(), 5);
    // The same with a plain child of every kind, which outlives the list it came from.
    const ValueVector children = {Value(7), Value(9.5), Value(true), Value("eight")};
    for (const Value& child : children) {
        Value parent(ValueMap{{"k", Value(ValueVector{child})}});
        parent = parent.asValueMap().at("k").asValueVector()[0];
        EXPECT_TRUE(parent == child) << child.asString();
    }

    // Other types read as empty lists; the mutable form turns them into one.
    const Value number(4);
    EXPECT_TRUE(number.asValueVector().empty());
    Value becomes(4);
    becomes.asValueMap()["k"] = Value("v");
    EXPECT_EQ(becomes.getType(), Value::Type::Map);
    EXPECT_EQ(becomes.asValueMap().at("k").asString(), "v");
}
