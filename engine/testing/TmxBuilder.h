#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/Size.h"

namespace engine::testing {

// Writes small TMX maps the way the Tiled editor does, for tests and benchmarks. Layers,
// object groups and group layers appear in the order they are added; properties and
// attributes go to the element added last of their kind.
class TmxBuilder {
public:
    enum class Encoding { XML, CSV, BASE64, BASE64_ZLIB, BASE64_GZIP };
    using Attributes = std::vector<std::pair<std::string, std::string>>;
    // Row 0 is the top row of the layer.
    using Rows = std::vector<std::vector<uint32_t>>;

    TmxBuilder(int columns, int rows, int tileWidth, int tileHeight);

    TmxBuilder& mapAttribute(const std::string& name, const std::string& value);
    TmxBuilder& mapProperty(const std::string& name, const std::string& value);

    // An inline tile set of the map's tile size; extra attributes such as spacing or margin.
    TmxBuilder& tileSet(const std::string& name, uint32_t firstGid, const std::string& imageSource,
                        const Size& imageSize, const Attributes& extra = {});
    // A tile set kept in its own file, referred to by source.
    TmxBuilder& externalTileSet(uint32_t firstGid, const std::string& source);
    TmxBuilder& tileSetProperty(const std::string& name, const std::string& value);

    TmxBuilder& layer(const std::string& name, const Rows& rows, Encoding encoding = Encoding::CSV,
                      const Attributes& extra = {});
    // A layer whose <data> is given as is, for data no encoder would write.
    TmxBuilder& rawLayer(const std::string& name, int columns, int rows, const Attributes& dataAttributes,
                         const std::string& dataText);
    TmxBuilder& layerProperty(const std::string& name, const std::string& value);

    TmxBuilder& objectGroup(const std::string& name);
    TmxBuilder& groupProperty(const std::string& name, const std::string& value);
    TmxBuilder& object(const Attributes& attributes);
    TmxBuilder& objectProperty(const std::string& name, const std::string& value);
    // Points as Tiled writes them: "0,0 32,-16".
    TmxBuilder& polyline(const std::string& points);
    TmxBuilder& polygon(const std::string& points);

    // Opens a group layer; what follows belongs to it until endGroupLayer().
    TmxBuilder& groupLayer(const std::string& name, const Attributes& attributes = {});
    TmxBuilder& endGroupLayer();

    std::string toXml() const;
    // Adds the map to the in-memory files, with a picture header of each tile-set image it
    // names and sizes that is not there yet, and returns the path.
    std::string writeToMemory(const std::string& path) const;

    // A tile set file as Tiled writes it beside a map.
    static std::string tileSetXml(const std::string& name, const Size& tileSize, const std::string& imageSource,
                                  const Size& imageSize);
    // Little-endian GIDs, row by row.
    static std::vector<unsigned char> gidBytes(const Rows& rows);
    // zlib or gzip wrapping for BASE64_ZLIB and BASE64_GZIP; the bytes unchanged otherwise.
    static std::vector<unsigned char> compress(const std::vector<unsigned char>& bytes, Encoding encoding);

private:
    struct XmlNode {
        std::string tag;
        Attributes attributes;
        std::string text;
        std::vector<std::unique_ptr<XmlNode>> children;

        XmlNode* add(const std::string& childTag, const Attributes& childAttributes = {});
        // Tiled writes an element's properties before its other children.
        void addProperty(const std::string& name, const std::string& value);
        void write(std::string* out, int depth) const;
    };

    XmlNode* layerParent();
    XmlNode* required(XmlNode* node, const char* what);

    int _tileWidth;
    int _tileHeight;
    XmlNode _map;
    std::vector<XmlNode*> _openGroups;
    XmlNode* _lastTileSet = nullptr;
    // The inline tile sets' image sources and sizes.
    std::vector<std::pair<std::string, Size>> _images;
    XmlNode* _lastLayer = nullptr;
    XmlNode* _lastGroup = nullptr;
    XmlNode* _lastObject = nullptr;
};

}  // namespace engine::testing
