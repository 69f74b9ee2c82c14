#pragma once

#include <string>
#include <vector>

namespace engine::testing {

// Files the engine reads before the disk, under the given name (relative to the asset
// root, or absolute). The fixture clears them around each test.
class MemoryFiles {
public:
    static void add(const std::string& path, const std::vector<unsigned char>& bytes);
    static void add(const std::string& path, const std::string& text);
    static void clear();
};

}  // namespace engine::testing
