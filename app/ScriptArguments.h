#pragma once

// Reading the numbers of a job's arguments.
class ScriptArguments {
public:
    // A whole number from 1 to a million, the whole text; false otherwise.
    static bool positiveNumber(const char* text, int* value);
    // A whole number from 0 to a hundred million, the whole text; false otherwise.
    static bool amount(const char* text, int* value);
    // Seconds after the epoch, from the year 2000 to the year 2100; false otherwise.
    static bool epochSeconds(const char* text, double* value);
    static bool startsWith(const char* text, const char* prefix);
};
