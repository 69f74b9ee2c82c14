/*
 * Implements a tagged union: _type says which member is alive, and strings, vectors and maps are
 * owned by the value. Copying is deep, moving hands the contents over and leaves the source null,
 * and both fill a value that holds nothing yet. Assignment therefore builds a temporary, calls
 * reset() and only then moves in. The as...() readers convert on the fly without changing the
 * value, whereas the non-const container accessors turn it into the container asked for.
 */
#include "base/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <utility>

namespace engine {

namespace {

// Returned by reference from the const accessors on a type mismatch, so they have to outlive the
// call.
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Reads the leading number and ignores the rest: "12px" gives 12, and text without a number gives
// 0.
double parseNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Converting an out-of-range double to int is undefined behaviour, so the ends are clamped and NaN
// becomes 0: 3e9 gives 2147483647, -2.7 gives -2.
int truncateToInt(double v) {
    if (std::isnan(v)) {
        return 0;
    }
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) {
        return std::numeric_limits<int>::max();
    }
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(v);
}

// The magnitudes written as plain decimals.
constexpr double kPlainFloor = 1e-5;
constexpr double kPlainLimit = 1e15;

// Shortest text that reads back to the same value at the given precision: plain decimals
// for everyday magnitudes, exponent form only for the very large or very small.
template <class T>
std::string shortestText(T v, int maxDigits) {
    // The longest plain form has a sign, 15 integer digits, a point and 22 decimals, which fits
    // with its terminator.
    char buffer[64];
    const double magnitude = std::fabs(static_cast<double>(v));
    // Whole numbers, the most common, print exactly as integers, so the search is skipped;
    // negative zero keeps its sign through the search.
    const bool negativeZero = v == 0 && std::signbit(v);
    // Below kPlainLimit the value fits a long long, so the cast is exact. Infinity and NaN fail
    // the first test.
    if (magnitude < kPlainLimit && v == std::trunc(v) && !negativeZero) {
        return std::to_string(static_cast<long long>(v));
    }
    if (magnitude == 0 || (magnitude >= kPlainFloor && magnitude < kPlainLimit)) {
        // Tries one more decimal until the text reads back equal as T: for 250.5, "250" fails and
        // "250.5" is returned. The five extra places cover the leading zeros of values near
        // kPlainFloor.
        for (int decimals = 0; decimals <= maxDigits + 5; ++decimals) {
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
            if (static_cast<T>(std::strtod(buffer, nullptr)) == v) {
                return buffer;
            }
        }
    }
    // Exponent form, from the fewest digits up: 1e20 succeeds at one digit as "1e+20". NaN equals
    // nothing, so the loop runs out and the last text is returned.
    for (int digits = 1; digits <= maxDigits; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
        if (static_cast<T>(std::strtod(buffer, nullptr)) == v) {
            break;
        }
    }
    return buffer;
}

}  // namespace

const Value Value::Null;

Value::Value() : _double(0) {}
Value::Value(bool v) : _type(Type::BOOLEAN), _bool(v) {}
Value::Value(int v) : _type(Type::INTEGER), _int(v) {}
Value::Value(float v) : _type(Type::FLOAT), _float(v) {}
Value::Value(double v) : _type(Type::DOUBLE), _double(v) {}
// A null pointer becomes an empty string, since std::string must not be built from null.
Value::Value(const char* v) : _type(Type::STRING), _string(v ? v : "") {}
Value::Value(const std::string& v) : _type(Type::STRING), _string(v) {}
Value::Value(const ValueVector& v) : _type(Type::VECTOR), _vector(new ValueVector(v)) {}
Value::Value(ValueVector&& v) : _type(Type::VECTOR), _vector(new ValueVector(std::move(v))) {}
Value::Value(const ValueMap& v) : _type(Type::MAP), _map(new ValueMap(v)) {}
Value::Value(ValueMap&& v) : _type(Type::MAP), _map(new ValueMap(std::move(v))) {}

// Starts out null, as copyFrom() overwrites the union without freeing anything.
Value::Value(const Value& other) : _double(0) { copyFrom(other); }

Value::Value(Value&& other) noexcept : _double(0) { moveFrom(other); }

Value::~Value() { reset(); }

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // The deep copy is finished before the old contents go, so a failed allocation leaves this
        // value intact, and other may be an element inside it.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        // Taken out first, since other may live inside what this value holds.
        Value taken(std::move(other));
        // moveFrom() would overwrite an owned pointer or string, so the old contents are freed
        // first.
        reset();
        moveFrom(taken);
    }
    return *this;
}

bool Value::operator==(const Value& other) const {
    // Nothing is converted for a comparison: the integer 1 and the double 1.0 are unequal.
    if (_type != other._type) {
        return false;
    }
    switch (_type) {
        case Type::NONE:
            return true;
        case Type::BOOLEAN:
            return _bool == other._bool;
        case Type::INTEGER:
            return _int == other._int;
        case Type::FLOAT:
            return _float == other._float;
        case Type::DOUBLE:
            return _double == other._double;
        case Type::STRING:
            return _string == other._string;
        case Type::VECTOR:
            // Containers compare by content, element by element, not by pointer.
            return *_vector == *other._vector;
        case Type::MAP:
            return *_map == *other._map;
    }
    return false;
}

void Value::reset() {
    switch (_type) {
        case Type::STRING:
            // A union does not destroy its members, so the string's destructor has to be called by
            // hand.
            _string.~basic_string();
            break;
        case Type::VECTOR:
            delete _vector;
            break;
        case Type::MAP:
            delete _map;
            break;
        default:
            break;
    }
    _type = Type::NONE;
    _double = 0;
}

void Value::copyFrom(const Value& other) {
    switch (other._type) {
        case Type::STRING:
            // The string member is not alive yet, so it is constructed in place; assigning to it
            // would use an object that does not exist.
            new (&_string) std::string(other._string);
            break;
        case Type::VECTOR:
            _vector = new ValueVector(*other._vector);
            break;
        case Type::MAP:
            _map = new ValueMap(*other._map);
            break;
        default:
            _double = other._double;
            break;
    }
    _type = other._type;
}

void Value::moveFrom(Value& other) noexcept {
    switch (other._type) {
        case Type::STRING:
            new (&_string) std::string(std::move(other._string));
            // The emptied string still needs destroying here: once other is marked NONE, its
            // reset() will skip it.
            other._string.~basic_string();
            break;
        case Type::VECTOR:
            // Only the pointer changes hands, so no element is copied; clearing other's type below
            // keeps it from deleting the container.
            _vector = other._vector;
            break;
        case Type::MAP:
            _map = other._map;
            break;
        default:
            _double = other._double;
            break;
    }
    _type = other._type;
    other._type = Type::NONE;
    other._double = 0;
}

int Value::asInt() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool ? 1 : 0;
        case Type::INTEGER:
            return _int;
        case Type::FLOAT:
            return truncateToInt(_float);
        case Type::DOUBLE:
            return truncateToInt(_double);
        case Type::STRING:
            // Goes through a double, so "1e3" gives 1000.
            return truncateToInt(parseNumber(_string));
        default:
            return 0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

double Value::asDouble() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool ? 1.0 : 0.0;
        case Type::INTEGER:
            return _int;
        case Type::FLOAT:
            return _float;
        case Type::DOUBLE:
            return _double;
        case Type::STRING:
            return parseNumber(_string);
        default:
            return 0.0;
    }
}

bool Value::asBool() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool;
        case Type::INTEGER:
            return _int != 0;
        case Type::FLOAT:
            return _float != 0.0f;
        case Type::DOUBLE:
            return _double != 0.0;
        case Type::STRING:
            // An exact match: "TRUE", "yes" and "2" are all false.
            return _string == "true" || _string == "1";
        default:
            return false;
    }
}

std::string Value::asString() const {
    switch (_type) {
        case Type::BOOLEAN:
            return _bool ? "true" : "false";
        case Type::INTEGER:
            return std::to_string(_int);
        case Type::FLOAT:
            // Nine significant digits are enough to restore any float, and seventeen any double.
            return shortestText(_float, 9);
        case Type::DOUBLE:
            return shortestText(_double, 17);
        case Type::STRING:
            return _string;
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const { return _type == Type::VECTOR ? *_vector : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return _type == Type::MAP ? *_map : kEmptyMap; }

ValueVector& Value::asValueVector() {
    // Asking for a mutable vector discards a value of another type; the const overload leaves the
    // value as it is.
    if (_type != Type::VECTOR) {
        reset();
        _vector = new ValueVector();
        // Set after the allocation, so if new throws the value stays null instead of naming a
        // vector it does not have.
        _type = Type::VECTOR;
    }
    return *_vector;
}

ValueMap& Value::asValueMap() {
    if (_type != Type::MAP) {
        reset();
        _map = new ValueMap();
        _type = Type::MAP;
    }
    return *_map;
}

}  // namespace engine
