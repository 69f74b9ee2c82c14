#include "base/Value.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

namespace {

const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

double parseNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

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
    char buffer[64];
    const double magnitude = std::fabs(static_cast<double>(v));
    // Whole numbers, the most common, print exactly as integers, so the search is skipped;
    // negative zero keeps its sign through the search.
    const bool negativeZero = v == 0 && std::signbit(v);
    if (magnitude < kPlainLimit && v == std::trunc(v) && !negativeZero) {
        return std::to_string(static_cast<long long>(v));
    }
    if (magnitude == 0 || (magnitude >= kPlainFloor && magnitude < kPlainLimit)) {
        for (int decimals = 0; decimals <= maxDigits + 5; ++decimals) {
            std::snprintf(buffer, sizeof buffer, "%.*f", decimals, static_cast<double>(v));
            if (static_cast<T>(std::strtod(buffer, nullptr)) == v) {
                return buffer;
            }
        }
    }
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

Value::Value() : _int(0) {}
Value::Value(bool v) : _type(Type::BOOLEAN), _bool(v) {}
Value::Value(int v) : _type(Type::INTEGER), _int(v) {}
Value::Value(float v) : _type(Type::FLOAT), _float(v) {}
Value::Value(double v) : _type(Type::DOUBLE), _double(v) {}
Value::Value(const char* v) : _type(Type::STRING), _int(0), _string(v ? v : "") {}
Value::Value(const std::string& v) : _type(Type::STRING), _int(0), _string(v) {}
Value::Value(const ValueVector& v) : _type(Type::VECTOR), _int(0), _vector(new ValueVector(v)) {}
Value::Value(ValueVector&& v) : _type(Type::VECTOR), _int(0), _vector(new ValueVector(std::move(v))) {}
Value::Value(const ValueMap& v) : _type(Type::MAP), _int(0), _map(new ValueMap(v)) {}
Value::Value(ValueMap&& v) : _type(Type::MAP), _int(0), _map(new ValueMap(std::move(v))) {}

Value::Value(const Value& other) : _int(0) { copyFrom(other); }

Value::Value(Value&& other) noexcept
    : _type(other._type),
      _double(other._double),
      _string(std::move(other._string)),
      _vector(std::move(other._vector)),
      _map(std::move(other._map)) {
    other.reset();
}

Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Value& Value::operator=(Value&& other) noexcept {
    if (this != &other) {
        _type = other._type;
        _double = other._double;
        _string = std::move(other._string);
        _vector = std::move(other._vector);
        _map = std::move(other._map);
        other.reset();
    }
    return *this;
}

bool Value::operator==(const Value& other) const {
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
            return *_vector == *other._vector;
        case Type::MAP:
            return *_map == *other._map;
    }
    return false;
}

void Value::reset() {
    _type = Type::NONE;
    _double = 0;
    _string.clear();
    _vector.reset();
    _map.reset();
}

void Value::copyFrom(const Value& other) {
    _type = other._type;
    _double = other._double;
    _string = other._string;
    _vector.reset(other._vector ? new ValueVector(*other._vector) : nullptr);
    _map.reset(other._map ? new ValueMap(*other._map) : nullptr);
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
            return shortestText(_float, 9);
        case Type::DOUBLE:
            return shortestText(_double, 17);
        case Type::STRING:
            return _string;
        default:
            return "";
    }
}

const ValueVector& Value::asValueVector() const { return _vector ? *_vector : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return _map ? *_map : kEmptyMap; }

ValueVector& Value::asValueVector() {
    if (!_vector) {
        reset();
        _type = Type::VECTOR;
        _vector.reset(new ValueVector());
    }
    return *_vector;
}

ValueMap& Value::asValueMap() {
    if (!_map) {
        reset();
        _type = Type::MAP;
        _map.reset(new ValueMap());
    }
    return *_map;
}

}  // namespace engine
