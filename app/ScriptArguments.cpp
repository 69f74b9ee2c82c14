/*
 * Turns argument text into numbers, refusing whatever is not wholly a decimal number within the
 * caller's range. The output is written only on success, so a caller's default survives a refusal.
 * Both upper limits of the int readers fit an int, which keeps their casts exact.
 */
#include "ScriptArguments.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr long long kLargestNumber = 1000000;
constexpr long long kLargestAmount = 100000000;
constexpr long long kEarliestClock = 946684800;
constexpr long long kLatestClock = 4102444800;

bool wholeNumber(const char* text, long long least, long long most, long long* value) {
    char* end = nullptr;
    const long long number = std::strtoll(text, &end, 10);
    // No digits leave end at text, as with an empty argument, and a leftover character refuses
    // "12x". On overflow strtoll returns the nearest long long limit, which lies outside the
    // ranges used here.
    if (end == text || *end != '\0' || number < least || number > most) {
        return false;
    }
    *value = number;
    return true;
}

}  // namespace

bool ScriptArguments::positiveNumber(const char* text, int* value) {
    long long number = 0;
    if (!wholeNumber(text, 1, kLargestNumber, &number)) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

bool ScriptArguments::amount(const char* text, int* value) {
    long long number = 0;
    if (!wholeNumber(text, 0, kLargestAmount, &number)) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}

bool ScriptArguments::epochSeconds(const char* text, double* value) {
    long long seconds = 0;
    if (!wholeNumber(text, kEarliestClock, kLatestClock, &seconds)) {
        return false;
    }
    *value = static_cast<double>(seconds);
    return true;
}

bool ScriptArguments::startsWith(const char* text, const char* prefix) {
    return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
