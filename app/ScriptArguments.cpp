#include "ScriptArguments.h"

#include <cstdlib>

namespace {

constexpr long kLargestNumber = 1000000;

}  // namespace

bool ScriptArguments::positiveNumber(const char* text, int* value) {
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || number <= 0 || number > kLargestNumber) {
        return false;
    }
    *value = static_cast<int>(number);
    return true;
}
