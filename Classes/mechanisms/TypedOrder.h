#pragma once

#include <string>

// One step of an order puzzle: a right symbol extends the typed order, a wrong one begins a
// new attempt with itself. True when the typed order is now the whole target; an empty target
// is never reached.
inline bool typeOrderStep(std::string& typed, const std::string& target, char symbol) {
    const bool extends =
        typed.size() < target.size() && target[typed.size()] == symbol && target.compare(0, typed.size(), typed) == 0;
    if (extends) {
        typed.push_back(symbol);
    } else {
        typed.assign(1, symbol);
    }
    return typed == target;
}

// The symbol of a step: the first digit of its number.
inline char orderSymbolOf(int number) { return std::to_string(number).front(); }
