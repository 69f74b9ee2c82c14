#pragma once

#include <string>
#include <vector>

namespace engine::testing {

// Writes texture atlases in the classic text layout of skeleton exports.
class AtlasBuilder {
public:
    // An original size below 0 means the packed size: nothing was stripped.
    struct Region {
        std::string name;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int originalWidth = -1;
        int originalHeight = -1;
        int offsetX = 0;
        int offsetY = 0;
        bool rotate = false;
        int index = -1;
    };

    AtlasBuilder& page(const std::string& name, int width = 1024, int height = 1024);
    // Regions go to the last page, one named "skeleton.png" when there is none yet. This one
    // is placed in a row after the page's previous region.
    AtlasBuilder& region(const std::string& name, int width, int height);
    AtlasBuilder& region(const Region& region);

    std::string toText() const;
    // Adds the atlas to the in-memory files and returns the path.
    std::string writeToMemory(const std::string& path) const;

private:
    struct Page {
        std::string name;
        int width;
        int height;
        std::vector<Region> regions;
    };

    Page& lastPage();

    std::vector<Page> _pages;
};

}  // namespace engine::testing
