/*
 * Turns the text of a map file into a TmxMapInfo by way of an XML tree. The map's own dimensions
 * and tile sets are read first, then its layers and object groups, descending into group layers
 * with their combined offset, opacity and visibility. An error is logged once through fail and
 * travels up as false. Features met but not read are collected on the way and reported in one line
 * after success. Objects need the map's pixel height to turn y over, so it is set before the layer
 * walk.
 */
#include "tilemap/TmxParser.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <utility>

#include "base/Base64.h"
#include "base/Inflate.h"
#include "base/Log.h"
#include "tilemap/TileFlags.h"

namespace engine {

using tinyxml2::XMLElement;

namespace {

constexpr size_t kBytesPerGid = 4;
// The largest GID that fits in 32 bits, flip bits included.
constexpr uint64_t kMaxGid = 0xFFFFFFFFu;

// White space and digits as the C locale has them, tested in line: a layer's CSV text is
// mostly these, and a library call per character costs a fifth of its read.
bool isBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Gives an empty string for a missing attribute, so callers can compare or print it without a null
// test. They cannot tell a missing attribute from an empty one.
const char* text(const XMLElement* element, const char* attribute) {
    const char* value = element->Attribute(attribute);
    return value ? value : "";
}

// The powers of ten a float holds exactly, and the bound up to which it holds every whole
// number.
constexpr float kExactPowersOfTen[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};
constexpr uint32_t kExactWholeFloats = uint32_t{1} << 24;

// A plain decimal such as "-12.25", up to the first character that cannot continue it. Its
// digits as a whole number and its power of ten are both exact floats, so their quotient is
// the nearest float, the one a general reader gives. False, for that reader, when the text has
// an exponent, too many digits or none.
bool readPlainDecimal(const char* text, float* value) {
    const bool negative = *text == '-';
    const char* p = text + (negative ? 1 : 0);
    const char* whole = p;
    // For "-12.25" the digits gather to 1225 with two decimals; 1225 divided by 100 gives 12.25,
    // and the sign is put on last.
    uint32_t digits = 0;
    for (; isDigit(*p); ++p) {
        digits = digits * 10 + static_cast<uint32_t>(*p - '0');
        // Tested after each digit, so the number is at most 16777216 before it is multiplied by
        // ten again and cannot overflow 32 bits.
        if (digits > kExactWholeFloats) {
            return false;
        }
    }
    size_t count = static_cast<size_t>(p - whole);
    size_t decimals = 0;
    if (*p == '.') {
        for (++p; isDigit(*p); ++p) {
            digits = digits * 10 + static_cast<uint32_t>(*p - '0');
            // Stops at the eleventh decimal, as the table ends at ten to the tenth; the index used
            // in the division below therefore stays inside it.
            if (digits > kExactWholeFloats || ++decimals == std::size(kExactPowersOfTen)) {
                return false;
            }
        }
        count += decimals;
    }
    // Digits on either side of the point are enough, so "5." and ".5" are read here, while "." and
    // "-" alone have none and are left to the other reader.
    if (count == 0 || *p == 'e' || *p == 'E') {
        return false;
    }
    const float magnitude = static_cast<float>(digits) / kExactPowersOfTen[decimals];
    *value = negative ? -magnitude : magnitude;
    return true;
}

// The leading number of an attribute's text, after blanks and a plus sign; 0 when there is
// none. The library's own reader goes through sscanf, which costs most of an object's read.
float numberIn(const char* text) {
    while (isBlank(*text)) {
        ++text;
    }
    if (*text == '+') {
        ++text;
    }
    float value = 0;
    if (readPlainDecimal(text, &value)) {
        return value;
    }
    // Takes the forms refused above, such as "1.5e3". Text after the number is ignored, so "2e1px"
    // gives 20, while "abc" and "1e99", which is too large for a float, give 0.
    if (std::from_chars(text, text + std::strlen(text), value).ec != std::errc()) {
        return 0;
    }
    return value;
}

float floatAttribute(const XMLElement* element, const char* attribute) {
    const char* value = element->Attribute(attribute);
    return value ? numberIn(value) : 0.0f;
}

// A positive whole number, as map and layer dimensions must be.
bool positiveAttribute(const XMLElement* element, const char* attribute, int* value) {
    // Missing, unreadable, zero and negative values all give false.
    return element->QueryIntAttribute(attribute, value) == tinyxml2::XML_SUCCESS && *value > 0;
}

// Gives take() each named property of a list, in file order, and returns how many property
// elements the list holds. Tiled writes every custom property's value as text; a multi-line
// one is the element's text.
template <class Take>
size_t readPropertyList(const XMLElement* list, Take take) {
    size_t count = 0;
    for (const XMLElement* property = list->FirstChildElement("property"); property;
         property = property->NextSiblingElement("property")) {
        ++count;
        const char* name = nullptr;
        const char* value = nullptr;
        // One walk finds both attributes, whichever comes first.
        for (const tinyxml2::XMLAttribute* a = property->FirstAttribute(); a; a = a->Next()) {
            if (!name && std::strcmp(a->Name(), "name") == 0) {
                name = a->Value();
            } else if (!value && std::strcmp(a->Name(), "value") == 0) {
                value = a->Value();
            }
        }
        // A property without a name has already been counted, so the count may exceed the number
        // handed to take. It serves as an upper bound when room is reserved.
        if (!name) {
            continue;
        }
        if (!value) {
            value = property->GetText();
        }
        take(TmxParser::Property{name, value ? value : ""});
    }
    return count;
}

// A property goes in over any key of the same name.
void storeProperty(const TmxParser::Property& property, ValueMap* into) {
    // A new key costs one lookup. When the key is there already its value is replaced, so the last
    // of several properties with one name wins.
    const auto [entry, placed] = into->try_emplace(property.name, property.value);
    if (!placed) {
        entry->second = Value(property.value);
    }
}

// The properties of a list, none when there is none.
ValueMap propertiesOf(const XMLElement* list) {
    ValueMap properties;
    if (list) {
        readPropertyList(list,
                         [&properties](const TmxParser::Property& property) { storeProperty(property, &properties); });
    }
    return properties;
}

ValueMap readProperties(const XMLElement* owner) { return propertiesOf(owner->FirstChildElement("properties")); }

// Stops at the terminating null, which is not a blank, so no end pointer is needed.
const char* skipSpace(const char* p) {
    while (isBlank(*p)) {
        ++p;
    }
    return p;
}

// Reads a decimal GID; false unless at least one digit and no overflow.
bool readGid(const char** cursor, uint32_t* gid) {
    const char* p = *cursor;
    uint64_t value = 0;
    const char* start = p;
    while (isDigit(*p)) {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        // The value is within 32 bits before each multiplication, so the 64-bit sum cannot wrap
        // before this test. The cursor has not moved yet, which lets the caller quote the whole
        // bad number.
        if (value > kMaxGid) {
            return false;
        }
        ++p;
    }
    *cursor = p;
    *gid = static_cast<uint32_t>(value);
    // A sign is not a digit, so "-1" fails here with the cursor where it was.
    return p != start;
}

// A number in a text that ends at `end`.
bool readFloat(const char** cursor, const char* end, float* value) {
    // from_chars does not accept a leading plus sign, so it is stepped over.
    const char* start = *cursor + (**cursor == '+' ? 1 : 0);
    float parsed = 0;
    const auto [next, error] = std::from_chars(start, end, parsed);
    // from_chars also reads words such as "inf" and "nan"; they are refused because a point needs
    // finite coordinates.
    if (error != std::errc() || !std::isfinite(parsed)) {
        return false;
    }
    *value = parsed;
    *cursor = next;
    return true;
}

// "x,y" in a text that ends at `end`; the cursor stays put when the text is not one.
bool readPoint(const char** cursor, const char* end, Vec2* point) {
    // Works on a copy of the cursor so that a failure can be quoted from the point's start. On
    // failure x may already have been written. No blank is allowed around the comma: "1,2" is a
    // point, "1, 2" is not.
    const char* p = *cursor;
    if (!readFloat(&p, end, &point->x) || *p != ',') {
        return false;
    }
    ++p;
    if (!readFloat(&p, end, &point->y)) {
        return false;
    }
    *cursor = p;
    return true;
}

// Put together by shifts, so the result does not depend on the machine's byte order. The bytes 05
// 00 00 80 give 0x80000005, tile 5 with the horizontal flip.
uint32_t littleEndianGid(const unsigned char* bytes) {
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::vector<uint32_t> gidsFromBytes(const std::vector<unsigned char>& bytes) {
    // Left-over bytes that do not make a whole GID would be dropped, so parseBase64 checks the
    // exact length first.
    std::vector<uint32_t> gids(bytes.size() / kBytesPerGid);
    for (size_t i = 0; i < gids.size(); ++i) {
        gids[i] = littleEndianGid(bytes.data() + i * kBytesPerGid);
    }
    return gids;
}

// The product of nested opacities is limited here, at the layer, and not at each group. An opacity
// of 0.5 gives 127.5, which rounds to 128.
uint8_t opacityByte(float opacity) {
    const float clamped = opacity < 0 ? 0 : (opacity > 1 ? 1 : opacity);
    return static_cast<uint8_t>(std::lround(clamped * 255));
}

// What a map may hold that nothing here reads, by the element or attribute that carries it.
const char* const kImageLayers = "image layers";
const char* const kTileOffsets = "tile offsets";
const char* const kImageCollections = "image-collection tile sets";
const char* const kTileProperties = "per-tile properties";
const char* const kTileAnimations = "tile animations";
const char* const kTileShapes = "tile collision shapes";
const char* const kTerrains = "terrain and Wang sets";
const char* const kObjectTemplates = "object templates";
const char* const kTextObjects = "text objects";
const char* const kEllipseObjects = "ellipse shapes (read as their bounding boxes)";
const char* const kGroupOffsets = "object group offsets";
const char* const kParallax = "layer parallax factors";
const char* const kTint = "layer tint colours";
const char* const kColourKeys = "tile set image colour keys (trans)";

// How a tile object's GID flips its tile, by the key the object keeps it under.
struct FlipKey {
    uint32_t flag;
    const char* key;
};
// A tile object gets all three keys, true or false, and keyCount makes room for the whole table.
const FlipKey kFlipKeys[] = {
    {kTileFlippedHorizontally, "flippedHorizontally"},
    {kTileFlippedVertically, "flippedVertically"},
    {kTileFlippedDiagonally, "flippedDiagonally"},
};

// Child element, and the feature it carries.
using UnreadChild = std::pair<const char*, const char*>;

const UnreadChild kUnreadTileChildren[] = {
    {"properties", kTileProperties},
    {"animation", kTileAnimations},
    {"objectgroup", kTileShapes},
    {"image", kImageCollections},
};
// Two elements share one feature text; noteUnread keeps a text once, so a set with both is
// reported as one feature.
const UnreadChild kUnreadTileSetChildren[] = {
    {"tileoffset", kTileOffsets}, {"wangsets", kTerrains}, {"terraintypes", kTerrains}};
const UnreadChild kUnreadObjectChildren[] = {{"text", kTextObjects}, {"ellipse", kEllipseObjects}};
// Children of a map or group layer that are read elsewhere or only concern the editor.
const char* const kKnownLayerListChildren[] = {"layer",   "objectgroup", "group",
                                               "tileset", "properties",  "editorsettings"};

bool hasChild(const XMLElement* element, const char* name) { return element->FirstChildElement(name) != nullptr; }

// Names in the list pass in silence; parseLayerList reports others that it does not handle itself.
bool isKnownLayerListChild(const char* name) {
    for (const char* known : kKnownLayerListChildren) {
        if (std::strcmp(known, name) == 0) {
            return true;
        }
    }
    return false;
}

// Tiled measures offsets downward; nodes are placed y up.
Vec2 offsetOf(const XMLElement* element) {
    return Vec2(floatAttribute(element, "offsetx"), -floatAttribute(element, "offsety"));
}

}  // namespace

TmxParser::TmxParser(std::string tmxPath, FileReader readFile)
    : _tmxPath(std::move(tmxPath)), _readFile(std::move(readFile)) {}

// Works on the text alone and does not look at the file system. With the base "maps/cave/a.tmx",
// "../tiles/t.png" is first joined to "maps/cave/../tiles/t.png" and then reduced to
// "maps/tiles/t.png". A path that starts with a slash ignores the base.
std::string TmxParser::resolvePath(const std::string& baseFile, const std::string& relative) {
    std::string joined = relative;
    if (relative.empty() || relative[0] != '/') {
        const size_t slash = baseFile.rfind('/');
        joined = (slash == std::string::npos ? std::string() : baseFile.substr(0, slash + 1)) + relative;
    }
    const bool absolute = !joined.empty() && joined[0] == '/';
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= joined.size()) {
        size_t end = joined.find('/', start);
        // The last part has no slash after it, so its end is the end of the text, and the next
        // start lies beyond the loop's bound.
        if (end == std::string::npos) {
            end = joined.size();
        }
        std::string part = joined.substr(start, end - start);
        if (part == "..") {
            // Each ".." cancels the part before it. With nothing left to cancel, a relative path
            // keeps it, so "../../t.png" beside "a.tmx" stays as it is; an absolute path drops it,
            // as there is nothing above the root.
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        result += (i ? "/" : "") + parts[i];
    }
    return result;
}

// Always returns false, so a caller can log and give up in one return statement. A message longer
// than the buffer is cut, not overrun.
bool TmxParser::fail(const char* format, ...) {
    char message[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    log("tmx: %s: %s", _tmxPath.c_str(), message);
    return false;
}

bool TmxParser::parse(const std::string& xml, TmxMapInfo* info) {
    *info = TmxMapInfo();
    // Cleared with the result, so one parser can read again without reporting the features of an
    // earlier run. When parsing fails, info may hold what was read before the error.
    _unread.clear();
    tinyxml2::XMLDocument document;
    if (document.Parse(xml.data(), xml.size()) != tinyxml2::XML_SUCCESS) {
        return fail("malformed XML: %s", document.ErrorStr());
    }
    // Not constant, because parseObjectGroup deletes objects from the tree as it goes.
    XMLElement* map = document.RootElement();
    if (!map || std::strcmp(map->Name(), "map") != 0) {
        return fail("the root element is not <map>");
    }
    if (!parseMap(map, info)) {
        return false;
    }
    // Reached only on success, so a refused map logs its error and no list of features.
    reportUnread();
    return true;
}

void TmxParser::noteUnread(const std::string& feature) {
    // Keeps the features in the order they were first met, each once, however many tiles or
    // objects carry them.
    if (std::find(_unread.begin(), _unread.end(), feature) == _unread.end()) {
        _unread.push_back(feature);
    }
}

void TmxParser::noteUnreadChildren(const XMLElement* element, const UnreadChildren& children) {
    for (const auto& child : children) {
        if (hasChild(element, child.first)) {
            noteUnread(child.second);
        }
    }
}

void TmxParser::noteUnreadLayerLook(const XMLElement* element) {
    if (element->Attribute("parallaxx") || element->Attribute("parallaxy")) {
        noteUnread(kParallax);
    }
    if (element->Attribute("tintcolor")) {
        noteUnread(kTint);
    }
}

void TmxParser::reportUnread() const {
    if (_unread.empty()) {
        return;
    }
    std::string list;
    for (const std::string& feature : _unread) {
        list += (list.empty() ? "" : ", ") + feature;
    }
    log("tmx: %s: not read: %s", _tmxPath.c_str(), list.c_str());
}

bool TmxParser::parseMap(XMLElement* map, TmxMapInfo* info) {
    const std::string orientation = text(map, "orientation");
    if (orientation != "orthogonal") {
        return fail("orientation '%s' is not supported", orientation.c_str());
    }
    // Refused up front because the layer readers expect exactly one GID for each cell of a fixed
    // width and height.
    if (map->IntAttribute("infinite", 0) != 0) {
        return fail("infinite maps are not supported");
    }
    int columns = 0;
    int rows = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    if (!positiveAttribute(map, "width", &columns) || !positiveAttribute(map, "height", &rows) ||
        !positiveAttribute(map, "tilewidth", &tileWidth) || !positiveAttribute(map, "tileheight", &tileHeight)) {
        return fail("the map needs a positive width, height, tilewidth and tileheight");
    }
    info->mapSize = Size(static_cast<float>(columns), static_cast<float>(rows));
    info->tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    info->properties = readProperties(map);
    // Needed by parseObject before any object is read: 20 rows of 32 pixels give 640.
    _mapHeightInPixels = info->mapSize.height * info->tileSize.height;

    // Tile sets have a walk of their own, so they come out in file order and are complete before
    // the first layer is read.
    for (const XMLElement* element = map->FirstChildElement("tileset"); element;
         element = element->NextSiblingElement("tileset")) {
        TileSetInfo tileSet;
        if (!parseTileSet(element, &tileSet)) {
            return false;
        }
        info->tileSets.push_back(std::move(tileSet));
    }
    return parseLayerList(map, Inherited(), info);
}

// Flattens the tree of group layers: what a group holds is appended where the group stands, so the
// order in info is file order at any depth. A failure deep inside ends the whole walk.
bool TmxParser::parseLayerList(XMLElement* parent, const Inherited& inherited, TmxMapInfo* info) {
    for (XMLElement* element = parent->FirstChildElement(); element; element = element->NextSiblingElement()) {
        const char* name = element->Name();
        if (std::strcmp(name, "layer") == 0) {
            TileLayerInfo layer;
            if (!parseLayer(element, inherited, &layer)) {
                return false;
            }
            info->layers.push_back(std::move(layer));
        } else if (std::strcmp(name, "objectgroup") == 0) {
            ObjectGroupInfo group;
            if (!parseObjectGroup(element, &group)) {
                return false;
            }
            info->objectGroups.push_back(std::move(group));
        } else if (std::strcmp(name, "group") == 0) {
            noteUnreadLayerLook(element);
            Inherited inner;
            // Offsets add up, opacities multiply and a hidden group hides the tile layers in it. A
            // group at 0.5 inside another at 0.5 passes on 0.25, and a layer inside applies its
            // own values to that.
            inner.offset = inherited.offset + offsetOf(element);
            inner.opacity = inherited.opacity * element->FloatAttribute("opacity", 1.0f);
            inner.visible = inherited.visible && element->IntAttribute("visible", 1) != 0;
            if (!parseLayerList(element, inner, info)) {
                return false;
            }
        } else if (std::strcmp(name, "imagelayer") == 0) {
            noteUnread(kImageLayers);
        } else if (!isKnownLayerListChild(name)) {
            // The name goes into the text, so each unknown element is reported separately.
            noteUnread(std::string("<") + name + "> elements");
        }
    }
    return true;
}

bool TmxParser::parseTileSet(const XMLElement* element, TileSetInfo* tileSet) {
    // The first GID belongs to the map even when the rest of the set is in another file, so it is
    // read here from the map's element. Zero is refused because GID 0 means an empty cell.
    unsigned int firstGid = 0;
    if (element->QueryUnsignedAttribute("firstgid", &firstGid) != tinyxml2::XML_SUCCESS || firstGid == 0) {
        return fail("a tile set needs a positive firstgid");
    }
    tileSet->firstGid = firstGid;
    // Without a source the element itself describes the set, and its image path is resolved beside
    // the map.
    const char* source = element->Attribute("source");
    if (!source) {
        return parseTileSetBody(element, _tmxPath, tileSet);
    }
    const std::string path = resolvePath(_tmxPath, source);
    std::string contents;
    if (!_readFile(path, &contents)) {
        return fail("tile set file %s not found", path.c_str());
    }
    // The elements belong to this document, so the body is read before it goes out of scope.
    tinyxml2::XMLDocument document;
    if (document.Parse(contents.data(), contents.size()) != tinyxml2::XML_SUCCESS) {
        return fail("malformed XML in tile set %s: %s", path.c_str(), document.ErrorStr());
    }
    const XMLElement* root = document.RootElement();
    if (!root || std::strcmp(root->Name(), "tileset") != 0) {
        return fail("the root element of %s is not <tileset>", path.c_str());
    }
    // The tile-set file, not the map, is the base for its image: in "tiles/a.tsx" the image
    // "a.png" becomes "tiles/a.png".
    return parseTileSetBody(root, path, tileSet);
}

bool TmxParser::parseTileSetBody(const XMLElement* element, const std::string& baseFile, TileSetInfo* tileSet) {
    int tileWidth = 0;
    int tileHeight = 0;
    if (!positiveAttribute(element, "tilewidth", &tileWidth) ||
        !positiveAttribute(element, "tileheight", &tileHeight)) {
        return fail("tile set '%s' needs a positive tilewidth and tileheight", text(element, "name"));
    }
    tileSet->name = text(element, "name");
    tileSet->tileSize = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    tileSet->spacing = floatAttribute(element, "spacing");
    tileSet->margin = floatAttribute(element, "margin");
    // A missing count stays 0, which makes getColumnCount work it out from the image width.
    tileSet->columns = element->IntAttribute("columns", 0);
    tileSet->tileCount = element->IntAttribute("tilecount", 0);
    tileSet->properties = readProperties(element);
    if (const XMLElement* image = element->FirstChildElement("image")) {
        // Without a source the image path stays empty, and the set is treated as one without an
        // image.
        if (const char* source = image->Attribute("source")) {
            tileSet->imagePath = resolvePath(baseFile, source);
        }
        // A missing width or height becomes 0, the sign for TileMap to take the size from the
        // image itself.
        tileSet->imageSize = Size(floatAttribute(image, "width"), floatAttribute(image, "height"));
        if (image->Attribute("trans")) {
            noteUnread(kColourKeys);
        }
    }
    noteUnreadChildren(element, {std::begin(kUnreadTileSetChildren), std::end(kUnreadTileSetChildren)});
    // The tiles are visited only to note what they carry; nothing of them is stored.
    for (const XMLElement* tile = element->FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        noteUnreadChildren(tile, {std::begin(kUnreadTileChildren), std::end(kUnreadTileChildren)});
    }
    return true;
}

bool TmxParser::parseLayer(const XMLElement* element, const Inherited& inherited, TileLayerInfo* layer) {
    layer->name = text(element, "name");
    int columns = 0;
    int rows = 0;
    if (!positiveAttribute(element, "width", &columns) || !positiveAttribute(element, "height", &rows)) {
        return fail("layer '%s' needs a positive width and height", layer->name.c_str());
    }
    // Multiplied as size_t, since the product of two valid int values may not fit in an int. The
    // limit is tested before the readers reserve room for the cells.
    const size_t cells = static_cast<size_t>(columns) * static_cast<size_t>(rows);
    if (cells > kMaxLayerTiles) {
        return fail("layer '%s' has %zu tiles, more than %zu", layer->name.c_str(), cells, kMaxLayerTiles);
    }
    layer->layerSize = Size(static_cast<float>(columns), static_cast<float>(rows));
    // The layer's own look is combined with that of the groups around it here, so the result needs
    // no knowledge of the groups.
    layer->visible = inherited.visible && element->IntAttribute("visible", 1) != 0;
    layer->opacity = opacityByte(inherited.opacity * element->FloatAttribute("opacity", 1.0f));
    layer->offset = inherited.offset + offsetOf(element);
    layer->properties = readProperties(element);
    noteUnreadLayerLook(element);
    const XMLElement* data = element->FirstChildElement("data");
    if (!data) {
        return fail("layer '%s' has no data", layer->name.c_str());
    }
    return parseData(data, cells, &layer->gids);
}

bool TmxParser::parseData(const XMLElement* data, size_t cells, std::vector<uint32_t>* gids) {
    // Without an encoding the tiles are child elements. Each of the three readers makes sure that
    // the number of GIDs equals cells, which TileLayer also demands.
    const char* encoding = data->Attribute("encoding");
    if (!encoding) {
        return parseXmlTiles(data, cells, gids);
    }
    if (std::strcmp(encoding, "csv") == 0) {
        // An empty element has no text. It is read as an empty list and then refused for its
        // count.
        const char* content = data->GetText();
        return parseCsv(content ? content : "", cells, gids);
    }
    if (std::strcmp(encoding, "base64") == 0) {
        return parseBase64(data, cells, gids);
    }
    return fail("unknown layer encoding '%s'", encoding);
}

bool TmxParser::parseXmlTiles(const XMLElement* data, size_t cells, std::vector<uint32_t>* gids) {
    gids->reserve(cells);
    for (const XMLElement* tile = data->FirstChildElement("tile"); tile; tile = tile->NextSiblingElement("tile")) {
        // Tested before the push, so surplus elements end the read and the list does not outgrow
        // its reserved room.
        if (gids->size() == cells) {
            return fail("layer data has more than %zu tiles", cells);
        }
        unsigned int gid = 0;
        // Only an unreadable gid is an error. A tile without the attribute leaves gid at 0, an
        // empty cell.
        if (tile->QueryUnsignedAttribute("gid", &gid) == tinyxml2::XML_WRONG_ATTRIBUTE_TYPE) {
            return fail("bad tile gid '%s'", text(tile, "gid"));
        }
        gids->push_back(gid);
    }
    if (gids->size() != cells) {
        return fail("layer data has %zu tiles, expected %zu", gids->size(), cells);
    }
    return true;
}

bool TmxParser::parseCsv(const char* content, size_t cells, std::vector<uint32_t>* gids) {
    gids->reserve(cells);
    const char* p = skipSpace(content);
    while (*p) {
        uint32_t gid = 0;
        // A failed read leaves p at the bad number, so the message can show up to 16 characters
        // from there.
        if (!readGid(&p, &gid)) {
            return fail("bad number in CSV layer data near '%.16s'", p);
        }
        if (gids->size() == cells) {
            return fail("layer data has more than %zu tiles", cells);
        }
        gids->push_back(gid);
        p = skipSpace(p);
        // A comma may end the list: after "1,2," the text is over and the loop stops. In "1,,2"
        // the second comma meets readGid and fails, and "1 2" fails for want of a separator.
        if (*p == ',') {
            p = skipSpace(p + 1);
        } else if (*p) {
            return fail("bad separator in CSV layer data near '%.16s'", p);
        }
    }
    if (gids->size() != cells) {
        return fail("layer data has %zu tiles, expected %zu", gids->size(), cells);
    }
    return true;
}

bool TmxParser::parseBase64(const XMLElement* data, size_t cells, std::vector<uint32_t>* gids) {
    const char* content = data->GetText();
    std::vector<unsigned char> bytes;
    if (!Base64::decode(content ? content : "", &bytes)) {
        return fail("bad base64 layer data");
    }
    // The size after any decompression: 50 cells need 200 bytes.
    const size_t expected = cells * kBytesPerGid;
    const std::string compression = text(data, "compression");
    if (compression == "zlib" || compression == "gzip") {
        const auto format = compression == "zlib" ? Inflate::Format::ZLIB : Inflate::Format::GZIP;
        std::vector<unsigned char> inflated;
        const Inflate::Status status = Inflate::inflate(bytes.data(), bytes.size(), format, expected, &inflated);
        if (status != Inflate::Status::OK) {
            return fail("%s layer data: %s", compression.c_str(), Inflate::describe(status));
        }
        bytes = std::move(inflated);
    } else if (!compression.empty()) {
        return fail("unsupported layer compression '%s'", compression.c_str());
    }
    // Holds for plain and decompressed data alike, and ensures that the bytes split into exactly
    // one GID for each cell.
    if (bytes.size() != expected) {
        return fail("layer data has %zu bytes, expected %zu", bytes.size(), expected);
    }
    *gids = gidsFromBytes(bytes);
    return true;
}

// Each object is read as the walk over the group's children meets it, and deleted from the
// document while its nodes are still in the cache; the group's properties are read once the
// walk is over. A crowded group holds thousands of objects, and every further walk over them,
// the document's teardown included, costs more in memory reads than in instructions.
bool TmxParser::parseObjectGroup(XMLElement* element, ObjectGroupInfo* group) {
    group->name = text(element, "name");
    noteUnreadLayerLook(element);
    // Only noted: the objects' positions are stored without the group's offset.
    if (floatAttribute(element, "offsetx") != 0 || floatAttribute(element, "offsety") != 0) {
        noteUnread(kGroupOffsets);
    }
    const XMLElement* properties = nullptr;
    XMLElement* next = nullptr;
    for (XMLElement* child = element->FirstChildElement(); child; child = next) {
        // Taken before the child may be deleted, after which its sibling link is gone.
        next = child->NextSiblingElement();
        const char* name = child->Name();
        if (std::strcmp(name, "object") == 0) {
            ValueMap object;
            if (!parseObject(child, &object)) {
                return false;
            }
            group->objects.emplace_back(std::move(object));
            // Comes last, since parseObject works with pointers to text and nodes of the child.
            // After a failure the remaining objects are left for the document to free.
            element->DeleteChild(child);
        } else if (!properties && std::strcmp(name, "properties") == 0) {
            // Only the pointer is kept for now. This child is not deleted in the walk, so it is
            // still valid afterwards; a second properties element is ignored.
            properties = child;
        }
    }
    group->properties = propertiesOf(properties);
    return true;
}

namespace {

// The keys every object has: name, type, x, y, width and height.
constexpr size_t kEveryObjectKeys = 6;

// Whether a name is the given one; most names differ at their first letter, which is tested
// before the call.
bool is(const char* name, const char* wanted) { return name[0] == wanted[0] && std::strcmp(name, wanted) == 0; }

// An object's attributes, read in one walk over them.
struct ObjectAttributes {
    const char* name = "";
    // Null when absent, which makes className the object's type. A type that is present but empty
    // still wins over the class.
    const char* type = nullptr;
    const char* className = "";
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    // This and the next three stay as text because null is what tells parseObject to leave the key
    // out, where a number could not tell absent from 0.
    const char* id = nullptr;
    const char* rotation = nullptr;
    const char* visible = nullptr;
    const char* gid = nullptr;
    bool templated = false;

    explicit ObjectAttributes(const XMLElement* element) {
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next()) {
            take(a->Name(), a->Value());
        }
    }

    // Attributes with other names are ignored. The number fields keep their default of 0 when the
    // element does not mention them.
    void take(const char* key, const char* value) {
        if (is(key, "x")) {
            x = numberIn(value);
        } else if (is(key, "y")) {
            y = numberIn(value);
        } else if (is(key, "width")) {
            width = numberIn(value);
        } else if (is(key, "height")) {
            height = numberIn(value);
        } else if (is(key, "name")) {
            name = value;
        } else if (is(key, "type")) {
            type = value;
        } else if (is(key, "class")) {
            className = value;
        } else if (is(key, "id")) {
            id = value;
        } else if (is(key, "rotation")) {
            rotation = value;
        } else if (is(key, "visible")) {
            visible = value;
        } else if (is(key, "gid")) {
            gid = value;
        } else if (is(key, "template")) {
            templated = true;
        }
    }

    // How many keys the object gets from its attributes.
    size_t keyCount() const {
        // A tile object with an id has 6 + 1 + 4 = 11: the gid brings its own key and the three
        // flip keys. Shapes and custom properties are counted elsewhere.
        return kEveryObjectKeys + (id ? 1 : 0) + (rotation ? 1 : 0) + (visible ? 1 : 0) +
               (gid ? 1 + std::size(kFlipKeys) : 0);
    }
};

// A point list an object may carry, and the key it is kept under.
struct Shape {
    const char* element;
    const char* key;
};
const Shape kShapes[] = {{"polyline", "polylinePoints"}, {"polygon", "polygonPoints"}};

bool named(const XMLElement* element, const char* name) { return is(element->Name(), name); }

// The children of an object that it reads or notes, found in one walk over them; the first
// of each name counts.
struct ObjectChildren {
    const XMLElement* properties = nullptr;
    // Entry i belongs to entry i of kShapes, and in the same way unread follows
    // kUnreadObjectChildren, so parseObject can walk each pair of arrays with one index.
    const XMLElement* shapes[std::size(kShapes)] = {};
    bool unread[std::size(kUnreadObjectChildren)] = {};

    explicit ObjectChildren(const XMLElement* element) {
        for (const XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
            take(child);
        }
    }

    void take(const XMLElement* child) {
        if (named(child, "properties")) {
            properties = properties ? properties : child;
            return;
        }
        // A shape returns at once, so the unread names are compared only for children that are
        // neither properties nor a shape.
        for (size_t i = 0; i < std::size(kShapes); ++i) {
            if (named(child, kShapes[i].element)) {
                shapes[i] = shapes[i] ? shapes[i] : child;
                return;
            }
        }
        for (size_t i = 0; i < std::size(kUnreadObjectChildren); ++i) {
            unread[i] = unread[i] || named(child, kUnreadObjectChildren[i].first);
        }
    }

    // How many keys the object gets from its shapes.
    size_t shapeKeyCount() const {
        size_t count = 0;
        for (const XMLElement* shape : shapes) {
            count += shape ? 1 : 0;
        }
        return count;
    }
};

// A GID as the library reads an unsigned 64-bit attribute, kept to its low 32 bits.
uint32_t gidIn(const char* text) {
    while (isBlank(*text)) {
        ++text;
    }
    // Stays 0 when the text has no number or one too large for 64 bits, as from_chars then leaves
    // it untouched.
    uint64_t value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return static_cast<uint32_t>(value);
}

}  // namespace

// A tile object's y in the file is its bottom edge, every other object's its top edge. The
// keys are placed in room reserved for them all, as a crowded map holds thousands of objects.
bool TmxParser::parseObject(const XMLElement* element, ValueMap* object) {
    const ObjectAttributes attributes(element);
    const ObjectChildren children(element);
    if (attributes.templated) {
        noteUnread(kObjectTemplates);
    }
    for (size_t i = 0; i < std::size(kUnreadObjectChildren); ++i) {
        if (children.unread[i]) {
            noteUnread(kUnreadObjectChildren[i].second);
        }
    }
    // This list is shared by all objects, so what the previous one left has to go first. The
    // properties are gathered now for their count and stored at the end.
    _properties.clear();
    const size_t propertyCount =
        children.properties ? readPropertyList(children.properties,
                                               [this](const Property& property) { _properties.push_back(property); })
                            : 0;
    // An upper bound: a property that repeats a key is counted but adds none. Keys placed below
    // therefore do not make the map grow step by step.
    object->reserve(attributes.keyCount() + children.shapeKeyCount() + propertyCount);
    // Both kinds end up with y at the bottom edge. In a map 640 high, a rectangle at y 100 with
    // height 50 gets 640 - 100 - 50 = 490, and a tile object at y 100 gets 540.
    const float topDown = attributes.gid ? 0 : attributes.height;
    object->try_emplace("name", attributes.name);
    object->try_emplace("type", attributes.type ? attributes.type : attributes.className);
    object->try_emplace("x", attributes.x);
    object->try_emplace("y", _mapHeightInPixels - attributes.y - topDown);
    object->try_emplace("width", attributes.width);
    object->try_emplace("height", attributes.height);
    if (attributes.id) {
        object->try_emplace("id", numberIn(attributes.id));
    }
    if (attributes.rotation) {
        object->try_emplace("rotation", numberIn(attributes.rotation));
    }
    if (attributes.visible) {
        object->try_emplace("visible", numberIn(attributes.visible) != 0);
    }
    if (attributes.gid) {
        const uint32_t gid = gidIn(attributes.gid);
        // The flip bits are split off before the conversion, because a float holds each whole
        // number only up to 2 to the 24th and a flagged GID lies far above that.
        object->try_emplace("gid", static_cast<float>(tileGIDWithoutFlags(gid)));
        for (const FlipKey& flip : kFlipKeys) {
            object->try_emplace(flip.key, (gid & flip.flag) != 0);
        }
    }
    for (size_t i = 0; i < std::size(kShapes); ++i) {
        if (children.shapes[i]) {
            ValueVector points;
            // A shape without a points attribute gives an empty list, and its key is still stored.
            if (!parsePoints(text(children.shapes[i], "points"), &points)) {
                return false;
            }
            object->try_emplace(kShapes[i].key, std::move(points));
        }
    }
    // Stored last so that a custom property named like a built-in key, such as "x", replaces it,
    // with its text in place of the number.
    for (const Property& property : _properties) {
        storeProperty(property, object);
    }
    return true;
}

// The points are read first, so that the list is allocated once.
bool TmxParser::parsePoints(const char* content, ValueVector* points) {
    // from_chars works on a range and does not look for the terminating null, so the end is found
    // once for the whole list.
    const char* end = content + std::strlen(content);
    const char* p = skipSpace(content);
    _points.clear();
    // "0,0 32,-16" gives two points, and blank text gives none without being an error. The signs
    // are kept as they are read.
    while (*p) {
        Vec2 point;
        if (!readPoint(&p, end, &point)) {
            return fail("bad point list near '%.16s'", p);
        }
        _points.push_back(point);
        p = skipSpace(p);
    }
    points->reserve(_points.size());
    for (const Vec2& point : _points) {
        ValueMap entry;
        entry.reserve(2);
        entry.try_emplace("x", point.x);
        entry.try_emplace("y", point.y);
        points->emplace_back(std::move(entry));
    }
    return true;
}

}  // namespace engine
