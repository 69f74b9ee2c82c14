#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/Vec2.h"
#include "tilemap/TmxMapInfo.h"

namespace tinyxml2 {
class XMLElement;
}

namespace engine {

// Reads a map made in the Tiled editor: orthogonal, finite, layers in any of its encodings
// (XML, CSV, base64 plain, zlib or gzip), tile sets inline or in their own file, group
// layers flattened into the layers they hold. What a map holds beyond that (image layers,
// templates, text objects, per-tile data, ...) is named in one log line per file.
class TmxParser {
public:
    // Reads a file the map refers to; false when there is none.
    using FileReader = std::function<bool(const std::string& path, std::string* contents)>;

    // Layers larger than this are refused before anything is allocated for them.
    static constexpr size_t kMaxLayerTiles = size_t{1} << 24;

    // tmxPath names the document in log lines and is where the files it refers to are
    // resolved from.
    TmxParser(std::string tmxPath, FileReader readFile);

    // False, after one log line, when the document is malformed or is a map this engine
    // does not place.
    bool parse(const std::string& xml, TmxMapInfo* info);

    // `relative` seen from the folder of baseFile, with "." and ".." folded away.
    static std::string resolvePath(const std::string& baseFile, const std::string& relative);

    // A custom property's name and text, as they stand in the document.
    struct Property {
        const char* name;
        const char* value;
    };

private:
    // What a group layer passes on to the layers inside it.
    struct Inherited {
        Vec2 offset;
        float opacity = 1;
        bool visible = true;
    };

    // The map's document is the reader's own: an object group's objects are deleted from it
    // once read.
    bool parseMap(tinyxml2::XMLElement* map, TmxMapInfo* info);
    bool parseLayerList(tinyxml2::XMLElement* parent, const Inherited& inherited, TmxMapInfo* info);
    bool parseTileSet(const tinyxml2::XMLElement* element, TileSetInfo* tileSet);
    bool parseTileSetBody(const tinyxml2::XMLElement* element, const std::string& baseFile, TileSetInfo* tileSet);
    bool parseLayer(const tinyxml2::XMLElement* element, const Inherited& inherited, TileLayerInfo* layer);
    bool parseData(const tinyxml2::XMLElement* data, size_t cells, std::vector<uint32_t>* gids);
    bool parseXmlTiles(const tinyxml2::XMLElement* data, size_t cells, std::vector<uint32_t>* gids);
    bool parseCsv(const char* text, size_t cells, std::vector<uint32_t>* gids);
    bool parseBase64(const tinyxml2::XMLElement* data, size_t cells, std::vector<uint32_t>* gids);
    bool parseObjectGroup(tinyxml2::XMLElement* element, ObjectGroupInfo* group);
    bool parseObject(const tinyxml2::XMLElement* element, ValueMap* object);
    bool parsePoints(const char* text, ValueVector* points);
    bool fail(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Child element name and the feature it carries.
    using UnreadChildren = std::vector<std::pair<const char*, const char*>>;
    void noteUnread(const std::string& feature);
    void noteUnreadChildren(const tinyxml2::XMLElement* element, const UnreadChildren& children);
    void noteUnreadLayerLook(const tinyxml2::XMLElement* element);
    // One log line for the whole file, naming what it holds that was not read.
    void reportUnread() const;

    std::string _tmxPath;
    FileReader _readFile;
    float _mapHeightInPixels = 0;
    std::vector<std::string> _unread;
    // The properties of the object being read, and the points of its shape, kept from one to
    // the next so that a crowded map allocates them once.
    std::vector<Property> _properties;
    std::vector<Vec2> _points;
};

}  // namespace engine
