/*
 * Collects pages and their regions through chained calls, then prints them as atlas text. Regions
 * join the page added last, so the order of calls decides where they land. toText() changes
 * nothing, so a builder can be printed, extended and printed again.
 */
#include "testing/AtlasBuilder.h"

#include <sstream>

#include "resources/FileUtils.h"

namespace engine::testing {

namespace {

const char* const kDefaultPage = "skeleton.png";
// The packer's padding between regions.
constexpr int kSpacing = 2;

}  // namespace

AtlasBuilder& AtlasBuilder::page(const std::string& name, int width, int height) {
    _pages.push_back(Page{name, width, height, {}});
    return *this;
}

// The reference holds only until another page is added, as the vector may then move its pages.
AtlasBuilder::Page& AtlasBuilder::lastPage() {
    if (_pages.empty()) {
        page(kDefaultPage);
    }
    return _pages.back();
}

AtlasBuilder& AtlasBuilder::region(const std::string& name, int width, int height) {
    const Page& current = lastPage();
    Region region;
    region.name = name;
    region.x = kSpacing;
    region.y = kSpacing;
    if (!current.regions.empty()) {
        // A region at x 2 and 10 wide puts the next at 2 + 10 + 2 = 14. The row never wraps, and
        // the page's size is not checked.
        region.x = current.regions.back().x + current.regions.back().width + kSpacing;
    }
    region.width = width;
    region.height = height;
    // The local variable hides the method's name, hence this->.
    return this->region(region);
}

AtlasBuilder& AtlasBuilder::region(const Region& region) {
    lastPage().regions.push_back(region);
    return *this;
}

std::string AtlasBuilder::toText() const {
    std::ostringstream out;
    for (const Page& page : _pages) {
        // Each page starts with a blank line, the first one too.
        out << "\n"
            << page.name << "\n"
            << "size: " << page.width << "," << page.height << "\n"
            << "format: RGBA8888\n"
            << "filter: Linear,Linear\n"
            << "repeat: none\n";
        for (const Region& r : page.regions) {
            // The fallback is taken for width and height separately, so one may be given without
            // the other.
            const int originalWidth = r.originalWidth < 0 ? r.width : r.originalWidth;
            const int originalHeight = r.originalHeight < 0 ? r.height : r.originalHeight;
            out << r.name << "\n"
                << "  rotate: " << (r.rotate ? "true" : "false") << "\n"
                << "  xy: " << r.x << ", " << r.y << "\n"
                << "  size: " << r.width << ", " << r.height << "\n"
                << "  orig: " << originalWidth << ", " << originalHeight << "\n"
                << "  offset: " << r.offsetX << ", " << r.offsetY << "\n"
                << "  index: " << r.index << "\n";
        }
    }
    return out.str();
}

// Handing the path back lets a caller build the atlas inside the call that loads it.
std::string AtlasBuilder::writeToMemory(const std::string& path) const {
    FileUtils::getInstance()->addMemoryFile(path, toText());
    return path;
}

}  // namespace engine::testing
