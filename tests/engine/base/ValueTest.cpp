/*
 * Checks how Value converts between types, copies, compares and moves. Values nest through
 * ValueVector and ValueMap, so several tests change or move an inner value and then look at the
 * outer one.
 */
#include <gtest/gtest.h>

#include "base/Value.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(ValueTest, ConversionsOfEveryType) {
    struct Case {
        Value value;
        int asInt;
        std::string asString;
        bool asBool;
    };
    // Fractions are cut toward zero, so -2.7 gives -2, and numbers too large for an int stop at
    // 2147483647. Among the strings listed, "true" and "1" alone read as true; "250.5" does not,
    // though the number 250.5 does. Whole numbers print without a fraction, and 1e15 switches to
    // an exponent.
    const Case cases[] = {
        {Value(), 0, "", false},
        {Value(true), 1, "true", true},
        {Value(false), 0, "false", false},
        {Value(250), 250, "250", true},
        {Value(0), 0, "0", false},
        {Value(250.5f), 250, "250.5", true},
        {Value(-2.7), -2, "-2.7", true},
        {Value(100.0), 100, "100", true},
        {Value("250.5"), 250, "250.5", false},
        {Value("-2.7"), -2, "-2.7", false},
        {Value(""), 0, "", false},
        {Value("true"), 0, "true", true},
        {Value("1"), 1, "1", true},
        {Value("yes"), 0, "yes", false},
        {Value(0.1f), 0, "0.1", true},
        {Value(1.0f), 1, "1", true},
        {Value(-3.0f), -3, "-3", true},
        {Value(-0.0f), 0, "-0", false},
        {Value(1e14), 2147483647, "100000000000000", true},
        {Value(1e15), 2147483647, "1e+15", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_EQ(c.value.asString(), c.asString);
        EXPECT_EQ(c.value.asBool(), c.asBool);
    }
}

TEST(ValueTest, MissingKeyReadsAsZeroOrEmpty) {
    ValueMap map;
    map["gold"] = Value(12);
    EXPECT_EQ(map["gold"].asInt(), 12);
    // Indexing the map adds a null Value for the missing key, which then reads as zero, empty or
    // false.
    EXPECT_EQ(map["missing"].asInt(), 0);
    EXPECT_EQ(map["missing"].asString(), "");
    EXPECT_FALSE(map["missing"].asBool());
}

TEST(ValueTest, ContainersCopyDeeplyAndCompare) {
    ValueMap inner;
    inner["x"] = Value(3.5f);
    ValueVector list{Value(1), Value(inner)};
    Value original(list);
    Value copy = original;
    // Changes the map two levels down in the copy; the original must still hold 3.5.
    copy.asValueVector()[1].asValueMap()["x"] = Value(7);
    EXPECT_EQ(original.asValueVector()[1].asValueMap().at("x").asFloat(), 3.5f);
    EXPECT_EQ(copy.asValueVector()[1].asValueMap().at("x").asInt(), 7);
    EXPECT_NE(original, copy);
    EXPECT_EQ(original, Value(list));

    Value moved = std::move(copy);
    EXPECT_EQ(moved.getType(), Value::Type::VECTOR);
    // Asking a number for a map gives an empty one, not a failure.
    EXPECT_TRUE(Value(5).asValueMap().empty());
}

// A value given a part of itself frees its old contents only after taking the part.
TEST(ValueTest, AValueTakesAPartOfItselfWhole) {
    Value list(ValueVector{Value("first"), Value(2)});
    // The source lives inside the vector that the assignment replaces, so freeing that vector
    // first would destroy the string before it is taken.
    list = std::move(list.asValueVector()[0]);
    EXPECT_EQ(list.asString(), "first");

    ValueMap fields;
    fields["inner"] = Value(ValueVector{Value(1.5f), Value(true)});
    Value record(fields);
    record = std::move(record.asValueMap()["inner"]);
    ASSERT_EQ(record.asValueVector().size(), 2u);
    EXPECT_TRUE(record.asValueVector()[1].asBool());

    Value copied(ValueVector{Value("kept")});
    // The same hazard with a copy in place of a move.
    copied = copied.asValueVector()[0];
    EXPECT_EQ(copied.asString(), "kept");

    Value source("text");
    Value taken = std::move(source);
    // A moved-from value becomes null.
    EXPECT_TRUE(source.isNull());
    EXPECT_EQ(taken.asString(), "text");
    // On a value that can be changed, asValueMap turns another type into an empty map, so the text
    // is gone and the type below is MAP.
    EXPECT_TRUE(taken.asValueMap().empty());
    EXPECT_EQ(taken.getType(), Value::Type::MAP);
}
