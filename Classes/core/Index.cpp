#include "core/Index.h"

Index::Index() = default;

Index::Index(int column, int row) : i(column), j(row) {}

// The reference count is the object's own, so a copy starts afresh with one reference.
Index::Index(const Index& other) : engine::Ref(), i(other.i), j(other.j) {}

Index& Index::operator=(const Index& other) {
    i = other.i;
    j = other.j;
    return *this;
}
