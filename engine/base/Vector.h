/*
 * Wraps a std::vector of pointers so that adding an entry retains it and removing one releases it.
 * An object listed twice is held twice. Removal takes the entry out of the list before releasing
 * it, because a release may run a destructor that looks at this same list. Copies take references
 * of their own, while moves carry the existing ones along.
 */
#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

// A list of Ref pointers that holds a reference to each entry it contains.
template <class T>
class Vector {
public:
    using iterator = typename std::vector<T>::iterator;
    using const_iterator = typename std::vector<T>::const_iterator;
    using reverse_iterator = typename std::vector<T>::reverse_iterator;
    using const_reverse_iterator = typename std::vector<T>::const_reverse_iterator;

    Vector() = default;
    Vector(std::initializer_list<T> items) {
        for (T item : items) {
            pushBack(item);
        }
    }
    // Copying _data copies bare pointers, so each entry needs a reference for the new list.
    Vector(const Vector& other) : _data(other._data) { retainAll(); }
    // The references travel with the pointers, so no count changes; other is emptied so that its
    // destructor releases nothing.
    Vector(Vector&& other) noexcept : _data(std::move(other._data)) { other._data.clear(); }
    ~Vector() { clear(); }

    Vector& operator=(const Vector& other) {
        if (this != &other) {
            Vector copy(other);
            // The old entries leave with copy, whose destructor releases them once this list
            // already has its new contents.
            std::swap(_data, copy._data);
        }
        return *this;
    }
    Vector& operator=(Vector&& other) noexcept {
        if (this != &other) {
            // Releases the old entries first, as replacing _data would drop their pointers without
            // a release.
            clear();
            _data = std::move(other._data);
            other._data.clear();
        }
        return *this;
    }

    void reserve(size_t n) { _data.reserve(n); }
    size_t size() const { return _data.size(); }
    bool empty() const { return _data.empty(); }
    // Throws std::out_of_range for a bad index, while front() and back() require a non-empty list.
    T at(size_t i) const { return _data.at(i); }
    T front() const { return _data.front(); }
    T back() const { return _data.back(); }
    bool contains(T object) const { return std::find(_data.begin(), _data.end(), object) != _data.end(); }
    // Index of the first equal entry, or -1.
    long getIndex(T object) const {
        auto it = std::find(_data.begin(), _data.end(), object);
        return it == _data.end() ? -1 : static_cast<long>(it - _data.begin());
    }

    void pushBack(T object) {
        // Null is skipped here and in insert(), so the removing methods can release entries
        // without a check.
        if (!object) {
            return;
        }
        object->retain();
        _data.push_back(object);
    }
    void insert(size_t index, T object) {
        // An index equal to the size is allowed and appends.
        if (!object || index > _data.size()) {
            return;
        }
        object->retain();
        _data.insert(_data.begin() + static_cast<std::ptrdiff_t>(index), object);
    }
    void popBack() {
        if (_data.empty()) {
            return;
        }
        T last = _data.back();
        _data.pop_back();
        last->release();
    }
    // Removes the first equal entry, or every equal entry.
    void eraseObject(T object, bool removeAll = false) {
        for (auto it = _data.begin(); it != _data.end();) {
            if (*it == object) {
                it = _data.erase(it);
                // Each entry had its own reference, so one is released per entry removed: erasing
                // a from {a, b, a} leaves {b, a}, or {b} with removeAll.
                object->release();
                if (!removeAll) {
                    return;
                }
            } else {
                ++it;
            }
        }
    }
    void erase(size_t index) {
        if (index >= _data.size()) {
            return;
        }
        T object = _data[index];
        _data.erase(_data.begin() + static_cast<std::ptrdiff_t>(index));
        object->release();
    }
    void clear() {
        // The list is already empty when the first release runs, so a destructor that comes back
        // to it finds no half-released entries.
        std::vector<T> old;
        old.swap(_data);
        for (T object : old) {
            object->release();
        }
    }

    iterator begin() { return _data.begin(); }
    iterator end() { return _data.end(); }
    const_iterator begin() const { return _data.begin(); }
    const_iterator end() const { return _data.end(); }
    reverse_iterator rbegin() { return _data.rbegin(); }
    reverse_iterator rend() { return _data.rend(); }
    const_reverse_iterator rbegin() const { return _data.rbegin(); }
    const_reverse_iterator rend() const { return _data.rend(); }

    // Read-only view for code that sorts or searches.
    const std::vector<T>& data() const { return _data; }
    // Reorders without touching references (the permutation keeps every entry).
    template <class Compare>
    void stableSort(Compare compare) {
        // Entries that compare equal keep their relative order.
        std::stable_sort(_data.begin(), _data.end(), compare);
    }

private:
    void retainAll() {
        for (T object : _data) {
            object->retain();
        }
    }

    std::vector<T> _data;
};

}  // namespace engine
