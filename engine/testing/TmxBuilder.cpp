/*
 * Builds the map as a tree of XML nodes and turns it into text only in toXml(). The pointers to
 * the last tile set, layer, group and object, and the stack of open group layers, point into that
 * tree and decide where the next call attaches its node. Calls that need an earlier element go
 * through required(), which fails the test when there is none. Layer data is encoded as soon as
 * the layer is added, whereas writeToMemory() resolves the image paths, since they depend on where
 * the map is put.
 */
#include "testing/TmxBuilder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "base/Base64.h"
#include "resources/FileUtils.h"
#include "testing/RegisterResources.h"
#include "testing/XmlText.h"
#include "tilemap/TmxParser.h"

namespace engine::testing {

namespace {

constexpr int kZlibWindowBits = 15;
// zlib writes a gzip header instead of its own when 16 is added to the window bits.
constexpr int kGzipWindowBits = 15 + 16;
// 15 window bits and memory level 8 are also zlib's own defaults.
constexpr int kMemoryLevel = 8;

// std::to_string gives six decimals, which are trimmed: "32.000000" becomes "32." and then "32",
// and "0.500000" becomes "0.5". The zeros of "100.000000" before the point stay, because the
// trimming stops at the point.
std::string number(float value) {
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

// Later entries replace earlier ones of the same name, as XML allows each name once.
void merge(TmxBuilder::Attributes* attributes, const TmxBuilder::Attributes& extra) {
    // A replaced attribute keeps its place and a new one goes to the end, so the written order
    // stays predictable.
    for (const auto& entry : extra) {
        auto it = std::find_if(attributes->begin(), attributes->end(),
                               [&](const auto& existing) { return existing.first == entry.first; });
        if (it == attributes->end()) {
            attributes->push_back(entry);
        } else {
            it->second = entry.second;
        }
    }
}

std::string csvText(const TmxBuilder::Rows& rows) {
    std::string text = "\n";
    for (size_t r = 0; r < rows.size(); ++r) {
        for (size_t c = 0; c < rows[r].size(); ++c) {
            text += std::to_string(rows[r][c]);
            // A comma follows every number but the very last, also at a row's end: {{1, 2}, {3,
            // 4}} becomes "1,2,", then "3,4" on the next line.
            if (c + 1 < rows[r].size() || r + 1 < rows.size()) {
                text += ",";
            }
        }
        text += "\n";
    }
    return text;
}

}  // namespace

// The returned pointer stays valid when more children are added, since a growing vector moves the
// unique_ptrs and not the nodes they own. The builder's stored pointers rely on this.
TmxBuilder::XmlNode* TmxBuilder::XmlNode::add(const std::string& childTag, const Attributes& childAttributes) {
    children.push_back(std::make_unique<XmlNode>());
    children.back()->tag = childTag;
    children.back()->attributes = childAttributes;
    return children.back().get();
}

void TmxBuilder::XmlNode::addProperty(const std::string& name, const std::string& value) {
    // The first property creates the element at the front and later ones reuse it. Inserting there
    // shifts only the owning pointers, so nodes handed out before remain where they are.
    if (children.empty() || children.front()->tag != "properties") {
        children.insert(children.begin(), std::make_unique<XmlNode>());
        children.front()->tag = "properties";
    }
    children.front()->add("property", {{"name", name}, {"value", value}});
}

void TmxBuilder::XmlNode::write(std::string* out, int depth) const {
    const std::string indent(static_cast<size_t>(depth), ' ');
    *out += indent + "<" + tag;
    for (const auto& attribute : attributes) {
        *out += " " + attribute.first + "=\"" + xmlEscaped(attribute.second) + "\"";
    }
    if (children.empty() && text.empty()) {
        *out += "/>\n";
        return;
    }
    *out += ">";
    // Text takes precedence: a node with both text and children is written without its children.
    if (!text.empty()) {
        *out += xmlEscaped(text);
    } else {
        *out += "\n";
        for (const auto& child : children) {
            child->write(out, depth + 1);
        }
        *out += indent;
    }
    *out += "</" + tag + ">\n";
}

TmxBuilder::TmxBuilder(int columns, int rows, int tileWidth, int tileHeight)
    : _tileWidth(tileWidth), _tileHeight(tileHeight) {
    // The size given here goes only into the map's own attributes; each layer states the size of
    // its own rows.
    _map.tag = "map";
    _map.attributes = {{"version", "1.10"},
                       {"tiledversion", "1.10.2"},
                       {"orientation", "orthogonal"},
                       {"renderorder", "right-down"},
                       {"width", std::to_string(columns)},
                       {"height", std::to_string(rows)},
                       {"tilewidth", std::to_string(tileWidth)},
                       {"tileheight", std::to_string(tileHeight)},
                       {"infinite", "0"}};
}

TmxBuilder& TmxBuilder::mapAttribute(const std::string& name, const std::string& value) {
    // Replaces a default set by the constructor, such as the orientation, or adds a new attribute.
    merge(&_map.attributes, {{name, value}});
    return *this;
}

TmxBuilder& TmxBuilder::mapProperty(const std::string& name, const std::string& value) {
    _map.addProperty(name, value);
    return *this;
}

TmxBuilder& TmxBuilder::tileSet(const std::string& name, uint32_t firstGid, const std::string& imageSource,
                                const Size& imageSize, const Attributes& extra) {
    Attributes attributes = {{"firstgid", std::to_string(firstGid)},
                             {"name", name},
                             {"tilewidth", std::to_string(_tileWidth)},
                             {"tileheight", std::to_string(_tileHeight)}};
    merge(&attributes, extra);
    // Tile sets go straight under the map, even while a group layer is open.
    _lastTileSet = _map.add("tileset", attributes);
    _lastTileSet->add(
        "image", {{"source", imageSource}, {"width", number(imageSize.width)}, {"height", number(imageSize.height)}});
    // Remembered so that writeToMemory() can supply a picture of this size.
    _images.emplace_back(imageSource, imageSize);
    return *this;
}

TmxBuilder& TmxBuilder::externalTileSet(uint32_t firstGid, const std::string& source) {
    // No image is recorded, so writeToMemory() adds neither this file nor its picture.
    // tileSetXml() can make the file's text.
    _lastTileSet = _map.add("tileset", {{"firstgid", std::to_string(firstGid)}, {"source", source}});
    return *this;
}

TmxBuilder& TmxBuilder::tileSetProperty(const std::string& name, const std::string& value) {
    required(_lastTileSet, "tile set")->addProperty(name, value);
    return *this;
}

// New layers and groups go into the innermost open group layer, or into the map when none is open.
TmxBuilder::XmlNode* TmxBuilder::layerParent() { return _openGroups.empty() ? &_map : _openGroups.back(); }

TmxBuilder& TmxBuilder::layer(const std::string& name, const Rows& rows, Encoding encoding, const Attributes& extra) {
    // The first row sets the width, and no rows give 0 x 0. The extra attributes are merged
    // afterwards and can replace either number, so the stated size may differ from the data.
    const size_t columns = rows.empty() ? 0 : rows.front().size();
    Attributes attributes = {
        {"name", name}, {"width", std::to_string(columns)}, {"height", std::to_string(rows.size())}};
    merge(&attributes, extra);
    _lastLayer = layerParent()->add("layer", attributes);
    XmlNode* data = _lastLayer->add("data");
    switch (encoding) {
        case Encoding::XML:
            for (const auto& row : rows) {
                for (uint32_t gid : row) {
                    // GID 0 means an empty cell and is written as a tile element without a gid.
                    data->add("tile", gid ? Attributes{{"gid", std::to_string(gid)}} : Attributes{});
                }
            }
            break;
        case Encoding::CSV:
            data->attributes = {{"encoding", "csv"}};
            data->text = csvText(rows);
            break;
        case Encoding::BASE64:
        case Encoding::BASE64_ZLIB:
        case Encoding::BASE64_GZIP:
            data->attributes = {{"encoding", "base64"}};
            if (encoding != Encoding::BASE64) {
                data->attributes.emplace_back("compression", encoding == Encoding::BASE64_ZLIB ? "zlib" : "gzip");
            }
            // compress() returns plain BASE64 input unchanged, so the three encodings share this
            // line. The line breaks and spaces around the text are not part of the data.
            data->text = "\n   " + Base64::encode(compress(gidBytes(rows), encoding)) + "\n";
            break;
    }
    return *this;
}

TmxBuilder& TmxBuilder::rawLayer(const std::string& name, int columns, int rows, const Attributes& dataAttributes,
                                 const std::string& dataText) {
    // The size is written as given and not compared with the data text. That text is still
    // XML-escaped on output.
    _lastLayer = layerParent()->add(
        "layer", {{"name", name}, {"width", std::to_string(columns)}, {"height", std::to_string(rows)}});
    XmlNode* data = _lastLayer->add("data", dataAttributes);
    data->text = dataText;
    return *this;
}

TmxBuilder& TmxBuilder::layerProperty(const std::string& name, const std::string& value) {
    required(_lastLayer, "layer")->addProperty(name, value);
    return *this;
}

TmxBuilder& TmxBuilder::objectGroup(const std::string& name) {
    _lastGroup = layerParent()->add("objectgroup", {{"name", name}});
    // Cleared so that objectProperty() before the new group's first object fails the test and does
    // not change an object of the previous group.
    _lastObject = nullptr;
    return *this;
}

TmxBuilder& TmxBuilder::groupProperty(const std::string& name, const std::string& value) {
    required(_lastGroup, "object group")->addProperty(name, value);
    return *this;
}

TmxBuilder& TmxBuilder::object(const Attributes& attributes) {
    _lastObject = required(_lastGroup, "object group")->add("object", attributes);
    return *this;
}

TmxBuilder& TmxBuilder::objectProperty(const std::string& name, const std::string& value) {
    required(_lastObject, "object")->addProperty(name, value);
    return *this;
}

TmxBuilder& TmxBuilder::polyline(const std::string& points) {
    required(_lastObject, "object")->add("polyline", {{"points", points}});
    return *this;
}

TmxBuilder& TmxBuilder::polygon(const std::string& points) {
    required(_lastObject, "object")->add("polygon", {{"points", points}});
    return *this;
}

TmxBuilder& TmxBuilder::groupLayer(const std::string& name, const Attributes& attributes) {
    Attributes all = {{"name", name}};
    merge(&all, attributes);
    // The parent is looked up before the push, so a group opened inside another becomes its child.
    _openGroups.push_back(layerParent()->add("group", all));
    return *this;
}

TmxBuilder& TmxBuilder::endGroupLayer() {
    // An unmatched end fails the test but leaves the builder usable. A group never ended is still
    // written with its closing tag, because nesting comes from the tree.
    if (_openGroups.empty()) {
        ADD_FAILURE() << "TmxBuilder: endGroupLayer without an open group layer";
    } else {
        _openGroups.pop_back();
    }
    return *this;
}

TmxBuilder::XmlNode* TmxBuilder::required(XmlNode* node, const char* what) {
    if (node) {
        return node;
    }
    // The failure is recorded without stopping, and the map stands in for the missing node so that
    // the chained call has something to write to.
    ADD_FAILURE() << "TmxBuilder: no " << what << " added yet";
    return &_map;
}

std::string TmxBuilder::toXml() const {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    _map.write(&out, 0);
    return out;
}

std::string TmxBuilder::writeToMemory(const std::string& path) const {
    FileUtils* files = FileUtils::getInstance();
    files->addMemoryFile(path, toXml());
    for (const auto& [source, size] : _images) {
        // The source is resolved against the map's path, the location under which the picture is
        // then looked up and added.
        const std::string image = TmxParser::resolvePath(path, source);
        // A file already there is kept, so a test can provide its own picture first.
        if (!source.empty() && !files->isFileExist(image)) {
            files->addMemoryFile(image,
                                 pngHeaderBytes(static_cast<uint32_t>(size.width), static_cast<uint32_t>(size.height)));
        }
    }
    return path;
}

std::string TmxBuilder::tileSetXml(const std::string& name, const Size& tileSize, const std::string& imageSource,
                                   const Size& imageSize) {
    // A separate root, independent of any builder. It has no firstgid, because the map referring
    // to the file gives that through externalTileSet().
    XmlNode tileSet;
    tileSet.tag = "tileset";
    tileSet.attributes = {{"version", "1.10"},
                          {"tiledversion", "1.10.2"},
                          {"name", name},
                          {"tilewidth", number(tileSize.width)},
                          {"tileheight", number(tileSize.height)}};
    tileSet.add("image",
                {{"source", imageSource}, {"width", number(imageSize.width)}, {"height", number(imageSize.height)}});
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    tileSet.write(&out, 0);
    return out;
}

std::vector<unsigned char> TmxBuilder::gidBytes(const Rows& rows) {
    std::vector<unsigned char> bytes;
    for (const auto& row : rows) {
        for (uint32_t gid : row) {
            // Lowest byte first: GID 258 is 0x102 and becomes 2, 1, 0, 0. Flip flags in the top
            // bits end up in the fourth byte.
            for (int shift = 0; shift < 32; shift += 8) {
                bytes.push_back(static_cast<unsigned char>(gid >> shift));
            }
        }
    }
    return bytes;
}

std::vector<unsigned char> TmxBuilder::compress(const std::vector<unsigned char>& bytes, Encoding encoding) {
    if (encoding != Encoding::BASE64_ZLIB && encoding != Encoding::BASE64_GZIP) {
        return bytes;
    }
    z_stream stream{};
    const int windowBits = encoding == Encoding::BASE64_GZIP ? kGzipWindowBits : kZlibWindowBits;
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        ADD_FAILURE() << "TmxBuilder: deflateInit2 failed";
        return {};
    }
    // deflateBound gives the largest size the output can need, so a single deflate call with
    // Z_FINISH can take all the input.
    std::vector<unsigned char> out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32);
    // zlib declares the input pointer as non-const but only reads from it.
    stream.next_in = const_cast<Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) {
        ADD_FAILURE() << "TmxBuilder: deflate did not finish";
    }
    // Cuts the buffer from its upper bound down to the bytes really written.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace engine::testing
