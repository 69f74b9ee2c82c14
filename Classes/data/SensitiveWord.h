#pragma once

// One listed word: its GBK bytes and a terminating zero in a fixed, zero-filled slot.
struct SensitiveWord {
    static constexpr unsigned int kSize = 64;

    SensitiveWord() : word{} {}

    char word[kSize];
};
