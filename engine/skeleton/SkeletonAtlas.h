#pragma once

#include <string>
#include <vector>

namespace engine {

// The page and region table of a texture atlas in the classic text layout of skeleton
// exports. Only the geometry is kept; page images are never read.
class SkeletonAtlas {
public:
    struct Page {
        std::string name;
        int width = 0;
        int height = 0;
        std::string format;
        std::string minFilter;
        std::string magFilter;
        std::string repeat;
    };

    // Sizes are those of the unrotated image; orig and offset describe the whitespace the
    // packer stripped around it.
    struct Region {
        std::string name;
        size_t page = 0;
        bool rotate = false;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        int originalWidth = 0;
        int originalHeight = 0;
        int offsetX = 0;
        int offsetY = 0;
        int index = -1;
    };

    // Null, with one log line, when the file is missing or malformed. The caller deletes it.
    static SkeletonAtlas* load(const std::string& path);
    static SkeletonAtlas* loadFromText(const std::string& text);

    const std::vector<Page>& getPages() const { return _pages; }
    const std::vector<Region>& getRegions() const { return _regions; }
    // The first region of that name, or null.
    const Region* findRegion(const std::string& name) const;

private:
    SkeletonAtlas() = default;

    bool parse(const std::string& text, std::string* error);
    // Keys the runtime has no use for (nine-slice splits and pads, keys of other versions),
    // named in one log line per atlas.
    void noteUnread(const std::string& key);
    void reportUnread(const std::string& source) const;
    bool readPageValue(Page& page, const std::string& key, const std::string& value);
    bool readRegionValue(Region& region, const std::string& key, const std::string& value);

    std::vector<Page> _pages;
    std::vector<Region> _regions;
    std::vector<std::string> _unread;
};

}  // namespace engine
