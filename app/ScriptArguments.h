#pragma once

// Reading the numbers of a host mode's script arguments.
class ScriptArguments {
public:
    // A whole number from 1 to a million, the whole text; false otherwise.
    static bool positiveNumber(const char* text, int* value);
};
