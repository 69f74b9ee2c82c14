#pragma once

#include "base/Ref.h"

// A cell of the jigsaw board: column i, row j.
class Index : public engine::Ref {
public:
    Index();
    Index(int i, int j);
    Index(const Index& other);
    Index& operator=(const Index& other);

    bool operator==(const Index& other) const { return i == other.i && j == other.j; }
    bool operator!=(const Index& other) const { return !(*this == other); }

    int i = 0;
    int j = 0;
};
