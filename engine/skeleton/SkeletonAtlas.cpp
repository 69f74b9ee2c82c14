/*
 * Reads the text of a texture atlas into pages and regions. Both loaders share one parser, which
 * goes through the text line by line and hands each value to the page or region added last. A
 * malformed line fails the whole atlas: the half-filled object is deleted and the caller gets
 * null. An unknown key does not; such keys are collected and logged together once parsing has
 * succeeded.
 */
#include "skeleton/SkeletonAtlas.h"

#include <algorithm>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <sstream>

#include "base/Log.h"
#include "resources/FileUtils.h"

namespace engine {

namespace {

// The carriage return counts as blank because getline removes only the newline; with Windows line
// ends it would otherwise stay in names and values and make blank lines look filled.
std::string trim(const std::string& text) {
    const char* kBlank = " \t\r";
    const size_t first = text.find_first_not_of(kBlank);
    if (first == std::string::npos) {
        return "";
    }
    const size_t last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

// Takes the whole text or nothing: for "12px" strtol stops at the p, so the end check fails. The
// output is written only on success.
bool parseInt(const std::string& text, int* out) {
    const std::string digits = trim(text);
    if (digits.empty()) {
        return false;
    }
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so a stale ERANGE would reject a good
    // number.
    errno = 0;
    const long value = std::strtol(digits.c_str(), &end, 10);
    // Where long is wider than int, 3000000000 raises no ERANGE, hence the separate limits.
    if (*end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        return false;
    }
    *out = static_cast<int>(value);
    return true;
}

// "a, b" into two integers.
bool parsePair(const std::string& text, int* first, int* second) {
    // Splits at the first comma only, so "1, 2, 3" fails on its second half. The first output may
    // be written by then, which does no harm because parse gives up on the atlas.
    const size_t comma = text.find(',');
    return comma != std::string::npos && parseInt(text.substr(0, comma), first) &&
           parseInt(text.substr(comma + 1), second);
}

// "a, b" into two words; a single word stands for both.
void splitPair(const std::string& text, std::string* first, std::string* second) {
    // Without a comma the position is npos, and substr then takes the whole text as the first
    // word.
    const size_t comma = text.find(',');
    *first = trim(text.substr(0, comma));
    *second = comma == std::string::npos ? *first : trim(text.substr(comma + 1));
}

// Keys only 4.x atlases write: a region's whole rectangle and its whitespace in one line each,
// a page's premultiplied alpha and scale. Such an atlas has no xy, size, orig or offset lines,
// so it would load with every region empty.
const char* const kNewerKeys[] = {"bounds", "offsets", "pma", "scale"};

bool isNewerKey(const std::string& key) {
    return std::find(std::begin(kNewerKeys), std::end(kNewerKeys), key) != std::end(kNewerKeys);
}

}  // namespace

SkeletonAtlas* SkeletonAtlas::load(const std::string& path) {
    FileUtils* files = FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(path);
    // A path that cannot be resolved yields empty text, so it shares the message and the exit of
    // an empty file.
    const std::string text = fullPath.empty() ? "" : files->getStringFromFile(fullPath);
    if (text.empty()) {
        log("skeleton atlas: %s: file missing or empty", path.c_str());
        return nullptr;
    }
    auto* atlas = new SkeletonAtlas();
    std::string error;
    if (!atlas->parse(text, &error)) {
        log("skeleton atlas: %s: %s", path.c_str(), error.c_str());
        delete atlas;
        return nullptr;
    }
    atlas->reportUnread(path);
    return atlas;
}

SkeletonAtlas* SkeletonAtlas::loadFromText(const std::string& text) {
    auto* atlas = new SkeletonAtlas();
    std::string error;
    if (!atlas->parse(text, &error)) {
        log("skeleton atlas: %s", error.c_str());
        delete atlas;
        return nullptr;
    }
    atlas->reportUnread("text");
    return atlas;
}

// Keeps each key once, in order of first appearance, so a key repeated in every region is logged a
// single time.
void SkeletonAtlas::noteUnread(const std::string& key) {
    if (std::find(_unread.begin(), _unread.end(), key) == _unread.end()) {
        _unread.push_back(key);
    }
}

void SkeletonAtlas::reportUnread(const std::string& source) const {
    if (_unread.empty()) {
        return;
    }
    std::string list;
    for (const std::string& key : _unread) {
        list += (list.empty() ? "" : ", ") + key;
    }
    log("skeleton atlas: %s: not read: %s", source.c_str(), list.c_str());
}

const SkeletonAtlas::Region* SkeletonAtlas::findRegion(const std::string& name) const {
    for (const Region& region : _regions) {
        if (region.name == name) {
            return &region;
        }
    }
    return nullptr;
}

// A blank line closes the page; the next name opens another. Within a page, a line without
// a colon names a region and the "key: value" lines after it describe that region.
bool SkeletonAtlas::parse(const std::string& text, std::string* error) {
    std::istringstream lines(text);
    std::string raw;
    int lineNumber = 0;
    // A region can be open only inside an open page, since a name opens a page first and a blank
    // line closes both.
    bool pageOpen = false;
    bool regionOpen = false;
    while (std::getline(lines, raw)) {
        ++lineNumber;
        const std::string line = trim(raw);
        if (line.empty()) {
            pageOpen = false;
            regionOpen = false;
            continue;
        }
        // For the lines "a.png", "size: 64, 32", "head" and "xy: 2, 4", the first opens a page,
        // the second sets its width to 64 and height to 32, the third adds a region to it and the
        // last sets that region's x to 2 and y to 4.
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (!pageOpen) {
                _pages.push_back(Page{});
                _pages.back().name = line;
                pageOpen = true;
            } else {
                _regions.push_back(Region{});
                _regions.back().name = line;
                _regions.back().page = _pages.size() - 1;
                regionOpen = true;
            }
            continue;
        }
        const std::string key = trim(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        // Must come before the readers, which would accept these keys as merely unknown.
        if (isNewerKey(key)) {
            *error = "a 4.x atlas (line " + std::to_string(lineNumber) + ": " + line + ") is not read";
            return false;
        }
        // With neither a page nor a region open the result is false before any back() call, so a
        // value line ahead of the first name is malformed and never touches an empty vector.
        const bool valid = regionOpen ? readRegionValue(_regions.back(), key, value)
                                      : pageOpen && readPageValue(_pages.back(), key, value);
        if (!valid) {
            *error = "malformed line " + std::to_string(lineNumber) + ": " + line;
            return false;
        }
    }
    if (_pages.empty()) {
        *error = "no pages";
        return false;
    }
    // A region with no orig line takes its packed size as its original one. This waits until all
    // lines are read, because orig and size may come in either order.
    for (Region& region : _regions) {
        if (region.originalWidth == 0 && region.originalHeight == 0) {
            region.originalWidth = region.width;
            region.originalHeight = region.height;
        }
    }
    return true;
}

// Only a size that is not two integers fails; the other known values are kept as text, unchecked.
bool SkeletonAtlas::readPageValue(Page& page, const std::string& key, const std::string& value) {
    if (key == "size") {
        return parsePair(value, &page.width, &page.height);
    }
    if (key == "format") {
        page.format = value;
    } else if (key == "filter") {
        splitPair(value, &page.minFilter, &page.magFilter);
    } else if (key == "repeat") {
        page.repeat = value;
    } else {
        noteUnread("page key " + key);
    }
    return true;
}

bool SkeletonAtlas::readRegionValue(Region& region, const std::string& key, const std::string& value) {
    if (key == "rotate") {
        // Either spelling, "true" or "90", sets the flag.
        region.rotate = value == "true" || value == "90";
        return true;
    }
    if (key == "xy") {
        return parsePair(value, &region.x, &region.y);
    }
    if (key == "size") {
        return parsePair(value, &region.width, &region.height);
    }
    if (key == "orig") {
        return parsePair(value, &region.originalWidth, &region.originalHeight);
    }
    if (key == "offset") {
        return parsePair(value, &region.offsetX, &region.offsetY);
    }
    if (key == "index") {
        return parseInt(value, &region.index);
    }
    // Returning true lets the atlas load without the key, which then only appears in the log.
    noteUnread("region key " + key);
    return true;
}

}  // namespace engine
