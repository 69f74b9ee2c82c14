#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

// What a recording stand-in keeps of its calls: the latest ones, oldest first, and how many
// there were in all, so that a process recording for hours holds no more than a test or a
// trace reads. At least the last `kept` records stay; when twice as many are held, the older
// half goes at once, which keeps adding cheap.
template <class T>
class RecentRecords {
public:
    explicit RecentRecords(size_t kept) : _kept(kept) {}

    void add(T record) {
        if (_records.size() >= 2 * _kept) {
            _records.erase(_records.begin(), _records.begin() + static_cast<std::ptrdiff_t>(_kept));
        }
        _records.push_back(std::move(record));
        ++_total;
    }

    const std::vector<T>& records() const { return _records; }
    // Every record added since the last clear, kept or not.
    size_t total() const { return _total; }

    void clear() {
        _records.clear();
        _total = 0;
    }

private:
    size_t _kept;
    std::vector<T> _records;
    size_t _total = 0;
};

}  // namespace engine
