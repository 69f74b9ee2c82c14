#pragma once

#include <string>

// One step of the level's order puzzles: a step equal to the target's symbol at the typed length
// extends the attempt, any other step begins a new attempt with itself. True when the typed order
// is now the whole target; an empty target is never reached.
inline bool typeOrderStep(std::string& typed, const std::string& target, char symbol) {
    if (typed.size() < target.size() && target[typed.size()] == symbol) {
        typed.push_back(symbol);
    } else {
        typed.assign(1, symbol);
    }
    return typed == target;
}

// One bell of a bell tree: as a step of the order puzzles, but an attempt that did not begin
// with the target's first bells is never extended, so a wrong bell always starts again.
inline bool typeBellOrderStep(std::string& typed, const std::string& target, char symbol) {
    if (target.compare(0, typed.size(), typed) != 0) {
        typed.clear();
    }
    return typeOrderStep(typed, target, symbol);
}

// The symbol of a step: the first digit of its number.
inline char orderSymbolOf(int number) { return std::to_string(number).front(); }
