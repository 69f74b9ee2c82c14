#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::unordered_map<std::string, Value>;
using ValueMapIntKey = std::unordered_map<int, Value>;

// A dynamically typed value as read from property lists, tile-map properties and the like.
// Conversions never fail: a null value reads as 0, false or "".
class Value {
public:
    enum class Type { NONE, BOOLEAN, INTEGER, FLOAT, DOUBLE, STRING, VECTOR, MAP };

    static const Value Null;

    Value();
    explicit Value(bool v);
    explicit Value(int v);
    explicit Value(float v);
    explicit Value(double v);
    explicit Value(const char* v);
    explicit Value(const std::string& v);
    explicit Value(const ValueVector& v);
    explicit Value(ValueVector&& v);
    explicit Value(const ValueMap& v);
    explicit Value(ValueMap&& v);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    ~Value();

    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    Type getType() const { return _type; }
    bool isNull() const { return _type == Type::NONE; }

    // Truncates toward zero; texts are read as decimal numbers ("250.5" gives 250).
    int asInt() const;
    float asFloat() const;
    double asDouble() const;
    // True only for true, a non-zero number, "true" and "1".
    bool asBool() const;
    // The shortest text that reads back to the same number ("250.5", "100"); null gives "".
    std::string asString() const;
    // Empty containers for values of another type.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    ValueVector& asValueVector();
    ValueMap& asValueMap();

private:
    // Frees what the value holds and makes it null.
    void reset();
    // Both take into a null value; the moved-from value is left null.
    void copyFrom(const Value& other);
    void moveFrom(Value& other) noexcept;

    Type _type = Type::NONE;
    // The member _type names. The text, vector or map is owned; one union keeps a value, and
    // so every map entry and vector element, as small as its largest member.
    union {
        bool _bool;
        int _int;
        float _float;
        double _double;
        std::string _string;
        ValueVector* _vector;
        ValueMap* _map;
    };
};

}  // namespace engine
